/*
 * Each frame derives the fog's screen offset from the camera x and advances the texture column
 * every fourth frame. Draw tiles the 64-px strip across the 512-px screen, starting from the first
 * repetition still visible.
 */
#include "events/FogTask.h"

#include "core/MapData.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

FogTask::FogTask() : Character(-1, 0, 158) {
    Graphic = Current().GetGraphic("fog");
    Width = 64;
    Height = 144;
    CharRegist(TableGeneral);
    DrawLayer = 24;
}

void FogTask::Update() {
    // The product is taken in 64 bits. For example, camera 1200 × 9 / 12 gives an offset of 900.
    FogOffset = int32_t(int64_t(Current().CameraX) * FogParallax / 12);
    if (Frame % 4 == 0) {
        ++SrcX;
        if (SrcX > Width)
            SrcX -= 64;
    }
    ++Frame;
    DrawRegist();
}

void FogTask::Draw() {
    int first = -FogOffset;
    if (first > 511)
        return;
    // The first repetition of the strip that still reaches into the screen.
    if (first <= -64)
        first += (-first) / 64 * 64;
    for (int x = first; x < 512; x += 64)
        DrawImageRect(x, int(PosY), SrcX, 0, Width, Height, Graphic, 1, 0);
}
