/*
 * A hammer flies under gravity 0.2 and turns until it lies flat. When it passes the floor line,
 * Land snaps it to its resting spot, sounds, quakes and resets Frame. Control then falls through
 * to Landed on the same frame, so the smoke puffs once. TryLayBox then waits until the player is
 * clear to add a solid box, and moves the hammer to Resting, which Update leaves alone.
 */
#include "bosses/HammerAwayTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/QuakeTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr double Gravity = 0.2;
constexpr double LyingAngle = std::numbers::pi / 2;
} // namespace

HammerAwayTask::HammerAwayTask(int x, int y, int targetX, int) : Character(-1, x, y), TargetX(targetX) {
    Graphic = Current().GetGraphic("hammer");
    SrcX = 336;
    SrcY = 192;
    Width = 80;
    Height = 192;
    VelY = -6.0;
    // Launched upward at 6 pixels per frame, with the horizontal speed picked so that the arc ends
    // at the resting spot.
    VelX = HorizontalSpeedToTarget(x, y, targetX - 72, 200, -6.0, Gravity);
    CharRegist(TableGeneral);
    DrawLayer = 18;
}

void HammerAwayTask::Update() {
    switch (State) {
    case Flying:
        PosX += VelX;
        PosY += VelY;
        if (PosY > GroundY - 41) {
            Land();
        } else {
            VelY += Gravity;
            // It turns a quarter turn in 75 frames and stays lying flat once there.
            HammerAngle = std::min(HammerAngle + std::numbers::pi / 150, LyingAngle);
            break;
        }
        [[fallthrough]];
    case Landed: {
        bool firstFrame = Frame == 0;
        TryLayBox();
        if (firstFrame)
            for (int k = 0; k < 7; ++k)
                new SmallSmokeEffectTask(int(PosX) + 48 + 8 * k, int(PosY) + 40, 17, -(0.2 + 0.1 * PickRandom(5)), 0,
                                         8);
        break;
    }
    default:
        break;
    }
    ++Frame;
    DrawRegist();
}

void HammerAwayTask::Land() {
    PosX = TargetX - 72;
    PosY = GroundY - 40;
    VelX = VelY = 0.0;
    HammerAngle = LyingAngle;
    PlaySE(SeCursor);
    new QuakeTask(20, 0, 4, 0);
    Frame = 0;
    State = Landed;
}

// The player may stand where the head comes to lie: the box waits until the player is clear, so that it never
// shuts the player inside.
void HammerAwayTask::TryLayBox() {
    if (BoxIndex >= 0)
        return;
    int left = int(PosX) + 48, top = int(PosY) - 40;
    int right = int(PosX) + 96, bottom = int(PosY) + 40;
    int cx = int(PlayerX) + PlayerWidth / 2;
    int cy = int(PlayerY) + PlayerHeight / 2;
    // The head box is compared with a 16 by 16 square around the player's centre.
    if (left < cx + 8 && top < cy + 8 && cx - 8 < right && cy - 8 < bottom)
        return;
    // A BoxIndex of 0 or more stops any second box.
    BoxIndex = AddSolidBox(left, top, right, bottom, BoxSolid, 0, 1);
    State = Resting;
}

void HammerAwayTask::Draw() {
    if (DeadFlag)
        return;
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, 336, 192, 80, 192, 1.0, HammerAngle, Graphic, 1, 0);
}
