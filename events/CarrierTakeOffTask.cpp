/*
 * Flies one carrier of the take-off scene from its start row up and out of the view. It is drawn
 * as a dark silhouette under a half-transparent copy of its sprite, with a cycling rotor strip.
 */
#include "events/CarrierTakeOffTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

CarrierTakeOffTask::CarrierTakeOffTask(int x, int y, int index) : Character(-1, x, y) {
    Graphic = Current().GetGraphic("enemy3");
    Width = 24;
    Height = 32;
    SrcX = 192;
    SrcY = 144;
    HitShape = ShapeNone;
    Index = index;
    // Odd and even indices are pushed down and up by different random amounts, so no row lines up
    // exactly.
    PosY = index % 2 ? y + PickRandom(8) + 1 : y - (PickRandom(12) + 1);
    VelY = -3.0;
    // Those left of the middle drift left, the others right.
    Accel = (x + 12 - 688) / 200.0;
    CharRegist(TableGeneral);
    DrawLayer = 23;
}

void CarrierTakeOffTask::Update() {
    double previousY = PosY;
    if (PosY < 1536) {
        // Only above y 1536 does it steer and speed up: sideways by Accel up to 3 (x 604 gives
        // (616 - 688) / 200 = -0.36), and upward by 0.2 a step to 6. Below that line it keeps
        // rising at 3.
        VelX = std::clamp(VelX + Accel, -3.0, 3.0);
        VelY = std::max(VelY - 0.2, -6.0);
        if (PosY < ScrollY - 64) {
            DeadFlag = 1;
            // Returning here skips DrawRegist, so a removed carrier is not drawn in its last step.
            return;
        }
    }
    // The 2 px rotor strip steps through seven rows, from 128 to 140.
    RotorRow = 128 + 2 * (Frame % 7);
    PosX += VelX;
    PosY += VelY;
    // One rotor sound for each row, as the carriers pass the roof line.
    if (Index % 3 == 0 && PosY < 1736 && previousY >= 1736)
        PlaySE(35);
    if (PosY < 1624)
        Dark = std::min(64, Dark + 2);
    ++Frame;
    DrawRegist();
}

void CarrierTakeOffTask::Draw() {
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    SetBrightness(Dark, Dark, Dark);
    // The silhouette is drawn at brightness Dark first, then the sprite at Alpha 128 over it.
    DrawImageRect(x, y, 216, 144, Width, Height, Graphic, 1, 0);
    DrawImageRect(x, y, 216, RotorRow, Width, 2, Graphic, 1, 0);
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRect(x, y, SrcX, SrcY, Width, Height, Graphic, 1, 0);
    DrawImageRect(x, y, SrcX, RotorRow, Width, 2, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
}
