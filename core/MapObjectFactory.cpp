#include "core/MapObjectFactory.h"

// Filled as the classes of the stage enemies, gimmicks and events land.
MapObjectBuilder MapObjectBuilders[LastMapKind - FirstMapKind + 1] = {};

int MapObjectTypeId(int kind) {
    // The two door variants share one class and the spider generator files itself under its spider's id.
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

bool MapObjectNearView(const MapObjectData& record, int cx, int cy) {
    // 64-bit: the record's numbers come from the map file.
    const int64_t x = record.X, y = record.Y;
    return int64_t(cx) - 64 < x + record.W && int64_t(cy) - 64 < y + record.H && x < int64_t(cx) + 576 &&
           y < int64_t(cy) + 352;
}

void SpawnViewObjects(MapData& map) {
    if (!map.Objects)
        return;
    for (int i = map.StartObjectCount; i < map.StartObjectCount + map.ViewObjectCount; ++i) {
        MapObjectData& record = map.Objects[i];
        if (record.Kind >= 0 && !record.Spawned && MapObjectNearView(record, map.CameraX, map.CameraY))
            SpawnMapObject(record);
    }
}
