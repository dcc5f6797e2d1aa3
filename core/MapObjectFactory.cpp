#include "core/MapObjectFactory.h"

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
