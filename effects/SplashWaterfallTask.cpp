/*
 * A translucent 64-px splash that falls faster each update and plays four rows of its sheet.
 */
#include "effects/SplashWaterfallTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

SplashWaterfallTask::SplashWaterfallTask(int x, int y, int layer) : Character(-1, x, y) {
    Graphic = Current().GetGraphic("splash");
    SrcX = 0;
    SrcY = 0;
    Width = 64;
    Height = 64;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void SplashWaterfallTask::Update() {
    // Steps at Frames 4, 9, 14 and 19: rows 0 to 192 show, and the fourth step ends it.
    if (Frame > 0 && Frame % 5 == 4) {
        SrcY += 64;
        if (SrcY >= 256)
            DeadFlag = 1;
    }
    // The position moves before VelY gains 0.2, so the first move uses the starting VelY.
    PosY += VelY;
    VelY += 0.2;
    ++Frame;
    DrawRegist();
}

void SplashWaterfallTask::Draw() {
    if (DeadFlag)
        return;
    SetBlendMode(BlendAlpha, 200);
    DrawImageRect(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, Graphic, 1, 0, 0);
    SetBlendMode(BlendNone, 0);
}
