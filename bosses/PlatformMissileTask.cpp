#include "bosses/PlatformMissileTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

PlatformMissileTask::PlatformMissileTask(int x, int y, double stretchSpeed, double flightVelocity)
    : Character(-1, x, y) {
    Graphic = Current().GetGraphic("head");
    Width = 16;
    Height = 16;
    FullLength = 80;
    AuxY = flightVelocity;
    VelX = flightVelocity < 0.0 ? -std::fabs(stretchSpeed) : std::fabs(stretchSpeed);
    Flip = VelX < 0.0 ? 1 : 0;
    Alpha = 0;
    BoxActive = 0;
    StartX = x;
    LastX = x;
    LastLength = 16;
    MissileBox = -1;
    CharRegist(TableGeneral);
    DrawLayer = 18;
}

PlatformMissileTask::~PlatformMissileTask() {
    FreeBox();
}

void PlatformMissileTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// Freed by somebody else (the head, or a map unloading that emptied the table).
bool PlatformMissileTask::BoxTakenAway() const {
    return MissileBox > SolidBoxCount || SolidBoxes[MissileBox].Kind == BoxFree;
}

bool PlatformMissileTask::FreeBox() {
    if (MissileBox < 1 || BoxTakenAway())
        return false;
    SolidBoxes[MissileBox].Kind = BoxFree;
    SolidBoxes[MissileBox].Breakable = 0;
    return true;
}

void PlatformMissileTask::Update() {
    switch (State) {
    case FadeIn:
        Alpha += 26;
        if (Alpha > 255) {
            Alpha = 255;
            EnterState(Stretch);
        }
        break;
    case Stretch:
        BoxActive = 1;
        AuxX += VelX;
        Width = int(std::fabs(AuxX)) + 16;
        if (Width >= FullLength) {
            Width = FullLength;
            EnterState(Fly);
        }
        // A bar stretching to the left keeps its right end where it was launched.
        if (VelX < 0.0)
            PosX = StartX - Width + 16;
        break;
    case Fly:
        if (Flip && PosX + AuxY < ScrollX) {
            PosX = ScrollX;
            AuxY = 0.0;
            EnterState(Parked);
        } else if (!Flip && PosX + AuxY + Width > ScrollX + 512) {
            PosX = ScrollX + 512 - Width;
            AuxY = 0.0;
            EnterState(Parked);
        } else {
            PosX += AuxY;
        }
        break;
    default:
        break;
    }
    // A box freed here is found gone, and the missile ends, only on the next frame.
    const bool freedNow = ClearEnemyShots && FreeBox();
    if (BoxActive && !DeadFlag && !freedNow)
        KeepBox();
    LastX = PosX;
    LastLength = Width;
    ++Frame;
    DrawRegist();
}

// Takes a box once stretching, follows it with the box and carries the player; a box freed by somebody else
// ends the missile in flames.
void PlatformMissileTask::KeepBox() {
    const int x = int(PosX), y = int(PosY);
    if (MissileBox < 1) {
        // With the table full it tries again next frame, carrying nothing meanwhile.
        MissileBox = AddSolidBox(x, y, x + Width, y + 16, BoxSolid, 0, 0);
        return;
    }
    if (BoxTakenAway()) {
        MissileBox = -1;
        for (int i = 0; 16 * i < Width; ++i)
            new FireEffectTask(x + 8 + 16 * i, y + 8, 17, 0);
        DeadFlag = 1;
        return;
    }
    SolidBox& box = SolidBoxes[MissileBox];
    box.Left = x;
    box.Top = y;
    box.Right = x + Width;
    box.Bottom = y + 16;
    double dx;
    if (std::fabs(PosX - LastX) > 0.05)
        dx = PosX - LastX;
    else if (Width != LastLength)
        dx = Width - LastLength;
    else
        return;
    box.Dx = dx;
    if (Health > 0)
        CarryPlayer(x, y, Width, 16, dx, 0.0, 0.0);
}

void PlatformMissileTask::Draw() {
    if (DeadFlag)
        return;
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    SetBlendMode(BlendAlpha, Alpha);
    if (BoxActive) {
        for (int i = 0; i < Width; i += 16)
            DrawImageRect(x + i, y, 480, 16, std::min(16, Width - i), 16, Graphic, 1, 0);
        DrawImageRect(x - 8, y - 8, 448, 48, 24, 32, Graphic, 1, 0);
        DrawImageRect(x + Width - 16, y - 8, 472, 48, 24, 32, Graphic, 1, 0);
        SetBlendMode(BlendSub, 128);
        DrawImageRect(x, y, 448, 80, 16, 16, Graphic, 1, 0);
        DrawImageRect(x + Width - 16, y, 464, 80, 16, 16, Graphic, 1, 0);
    } else {
        DrawImageRect(x - 8, y - 8, 448, 16, 32, 32, Graphic, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
