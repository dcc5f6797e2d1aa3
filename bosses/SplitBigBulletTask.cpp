/*
 * The constructor aims the velocity at the target. Update then brakes it by 0.9 a frame and, once
 * both components are under 0.25, stops it and enters the burst state. At SplitFrame the bullet
 * plays its sound, loses its hit shape and spawns its pattern through Split, shrinking from one
 * frame earlier until DrawScale drops below zero. A clear of enemy shots ends it at once.
 */
#include "bosses/SplitBigBulletTask.h"

#include "bosses/EnemySideArchBulletTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180.0;
constexpr int SplitSound = 28;
} // namespace

SplitBigBulletTask::SplitBigBulletTask(int x, int y, int targetX, int targetY, double speed, int type)
    : Character(-1, x, y) {
    Graphic = CommonSheet;
    Hp = 1;
    Power = 2;
    Width = 32;
    Height = 32;
    if (type >= 0 && type <= 4) {
        SrcX = 192;
        SrcY = 192;
    }
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 11;
    // Type 2 is the mirror of type 1; type 4 the mirror of type 3.
    SplitType = type == 2 ? 1 : type;
    Flip = type == 2 || type == 4 ? 1 : 0;
    AnimBase = 192;
    DrawScale = 1.0;
    // Types 1 and 2 rest 40 frames after stopping. The others split on the first burst frame,
    // since EnterState zeroes Frame and it is counted up before the next Update.
    SplitFrame = type == 1 || type == 2 ? 40 : 1;
    GlowScale = 1.25;
    Vec2 v = VelocityToward(x, y, targetX, targetY, speed);
    VelX = v.X;
    VelY = v.Y;
    CharRegist(TableEnemyShot);
    DrawLayer = 14;
}

void SplitBigBulletTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void SplitBigBulletTask::Update() {
    if (ClearEnemyShots) {
        DeadFlag = 1;
        ++Frame;
        return;
    }

    switch (State) {
    case SlowDown:
        VelX *= 0.9;
        VelY *= 0.9;
        if (std::fabs(VelX) < 0.25 && std::fabs(VelY) < 0.25) {
            VelX = 0.0;
            VelY = 0.0;
            EnterState(Burst);
        }
        break;
    case Burst:
        if (Frame == SplitFrame) {
            PlaySE(SplitSound);
            HitShape = ShapeNone; // the burst is all that hurts from now on
            Split(int(PosX), int(PosY));
        }
        if (Frame >= SplitFrame - 1) {
            // DrawScale falls by 0.2 a frame, so the bullet vanishes five or six frames after
            // shrinking starts.
            DrawScale -= 0.2;
            if (DrawScale < 0.0)
                DeadFlag = 1;
        }
        break;
    default:
        break;
    }

    PosX += VelX;
    PosY += VelY;
    SrcX = AnimBase + ((Frame / 4) % 2) * 32;
    ++Frame;
    DrawRegist();
}

void SplitBigBulletTask::Split(int x, int y) {
    switch (SplitType) {
    case 0: {
        double aimX = PlayerX + PlayerWidth / 2, aimY = PlayerY + 24;
        double a = AngleBetween(0.0, -100.0, aimX - x, aimY - y);
        for (double spread : {-Pi / 6, 0.0, Pi / 6})
            new EnemyBulletTask(x, y, 3.5, 22, 0, a + spread);
        break;
    }
    case 1: {
        double side = Flip ? 1.0 : -1.0;
        for (int i = 0; i < 5; ++i)
            new EnemyBulletTask(x, y, 4.0 - 0.3 * i, 22, 0, side * (170.0 + 4.5 * i) * Degree);
        break;
    }
    case 3:
    case 4: {
        double out = SplitType == 3 ? -1.0 : 1.0;
        // The four bullets aim 60 and 20 above and below the centre; fast decides which alternate
        // ones get the faster throw.
        int fast = PickRandom(1);
        for (int n = 0; n < 4; ++n) {
            double targetY = y - 60 + 40 * n;
            if (n % 2 == fast)
                new EnemySideArchBulletTask(x, y, out * 4.0, -out * 0.2, 4.2, targetY);
            else
                new EnemySideArchBulletTask(x, y, out * 2.5, -out * 0.2, 5.0, targetY);
        }
        break;
    }
    default:
        break;
    }
}

void SplitBigBulletTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    if (GlowScale > 0.1)
        DrawShotHalo(x, y, GlowScale, Graphic);
    DrawImageRectRotated(x, y, SrcX, SrcY, 32, 32, DrawScale, 0.0, Graphic, 1, 0);
}
