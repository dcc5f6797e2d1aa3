// Where the score-attack player can get to on a loaded map, found by trying what a player can do: walk, jump,
// walk off edges, throw the rope at a hook in the search light's cone, swing and let go anywhere the rope allows.
//
// The moves follow the player's rules step by step (jump hold, gravity, the fling's drag, the rope settling at
// 86..90 pixels, the release window, passing through rock after a release until the body is clear) and collide
// through the map's own MapData::MoveBox. Two things are taken on the safe side: a hook counts as in reach only
// when its whole cell lies inside the cone (the search samples one point of the cell, which one depends on the
// camera), and the player holds fewer than five gems, so a swing lets go by itself near the top.
//
// Every route is kept as the input words of its frames, from the player's first update on, so that a test can
// play it with the real player.
#pragma once

#include "core/MapData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reach {

struct Hook {
    int Col = 0, Row = 0;
};

// Every hook tile (0x22, 0x23) of layer 1.
std::vector<Hook> FindHooks(const MapData& map);

struct Result {
    std::vector<bool> HookReached;            // by index into the hooks found
    std::vector<std::string> Path;            // per hook: how it was reached, for messages
    std::vector<std::vector<int32_t>> Inputs; // per hook: the input word of each frame up to the one that attaches
    int FloorCells = 0;                       // cells with rock below and room for the body above
    std::vector<std::string> UnreachedFloors;
};

// Explores from the sprite position (x, y); the map's camera must be at (0, 0).
Result Explore(const MapData& map, double startX, double startY);

} // namespace reach
