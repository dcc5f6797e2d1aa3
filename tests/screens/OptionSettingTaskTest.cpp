/*
 * Drives the options screen task frame by frame through the ScreenTest helpers, checking its
 * fade-in timing, how the cursor moves, volume steps, screen-mode choice and applying, restoring
 * defaults, leaving, and finally the pixels it draws. Each test builds the task with a pointer to
 * Closed and then reaches into its fields (Cursor, State, ScreenModeChoice) to set up each case.
 * Globals such as MusicVolume, SeVolume, WindowScale, FullScreen and SaveRequest are the state
 * shared between the task and the checks. Open must run before any Press, because input is only
 * taken once the fade-in has finished.
 */
#include "screens/OptionSettingTask.h"

#include "core/Sheets.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"
#include "tests/screens/ScreenTest.h"

namespace {
// Index into KeyState that the escape test sets and clears around single frames.
constexpr int KeyEscape = 1;

class OptionSettingTaskTest : public ScreenTest {
protected:
    // Handed to the task, which leaves it at 0 until the last fade-out frame and then sets it to
    // 1.
    int32_t Closed = 0;
    // Raw pointer to the task under test. The tests never delete it.
    OptionSettingTask* Options = nullptr;

    // Built as the title builds it, then faded in.
    void Open(int screenMode) {
        Options = new OptionSettingTask(screenMode, &Closed);
        // Sixteen fade frames plus the frame on which the state turns Active.
        Frames(17);
        ASSERT_EQ(Options->State, OptionSettingTask::Active);
    }
};
} // namespace

TEST_F(OptionSettingTaskTest, FadesInOver17FramesBeforeTakingInput) {
    Options = new OptionSettingTask(2, &Closed);
    EXPECT_EQ(Options->TaskTable, TableGeneral);
    EXPECT_EQ(Options->DrawLayer, 16);
    // After 16 frames the dim has grown by 15 a frame, 16 x 15 = 240, and the state is still
    // FadingIn.
    Frames(16, 0);
    EXPECT_EQ(Options->State, OptionSettingTask::FadingIn);
    EXPECT_EQ(Options->DimAlpha, 240);
    // The 17th frame switches to Active but still swallows this down press, so Cursor stays 0.
    Frame(InputDown); // ignored: still fading
    EXPECT_EQ(Options->State, OptionSettingTask::Active);
    EXPECT_EQ(Options->Cursor, 0);
}

// Music moves by ten percent within 0 to 100 and effects by one tenth within 0 to 10. For example,
// 0.8 with left gives 70, and 0.3f with left gives 2. The rows without a value change neither
// volume.
TEST_F(OptionSettingTaskTest, LeftAndRightStepTheVolumesWithinTheirRanges) {
    struct Case {
        int row;
        double music;
        float effects;
        int32_t key;
        int musicPercent, effectTenths;
    };
    const Case cases[] = {
        {OptionSettingTask::RowMusic, 1.0, 1.0f, InputRight, 100, 10},
        {OptionSettingTask::RowMusic, 0.0, 1.0f, InputLeft, 0, 10},
        {OptionSettingTask::RowMusic, 0.8, 1.0f, InputLeft, 70, 10},
        // 0.29 times 100 is a hair below 29: truncated, each step would lose a percent.
        {OptionSettingTask::RowMusic, 0.29, 1.0f, InputRight, 39, 10},
        {OptionSettingTask::RowEffects, 0.8, 1.0f, InputRight, 80, 10},
        {OptionSettingTask::RowEffects, 0.8, 0.0f, InputLeft, 80, 0},
        {OptionSettingTask::RowEffects, 0.8, 0.3f, InputLeft, 80, 2},
        // 0.7f times 10 is a hair below 7: truncated, right would give 7 again and the volume would stick.
        {OptionSettingTask::RowEffects, 0.8, 0.7f, InputRight, 80, 8},
        {OptionSettingTask::RowDefaults, 0.5, 0.5f, InputRight, 50, 5},
        {OptionSettingTask::RowExit, 0.5, 0.5f, InputLeft, 50, 5},
    };
    Open(2);
    // Each case also proves that left and right never move the cursor or touch the screen-mode
    // choice away from its row.
    for (const Case& c : cases) {
        MusicVolume = c.music;
        SeVolume = c.effects;
        Options->Cursor = c.row;
        Press(c.key);
        EXPECT_EQ(OptionSettingTask::MusicPercent(), c.musicPercent) << c.row << " " << c.music;
        EXPECT_EQ(OptionSettingTask::EffectTenths(), c.effectTenths) << c.row << " " << c.effects;
        EXPECT_EQ(Options->Cursor, c.row);
        EXPECT_EQ(Options->ScreenModeChoice, 2);
    }
}

// Only rows 0, 1, 3, 6 and 8 can be reached, so rows 2, 4, 5 and 7 are skipped. Up from 0 wraps to
// 8, and down from 8 wraps to 0.
TEST_F(OptionSettingTaskTest, UpAndDownSkipTheGapsAndWrap) {
    struct Case {
        int from;
        int32_t key;
        int to;
    };
    const Case cases[] = {
        {0, InputUp, 8},   {8, InputDown, 0}, {0, InputDown, 1}, {1, InputDown, 3}, {3, InputDown, 6},
        {6, InputDown, 8}, {8, InputUp, 6},   {6, InputUp, 3},   {3, InputUp, 1},   {1, InputUp, 0},
    };
    Open(2);
    for (const Case& c : cases) {
        Options->Cursor = c.from;
        Press(c.key);
        EXPECT_EQ(Options->Cursor, c.to) << c.from << " key " << c.key;
    }
}

TEST_F(OptionSettingTaskTest, ALeftOrRightPressTakesTheFrameEvenOnRowsWithoutAValue) {
    Open(2);
    Options->Cursor = OptionSettingTask::RowDefaults;
    // Left and down arrive in the same input word. The left handling ends the frame, so the down
    // is lost even on a row with no value.
    Press(InputLeft | InputDown);
    EXPECT_EQ(Options->Cursor, OptionSettingTask::RowDefaults);
    Options->Cursor = OptionSettingTask::RowMusic;
    // A decide press on a volume row likewise consumes the frame, so the down in the same word has
    // no effect.
    Press(MenuActionMask | InputDown); // deciding on a volume row does nothing, and also takes the frame
    EXPECT_EQ(Options->Cursor, OptionSettingTask::RowMusic);
}

// The four modes 0 to 3 wrap at both ends. A stored value outside that range, 7 or -5, goes to 0
// with right, and 7 goes to 2 with left.
TEST_F(OptionSettingTaskTest, TheScreenModeChoiceWrapsBothWaysAndFromAStoredModeOutOfRange) {
    struct Case {
        int from;
        int32_t key;
        int to;
    };
    const Case cases[] = {{0, InputLeft, 3},  {3, InputRight, 0}, {1, InputRight, 2}, {2, InputLeft, 1},
                          {7, InputRight, 0}, {7, InputLeft, 2},  {-5, InputRight, 0}};
    Open(2);
    Options->Cursor = OptionSettingTask::RowScreenMode;
    for (const Case& c : cases) {
        Options->ScreenModeChoice = c.from;
        Press(c.key);
        EXPECT_EQ(Options->ScreenModeChoice, c.to) << c.from << " key " << c.key;
    }
    // Changing the choice alone leaves the live scale and fullscreen flag as they were when the
    // screen opened.
    EXPECT_EQ(WindowScale, 2); // shown only, not applied
    EXPECT_EQ(FullScreen, 0);
}

// The screen opens with fullscreen in force (mode 0) and volumes of 0.3 and 0.4.
TEST_F(OptionSettingTaskTest, RestoreDefaultsSetsTheVolumesAtOnceButOnlyShowsTheDefaultMode) {
    FullScreen = 1;
    MusicVolume = 0.3;
    SeVolume = 0.4f;
    Open(0);
    Options->Cursor = OptionSettingTask::RowDefaults;
    // The volumes jump to 80 percent and 10 tenths at once, but mode 2 is only preselected.
    // FullScreen stays 1 and the mode in force stays 0 until it is confirmed.
    Press(MenuActionMask);
    EXPECT_EQ(OptionSettingTask::MusicPercent(), 80);
    EXPECT_EQ(OptionSettingTask::EffectTenths(), 10);
    EXPECT_EQ(Options->ScreenModeChoice, 2);
    EXPECT_EQ(FullScreen, 1);
    EXPECT_EQ(OptionSettingTask::ScreenModeInForce(), 0);
}

TEST_F(OptionSettingTaskTest, ConfirmingAScreenModeAppliesItAndRebuildsTheSurface) {
    struct Case {
        int choice;
        uint8_t fullScreen;
        int scale;
        int width, height, windowed, nearest;
    };
    // Mode 0 is fullscreen at scale 2 with nearest filtering. Modes 1 to 3 are windows of 512x288
    // times the scale, e.g. 3 gives 1536x864.
    const Case cases[] = {
        {0, 1, 2, 1024, 576, 0, 1},
        {1, 0, 1, 512, 288, 1, 0},
        {3, 0, 3, 1536, 864, 1, 0},
        {2, 0, 2, 1024, 576, 1, 0},
    };
    Open(2);
    Options->Cursor = OptionSettingTask::RowScreenMode;
    for (const Case& c : cases) {
        // A new surface is made for each case, so the rebuild shows up as a changed handle.
        int oldSurface = Offscreen = CreateOffscreenImage(512, 288, 0);
        Options->ScreenModeChoice = c.choice;
        Press(MenuActionMask);
        EXPECT_EQ(FullScreen, c.fullScreen) << c.choice;
        EXPECT_EQ(WindowScale, c.scale) << c.choice;
        EXPECT_EQ(OptionSettingTask::ScreenModeInForce(), c.choice);
        int width, height, windowed, nearest;
        HeadlessWindowState(&width, &height, &windowed, &nearest);
        EXPECT_EQ(width, c.width) << c.choice;
        EXPECT_EQ(height, c.height) << c.choice;
        EXPECT_EQ(windowed, c.windowed) << c.choice;
        EXPECT_EQ(nearest, c.nearest) << c.choice;
        // The rebuilt surface keeps the 512x288 logical size and becomes the draw target again.
        EXPECT_NE(Offscreen, oldSurface);
        EXPECT_EQ(GetDrawTarget(), Offscreen);
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(Offscreen, &w, &h), 0);
        EXPECT_EQ(w, 512);
        EXPECT_EQ(h, 288);
        EXPECT_EQ(SaveRequest, 0); // the file is written when the screen closes
    }
    // Released before the key-colour check, so no handle outlives the test.
    ReleaseHandle(Offscreen);
    Offscreen = 0;
    // Images loaded from then on take pure green as their see-through colour, and black no longer.
    TempFolder folder;
    ScopedWorkingFolder inFolder(folder.Path());
    // Only the first, pure-green pixel should turn see-through. The near-greens and the black
    // pixel must stay opaque.
    const uint32_t pixels[4] = {0xFF00FF00u, 0xFF01FF00u, 0xFF00FE00u, 0xFF000000u};
    WritePng((folder.Path() / "key.png").string(), 4, 1, pixels);
    int image = LoadImageFile("key.png");
    // Reset straight after the load and before any ASSERT, so an early failure cannot leave the
    // green key in force.
    SetTransparentColor(0, 0, 0); // images loaded by later tests key on black again
    ASSERT_GE(image, 0);
    int w = 0, h = 0;
    const uint32_t* loaded = HeadlessImagePixels(image, &w, &h);
    ASSERT_EQ(w, 4);
    const uint32_t alphas[4] = {0x00u, 0xFFu, 0xFFu, 0xFFu};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(loaded[i] >> 24, alphas[i]) << i;
    ReleaseHandle(image);
}

TEST_F(OptionSettingTaskTest, EscapeLeavesFromAnyRowThroughTheFadeAndAsksForTheSettingsToBeWritten) {
    Open(2);
    Options->Cursor = OptionSettingTask::RowScreenMode;
    // Escape is held for a single frame while the cursor is away from the exit row.
    KeyState[KeyEscape] = 1;
    Frame(0);
    EXPECT_EQ(Options->State, OptionSettingTask::FadingOut);
    // Escape also moves the cursor to the exit row.
    EXPECT_EQ(Options->Cursor, OptionSettingTask::RowExit);
    KeyState[KeyEscape] = 0;
    // Sixteen fade-out frames pass with neither flag set. The 17th frame closes the task, requests
    // the settings write and marks it dead.
    Frames(16);
    EXPECT_EQ(Closed, 0);
    EXPECT_EQ(SaveRequest, 0);
    Frame(0);
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(SaveRequest, 1);
    EXPECT_EQ(Options->DeadFlag, 1);
}

TEST_F(OptionSettingTaskTest, ExitToTitleScreenLeavesLikeEscape) {
    Open(2);
    Options->Cursor = OptionSettingTask::RowExit;
    Press(MenuActionMask);
    EXPECT_EQ(Options->State, OptionSettingTask::FadingOut);
    // Confirming Exit follows the same 17-frame fade-out as escape.
    Frames(17);
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(SaveRequest, 1);
}

namespace {
// A grey screen at the backmost list, for the dim to darken.
struct Backdrop : Character {
    // Registered in the general table at the backmost draw layer, so it is drawn before the dim
    // and the menu.
    Backdrop() : Character(-1, 0, 0) {
        CharRegist(TableGeneral);
        DrawLayer = 28;
    }
    // Re-registers for drawing every frame, since it must appear on each step.
    void Update() override { DrawRegist(); }
    void Draw() override {
        // No blending, so the grey 90 lands exactly and the dim's effect can be predicted.
        SetBlendMode(BlendNone, 0);
        DrawRectangle(0, 0, 512, 288, MakeColor(90, 90, 90), 1);
    }
};
} // namespace

// Over a grey screen: the arrows keep the sheet's see-through pixels out while the menu fades in, the dim turns
// the whole screen black, the effect volume shows in percent, the arrows beside a value breathe out and in a pixel
// every four frames, and a screen mode not yet applied shows red with a marker under it while the cursor is on it.
TEST(OptionSettingDrawing, DimsTheScreenAndDrawsTheValuesArrowsAndAModeNotYetApplied) {
    // The left arrow's top-left pixel is see-through.
    ScoreAttackScene scene(SceneMap{},
                           [](Harness& h) { WriteCommonSheet(h, [](int x, int y) { return x == 80 && y == 336; }); });
    ASSERT_TRUE(scene.WaitForFadeIn());
    WindowScale = 2;
    FullScreen = 0;
    SeVolume = 1.0f;
    new Backdrop();
    // No closed flag is passed, so the task is left to run on its own.
    auto* options = new OptionSettingTask(2, nullptr);
    // The first frame of the fade-in dims the grey and draws the menu, both at 15.
    scene.Step(1);
    const uint32_t dimmed = 0xFF555555u; // 90 x 240 / 255
    EXPECT_EQ(scene.H.Pixel(20, 250), dimmed);
    EXPECT_EQ(scene.H.Pixel(272, 80), dimmed);
    // The fade-in takes 17 frames, and 30 leaves room to spare.
    ASSERT_TRUE(scene.H.RunUntil([&] { return options->State == OptionSettingTask::Active; }, 30));
    std::vector<int> leftArrow, rightArrow;
    // Sixteen frames cover one breathing cycle. Each arrow moves one pixel outward every four
    // frames, from 272 to 269 on the left and 376 to 379 on the right, then snaps back.
    for (int i = 0; i < 16; ++i) {
        scene.Step(1);
        // Once active, the dim is full, so even the corners outside the menu are pure black.
        EXPECT_EQ(scene.H.Pixel(0, 0), 0xFF000000u) << i;
        EXPECT_EQ(scene.H.Pixel(511, 287), 0xFF000000u) << i;
        EXPECT_EQ(scene.H.Pixel(20, 250), 0xFF000000u) << i;
        // "100" centred between x 224 and 432 on the effects row.
        EXPECT_EQ(scene.H.Pixel(317, 97), GlyphColour('1')) << i;
        EXPECT_EQ(scene.H.Pixel(325, 97), GlyphColour('0')) << i;
        EXPECT_EQ(scene.H.Pixel(333, 97), GlyphColour('0')) << i;
        EXPECT_EQ(scene.H.Pixel(341, 97), 0xFF000000u) << i;
        int left = -1, right = -1;
        // The left arrow is found by two of its sheet pixels, offset (+1,0) and (+7,+7). This
        // skips the top-left sheet pixel, which is see-through and so never drawn.
        for (int x = 264; x < 280 && left < 0; ++x)
            if (scene.H.Pixel(x + 1, 80) == CommonSheetColour(81, 336) &&
                scene.H.Pixel(x + 7, 87) == CommonSheetColour(87, 343))
                left = x;
        // The right arrow is matched against the sheet at x 88 to 95 the same way, starting from
        // its own left edge.
        for (int x = 372; x < 390 && right < 0; ++x)
            if (scene.H.Pixel(x, 80) == CommonSheetColour(88, 336) &&
                scene.H.Pixel(x + 7, 87) == CommonSheetColour(95, 343))
                right = x;
        leftArrow.push_back(left);
        rightArrow.push_back(right);
    }
    EXPECT_EQ(leftArrow,
              (std::vector<int>{272, 272, 271, 271, 271, 271, 270, 270, 270, 270, 269, 269, 269, 269, 272, 272}));
    EXPECT_EQ(rightArrow,
              (std::vector<int>{376, 376, 377, 377, 377, 377, 378, 378, 378, 378, 379, 379, 379, 379, 376, 376}));
    options->Cursor = OptionSettingTask::RowScreenMode;
    // Choice 3 differs from the mode in force, scale 2 windowed, so it counts as not yet applied.
    options->ScreenModeChoice = 3;
    scene.Step(1);
    // The marker spans x 284 to 371, copied from sheet x 80 to 167, and ends one pixel before 372.
    EXPECT_EQ(scene.H.Pixel(284, 136), CommonSheetColour(80, 344));
    EXPECT_EQ(scene.H.Pixel(371, 143), CommonSheetColour(167, 351));
    EXPECT_EQ(scene.H.Pixel(372, 143), 0xFF000000u);
    // "3X WINDOWED" in red alone.
    EXPECT_EQ(scene.H.Pixel(285, 129), 0xFF000000u | uint32_t('3') << 16);
    EXPECT_EQ(scene.H.Pixel(293, 129), 0xFF000000u | uint32_t('X') << 16);
    options->Cursor = OptionSettingTask::RowMusic;
    // With the cursor on another row the marker is no longer drawn.
    scene.Step(1);
    EXPECT_EQ(scene.H.Pixel(284, 136), 0xFF000000u);
}
