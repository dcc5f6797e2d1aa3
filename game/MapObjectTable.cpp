#include "core/MapObjectFactory.h"

// One entry per kind, each under a line naming its kind, so that classes landing side by side never touch
// neighbouring lines; the kinds that only other tasks build have none.
MapObjectBuilder MapObjectBuilders[LastMapKind - FirstMapKind + 1] = {
    // 30 SetCloudTask
    BuildSetCloudTask,
    // 31 EnemyDoor1Task
    BuildEnemyDoor1Task,
    // 32 (built by other tasks only)
    nullptr,
    // 33 ChangeScrollRockTask
    BuildChangeScrollRockTask,
    // 34 MovingBlockTask
    BuildMovingBlockTask,
    // 35 JumpManTask
    BuildJumpManTask,
    // 36 SiliusBladerTask
    BuildSiliusBladerTask,
    // 37 Event1_0Task
    BuildEvent1_0Task,
    // 38 OnlyGraphicTask
    BuildOnlyGraphicTask,
    // 39 WandWizardTask
    BuildWandWizardTask,
    // 40 Event1_1Task
    BuildEvent1_1Task,
    // 41 Event1_2Task
    BuildEvent1_2Task,
    // 42 (built by other tasks only)
    nullptr,
    // 43 CarrierGenerateTask
    BuildCarrierGenerateTask,
    // 44 Event1_3Task
    BuildEvent1_3Task,
    // 45 ShrinkPlatformTask
    BuildShrinkPlatformTask,
    // 46 DamageZoneTask
    BuildDamageZoneTask,
    // 47 (built by other tasks only)
    nullptr,
    // 48 EnemyDoor2Task
    BuildEnemyDoor2Task,
    // 49 EnemyDoor2Task
    BuildEnemyDoor2Task,
    // 50 (built by other tasks only)
    nullptr,
    // 51 EnemyDoorWoodTask
    BuildEnemyDoorWoodTask,
    // 52 (built by other tasks only)
    nullptr,
    // 53 GuardFlowerGeneratorTask
    BuildGuardFlowerGeneratorTask,
    // 54 VineTrapTask
    BuildVineTrapTask,
    // 55 StretchPlatformTask
    BuildStretchPlatformTask,
    // 56 Event2_0Task
    BuildEvent2_0Task,
    // 57 Event2_1Task
    BuildEvent2_1Task,
    // 58 (built by other tasks only)
    nullptr,
    // 59 WaspGenerateTask
    BuildWaspGenerateTask,
    // 60 (built by other tasks only)
    nullptr,
    // 61 SpiderGenerateTask
    BuildSpiderGenerateTask,
    // 62 BridgeTreeTask
    BuildBridgeTreeTask,
    // 63 Event2_2Task
    BuildEvent2_2Task,
    // 64 DummyWall2_2Task
    BuildDummyWall2_2Task,
    // 65 (built by other tasks only)
    nullptr,
    // 66 VineTrapInWaterFlowGeneratorTask
    BuildVineTrapInWaterFlowGeneratorTask,
    // 67 SwordTailGeneratorTask
    BuildSwordTailGeneratorTask,
    // 68 Event2_3Task
    BuildEvent2_3Task,
    // 69 GultroiTask
    BuildGultroiTask,
    // 70 Event3_0Task
    BuildEvent3_0Task,
    // 71 ExplodeBlockTask
    BuildExplodeBlockTask,
    // 72 EnemyDoor3Task
    BuildEnemyDoor3Task,
    // 73 ThunderLineTrapGeneratorTask
    BuildThunderLineTrapGeneratorTask,
    // 74 ChromeBeastGeneratorTask
    BuildChromeBeastGeneratorTask,
    // 75 Event3_1Task
    BuildEvent3_1Task,
    // 76 BlockFromHoleGeneratorTask
    BuildBlockFromHoleGeneratorTask,
    // 77 (built by other tasks only)
    nullptr,
    // 78 BeltConveyorTask
    BuildBeltConveyorTask,
    // 79 RecklessWallTask
    BuildRecklessWallTask,
};
