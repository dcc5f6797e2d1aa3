/*
 * Steps its 16-px cell on each even Frame from 2: cells x 0 to 96 show, and the step past 96, on
 * Frame 14, ends it.
 */
#include "effects/TovikSmallExplodeEffectTask.h"

#include "core/Sheets.h"
#include "core/TaskTables.h"

TovikSmallExplodeEffectTask::TovikSmallExplodeEffectTask(int x, int y) : Character(-1, x, y) {
    Width = 16;
    Height = 16;
    SrcX = 0;
    SrcY = 288;
    Graphic = CommonSheet;
    CharRegist(TableGeneral);
    DrawLayer = 18;
}

void TovikSmallExplodeEffectTask::Update() {
    if (Frame > 0 && Frame % 2 == 0) {
        SrcX += 16;
        if (SrcX > 96)
            DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}
