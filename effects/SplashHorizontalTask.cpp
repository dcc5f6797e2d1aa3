/*
 * Draws a translucent strip: a left cap, Cells - 2 middle pieces and a right cap, all stepping
 * down one row of the splash sheet together.
 */
#include "effects/SplashHorizontalTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
constexpr int LastRow = 95; // six rows of 16 px: 0..80
} // namespace

SplashHorizontalTask::SplashHorizontalTask(int x, int y, int, int cells) : Character(-1, x, y) {
    Graphic = Current().GetGraphic("splash");
    SrcX = 64;
    SrcY = 0;
    Height = 16;
    Cells = cells;
    CharRegist(TableGeneral);
    DrawLayer = 8;
}

void SplashHorizontalTask::Update() {
    // Steps on Frames 2, 6, ... 22: rows 0 to 80 show, and the sixth step, to 96, ends it.
    if (Frame > 0 && Frame % 4 == 2) {
        SrcY += 16;
        if (SrcY > LastRow)
            DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void SplashHorizontalTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    SetBlendMode(BlendAlpha, 160);
    DrawImageRect(x, y, 64, SrcY, 16, 16, Graphic, 1, 0);
    // The right cap sits at x + 16 × (Cells - 1). With 3 cells the pieces fall at 0, 16 and 32;
    // with 1 cell both caps overlap.
    DrawImageRect(x + 16 * Cells - 16, y, 96, SrcY, 16, 16, Graphic, 1, 0);
    for (int i = 1; i <= Cells - 2; ++i)
        DrawImageRect(x + 16 * i, y, 80, SrcY, 16, 16, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
}
