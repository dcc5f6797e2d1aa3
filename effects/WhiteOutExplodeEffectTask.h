// The white flash over the whole screen that ends the first stage's helicopter sequence: it comes in, holds and
// fades out, and meanwhile holds the camera still. It lives on through the map switch that happens under it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class WhiteOutExplodeEffectTask : public Character {
public:
    // Starts with the helicopter's values; whoever builds it may set its own before its first update.
    WhiteOutExplodeEffectTask();
    void Update() override;
    void Draw() override;

    enum : int { FadingIn = 0, Holding = 1, FadingOut = 2 };

    double WhiteAlpha = 0.0;
    int32_t WhiteFadeIn = 0;   // frames to reach 255; below 1: at once
    int32_t WhiteHold = 20;    // frames to stay at 255
    int32_t WhiteFadeOut = 90; // frames to fall back to 0; below 1: at once
    int32_t WhiteLocksView = 1;
};
