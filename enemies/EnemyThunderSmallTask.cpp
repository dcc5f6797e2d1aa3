/*
 * A spark that moves 4 px a frame on each axis, its mirrors choosing the signs, cycles through
 * four 16-px sprite columns and is drawn with both mirrors until it is flagged dead.
 */
#include "enemies/EnemyThunderSmallTask.h"

#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

EnemyThunderSmallTask::EnemyThunderSmallTask(int x, int y, uint8_t mirrorX, uint8_t mirrorY) : Character(-1, x, y) {
    Graphic = CommonSheet;
    SrcX = 64;
    SrcY = 240;
    Width = 16;
    Height = 16;
    Flip = mirrorX;
    MirrorY = mirrorY;
    Hp = 1;
    Power = 2;
    VelX = mirrorX ? -4.0 : 4.0;
    VelY = mirrorY ? -4.0 : 4.0;
    // A streak along its flight: falling to the right or rising to the left when the mirrors agree.
    HitShape = ShapeSegment;
    HitX = 3;
    HitW = 10;
    if (mirrorX == mirrorY) {
        HitY = 3;
        HitH = 10;
    } else {
        HitY = 13;
        HitH = -10;
    }
    CharRegist(TableEnemyShot);
    DrawLayer = 10;
}

void EnemyThunderSmallTask::Update() {
    // Frames 0 to 7 move it, 32 px on each axis in all; frame 8 sets the dead flag, and Draw skips
    // it from then on.
    if (Frame * 4 <= 28) {
        PosX += VelX;
        PosY += VelY;
        SrcX = 64 + 16 * (Frame % 4);
    } else {
        DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void EnemyThunderSmallTask::Draw() {
    if (DeadFlag)
        return;
    DrawImageRect(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, 16, 16, Graphic, 1, Flip, MirrorY);
}
