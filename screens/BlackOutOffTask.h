// Fades the screen in from black at the start of a map.
#pragma once

#include "core/Character.h"

#include <cstdint>

class BlackOutOffTask : public Character {
public:
    BlackOutOffTask();
    void Update() override;
    void Draw() override;

    int32_t Alpha = 255;
    int32_t Delay = 0; // frames before the fade starts
    int32_t Step = 5;  // alpha lost per frame
};
