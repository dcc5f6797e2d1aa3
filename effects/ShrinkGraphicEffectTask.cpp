/*
 * Draws a sprite rectangle rotated and scaled at a fixed world point, shrinking by ShrinkStep and
 * fading by the alpha step each update until either runs out.
 */
#include "effects/ShrinkGraphicEffectTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

ShrinkGraphicEffectTask::ShrinkGraphicEffectTask(int x, int y, int graphic, int srcX, int srcY, int w, int h, int layer,
                                                 double shrinkStep, int alphaStep, uint8_t flip, double angle,
                                                 int blendMode, int alpha, int r, int g, int b)
    : Character(-1, x, y) {
    Graphic = graphic;
    SrcX = srcX;
    SrcY = srcY;
    Width = w;
    Height = h;
    Flip = flip;
    ShrinkStep = shrinkStep;
    ShrinkAngle = angle;
    ShrinkBlend = blendMode;
    ShrinkAlpha = alpha;
    // With neither step positive the image would never end and pile up; fade it out instead.
    ShrinkAlphaStep = (shrinkStep <= 0.0 && alphaStep <= 0) ? 1 : alphaStep;
    TintR = r;
    TintG = g;
    TintB = b;
    // Tinted is set only when a channel is below 255, so Draw touches brightness only for those.
    Tinted = (r < 255 || g < 255 || b < 255) ? 1 : 0;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void ShrinkGraphicEffectTask::Update() {
    // E.g. step 0.25 leaves scales 0.75, 0.5, 0.25 and 0, and ends the task on the fifth update;
    // alpha 200 with step 10 ends it on the twentieth. With step 0 the scale stays 1.
    ShrinkScale -= ShrinkStep;
    if (ShrinkScale < 0.0) {
        ShrinkScale = 0.0;
        DeadFlag = 1;
    }
    ShrinkAlpha -= ShrinkAlphaStep;
    if (ShrinkAlpha < 1) {
        ShrinkAlpha = 0;
        DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void ShrinkGraphicEffectTask::Draw() {
    if (DeadFlag)
        return;
    if (Tinted)
        SetBrightness(TintR, TintG, TintB);
    SetBlendMode(ShrinkBlend, ShrinkAlpha);
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, ShrinkScale, ShrinkAngle,
                         Graphic, 1, Flip);
    if (Tinted)
        SetBrightness(255, 255, 255);
    SetBlendMode(BlendNone, 0);
}
