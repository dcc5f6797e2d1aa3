/*
 * Drives one arena wall column through a small state machine that the boss feeds: while the wall
 * waits, a positive value written to Signal becomes its state. Each frame the state moves PosY,
 * then both solid boxes are moved to match and carry a standing player, and the light strip
 * advances. Following copies the gear's vertical movement frame by frame, and the wall starts to
 * sink once BossFight is cleared. The destructor frees both boxes and clears the boss's pointer
 * back to this wall.
 */
#include "bosses/RaiwallGearWallTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "platform/Platform.h"

#include <initializer_list>

namespace {
constexpr int LeftWallX = 8064;
constexpr int RightWallX = 8528;
constexpr int FloorY = 256;
constexpr int SunkY = 192;
constexpr int TopHeight = 112;    // the top block above the column
constexpr int ColumnBottom = 672; // the column's box reaches this far below the wall's top
constexpr int DrawnColumnEnd = 320;

enum WallState : int { Waiting = 0, Rising = 1, Following = 2, Sinking = 3 };

// Box indices start at 1, so the -1 that both box fields start with is never in use.
bool BoxInUse(int index) {
    return index >= 1 && index <= SolidBoxCount;
}

void FreeBox(int index) {
    if (index <= 0 || index > SolidBoxMax)
        return;
    SolidBoxes[index].Kind = BoxFree;
    SolidBoxes[index].Breakable = 0;
}
} // namespace

RaiwallGearWallTask::RaiwallGearWallTask(int side, int32_t* signal, double* gearY)
    : Character(-1, side ? RightWallX : LeftWallX, FloorY), WallSide(uint8_t(side)), Signal(signal), GearY(gearY) {
    Graphic = Maps[CurrentMap].GetGraphic("raiwall");
    Hp = 1;
    Power = 2;
    SrcX = 0;
    SrcY = 160;
    Width = 48;
    Height = 560;
    // The inner face burns.
    HitX = WallSide ? 4 : 32;
    HitY = TopHeight;
    HitW = 12;
    HitH = 560;
    int x = int(PosX);
    // The lower box's x range matches the one PlaceBoxes gives it, for example 8528 + 16 = 8544
    // for the right wall. PlaceBoxes moves it to follow the wall from the first Update on.
    LowBox = WallSide ? AddSolidBox(8544, 368, 8576, 816, BoxSolid, 0, 0)
                      : AddSolidBox(8064, 368, 8096, 816, BoxSolid, 0, 0);
    TopBox = AddSolidBox(x, FloorY, x + 48, FloorY + TopHeight, BoxSolid, 0, 0);
    CharRegist(TableEnemyShot);
    DrawLayer = 19;
}

RaiwallGearWallTask::~RaiwallGearWallTask() {
    FreeBox(LowBox);
    FreeBox(TopBox);
    // The link is cleared only while it still points at this wall.
    if (OwnerLink && *OwnerLink == this)
        *OwnerLink = nullptr;
}

void RaiwallGearWallTask::Update() {
    // Only a waiting wall reads the signal, so the value written picks Rising, Following or
    // Sinking. A rising wall writes 0 back when it tops out, so a second read does not restart the
    // rise.
    if (State < 1 && Signal && *Signal > 0)
        State = *Signal;

    switch (State) {
    case Rising:
        // Starting from FloorY 256 at 4 pixels a frame, the wall is up after 64 frames.
        PosY -= 4;
        if (PosY <= 0) {
            PosY = 0;
            if (Signal)
                *Signal = 0;
            State = Waiting;
        }
        break;
    case Following:
        // On the first Following frame LastGearY is seeded from the gear, so the wall moves only
        // by the gear's later changes and does not jump by the gear's whole height.
        if (PrevState != Following)
            LastGearY = GearY ? *GearY : LastGearY;
        if (GearY) {
            PosY += *GearY - LastGearY;
            LastGearY = *GearY;
        }
        // The gauge goes when the fight is over: the face goes out and the column burns down as it sinks.
        if (!BossFight) {
            Lit = 0;
            HitShape = ShapeNone;
            // Flames run down the burning side, one every 16 pixels, from the column's top to the
            // bottom edge of the view.
            int fireX = int(PosX) + 8 + (WallSide ? 0 : 32);
            for (int y = int(PosY) + TopHeight; y < ScrollY + 288; y += 16)
                new FireEffectTask(fireX, y + 8, 18, 0);
            Frame = 0;
            State = Sinking;
        }
        break;
    case Sinking:
        if (PosY < SunkY)
            PosY += 2;
        else
            PosY = SunkY;
        break;
    default:
        break;
    }

    // The boxes are moved after PosY changes, so the carry below uses this frame's move.
    PlaceBoxes();
    CarryOnBoxes();

    // The light steps through four 8-pixel source columns, one step every 6 frames. For example,
    // frame 30 gives (5 % 4) * 8 = 8.
    LightFrame = ((Frame / 6) % 4) * 8;
    PrevState = State;
    ++Frame;
    DrawRegist();
}

void RaiwallGearWallTask::PlaceBoxes() {
    int x = int(PosX);
    int y = int(PosY);
    if (BoxInUse(LowBox)) {
        // The 32-pixel column sits on the wall's outer side, at x+0 for the left wall and x+16 for
        // the right, leaving the 16-pixel inner face beside it.
        int left = x + (WallSide ? 16 : 0);
        MoveSolidBox(LowBox, left, y + TopHeight, left + 32, y + ColumnBottom, true);
    }
    if (BoxInUse(TopBox))
        MoveSolidBox(TopBox, x, y, x + 48, y + TopHeight, true);
}

void RaiwallGearWallTask::CarryOnBoxes() {
    for (int index : {LowBox, TopBox}) {
        if (!BoxInUse(index))
            continue;
        const SolidBox& box = SolidBoxes[index];
        // A box that jumps 20 or more pixels sideways in one frame carries no one. The carry area
        // is widened by 8 pixels on each side.
        if (box.Dx > -20 && box.Dx < 20)
            CarryPlayer(box.Left - 8, box.Top, box.Right - box.Left + 16, box.Bottom - box.Top, box.Dx, box.Dy, box.Dy);
    }
}

void RaiwallGearWallTask::Draw() {
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    // The top block is a 16-pixel cap plus six 16-pixel rows, 112 pixels in all, each with a light
    // at x+20.
    DrawImageRect(x, y, 0, 160, 48, 16, Graphic, 1, 0);
    DrawImageRect(x + 20, y + 4, LightFrame, 208, 8, 8, Graphic, 1, 0);
    for (int off = 16; off <= 96; off += 16) {
        DrawImageRect(x, y + off, 0, 176, 48, 16, Graphic, 1, 0);
        DrawImageRect(x + 20, y + off + 4, LightFrame, 208, 8, 8, Graphic, 1, 0);
    }
    // Thirteen column rows are drawn, from 112 down to 304. The lit strip goes on the inner side
    // and is mirrored for the right wall.
    for (int off = TopHeight; off < DrawnColumnEnd; off += 16) {
        DrawImageRect(x + (WallSide ? 16 : 0), y + off, 0, 192, 32, 16, Graphic, 1, 0);
        if (Lit)
            DrawImageRect(x + (WallSide ? 0 : 32), y + off, 32, 192, 16, 16, Graphic, 1, WallSide ? 1 : 0);
    }
}
