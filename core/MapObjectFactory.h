// Builds the task of a map object record by its kind, through one table of builders indexed by kind.
#pragma once

#include "core/MapData.h"

// Map kinds and task type ids are one numbering; only these kinds build anything.
constexpr int FirstMapKind = 30;
constexpr int LastMapKind = 79;

// Constructs the task(s) of one record; the record's rectangle and parameters are read, never changed.
using MapObjectBuilder = void (*)(const MapObjectData& record);

// The builder of each kind FirstMapKind..LastMapKind; an empty entry builds nothing. A class that maps place
// gets its entry when it lands: its builder is declared below, defined beside the class (which sets the type
// id with MapObjectTypeId, the table and the draw layer its kind needs) and named in the table's row for its
// kind in MapObjectTable.cpp.
extern MapObjectBuilder MapObjectBuilders[LastMapKind - FirstMapKind + 1];

// The type id of the task a map kind builds: its kind, except that 49 gives 48 and 61 gives 60.
int MapObjectTypeId(int kind);

// Marks the record spawned (whatever its kind), then builds it.
void SpawnMapObject(MapObjectData& record);

// Builders of the map-placed classes, by kind; each is defined beside its class. A declaration whose class has
// not landed yet is harmless as long as its table row stays empty.
void BuildSetCloudTask(const MapObjectData& record);
void BuildEnemyDoor1Task(const MapObjectData& record);
void BuildChangeScrollRockTask(const MapObjectData& record);
void BuildMovingBlockTask(const MapObjectData& record);
void BuildJumpManTask(const MapObjectData& record);
void BuildSiliusBladerTask(const MapObjectData& record);
void BuildEvent1_0Task(const MapObjectData& record);
void BuildOnlyGraphicTask(const MapObjectData& record);
void BuildWandWizardTask(const MapObjectData& record);
void BuildEvent1_1Task(const MapObjectData& record);
void BuildEvent1_2Task(const MapObjectData& record);
void BuildCarrierGenerateTask(const MapObjectData& record);
void BuildEvent1_3Task(const MapObjectData& record);
void BuildShrinkPlatformTask(const MapObjectData& record);
void BuildDamageZoneTask(const MapObjectData& record);
void BuildEnemyDoor2Task(const MapObjectData& record);
void BuildEnemyDoorWoodTask(const MapObjectData& record);
void BuildGuardFlowerGeneratorTask(const MapObjectData& record);
void BuildVineTrapTask(const MapObjectData& record);
void BuildStretchPlatformTask(const MapObjectData& record);
void BuildEvent2_0Task(const MapObjectData& record);
void BuildEvent2_1Task(const MapObjectData& record);
void BuildWaspGenerateTask(const MapObjectData& record);
void BuildSpiderGenerateTask(const MapObjectData& record);
void BuildBridgeTreeTask(const MapObjectData& record);
void BuildEvent2_2Task(const MapObjectData& record);
void BuildDummyWall2_2Task(const MapObjectData& record);
void BuildVineTrapInWaterFlowGeneratorTask(const MapObjectData& record);
void BuildSwordTailGeneratorTask(const MapObjectData& record);
void BuildEvent2_3Task(const MapObjectData& record);
void BuildGultroiTask(const MapObjectData& record);
void BuildEvent3_0Task(const MapObjectData& record);
void BuildExplodeBlockTask(const MapObjectData& record);
void BuildEnemyDoor3Task(const MapObjectData& record);
void BuildThunderLineTrapGeneratorTask(const MapObjectData& record);
void BuildChromeBeastGeneratorTask(const MapObjectData& record);
void BuildEvent3_1Task(const MapObjectData& record);
void BuildBlockFromHoleGeneratorTask(const MapObjectData& record);
void BuildBeltConveyorTask(const MapObjectData& record);
void BuildRecklessWallTask(const MapObjectData& record);
