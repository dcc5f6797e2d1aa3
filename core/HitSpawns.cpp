/*
 * Defines the single spawn table, whose slots start null until spawns are installed.
 */
#include "core/HitSpawns.h"

HitSpawnTable HitSpawns;
