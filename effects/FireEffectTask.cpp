/*
 * Waits StartDelay updates without drawing, then steps the 32-px cell on each Frame with remainder
 * 1 by 3: cells x 0 to 192 show, seven in all, and the step past 192 ends it.
 */
#include "effects/FireEffectTask.h"

#include "core/Sheets.h"
#include "core/TaskTables.h"

FireEffectTask::FireEffectTask(int x, int y, int layer, int delay) : Character(-1, x - 16, y - 16) {
    Width = 32;
    Height = 32;
    SrcX = 0;
    SrcY = 64;
    Graphic = EffectSheet;
    StartDelay = delay;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void FireEffectTask::Update() {
    if (StartDelay > 0) {
        --StartDelay;
        return;
    }
    if (Frame % 3 == 1) {
        SrcX += 32;
        if (SrcX > 192)
            DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}
