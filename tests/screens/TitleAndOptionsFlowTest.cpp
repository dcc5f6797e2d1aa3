// The title and the options screen driven headless through the real frame loop.
#include "core/FrameState.h"
#include "core/Input.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "platform/Headless.h"
#include "screens/OptionSettingTask.h"
#include "screens/TitleScreenTask.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
constexpr int KeyEscape = 1;

// One frame with the word held, one without: a single new press.
void Tap(Harness& h, int32_t word) {
    h.SetInputWord(word);
    h.RunFrames(1);
    h.SetInputWord(0);
    h.RunFrames(1);
}

TitleScreenTask* ReachTitleMenu(Harness& h) {
    auto* title = h.FindTask<TitleScreenTask>();
    EXPECT_NE(title, nullptr);
    if (!title)
        return nullptr;
    EXPECT_TRUE(h.RunUntil([&] { return title->InputOn == 1; }, 200));
    return title;
}

struct SavedSettings {
    int32_t Music, Effects, ScreenMode, Best;
};

SavedSettings ReadSaved(const Harness& h) {
    std::string bytes = h.ReadDataFile(SettingsFileName);
    SavedSettings saved{-1, -1, -1, -1};
    if (bytes.size() == 16)
        std::memcpy(&saved, bytes.data(), 16); // little-endian, like the machines we build for
    return saved;
}
} // namespace

TEST(TitleAndOptionsFlow, OptionsChangesAreAppliedAtOnceAndSavedWhenTheScreenCloses) {
    Harness h;
    h.Start();
    TitleScreenTask* title = ReachTitleMenu(h);
    ASSERT_NE(title, nullptr);
    Tap(h, InputDown);
    Tap(h, InputAction);
    auto* options = h.FindTask<OptionSettingTask>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->ScreenModeChoice, 2);
    ASSERT_TRUE(h.RunUntil([&] { return options->State == OptionSettingTask::Active; }, 40));

    Tap(h, InputLeft); // BGM VOLUME 80 -> 70
    EXPECT_EQ(OptionSettingTask::MusicPercent(), 70);
    Tap(h, InputDown);
    Tap(h, InputLeft); // SE VOLUME 10 -> 9
    EXPECT_EQ(OptionSettingTask::EffectTenths(), 9);
    Tap(h, InputDown);
    ASSERT_EQ(options->Cursor, OptionSettingTask::RowScreenMode);
    Tap(h, InputRight);
    EXPECT_EQ(options->ScreenModeChoice, 3);
    int width = 0, height = 0, windowed = 0, nearest = 0;
    HeadlessWindowState(&width, &height, &windowed, &nearest);
    EXPECT_EQ(width, 1024); // only shown until confirmed

    Tap(h, InputAction);
    EXPECT_EQ(WindowScale, 3);
    EXPECT_EQ(FullScreen, 0);
    HeadlessWindowState(&width, &height, &windowed, &nearest);
    EXPECT_EQ(width, 1536);
    EXPECT_EQ(height, 864);
    EXPECT_EQ(windowed, 1);
    EXPECT_EQ(nearest, 0);
    int surface = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(HeadlessPresentedStretch(&surface, &x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(surface, Offscreen);
    EXPECT_EQ(x2 - x1, 1536);
    EXPECT_EQ(y2 - y1, 864);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName), ""); // nothing written before the screen closes

    // Escape leaves, and stays held long after: the title must not take it as EXIT GAME.
    h.HoldKey(KeyEscape);
    ASSERT_TRUE(h.RunUntil([&] { return title->State == TitleScreenTask::Menu; }, 40));
    SavedSettings saved = ReadSaved(h);
    EXPECT_EQ(saved.Music, 70);
    EXPECT_EQ(saved.Effects, 9);
    EXPECT_EQ(saved.ScreenMode, 3);
    EXPECT_EQ(saved.Best, 0);
    h.RunFrames(30);
    EXPECT_EQ(title->State, TitleScreenTask::Menu);
    EXPECT_EQ(title->Cursor, TitleScreenTask::RowOptions);
    EXPECT_TRUE(h.Running());
    h.HoldKey(KeyEscape, false);
    EXPECT_EQ(h.Quit(), 0);
}

TEST(TitleAndOptionsFlow, FullScreenAndRestoredDefaultsReachTheWindowAndTheFile) {
    Harness h;
    h.Start();
    ASSERT_NE(ReachTitleMenu(h), nullptr);
    Tap(h, InputDown);
    Tap(h, InputAction);
    auto* options = h.FindTask<OptionSettingTask>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return options->State == OptionSettingTask::Active; }, 40));
    Tap(h, InputRight); // BGM VOLUME 80 -> 90
    Tap(h, InputDown);
    Tap(h, InputDown);
    Tap(h, InputLeft); // 2X WINDOWED -> 1X WINDOWED
    Tap(h, InputLeft); // -> FULL SCREEN
    EXPECT_EQ(options->ScreenModeChoice, 0);
    Tap(h, InputAction);
    int width = 0, height = 0, windowed = 0, nearest = 0;
    HeadlessWindowState(&width, &height, &windowed, &nearest);
    EXPECT_EQ(FullScreen, 1);
    EXPECT_EQ(WindowScale, 2);
    EXPECT_EQ(windowed, 0);
    EXPECT_EQ(nearest, 1);

    Tap(h, InputDown); // RESTORE DEFAULT SETTINGS
    Tap(h, InputAction);
    EXPECT_EQ(OptionSettingTask::MusicPercent(), 80);
    EXPECT_EQ(options->ScreenModeChoice, 2);
    EXPECT_EQ(FullScreen, 1); // shown, not applied
    Tap(h, InputDown);        // EXIT TO TITLE SCREEN
    Tap(h, InputAction);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<OptionSettingTask>() == nullptr; }, 40));
    SavedSettings saved = ReadSaved(h);
    EXPECT_EQ(saved.Music, 80);
    EXPECT_EQ(saved.Effects, 10);
    EXPECT_EQ(saved.ScreenMode, 0);
    EXPECT_EQ(h.Quit(), 0);
}

TEST(TitleAndOptionsFlow, ExitGameFadesOutAndEndsTheProgram) {
    Harness h;
    h.Start();
    TitleScreenTask* title = ReachTitleMenu(h);
    ASSERT_NE(title, nullptr);
    Tap(h, InputUp);
    EXPECT_EQ(title->Cursor, TitleScreenTask::RowExitGame);
    h.SetInputWord(InputAction);
    int64_t decided = h.Frame() + 1;
    h.RunFrames(1);
    h.SetInputWord(0);
    h.RunUntil([&] { return !h.Running(); }, 200);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(h.Frame() - decided, 64); // the program ends with the last frame of the fade
    EXPECT_EQ(h.Quit(), 0);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName).size(), 16u);
}

namespace {
// Pixels of the rectangle [x1, x2) x [y1, y2) of the composed surface that are not black.
int LitPixels(const Harness& h, int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if ((h.Pixel(x, y) & 0xFFFFFFu) != 0)
                ++lit;
    return lit;
}
} // namespace

TEST(TitleAndOptionsFlow, TheMenuTextsAppearOnceTheMenuFadesInAndTheOptionsScreenDimsThem) {
    Harness h;
    if (!h.LinkGeneratedData())
        GTEST_SKIP() << "the data folder has not been generated";
    h.Start();
    h.RunFrames(20);
    EXPECT_EQ(LitPixels(h, 216, 192, 296, 232), 0); // no menu during the intro
    TitleScreenTask* title = ReachTitleMenu(h);
    ASSERT_NE(title, nullptr);
    h.RunFrames(20);
    EXPECT_GT(LitPixels(h, 216, 192, 296, 200), 0); // "START GAME"
    EXPECT_GT(LitPixels(h, 216, 224, 288, 232), 0); // "EXIT GAME"
    EXPECT_GT(LitPixels(h, 184, 8, 320, 16), 0);    // "HI-SCORE" and the score
    EXPECT_GT(LitPixels(h, 200, 188, 216, 204), 0); // the cursor beside START GAME
    Tap(h, InputDown);
    Tap(h, InputAction);
    h.RunFrames(20);
    EXPECT_GT(LitPixels(h, 136, 80, 216, 88), 0);   // "BGM VOLUME"
    EXPECT_GT(LitPixels(h, 136, 208, 296, 216), 0); // "EXIT TO TITLE SCREEN"
    EXPECT_EQ(LitPixels(h, 216, 192, 296, 200), 0); // the title's "START GAME" under the black
    EXPECT_EQ(h.Quit(), 0);
}
