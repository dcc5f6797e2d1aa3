// Maps from readable sources: assets/maps/NAME.txt becomes "map/NAME.txt", its layer files and its mapchips.
//
// A source is a few header lines and an ASCII grid of the map, one character per 16 x 16 cell:
//
//   map NAME          the map's name (its file is "map/NAME.txt")
//   stage N           stage value (stage x 10 + area)
//   music N           song id played at the start, -1 for none
//   scroll N          scroll-lock bits
//   next NAME         a sub-map entry after the map's own (repeatable; entry 1 of the score-attack map is the
//                     ending); its camera and player offset are that map's own start
//   graphic NAME      a picture of "graphics/" the map's objects look up (repeatable)
//   style arena|ending   the layer plan and tile set
//   start X Y         the player's start (sprite top-left, map pixels); without it an 'S' in the grid marks it
//   grid W H          then H rows of W characters:
//       #  solid rock            .  open air
//       H  hook ring in the air  U  hook hanging from the rock right above it
//       L  lantern standing on the rock right below it
//       S  the player's start: the top-left of its 32 x 32 sprite, standing on the rock two cells below
//
// The "arena" plan: layer 0 the collision grid (code 16 for rock, drawn by nobody), layer 1 the hooks (the
// layer the hook search reads, the same size as layer 0 and moving with the camera), layer 2 the rock drawn
// with its mossy edges and decorations, then painted hills (parallax 6) and sky (parallax 2). The "ending"
// plan: layer 0 the collision grid, layer 1 the courtyard before the door, layer 2 the meadow behind it (the
// stage start hides layer 2 and the white-out swaps them).
#pragma once

#include "tools/Content.h"
#include "tools/Image.h"
#include "tools/Tiles.h"

#include <string>
#include <vector>

namespace content {

struct MapSource {
    std::string Name;
    int Stage = 0;
    int Music = -1;
    int Scroll = 0;
    std::vector<std::string> Next;
    std::vector<std::string> Graphics;
    std::string Style;
    bool HasStart = false;
    int StartX = 0, StartY = 0;
    int Width = 0, Height = 0;
    std::vector<std::string> Grid;   // Height rows of Width characters
    char At(int col, int row) const; // '#' outside the grid: the game extends the edges outward
};

// Throws ContentError naming the line for anything amiss.
MapSource ParseMapSource(const std::string& text, const std::string& source);

struct MapLayer {
    std::string Chip;
    std::string File; // the layer file "map/<File>.lyr"
    int DrawList = 0;
    int Width = 0, Height = 0;
    int Parallax = 12;
    int Outline = 0;
    std::vector<uint8_t> Tiles;
};

struct BuiltMap {
    MapSource Source;
    int CameraX = 0, CameraY = 0, PlayerDX = 0, PlayerDY = 0; // the map's own sub-map entry
    int StoneDrawList = 20;
    std::vector<MapLayer> Layers;
    std::vector<ChipSheet> Chips; // the sheets only this map uses
};

BuiltMap BuildMap(const MapSource& source);

// The map text; the entries named by "next" take their start from `all`.
std::string MapText(const BuiltMap& map, const std::vector<BuiltMap>& all);

// The whole map as the game would show it, with the spawn area and the start marked.
Image MapReview(const BuiltMap& map, const std::vector<ChipSheet>& sharedChips);

} // namespace content
