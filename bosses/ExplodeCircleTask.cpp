/*
 * A ring widens by its growth every frame, while the growth shrinks by its factor. Once both
 * growths fall below 0.3, it loses 10 alpha per frame and 1 of thickness every 12 frames, and dies
 * at alpha 0 or thickness 0.
 */
#include "bosses/ExplodeCircleTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

ExplodeCircleTask::ExplodeCircleTask(int x, int y, int, int, uint32_t colour, double growW, double growH,
                                     double factorW, double factorH, int layer)
    : Character(-1, x, y) {
    RingColor = colour;
    RingGrowW = growW;
    RingGrowH = growH;
    RingFactorW = factorW;
    RingFactorH = factorH;
    Width = int(RingW);
    Height = int(RingH);
    HitShape = ShapeNone;
    Persistent = 1;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void ExplodeCircleTask::Update() {
    RingW += RingGrowW;
    RingH += RingGrowH;
    RingGrowW *= RingFactorW;
    RingGrowH *= RingFactorH;
    // Example: a growth of 4 with a factor of 0.9 starts the fade after about 25 frames.
    if (RingGrowW < 0.3 && RingGrowH < 0.3) {
        RingAlpha -= 10;
        if (Frame % 12 == 0)
            RingThickness -= 1;
        if (RingAlpha <= 0 || RingThickness < 1)
            DeadFlag = 1;
    }
    ++Frame;
    Width = int(RingW);
    Height = int(RingH);
    DrawRegist();
}

// A bright outer edge with fainter echoes inside it.
void ExplodeCircleTask::Draw() {
    if (RingAlpha <= 0 || RingThickness <= 0 || DeadFlag)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    for (int i = 0; i < 8; ++i) {
        // At full alpha the echoes get 223, 111, 74 and so on. Each echo is inset by one more
        // thickness minus one.
        SetBlendMode(BlendAdd, (223 / (i + 1)) * RingAlpha / 255);
        int inset = i * (RingThickness - 1);
        DrawEllipse(x, y, Width - inset, Height - inset, RingColor, 0, RingThickness);
    }
    SetBlendMode(BlendNone, 0);
}
