// The fuzz targets check the loaders and the marking of spawned records, not the game's classes: no kind
// builds anything here, so the targets need none of the engine behind the builders.
#include "core/MapObjectFactory.h"

MapObjectBuilder MapObjectBuilders[LastMapKind - FirstMapKind + 1] = {};
