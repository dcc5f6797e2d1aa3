// A clean slate for tests that drive the screens' tasks directly, one update pass per frame, with the input word
// and raw keys set by the test.
#pragma once

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "tests/core/TestTasks.h"

#include <cstring>

class ScreenTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        ResetScreens();
    }
    void TearDown() override {
        ResetScreens();
        TaskTest::TearDown();
    }

    static void ResetScreens() {
        ActionMask = MenuActionMask = InputAction;
        PauseMask = MenuPauseMask = InputPause;
        Input = PrevInput = 0;
        memset(KeyState, 0, sizeof KeyState);
        GameMode = ModePlay;
        KeepTasks = 0;
        PauseAllowed = ResumeRequest = SaveRequest = StatusFadeOut = 0;
        Health = 4;
        GemCount = 0;
        ItemCount = 0;
        TimeLeft = 181;
        Score = 0;
        HighScore = 0;
        MusicVolume = 0.8;
        SeVolume = 1.0f;
        WindowScale = 2;
        FullScreen = 0;
        MusicFadeLevel = 255.0;
        MusicFadeStep = 0.0;
        MusicPaused = 0;
        CurrentMusicSlot = -1;
        Maps[0].Unload(true);
        Maps[1].Unload(true);
        Maps[0].StageValue = Maps[1].StageValue = 0;
        CurrentMap = 0;
        OtherMap = 1;
    }

    // One frame: the input word becomes `word` (the previous one moves to PrevInput), then every task updates.
    static void Frame(int32_t word = 0) {
        PrevInput = Input;
        Input = word;
        UpdateAll();
    }
    static void Frames(int n, int32_t word = 0) {
        for (int i = 0; i < n; ++i)
            Frame(word);
    }
    // A new press: one frame without the bits, then one frame with them.
    static void Press(int32_t word) {
        Frame(0);
        Frame(word);
    }
};
