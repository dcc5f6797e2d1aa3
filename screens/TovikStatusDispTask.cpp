#include "screens/TovikStatusDispTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "platform/Platform.h"
#include "screens/TovikGotoEndingTask.h"

#include <algorithm>

namespace {
constexpr int EndingStage = 22;
constexpr int LayerInPlay = 18;
constexpr int LayerOverMenus = 6;
} // namespace

TovikStatusDispTask::TovikStatusDispTask(int, int) : Character(-1, 8, 8) {
    Width = 48;
    Height = 16;
    Graphic = CommonSheet;
    StatusFadeOut = 0;
    CharRegist(TableGeneral);
    DrawLayer = LayerInPlay;
}

TovikStatusDispTask::~TovikStatusDispTask() {
    StatusFadeOut = 0;
}

void TovikStatusDispTask::Update() {
    // The countdown runs on through the pause menu and hit-stops.
    if (Paused || Frozen) {
        DrawLayer = LayerOverMenus;
        TickTimer();
    } else {
        DrawLayer = LayerInPlay;
        if (Current().StageValue == EndingStage)
            TimeLeft = 0;
        else
            TickTimer();
    }
    if (StatusFadeOut) {
        Alpha -= 15;
        if (Alpha <= 0) {
            Alpha = 0;
            DeadFlag = 1;
            StatusFadeOut = 0;
        }
    } else {
        Alpha = std::min(Alpha + 15, 255);
    }
    ++Frame;
    DrawRegist();
}

// The first update comes in the frame the display is built, so the countdown's first second is gone at once.
void TovikStatusDispTask::TickTimer() {
    if (Health <= 0 || Frame % 60 != 0 || TimeLeft <= 0 || StatusFadeOut)
        return;
    --TimeLeft;
    if (TimeLeft > 10)
        return;
    TimeRed = 1;
    if (TimeLeft > 0) {
        PlaySE(SeTime);
        return;
    }
    // Time is up. An open pause menu is left to close itself: ended from here, it would be stranded on screen
    // over the way to the ending, or left taking input over a running world.
    Frozen = 1;
    PauseAllowed = 0;
    new TovikGotoEndingTask();
}

void TovikStatusDispTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX), y = int(PosY);
    unsigned black = MakeColor(0, 0, 0);
    SetBlendMode(BlendAlpha, Alpha * 192 / 255);
    DrawRectangle(x - 2, y - 2, x + 50, y + 18, black, 1);

    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRect(x, y, 0, 320, 48, 16, Graphic, 1, 0);
    if (Health > 0)
        DrawImageRect(x, y, 16 * (Health + 2), 320, 16, 16, Graphic, 1, 0);

    if (TimeRed)
        SetBrightness(255, 0, 0);
    DrawNumber(TimeLeft, 3, x + 25, y, '0');
    SetBrightness(255, 255, 255);

    // Each full five gems light a 16-pixel segment over the gauge.
    if (GemCount > 0 && Health > 0) {
        DrawImageRect(x + 16, y + 8, 16, 336, 3 * GemCount + GemCount / 5, 8, Graphic, 1, 0);
        if (GemCount >= 5)
            DrawImageRect(x + 16, y + 8, 16, 344, 16 * (GemCount / 5), 8, Graphic, 1, 0);
    }

    // Leading zeros show dimmed under the significant digits.
    SetBlendMode(BlendAlpha, Alpha * 128 / 255);
    DrawNumber(Score, 8, 440, 273, '0');
    SetBlendMode(BlendAlpha, Alpha);
    DrawNumber(Score, 8, 440, 273, ' ');

    int itemDigits = ItemCount < 10 ? 1 : ItemCount < 100 ? 2 : 3;
    DrawNumber(ItemCount, itemDigits, 456, 264, ' ');
    DrawImageRect(440, 264, 0, 336, 16, 8, Graphic, 1, 0);
    DrawImageRect(472, 264, 48, 336, 32, 8, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
}
