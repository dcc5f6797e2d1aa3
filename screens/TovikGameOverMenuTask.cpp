/*
 * Waits 60 frames after creation, then sets Frozen, starts the game-over music and fades a black
 * veil and the menu in together. Up or down toggles between RETRY and EXIT TO TITLE, and the
 * action press confirms. Leaving sets StatusFadeOut and a music fade, fades the menu, then calls
 * LeaveMenu with whether to exit and the current map's first sub-map path. The destructor clears
 * Frozen, so it is reset whenever the task is destroyed.
 */
#include "screens/TovikGameOverMenuTask.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/NeededTasks.h"
#include "core/Progress.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "platform/Platform.h"
#include "screens/MapSwitch.h"

#include <algorithm>

TovikGameOverMenuTask::TovikGameOverMenuTask() : Character(-1, 0, 0) {
    State = Waiting;
    Graphic = CommonSheet;
    CharRegistNeeded(*this, TableGeneral);
    DrawLayer = 7;
}

TovikGameOverMenuTask::~TovikGameOverMenuTask() {
    Frozen = 0;
}

void TovikGameOverMenuTask::EnterState(int next) {
    Frame = 0;
    State = next;
}

void TovikGameOverMenuTask::Update() {
    switch (State) {
    case Waiting:
        if (Frame >= 60)
            EnterState(FadingIn);
        break;
    case FadingIn:
        UpdateFadingIn();
        break;
    case Choosing:
        UpdateChoosing();
        break;
    case Retrying:
    case ExitingToTitle:
        UpdateLeaving();
        break;
    }
    ++Frame;
    DrawRegist();
}

void TovikGameOverMenuTask::UpdateFadingIn() {
    if (Frame == 1) {
        Frozen = 1;
        PlayBGM(2);
    }
    // Both rise 15 a frame, so they reach 255 together after 17 frames.
    DimAlpha = std::min(DimAlpha + 15, 255);
    MenuAlpha = std::min(MenuAlpha + 15, 255);
    if (DimAlpha == 255 && MenuAlpha == 255)
        EnterState(Choosing);
}

void TovikGameOverMenuTask::UpdateChoosing() {
    if (NewPress(MenuActionMask)) {
        EnterState(Cursor == 0 ? Retrying : ExitingToTitle);
        return;
    }
    if (NewPress(InputUp) || NewPress(InputDown))
        Cursor ^= 1;
    CursorSrcX = 16 * ((Frame / 4) % 4);
}

void TovikGameOverMenuTask::UpdateLeaving() {
    // EnterState set Frame to 0 and Update added one, so Frame 1 is the first leaving update.
    if (Frame == 1) {
        PlaySE(SeSelect);
        StatusFadeOut = 1;
        // The step is minus a five-hundredth of the current level, much slower than either menu
        // fade.
        MusicFadeStep = -MusicFadeLevel / 500;
    }
    // Retry loses 15 a frame and empties in 17 frames. Exiting loses 8 and takes 32.
    MenuAlpha -= State == Retrying ? 15 : 8;
    if (MenuAlpha > 0)
        return;
    MenuAlpha = 0;
    LeaveMenu(State == ExitingToTitle, Current().SubMapPath(0));
}

void TovikGameOverMenuTask::Draw() {
    // The veil is drawn in every state; while Waiting, DimAlpha is still 0.
    SetBlendMode(BlendAlpha, DimAlpha);
    DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 0), 1);
    if (MenuAlpha > 0) {
        SetBlendMode(BlendAlpha, MenuAlpha);
        DrawStringW("YOU ARE DEAD", 140, 80, 1, 0);
        DrawStringW("RETRY", 156, 112, 0, 0);
        DrawStringW("EXIT TO TITLE", 156, 128, 0, 0);
        if (State == Choosing)
            DrawImageRect(140, 108 + 16 * Cursor, CursorSrcX, 112, 16, 16, CommonSheet, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
