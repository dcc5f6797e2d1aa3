/*
 * Blacks out the screen in steps of 3 from the first update, fading the music and the status
 * display as it goes, then waits 50 frames on black before stopping the music and switching to the
 * ending sub-map.
 */
#include "screens/TovikGotoEndingTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/NeededTasks.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"
#include "screens/MapSwitch.h"

namespace {
constexpr int EndingSubMap = 1;
}

TovikGotoEndingTask::TovikGotoEndingTask() : Character(-1, 0, 0) {
    Graphic = CommonSheet;
    CharRegistNeeded(*this, TableGeneral);
    DrawLayer = 4;
}

void TovikGotoEndingTask::Update() {
    switch (State) {
    case FadingOut:
        if (Frame == 0) {
            // The music falls to silence over 120 frames: a level of 240 drops by 2 a frame.
            MusicFadeStep = -MusicFadeLevel / 120;
            StatusFadeOut = 1;
            // The ending's pictures are decoded while the screen fades, not in the frame that switches to it.
            PrefetchMapImages(Current().SubMapPath(EndingSubMap));
        }
        Alpha += 3;
        if (Alpha > 255) {
            Alpha = 255;
            Frame = 0;
            State = Black;
        }
        break;
    case Black:
        if (Frame == 50) {
            StopBGM();
            RequestSwitchToMap(Current().SubMapPath(EndingSubMap));
        }
        break;
    }
    ++Frame;
    DrawRegist();
}

void TovikGotoEndingTask::Draw() {
    SetBlendMode(BlendAlpha, Alpha);
    DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
}
