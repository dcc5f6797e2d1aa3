/*
 * Waits StartDelay updates without drawing, then moves by VelY each update and steps its 16-px
 * cell when Frame mod StepPeriod is 2.
 */
#include "effects/SmallSmokeEffectTask.h"

#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

SmallSmokeEffectTask::SmallSmokeEffectTask(int x, int y, int layer, double vy, int delay, int period)
    : Character(-1, x - 8, y - 8) {
    Width = 16;
    Height = 16;
    SrcX = 0;
    SrcY = 32;
    Graphic = SmokeSheet;
    VelY = vy;
    StartDelay = delay;
    // The puff steps when Frame mod the period is 2: a shorter period would never step, and never end.
    StepPeriod = std::max(period, 3);
    CharRegist(TableEffect);
    DrawLayer = layer;
}

void SmallSmokeEffectTask::Update() {
    if (StartDelay > 0) {
        --StartDelay;
        return;
    }
    // With period 12 the steps fall on Frames 2, 14, 26, 38 and 50: cells x 0 to 64 show, and the
    // fifth step ends it.
    if (Frame % StepPeriod == 2) {
        SrcX += 16;
        if (SrcX > 64)
            DeadFlag = 1;
    }
    ++Frame;
    PosY += VelY;
    DrawRegist();
}

void SmallSmokeEffectTask::Draw() {
    if (DeadFlag)
        return;
    // This is decided at each draw, so the flip follows the current sign of VelY.
    if (VelY > 0.0)
        DrawImageRect(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, Graphic, 1, 0, 1);
    else
        Character::Draw();
}
