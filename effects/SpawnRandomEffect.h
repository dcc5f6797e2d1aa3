// Scatters a fire, explosion or smoke effect over a rectangle.
#pragma once

#include <cstdint>

// Builds one effect at a random point of (x, y, w, h): type 0 a flame, 2 a small explosion, 3 a rising puff;
// any other type nothing. With both last-offset pointers given, the point is redrawn (at most 32 times) while
// it lies closer than minDistance to the previous one, and then remembered. A negative layer becomes 18.
void SpawnRandomEffect(int x, int y, int w, int h, int type, int layer, int32_t* lastDx, int32_t* lastDy,
                       int minDistance);
