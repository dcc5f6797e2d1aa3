// A piece of debris: flies, spins and falls under gravity, may land with a sound, may fade, may be clipped.
#pragma once

#include "core/Character.h"

#include <cstdint>

class FallingObjectTask : public Character {
public:
    // The two nameless integers are accepted for the builders' sake and have no effect.
    FallingObjectTask(int x, int y, int graphic, int srcX, int srcY, int w, int h, uint8_t flip, int layer,
                      double speedX, double speedY, double angle, double spin, int ignored0, double gravity,
                      int ignored1, int clipX1, int clipY1, int clipX2, int clipY2, double maxFallSpeed,
                      uint8_t mapBounded, int groundY, int fadeStep, int fadeDelay, int landingSe);
    void Update() override;
    void Draw() override;

    double FallSpeedX = 0.0;
    double FallSpeedY = 0.0;
    double FallAngle = 0.0;
    double FallSpin = 0.0;
    double FallGravity = 0.0;
    double MaxFallSpeed = 0.0;
    int32_t ClipX1 = -1, ClipY1 = -1, ClipX2 = -1, ClipY2 = -1;
    uint8_t Clipped = 0;
    uint8_t MapBounded = 0;
    int32_t GroundY = 0;
    int32_t FadeStep = 0;
    int32_t FadeAlpha = 255;
    int32_t LandingSe = -1;

private:
    bool OutOfBounds() const;
};
