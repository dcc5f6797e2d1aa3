/*
 * Fills the HitSpawns hooks with lambdas that build effect and stage tasks; GameMain installs them
 * first, before any frame can call them.
 */
#include "game/HitSpawnsSetup.h"

#include "core/HitSpawns.h"
#include "effects/HellGlideImpactTask.h"
#include "effects/QuakeTask.h"
#include "gimmicks/StoneBlocks.h"

void InstallHitSpawns() {
    HitSpawns.Impact = [](int x, int y) { new HellGlideImpactTask(x, y, 0); };
    HitSpawns.Quake = [] { new QuakeTask(18, 0, 4, 0); };
    HitSpawns.StoneProbe = [](int x, int y) { new StoneBreakTask(x, y, 8, 1, 0, 1); };
}
