// Builds the task for a map object record by its kind.
#pragma once

#include "core/MapData.h"

void SpawnMapObject(MapObjectData& record);
