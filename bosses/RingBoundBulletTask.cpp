#include "bosses/RingBoundBulletTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/ExplodeCircle2Task.h"
#include "platform/Platform.h"

namespace {
constexpr int BoxSize = 24;     // the box that meets the map, centred on the bullet
constexpr int ViewMargin = 48;  // how far past the view a spent bullet may fly before it bursts
constexpr int BurstRadius = 16; // half its width
} // namespace

RingBoundBulletTask::RingBoundBulletTask(int x, int y, double vx, double vy, uint8_t flip) : Character(-1, x, y) {
    Graphic = EffectSheet;
    Hp = 1;
    Power = 2;
    Width = 32;
    Height = 32;
    SrcX = 416;
    SrcY = 112 + 32 * Variant;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 13;
    Flip = flip;
    VelX = vx;
    VelY = vy;
    CharRegist(TableEnemyShot);
    DrawLayer = 13;
}

void RingBoundBulletTask::Update() {
    Bounced = 0;
    // It leaves the boss's mouth through the rail, so the map only counts once it is clear of it.
    if (Frame > BounceDelay) {
        MoveFlags = Maps[CurrentMap].MoveBox(PosX - BoxSize / 2, PosY - BoxSize / 2, BoxSize, BoxSize, VelX, VelY,
                                             nullptr, nullptr, nullptr, 0, true);
        if ((VelY > 0 && (MoveFlags & ContactFloor)) || (VelY < 0 && (MoveFlags & ContactCeiling))) {
            VelY = -VelY;
            Bounced = 1;
        }
        if ((VelX > 0 && (MoveFlags & ContactRightWall)) || (VelX < 0 && (MoveFlags & ContactLeftWall))) {
            VelX = -VelX;
            Bounced = 1;
        }
    }

    bool outside = PosX < ScrollX - ViewMargin || PosX > ScrollX + 512 + ViewMargin || PosY < ScrollY - ViewMargin ||
                   PosY > ScrollY + 288 + ViewMargin;
    if (ClearEnemyShots || (Frame > LifeFrames && (Bounced || outside))) {
        VelX = 0.0;
        VelY = 0.0;
        DeadFlag = 1;
        new ExplodeCircle2Task(int(PosX), int(PosY), BurstRadius, DrawLayer, 6, 2);
    }

    PosX += VelX;
    PosY += VelY;
    SrcX = (13 + (Frame / 6) % 3) * 32;
    ++Frame;
    DrawRegist();
}

void RingBoundBulletTask::Draw() {
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    if (RingScale > 0.1) {
        SetBlendMode(BlendSub, 128);
        DrawImageRectRotated(x, y, 368, 112, 48, 48, RingScale, 0.0, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }
    DrawImageRect(x - 16, y - 16, SrcX, SrcY, 32, 32, Graphic, 1, Flip);
}
