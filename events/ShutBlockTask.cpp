/*
 * Each block makes its map cell solid on its first frame, then waits Delay frames hidden. It then
 * moves to its draw layer and, each frame, raises alpha by 13, shrinks by 0.05 and turns by π/20
 * until it snaps to rest.
 */
#include "events/ShutBlockTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

ShutBlockTask::ShutBlockTask(int x, int y, int delay) : Character(-1, x, y) {
    SrcX = 208;
    SrcY = 48;
    Width = 16;
    Height = 16;
    Delay = delay;
    Angle = std::numbers::pi;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void ShutBlockTask::Update() {
    switch (State) {
    case Hidden:
        if (Frame == 0) {
            MapData& map = Current();
            if (LayerData* ground = map.LayerOrNull(0))
                ground->SetTile(int(PosX) - map.CameraX, int(PosY) - map.CameraY, 16);
        }
        if (Frame >= Delay) {
            DrawLayer = ShownLayer;
            State = Appearing;
        }
        break;
    case Appearing:
        Alpha = std::min(255, Alpha + 13);
        Scale -= 0.05;
        Angle += std::numbers::pi / 20;
        // Alpha reaches 255 on the 20th appearing frame (13 × 20 = 260, clamped). By then the
        // scale is 2 − 20 × 0.05 = 1 and the angle π + π = 2π, so the snap only clears rounding.
        if (Frame > 19 && Alpha == 255) {
            Scale = 1.0;
            Angle = 0.0;
            State = Resting;
        }
        break;
    case Resting:
        break;
    }
    ++Frame;
    DrawRegist();
}

void ShutBlockTask::Draw() {
    if (Alpha < 1)
        return;
    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, Scale, Angle, CommonSheet,
                         1, 0);
    SetBlendMode(BlendNone, 0);
}
