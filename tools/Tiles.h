// Mapchip sheets: 256 pixels wide, tile code t at cell ((t mod 16) * 16, (t / 16) * 16); code 0 is never drawn.
//
// The arena's sheet has fixed codes, because the map generator writes them into the layers (solid rock, the two
// hook codes the hook search looks for, the terrain chosen by which sides are open, decorations and the animated
// lanterns). Painted backgrounds and the ending's scenes go through a TileAtlas instead, which cuts a picture
// into tiles and gives each distinct tile a code. "stones" is the sheet every map loads for its stone layers.
#pragma once

#include "tools/Image.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace content {

struct ChipSheet {
    std::string Name;      // "map/mapchips/<Name>.png"
    Image Sheet;           // 256 wide, a multiple of 16 high
    std::string AnimTable; // the text of "<Name>.txt", empty when the sheet has no animated tiles
};

namespace arena {
constexpr uint8_t Solid = 16;
constexpr uint8_t HookRing = 0x22;    // a ring in the open air
constexpr uint8_t HookBracket = 0x23; // a ring hanging from the rock above
// Terrain: TerrainBase + the sides that are open (1 above, 2 right, 4 below, 8 left).
constexpr uint8_t TerrainBase = 0x40;
constexpr uint8_t OpenAbove = 1, OpenRight = 2, OpenBelow = 4, OpenLeft = 8;
constexpr uint8_t DeepRock = 0x50; // 4 variants of rock with every side closed
constexpr int DeepRockVariants = 4;
constexpr uint8_t Grass = 0x58; // 4 tufts standing on the rock below them
constexpr int GrassVariants = 4;
constexpr uint8_t Flowers = 0x5c; // 2 variants
constexpr uint8_t Lantern = 0x60; // 4 frames, animated
constexpr int LanternFrames = 4;
constexpr int LanternPeriod = 8;
constexpr uint8_t Moss = 0x68; // 2 variants hanging from the rock above
} // namespace arena

// Cuts pictures into 16 x 16 tiles and numbers each distinct one; a fully transparent tile is code 0.
class TileAtlas {
public:
    // Codes in `reserved` are never handed out (their cells stay free for fixed tiles).
    explicit TileAtlas(std::set<int> reserved = {});
    // The code of the tile at (x, y) of the picture; throws ContentError when 255 codes are used up.
    uint8_t Add(const Image& picture, int x, int y);
    // Cuts a whole picture (its size a multiple of 16) into a layer, row by row.
    std::vector<uint8_t> AddPicture(const Image& picture);
    // The sheet: 256 wide, as high as the highest code needs.
    Image Sheet() const;
    int Count() const { return int(Tiles.size()); }

private:
    std::set<int> Reserved;
    std::vector<Image> Tiles; // by code
    std::vector<int> Codes;   // the code of each entry of Tiles
    int NextCode = 1;
};

ChipSheet BuildArenaChip();
ChipSheet BuildStonesChip();

} // namespace content
