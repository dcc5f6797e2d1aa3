// An after-image or trail: a sprite rectangle that shrinks and fades where it was left.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ShrinkGraphicEffectTask : public Character {
public:
    ShrinkGraphicEffectTask(int x, int y, int graphic, int srcX, int srcY, int w, int h, int layer, double shrinkStep,
                            int alphaStep, uint8_t flip, double angle, int blendMode, int alpha, int r, int g, int b);
    void Update() override;
    void Draw() override;

    double ShrinkScale = 1.0;
    double ShrinkStep = 0.0;
    double ShrinkAngle = 0.0;
    int32_t ShrinkBlend = 0;
    int32_t ShrinkAlpha = 0;
    int32_t ShrinkAlphaStep = 0;
    int32_t TintR = 255, TintG = 255, TintB = 255;
    uint8_t Tinted = 0;
};
