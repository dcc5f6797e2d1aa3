// The river's current: the tile of the water layer under the player decides whether it pushes a standing player
// sideways or a clinging player down.
#pragma once

#include "core/Character.h"

#include <cstdint>

class WaterPushTask : public Character {
public:
    WaterPushTask();
    void Update() override;
    void Draw() override;

    // Tile codes of the water layer; -1 fills the unused places and never matches.
    int32_t DownCurrentTiles[8] = {27, 43, 59, 75, 92, 172, -1, -1};
    int32_t LeftCurrentTiles[8] = {92, 108, 124, 140, 156, -1, -1, -1};
    int32_t RightCurrentTiles[8] = {172, 188, 204, 220, 236, -1, -1, -1};
    int32_t ProbeDX = 24, ProbeDY = 56;
};
