/*
 * Registers an invisible w × h box with power 2 in the player-attack table, and marks it dead once
 * Frame reaches the given count.
 */
#include "bosses/WideAtkCollisionTask.h"

#include "core/TaskTables.h"

WideAtkCollisionTask::WideAtkCollisionTask(int x, int y, int w, int h, int frames) : Character(-2, x, y) {
    Power = 2;
    Hp = 1;
    HitShape = ShapeBox;
    HitX = 0;
    HitY = 0;
    HitW = w;
    HitH = h;
    Width = w;
    Height = h;
    WideAtkFrames = frames;
    CharRegist(TablePlayerAttack);
    DrawLayer = 0;
}

// Never filed for drawing: there is nothing to see.
void WideAtkCollisionTask::Update() {
    if (Frame >= WideAtkFrames)
        DeadFlag = 1;
    ++Frame;
}
