/*
 * Starts a boss's final blast at (x, y): one explosion effect plus three rings sharing one orange
 * colour, all on the given draw layer.
 */
#include "bosses/SpawnBigExplosion.h"

#include "bosses/ExplodeCircleTask.h"
#include "effects/ExplodeEffectTask.h"
#include "platform/Platform.h"

void SpawnBigExplosion(int x, int y, int layer) {
    new ExplodeEffectTask(x, y, 1, layer);
    unsigned colour = MakeColor(239, 115, 57);
    // One ring stays round, one narrow and one flat.
    const double factors[3][2] = {{0.94, 0.94}, {0.78, 0.94}, {0.94, 0.78}};
    for (const auto& f : factors)
        new ExplodeCircleTask(x, y, 0, 0, colour, 6.0, 6.0, f[0], f[1], layer);
}
