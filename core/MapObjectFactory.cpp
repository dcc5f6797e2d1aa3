#include "core/MapObjectFactory.h"

// One entry per kind; the kinds that only other tasks build have none.
MapObjectBuilder MapObjectBuilders[LastMapKind - FirstMapKind + 1] = {
    /* 30 */ BuildSetCloudTask,
    nullptr, // 31 EnemyDoor1Task
    nullptr, // 32 (built by other tasks only)
    nullptr, // 33 ChangeScrollRockTask
    /* 34 */ BuildMovingBlockTask,
    /* 35 */ BuildJumpManTask,
    nullptr, // 36 SiliusBladerTask
    nullptr, // 37 Event1_0Task
    /* 38 */ BuildOnlyGraphicTask,
    nullptr, // 39 WandWizardTask
    nullptr, // 40 Event1_1Task
    nullptr, // 41 Event1_2Task
    nullptr, // 42 (built by other tasks only)
    nullptr, // 43 CarrierGenerateTask
    nullptr, // 44 Event1_3Task
    /* 45 */ BuildShrinkPlatformTask,
    /* 46 */ BuildDamageZoneTask,
    nullptr, // 47 (built by other tasks only)
    nullptr, // 48 EnemyDoor2Task
    nullptr, // 49 EnemyDoor2Task
    nullptr, // 50 (built by other tasks only)
    nullptr, // 51 EnemyDoorWoodTask
    nullptr, // 52 (built by other tasks only)
    nullptr, // 53 GuardFlowerGeneratorTask
    nullptr, // 54 VineTrapTask
    /* 55 */ BuildStretchPlatformTask,
    nullptr, // 56 Event2_0Task
    nullptr, // 57 Event2_1Task
    nullptr, // 58 (built by other tasks only)
    nullptr, // 59 WaspGenerateTask
    nullptr, // 60 (built by other tasks only)
    /* 61 */ BuildSpiderGenerateTask,
    /* 62 */ BuildBridgeTreeTask,
    nullptr, // 63 Event2_2Task
    /* 64 */ BuildDummyWall2_2Task,
    nullptr, // 65 (built by other tasks only)
    nullptr, // 66 VineTrapInWaterFlowGeneratorTask
    nullptr, // 67 SwordTailGeneratorTask
    nullptr, // 68 Event2_3Task
    nullptr, // 69 GultroiTask
    nullptr, // 70 Event3_0Task
    nullptr, // 71 ExplodeBlockTask
    nullptr, // 72 EnemyDoor3Task
    nullptr, // 73 ThunderLineTrapGeneratorTask
    nullptr, // 74 ChromeBeastGeneratorTask
    nullptr, // 75 Event3_1Task
    nullptr, // 76 BlockFromHoleGeneratorTask
    nullptr, // 77 (built by other tasks only)
    /* 78 */ BuildBeltConveyorTask,
    /* 79 */ BuildRecklessWallTask,
};

int MapObjectTypeId(int kind) {
    // The two door variants share one class, and the spider generator files itself under its spider's id.
    if (kind == 49)
        return 48;
    if (kind == 61)
        return 60;
    return kind;
}

void SpawnMapObject(MapObjectData& record) {
    record.Spawned = 1;
    if (record.Kind < FirstMapKind || record.Kind > LastMapKind)
        return;
    if (MapObjectBuilder build = MapObjectBuilders[record.Kind - FirstMapKind])
        build(record);
}
