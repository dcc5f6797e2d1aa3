#include "screens/TovikPauseMenuTask.h"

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

namespace {
constexpr int KeyBackspace = 14;
constexpr int FirstNonScoreAttackStage = 20;
constexpr const char* FirstMapPath = "./map/map2.txt";

void PauseCurrentSong() {
    if (CurrentMusicSlot >= 0 && CurrentMusicSlot < MusicCacheSize)
        StopSoundPlayback(MusicCache[CurrentMusicSlot].Handle);
    MusicPaused = 1;
}
} // namespace

TovikPauseMenuTask::TovikPauseMenuTask() : Character(-1, 0, 0) {
    Graphic = CommonSheet;
    CharRegistNeeded(*this, TableGeneral);
    DrawLayer = 7;
}

void TovikPauseMenuTask::FrozenUpdate() {
    Update();
}

void TovikPauseMenuTask::Update() {
    // The menu ends the pause itself and goes with it. A pause ended from outside (the countdown running out)
    // leaves nothing to offer: a menu kept on screen would stand half-faded over the way to the ending, or take
    // input over the running world.
    if (!Paused) {
        DeadFlag = 1;
        return;
    }
    // The countdown runs on through the pause. When it ends on a score-attack map the menu must get out of the
    // way of the ending by itself, while it is still updated: the frame loop keeps the world frozen after it. A
    // menu already leaving by RETRY or EXIT TO TITLE gives way too, before its leaving is heard or seen.
    if (Current().StageValue < FirstNonScoreAttackStage && TimeLeft <= 0 && State != Returning) {
        Frame = 2;
        State = Returning;
    }
    switch (State) {
    case Open:
        UpdateOpen();
        break;
    case Returning:
        UpdateReturning();
        break;
    case ExitingToTitle:
    case Retrying:
        UpdateLeaving();
        break;
    }
    ++Frame;
    if (KeyState[KeyBackspace] != 1)
        DrawRegist();
}

void TovikPauseMenuTask::Choose(int next) {
    Frame = 0;
    State = next;
}

void TovikPauseMenuTask::UpdateOpen() {
    if (Frame == 0) {
        // The press that opened the menu is still new on this frame: reading input now would close it again.
        PauseCurrentSong();
        PlaySE(SeSelect);
        return;
    }
    if (NewPress(PauseMask))
        Choose(Returning);
    if (NewPress(MenuActionMask)) {
        static constexpr int Choices[3] = {Returning, Retrying, ExitingToTitle};
        Choose(Choices[Cursor]);
    } else if (State == Open) {
        if (NewPress(InputUp))
            Cursor += 2;
        else if (NewPress(InputDown))
            Cursor += 1;
        Cursor %= 3;
    }
    CursorSrcX = 16 * ((Frame / 4) % 4);
}

void TovikPauseMenuTask::UpdateReturning() {
    if (Frame == 1)
        PlaySE(SeSelect);
    DimAlpha -= 16;
    if (DimAlpha <= 0) {
        DimAlpha = 0;
        ResumeRequest = 1;
        DeadFlag = 1;
    }
}

void TovikPauseMenuTask::UpdateLeaving() {
    if (Frame == 1) {
        StopAllSE();
        PlaySE(SeSelect);
        StatusFadeOut = 1;
    }
    DimAlpha += 8;
    // From 128 in steps of 8 the fade passes 255 without ever equalling it.
    if (DimAlpha < 255)
        return;
    DimAlpha = 255;
    LeaveMenu(State == ExitingToTitle, FirstMapPath);
}

void TovikPauseMenuTask::Draw() {
    SetBlendMode(BlendAlpha, DimAlpha);
    DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    if (State != Open && State != Returning)
        return;
    DrawStringW("PAUSE", 140, 80, 1, 0);
    DrawStringW("RETURN TO GAME", 156, 112, 0, 0);
    DrawStringW("RETRY", 156, 128, 0, 0);
    DrawStringW("EXIT TO TITLE", 156, 144, 0, 0);
    if (State == Open)
        DrawImageRect(140, 108 + 16 * Cursor, CursorSrcX, 112, 16, 16, CommonSheet, 1, 0);
}
