#include "gimmicks/DamageZoneTask.h"

#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/TaskTables.h"

void BuildDamageZoneTask(const MapObjectData& record) {
    new DamageZoneTask(record.X, record.Y, record.W, record.H, record.P1, record.P2 == 2);
}

DamageZoneTask::DamageZoneTask(int x, int y, int w, int h, int shapeKind, uint8_t endsWithBoss)
    : Character(MapObjectTypeId(46), x, y) {
    Width = w;
    Height = h;
    Power = 2;
    ShapeKind = shapeKind;
    EndsWithBoss = endsWithBoss;
    // Other kinds keep the default 0 x 0 box, which touches the player only while that single corner point
    // lies strictly inside the player's box.
    if (ShapeKind == 0) {
        HitX = 4;
        HitY = 4;
        HitW = w - 8;
        HitH = h - 8;
    }
    CharRegist(TableEnemyShot);
    DrawLayer = 0;
}

void DamageZoneTask::Update() {
    if (EndsWithBoss) {
        switch (State) {
        case BeforeBoss:
            if (BossFight) {
                State = DuringBoss;
                Frame = 0;
            }
            break;
        case DuringBoss:
            if (!BossFight)
                DeadFlag = 1;
            break;
        }
    }
    DrawRegist();
}

// A debugging outline; layer 0 is never drawn.
void DamageZoneTask::Draw() {
    if (!DeadFlag)
        DrawHitShape(0);
}
