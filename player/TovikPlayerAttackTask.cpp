#include "player/TovikPlayerAttackTask.h"

#include "core/PlayerState.h"
#include "core/TaskTables.h"

TovikPlayerAttackTask::TovikPlayerAttackTask(int x, int y, int32_t* bounceFlag)
    : Character(-1, x, y), BounceFlag(bounceFlag) {
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 14;
    HitH = 14;
    Hp = 1;
    Power = 1;
    CharRegist(TablePlayerAttack);
    DrawLayer = 0;
}

void TovikPlayerAttackTask::Update() {
    for (const HitRecord& hit : Hits) {
        if (hit.Kind == HitKindEnemy && hit.Power > 0) {
            *BounceFlag = 1;
            break;
        }
    }
    for (int i = 0; i < HitRecordCount; ++i) {
        PrevHits[i] = Hits[i];
        Hits[i] = HitRecord{};
    }
    // The attack runs after the player in the same frame, so this is the body centre the player just published.
    PosX = PlayerX + 16;
    PosY = PlayerY + 16;
    int radius = ((PlayerHooked && PlayerDragon >= 1) || PlayerState == 2) ? 21 : 14;
    HitW = radius;
    HitH = radius;
    ++Frame;
    DrawRegist();
}

void TovikPlayerAttackTask::Draw() {
    if (DeadFlag)
        return;
    DrawHitShape(0);
}
