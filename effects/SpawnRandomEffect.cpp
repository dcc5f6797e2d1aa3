/*
 * The offsets within the rectangle come from PickRandom, and the effect is built at (x + dx, y +
 * dy).
 */
#include "effects/SpawnRandomEffect.h"

#include "core/Geometry.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FireEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "platform/Platform.h"

void SpawnRandomEffect(int x, int y, int w, int h, int type, int layer, int32_t* lastDx, int32_t* lastDy,
                       int minDistance) {
    // An empty rectangle builds nothing and leaves the last offset unchanged.
    if (w < 1 || h < 1)
        return;
    int dx = PickRandom(w - 1);
    int dy = PickRandom(h - 1);
    if (lastDx && lastDy) {
        // The cap ends the loop when the rectangle is too small for minDistance; the 32nd redraw
        // is kept even if it is still too close.
        for (int redraw = 0; redraw < 32 && Distance(dx, dy, *lastDx, *lastDy) < minDistance; ++redraw) {
            dx = PickRandom(w - 1);
            dy = PickRandom(h - 1);
        }
        *lastDx = dx;
        *lastDy = dy;
    }
    if (layer < 0)
        layer = 18;
    switch (type) {
    case 0:
        new FireEffectTask(x + dx, y + dy, layer, 0);
        break;
    case 2:
        new ExplodeEffectTask(x + dx, y + dy, 0, layer);
        break;
    case 3:
        new SmallSmokeEffectTask(x + dx, y + dy, layer, -1.0, 0, 12);
        break;
    default:
        break;
    }
}
