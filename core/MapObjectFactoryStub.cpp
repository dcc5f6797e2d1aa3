// Placeholder until the factory lands: every kind builds nothing.
#include "core/MapObjectFactory.h"

void SpawnMapObject(MapObjectData& record) { record.Spawned = 1; }
