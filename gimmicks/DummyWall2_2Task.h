// A large cover drawn in front of the player that turns see-through while the player is behind it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class DummyWall2_2Task : public Character {
public:
    // The cover always stands at (848, 288), wherever the map places it.
    DummyWall2_2Task();
    void Update() override;
    void Draw() override;

    int32_t AlphaMain = 255;   // the main part and the lower right-hand square
    int32_t AlphaCorner = 255; // the upper right-hand square
};
