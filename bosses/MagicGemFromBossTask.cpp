/*
 * Scatters a gem with its start velocity and no hit shape, then runs three states: Sliding slows
 * it, Homing steers it at the player's centre at a rising speed, and Collected fades and shrinks
 * it away. The player's touch arrives in Hits[0], which the collision pass fills and Update reads
 * and then clears each frame. Position moves after the state logic, so a velocity set by a state
 * applies in the same frame.
 */
#include "bosses/MagicGemFromBossTask.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

MagicGemFromBossTask::MagicGemFromBossTask(int x, int y, double vx, double vy, int index) : Character(-1, x, y) {
    Graphic = CommonSheet;
    SrcX = 176;
    SrcY = 0;
    Width = 24;
    Height = 24;
    // Not touchable until it has come to rest or starts homing.
    HitShape = ShapeNone;
    HitX = 0;
    HitY = 0;
    HitW = 12;
    VelX = vx;
    VelY = vy;
    GemIndex = index;
    Persistent = 1;
    CharRegist(TableTouchable);
    DrawLayer = 10;
}

void MagicGemFromBossTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void MagicGemFromBossTask::Update() {
    switch (State) {
    case Sliding:
        // Each frame keeps 90% of the speed, while the glow loses 8 a frame from 255.
        VelX *= 0.9;
        VelY *= 0.9;
        GemGlow = std::max(GemGlow - 8, 0);
        // Three frames apart, so that the gems set off one after another.
        if (Frame >= 3 * GemIndex + 40) {
            VelX = VelY = 0.0;
            GemHomingSpeed = 16.0;
            EnterState(Homing);
        }
        break;
    case Homing: {
        // From 16 the speed reaches its cap of 24 after about 20 steps of 0.4.
        if (GemHomingSpeed < 24.0)
            GemHomingSpeed += 0.4;
        Vec2 velocity =
            VelocityToward(PosX, PosY, PlayerX + PlayerWidth / 2, PlayerY + PlayerHeight / 2, GemHomingSpeed);
        VelX = velocity.X;
        VelY = velocity.Y;
        break;
    }
    case Collected:
        // Alpha falls from 255 by 16 a frame and passes zero on the 16th frame; the scale reaches
        // zero after about 10 frames, where Draw stops drawing it.
        GemAlpha -= 16;
        if (GemAlpha <= 0)
            DeadFlag = 1;
        GemScale -= 0.1;
        break;
    default:
        break;
    }

    // Once a circle, the shape is never cleared again.
    if (HitShape == ShapeNone && ((std::abs(VelX) < 0.1 && std::abs(VelY) < 0.1) || State == Homing))
        HitShape = ShapeCircle;

    if ((State == Sliding || State == Homing) && Hits[0].Kind == HitKindPlayer) {
        // A touch while Health is below 1 ends the gem without counting it.
        if (Health < 1) {
            DeadFlag = 1;
        } else {
            VelX = VelY = 0.0;
            GemGlow = 0;
            EnterState(Collected);
            AddGem();
        }
    }
    // The collision pass writes the player's touch afresh each frame it happens.
    Hits[0] = HitRecord{};
    if (Health < 1)
        DeadFlag = 1;

    PosX += VelX;
    PosY += VelY;
    ++Frame;
    DrawRegist();
}

void MagicGemFromBossTask::FrozenUpdate() {
    if (!Paused)
        Update();
    else
        Character::FrozenUpdate();
}

void MagicGemFromBossTask::Draw() {
    if (GemScale <= 0.0 || DeadFlag)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    SetBlendMode(BlendAlpha, GemAlpha);
    DrawImageRectRotated(x, y, 176, 0, 24, 24, GemScale, 0.0, Graphic, 1, 0);
    if (GemGlow > 0) {
        SetBlendMode(BlendGlowSoft, GemGlow);
        DrawImageRectRotated(x, y, 176, 24, 24, 24, GemScale, 0.0, Graphic, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
