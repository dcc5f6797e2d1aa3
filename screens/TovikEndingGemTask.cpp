/*
 * Flies for FlightFrames updates, adding its velocity and taking 0.7 / 90 off Scale each time, so
 * it arrives at about 0.3. On the arrival frame it plays the item sound, raises the door's counter
 * through the pointer and ends itself. From the 15th arrival on, each also adds 1000000 to the
 * score, capped at 99999999, and pops up the bonus text.
 */
#include "screens/TovikEndingGemTask.h"

#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/PopStrTask.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int FirstBonusItem = 15;
constexpr int Bonus = 1000000;
constexpr int MaxScore = 99999999;
} // namespace

TovikEndingGemTask::TovikEndingGemTask(int x, int y, double vx, double vy, int32_t* arrivedCounter)
    : Character(-1, x, y), ArrivedCounter(arrivedCounter) {
    Graphic = CommonSheet;
    SrcX = 0;
    SrcY = 368;
    Width = 32;
    Height = 32;
    VelX = vx;
    VelY = vy;
    CharRegist(TableGeneral);
    DrawLayer = 9;
}

void TovikEndingGemTask::Update() {
    if (Frame < FlightFrames) {
        PosX += VelX;
        PosY += VelY;
        Scale -= 0.7 / FlightFrames;
    }
    if (Frame == FlightFrames) {
        PlaySE(SeItem);
        ++*ArrivedCounter;
        DeadFlag = 1;
        // Tested after the increment, so the 15th arrival is the first to pay. With 14 needed to
        // open the door, only the items beyond those earn the bonus.
        if (*ArrivedCounter >= FirstBonusItem) {
            Score = std::min(Score + Bonus, MaxScore);
            char text[16];
            FormatString(text, sizeof text, "%d", Bonus);
            // The popup's x is the gem's x plus 16, rounded down to a multiple of 16: 203 gives
            // 208.
            new PopStrTask((int(PosX) + 16) / 16 * 16, int(PosY), text, 0, DrawLayer, 400, 231, 231, 231, 0, 0, 0, -3.0,
                           1);
        }
    }
    ++Frame;
    DrawRegist();
}

void TovikEndingGemTask::Draw() {
    if (DeadFlag || Scale <= 0)
        return;
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, 32, 32, Scale, 0.0, Graphic, 1, 0);
}
