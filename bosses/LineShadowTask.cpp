/*
 * Keeps a short history of a segment that its owner moves each frame and draws it as a fading
 * additive beam. Update ages every entry by one slot, writes the current segment into entry 0,
 * then registers for drawing; Draw joins each pair of neighbouring entries into one quadrilateral.
 */
#include "bosses/LineShadowTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

LineShadowTask::LineShadowTask(int x, int y, int w, int h, int trailLength, int drawLayer, int red, int green, int blue)
    : Character(-1, x, y) {
    Width = w;
    Height = h;
    // Clamped so the arrays cannot overrun; a zero or negative length leaves every loop empty.
    TrailLength = std::min(trailLength, MaxTrail);
    // Every entry starts on the first segment, so a new beam stretches out over its first frames.
    for (int i = 0; i < TrailLength; ++i) {
        X1[i] = x;
        Y1[i] = y;
        X2[i] = double(x) + w;
        Y2[i] = double(y) + h;
    }
    Color = MakeColor(red, green, blue);
    Shown = 1;
    CharRegist(TableGeneral);
    DrawLayer = drawLayer;
}

void LineShadowTask::Update() {
    for (int i = TrailLength - 1; i >= 1; --i) {
        X1[i] = X1[i - 1];
        Y1[i] = Y1[i - 1];
        X2[i] = X2[i - 1];
        Y2[i] = Y2[i - 1];
    }
    if (TrailLength >= 1) {
        X1[0] = PosX;
        Y1[0] = PosY;
        X2[0] = PosX + Width;
        Y2[0] = PosY + Height;
    }
    if (Shown)
        DrawRegist();
}

void LineShadowTask::Draw() {
    if (!Shown || DeadFlag)
        return;
    for (int i = 0; i <= TrailLength - 2; ++i) {
        // Older quads fade: with a length of 8, quad 0 draws at 255 and quad 6 at 255 - 1530/9 =
        // 85.
        SetBlendMode(BlendAdd, 255 - 255 * i / (TrailLength + 1));
        DrawQuad(int(X1[i]) - ScrollX, int(Y1[i]) - ScrollY, int(X1[i + 1]) - ScrollX, int(Y1[i + 1]) - ScrollY,
                 int(X2[i + 1]) - ScrollX, int(Y2[i + 1]) - ScrollY, int(X2[i]) - ScrollX, int(Y2[i]) - ScrollY, Color,
                 1);
    }
    SetBlendMode(BlendNone, 0);
}
