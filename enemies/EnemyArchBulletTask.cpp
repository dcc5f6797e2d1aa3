/*
 * Runs one lobbed bullet. The constructor takes its horizontal speed from the start point, target,
 * start vertical speed and gravity, and keeps gravity in AuxY. Each Update moves by the velocity,
 * then adds gravity, and caps the fall. It leaves when outside a view widened 256 upward. It ends
 * in smoke on a clear-all, on tile 16, or on any solid box, with no start-box exception. While
 * alive it animates and leaves a trail every 2 frames. DrawArchedBullet is also the base layer of
 * EnemyBulletTask's drawing.
 */
#include "enemies/EnemyArchBulletTask.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

EnemyArchBulletTask::EnemyArchBulletTask(int x, int y, double targetX, double targetY, double startVy, double gravity,
                                         double maxFall)
    : Character(-1, x, y) {
    Graphic = CommonSheet;
    Hp = 1;
    Power = 2;
    Width = 16;
    Height = 16;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 3;
    SrcY = 192;
    Flip = 0;
    VelX = HorizontalSpeedToTarget(x, y, targetX, targetY, startVy, gravity);
    // Position moves before gravity is added, so the first frame moves by the start velocity
    // itself.
    VelY = startVy;
    AuxY = gravity;
    MaxFall = maxFall;
    GlowScale = 0.6;
    AnimBase = 0;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

void EnemyArchBulletTask::Update() {
    PosX += VelX;
    PosY += VelY;
    VelY += AuxY;
    // At the fall cap, each frame also takes 2% off the sideways speed, so a long fall steepens.
    if (VelY > MaxFall) {
        VelY = MaxFall;
        VelX *= 0.98;
    }

    // It may fly high above the view on its way; "not inside" so that a position that is not a number leaves.
    bool inView = PosX >= ScrollX - 32 && PosX <= ScrollX + 544 && PosY >= ScrollY - 256 && PosY <= ScrollY + 352;
    if (!inView) {
        DeadFlag = 1;
    } else {
        bool ends = ClearEnemyShots != 0;
        if (!ends) {
            int t = ShotWallAt(PosX, PosY);
            // Any negative result, a solid box, ends it, even one it started inside.
            ends = t == 16 || t < 0;
        }
        if (ends)
            EndShotInSmoke(*this);
    }
    if (!DeadFlag) {
        SrcX = BulletAnimX(AnimBase, Frame);
        if (Frame % 2 == 0)
            LeaveBulletTrail(*this);
    }
    ++Frame;
    DrawRegist();
}

void EnemyArchBulletTask::Draw() {
    DrawArchedBullet(*this, GlowScale);
}

// Nothing is drawn for a dead shot. The halo is skipped at glow scales of 0.1 or less.
void DrawArchedBullet(const Character& bullet, double glowScale) {
    if (bullet.DeadFlag)
        return;
    int x = int(bullet.PosX) - ScrollX, y = int(bullet.PosY) - ScrollY;
    if (glowScale > 0.1)
        DrawShotHalo(x, y, glowScale, bullet.Graphic);
    DrawImageRectRotated(x, y, bullet.SrcX, bullet.SrcY, 16, 16, 1.0, 0.0, bullet.Graphic, 1, bullet.Flip);
}
