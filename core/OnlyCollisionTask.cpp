/*
 * Sets up an invisible collider that its owner repositions through SetRect. Each update counts
 * frames against Lifetime and, in hurt mode while filed in the enemy table, runs ProcessDamage
 * with the owner's meter, heavy-hit and cooldown links.
 */
#include "core/OnlyCollisionTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

OnlyCollisionTask::OnlyCollisionTask(int x, int y, int w, int h, int shape, int table, int, int power, uint8_t hurtMode,
                                     int32_t* meterLink, uint8_t* ignoreHeavyLink, int)
    : Character(-1, x, y), HurtMode(hurtMode), Table(table), MeterLink(meterLink), IgnoreHeavyLink(ignoreHeavyLink) {
    Width = w;
    Height = h;
    HitShape = shape;
    HitW = w;
    HitH = h;
    Power = power;
    if (HurtMode) {
        HurtW = w;
        HurtH = h;
        // Far off the map: the collider meets player attacks with its hurt box and nothing else.
        HitX = -20000;
        HitY = -20000;
    }
    CharRegist(uint8_t(table));
    DrawLayer = 0;
}

void OnlyCollisionTask::Update() {
    // A skipped update neither counts a frame nor registers for drawing.
    if (SkipOnce) {
        SkipOnce = 0;
        return;
    }
    // With Lifetime 3 the updates at Frame 0, 1 and 2 act and the one at Frame 3 marks it dead.
    if (Lifetime < 0 || Frame < Lifetime) {
        // Tests TaskTable, not the Table field.
        if (HurtMode && TaskTable == TableEnemy) {
            if (CooldownLink)
                HitCooldown = *CooldownLink;
            uint8_t ignoreHeavy = IgnoreHeavyLink ? *IgnoreHeavyLink : 0;
            LastResult = ProcessDamage(0, nullptr, 0, MeterLink, ignoreHeavy, 1, 0);
        }
        ++Frame;
    } else {
        ++Frame;
        DeadFlag = 1;
    }
    DrawRegist();
}

void OnlyCollisionTask::Draw() {
    if (DeadFlag)
        return;
    DrawHitShape(0);
    if (HurtMode) {
        // The hurt box outline is brought to screen coordinates by subtracting the scroll.
        int x = int(PosX) + HurtX - ScrollX;
        int y = int(PosY) + HurtY - ScrollY;
        DrawRectangleOutline(x, y, x + HurtW, y + HurtH, MakeColor(255, 255, 0));
    }
}

void OnlyCollisionTask::SetRect(int x, int y, int w, int h, int shape) {
    PosX = x;
    PosY = y;
    Width = w;
    HitW = w;
    Height = h;
    HitH = h;
    if (HurtMode) {
        HurtW = w;
        HurtH = h;
    }
    if (shape != -1)
        HitShape = shape;
}
