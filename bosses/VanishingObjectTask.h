// A piece of a broken picture that drifts, slows and fades: the fragments of a boss gauge's frame.
#pragma once

#include "core/Character.h"

#include <cstdint>

class VanishingObjectTask : public Character {
public:
    VanishingObjectTask(int x, int y, double vx, double vy, double friction, int graphic, int srcX, int srcY, int w,
                        int h, uint8_t flip, int layer);
    void Update() override;
    void Draw() override;

    double VanishFriction = 0.9;
    int32_t VanishAlpha = 255;
    int32_t VanishDelay = 5;
    int32_t VanishStep = 17;
    uint8_t VanishInWorld = 0; // 0: screen pixels, 1: map pixels
};
