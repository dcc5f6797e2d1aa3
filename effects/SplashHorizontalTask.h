// A flat strip of splashing water on a water line, a number of 16-px cells wide, that plays out in 22 frames.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SplashHorizontalTask : public Character {
public:
    // The third argument is accepted for the builders' sake and has no effect.
    SplashHorizontalTask(int x, int y, int ignored, int cells);
    void Update() override;
    void Draw() override;

    int32_t Cells = 0;
};
