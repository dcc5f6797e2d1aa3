// The fading beam a big bullet drags behind it: the last positions of a segment laid across the bullet, joined by
// additive quadrilaterals that grow fainter with age.
#pragma once

#include "core/Character.h"

#include <cstdint>

class LineShadowTask : public Character {
public:
    // The segment runs from (x, y) to (x + w, y + h); its owner moves it every frame through the position and size.
    LineShadowTask(int x, int y, int w, int h, int trailLength, int drawLayer, int red, int green, int blue);
    void Update() override;
    void Draw() override;

    static constexpr int MaxTrail = 16;

    int32_t TrailLength = 0;
    double X1[MaxTrail] = {}, Y1[MaxTrail] = {}, X2[MaxTrail] = {}, Y2[MaxTrail] = {}; // newest first
    uint32_t Color = 0;
    uint8_t Shown = 1;
};
