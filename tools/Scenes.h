// Painted backgrounds, cut into tiles by a TileAtlas (tools/Tiles.h): the arena's night sky and hills, and the
// ending's two scenes. Each repeats where it can (sky colours per tile row, ridges and ground with short
// periods) so that a scene stays within the 255 codes of its mapchip sheet.
#pragma once

#include "tools/Image.h"

namespace content {

// The arena's sky, for a layer of the given size in pixels: a night gradient a little transparent (a hit's red
// flash behind everything shows through), stars and the moon.
Image PaintArenaSky(int width, int height);
// The arena's far mountains and nearer wooded hills, seen through the sky above them.
Image PaintArenaHills(int width, int height);

// The ending's scenes, 512 x 288 each, with the floor's top at y 224 as the ending's ground layer has it.
Image PaintEndingCourtyard(); // before the door: a moonlit courtyard
Image PaintEndingMeadow();    // behind the door: a meadow in the sun

} // namespace content
