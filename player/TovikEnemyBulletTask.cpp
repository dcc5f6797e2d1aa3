#include "player/TovikEnemyBulletTask.h"

#include "core/Geometry.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

TovikEnemyBulletTask::TovikEnemyBulletTask(int x, int y) : Character(-1, x, y) {
    Graphic = CommonSheet;
    Width = 16;
    Height = 16;
    SrcX = 0;
    SrcY = 304;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 3;
    Hp = 1;
    Power = 2;
    Vec2 v = VelocityToward(x, y, int(PlayerX) + 16, int(PlayerY) + 16, Speed);
    VelX = v.X;
    VelY = v.Y;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

void TovikEnemyBulletTask::Update() {
    PosX += VelX;
    PosY += VelY;
    SrcX = 16 * ((Frame / 4) % 2);
    // It ends on touching the player, hurt or not. Written as "not inside the widened view" so that a position
    // that is not a number leaves as well.
    bool inView = PosX >= ScrollX - 32 && PosX <= ScrollX + 544 && PosY >= ScrollY - 32 && PosY <= ScrollY + 320;
    if (Hits[0].Kind == HitKindPlayer || !inView)
        DeadFlag = 1;
    ++Frame;
    DrawRegist();
}

void TovikEnemyBulletTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    // A dark halo under the shot keeps it visible on bright backgrounds.
    if (Scale > 0.1) {
        SetBlendMode(BlendSub, 188);
        DrawImageRectRotated(x, y, 32, 304, 16, 16, Scale, 0.0, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }
    DrawImageRectRotated(x, y, SrcX, 304, 16, 16, 1.0, 0.0, Graphic, 1, 0);
}
