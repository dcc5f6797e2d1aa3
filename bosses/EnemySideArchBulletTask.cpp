#include "bosses/EnemySideArchBulletTask.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "enemies/EnemyArchBulletTask.h"
#include "enemies/EnemyBulletTask.h"

#include <cmath>

EnemySideArchBulletTask::EnemySideArchBulletTask(int x, int y, double startVx, double accel, double maxSpeed,
                                                 double targetY)
    : Character(-1, x, y) {
    Graphic = CommonSheet;
    Hp = 1;
    Power = 2;
    SrcX = 128;
    SrcY = 192;
    Width = 16;
    Height = 16;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 3;
    GlowScale = 0.6;
    VelX = startVx;
    AuxY = accel;
    MaxSpeed = maxSpeed;
    TurnX = x;
    Turned = 0;
    Flip = startVx >= 0.0 ? 1 : 0;
    // The throw with the axes swapped: out at |startVx| against a pull of |accel|, back at x exactly at targetY.
    VelY = HorizontalSpeedToTarget(y, x, targetY, x, -std::fabs(startVx), std::fabs(accel));
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

void EnemySideArchBulletTask::Update() {
    PosX += VelX;
    PosY += VelY;
    VelX += AuxY;
    if (Flip && VelX < -MaxSpeed)
        VelX = -MaxSpeed;
    if (!Flip && VelX > MaxSpeed)
        VelX = MaxSpeed;

    bool backPastStart = Flip ? PosX < TurnX : PosX > TurnX;
    if (backPastStart) {
        VelY *= 0.9;
        Turned = 1;
    }

    // Until it has come back it may fly out of the view and return; "not inside" so that a position that is not a
    // number counts as outside.
    bool inView = PosX >= ScrollX - 32 && PosX <= ScrollX + 544 && PosY >= ScrollY - 32 && PosY <= ScrollY + 320;
    if (Turned && !inView) {
        DeadFlag = 1;
    } else {
        bool ends = ClearEnemyShots != 0;
        if (!ends) {
            int t = ShotWallAt(PosX, PosY);
            ends = t == 16 || t < 0;
        }
        if (Frame > 120)
            Turned = 1;
        if (ends)
            EndShotInSmoke(*this);
    }

    if (!DeadFlag) {
        SrcX = BulletAnimX(128, Frame);
        if (Frame % 2 == 0)
            LeaveBulletTrail(*this);
    }
    ++Frame;
    DrawRegist();
}

void EnemySideArchBulletTask::Draw() {
    DrawArchedBullet(*this, GlowScale);
}
