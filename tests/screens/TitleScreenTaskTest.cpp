/*
 * Drives TitleScreenTask one update per Frame() through ScreenTest, with no drawing. A fixture
 * builds a fresh task after the globals are reset. The tests check the intro's logo timing and the
 * switch to the menu at update 25, and the menu's fade-in that gates input. They also cover cursor
 * wrapping, how long START GAME and EXIT GAME take before they set GameMode, the handover to
 * OptionSettingTask through the title's OptionsClosed flag, and the rule that a held Escape quits
 * only as a new press.
 */
#include "screens/TitleScreenTask.h"

#include "screens/OptionSettingTask.h"
#include "tests/screens/ScreenTest.h"

namespace {
// Index of Escape in KeyState.
constexpr int KeyEscape = 1;

class TitleScreenTaskTest : public ScreenTest {
protected:
    TitleScreenTask* Title = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        // Built after ResetScreens so it starts from the default globals; each Frame() then
        // updates it with every other task.
        Title = new TitleScreenTask();
    }
    // The intro (25 updates) and then n updates of the menu.
    void RunIntroAndMenu(int n) {
        Frames(25);
        ASSERT_EQ(Title->State, TitleScreenTask::Menu);
        Frames(n);
    }
    // Past the fade-in, with input on.
    void ReachActiveMenu() {
        // The menu's alpha rises 4 per frame, reaching 184 on the 46th frame, the first past 180,
        // when input turns on.
        RunIntroAndMenu(46);
        ASSERT_EQ(Title->InputOn, 1);
    }
};
} // namespace

TEST_F(TitleScreenTaskTest, IsBuiltAsTheWholeScreenInTheGeneralTableAtLayer17) {
    EXPECT_EQ(Title->TaskTable, TableGeneral);
    EXPECT_EQ(Title->DrawLayer, 17);
    EXPECT_EQ(Title->Width, 512);
    EXPECT_EQ(Title->Height, 288);
    EXPECT_EQ(Title->Flash, 255);
}

TEST_F(TitleScreenTaskTest, TheLogoComesInOverTheIntroAndTheMenuFollowsAtItsFrame24) {
    struct Case {
        int updates;
        int showLogo, logoSrcX, state;
    };
    // The logo appears on update 9 and its source x steps by 160 every 8 updates; update 25 shows
    // the third step and switches State to 1, the menu.
    const Case cases[] = {{8, 0, 0, 0}, {9, 1, 0, 0}, {16, 1, 0, 0}, {17, 1, 160, 0}, {24, 1, 160, 0}, {25, 1, 320, 1}};
    int done = 0;
    for (const Case& c : cases) {
        Frames(c.updates - done);
        done = c.updates;
        EXPECT_EQ(Title->ShowLogo, c.showLogo) << c.updates;
        EXPECT_EQ(Title->LogoSrcX, c.logoSrcX) << c.updates;
        EXPECT_EQ(Title->State, c.state) << c.updates;
    }
    // The bands move one step on every frame count divisible by 4: the intro's 0..20 and the menu's first 0.
    EXPECT_EQ(Title->BandOffset, 7);
}

TEST_F(TitleScreenTaskTest, InputIsIgnoredUntilTheMenuHasFadedInPast180) {
    RunIntroAndMenu(44);
    Frame(MenuActionMask); // the 45th frame of the menu: alpha 180, input still off
    EXPECT_EQ(Title->MenuAlpha, 180);
    EXPECT_EQ(Title->InputOn, 0);
    EXPECT_EQ(Title->State, TitleScreenTask::Menu);
    Frame(0);
    EXPECT_EQ(Title->InputOn, 1);
    EXPECT_EQ(Title->MenuAlpha, 184);
    EXPECT_EQ(Title->Flash, 71);
}

TEST_F(TitleScreenTaskTest, UpAndDownWrapAroundTheThreeRowsSilently) {
    ReachActiveMenu();
    struct Case {
        int from;
        int32_t key;
        int to;
    };
    // The last case holds both keys: from row 1 the cursor goes to 0, the same as Up alone.
    const Case cases[] = {{0, InputUp, 2}, {2, InputDown, 0}, {0, InputDown, 1},
                          {1, InputUp, 0}, {2, InputUp, 1},   {1, InputUp | InputDown, 0}};
    for (const Case& c : cases) {
        Title->Cursor = c.from;
        // Press gives a frame with no bits first, so each key counts as a new press even when the
        // previous case used the same one.
        Press(c.key);
        EXPECT_EQ(Title->Cursor, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(Title->State, TitleScreenTask::Menu);
    }
}

TEST_F(TitleScreenTaskTest, StartGameShowsReadyAndStartsANewGame257FramesAfterTheChoice) {
    ReachActiveMenu();
    Frame(MenuActionMask); // the choice, on its frame 0
    EXPECT_EQ(Title->State, TitleScreenTask::StartingGame);
    EXPECT_EQ(Title->InputOn, 0);
    EXPECT_EQ(Title->Flash, 255);
    int frames = 0;
    int readyAt = -1;
    // Counts frames until the title changes GameMode; the cap of 400 ends the loop if it never
    // does.
    while (GameMode == ModePlay && frames < 400) {
        Frame(0);
        ++frames;
        if (Title->ShowReady && readyAt < 0)
            readyAt = frames;
    }
    EXPECT_EQ(Title->Power, 3);
    EXPECT_EQ(readyAt, 85); // the logo overlay has faded out at 3 a frame
    // GameMode becomes ModeNewGame 257 frames after the choice, and READY first shows on frame 85.
    EXPECT_EQ(frames, 257);
    EXPECT_EQ(GameMode, ModeNewGame);
}

TEST_F(TitleScreenTaskTest, ThePadsStartButtonDecidesLikeTheActionButtons) {
    ReachActiveMenu();
    // ResetScreens sets MenuPauseMask to InputPause, so this is the pad's start bit.
    Frame(MenuPauseMask);
    EXPECT_EQ(Title->State, TitleScreenTask::StartingGame);
}

TEST_F(TitleScreenTaskTest, ExitGameFadesEverythingOutIn64FramesWhileTheMusicFadesAndQuits) {
    ReachActiveMenu();
    Title->Cursor = TitleScreenTask::RowExitGame;
    Frame(MenuActionMask);
    EXPECT_EQ(Title->State, TitleScreenTask::Quitting);
    // The music falls 255/60 per frame, from level 255 to 0 in 60 frames, four before the 64th,
    // when GameMode turns to ModeQuit.
    EXPECT_DOUBLE_EQ(MusicFadeStep, -255.0 / 60);
    int frames = 0;
    while (GameMode == ModePlay && frames < 400) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(Title->Power, 4);
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(GameMode, ModeQuit);
}

TEST_F(TitleScreenTaskTest, EscapeHeldWhenTheMenuBecomesActiveQuitsWhereverTheCursorIs) {
    // Escape is down from the first frame; the 45 menu frames keep input off, and the 46th, which
    // turns input on, reads it and moves the cursor to EXIT GAME.
    KeyState[KeyEscape] = 1;
    RunIntroAndMenu(45);
    EXPECT_EQ(Title->State, TitleScreenTask::Menu);
    Frame(0);
    EXPECT_EQ(Title->State, TitleScreenTask::Quitting);
    EXPECT_EQ(Title->Cursor, TitleScreenTask::RowExitGame);
}

TEST_F(TitleScreenTaskTest, OptionsOpensTheScreenWithTheModeInForceAndTheCursorComesBackOnOptions) {
    struct Case {
        uint8_t fullScreen;
        int scale;
        int shownMode;
    };
    // A 3x window shows mode 3, and full screen shows mode 0 even with scale 2 stored.
    for (const Case& c : {Case{0, 3, 3}, Case{1, 2, 0}}) {
        // Removes the previous title so each case starts a fresh one with its own settings.
        DeleteAllTasks();
        Title = new TitleScreenTask();
        FullScreen = c.fullScreen;
        WindowScale = c.scale;
        ReachActiveMenu();
        Title->Cursor = TitleScreenTask::RowOptions;
        Frame(MenuActionMask);
        EXPECT_EQ(Title->State, TitleScreenTask::OptionsOpen);
        // The options task is the newest entry of the general table, the title having just created
        // it.
        auto* options = dynamic_cast<OptionSettingTask*>(TaskTables[TableGeneral][TaskCounts[TableGeneral] - 1]);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->DrawLayer, 16);
        EXPECT_EQ(options->ScreenModeChoice, c.shownMode);
        // The options screen reports that it has closed through this pointer to the title's flag.
        EXPECT_EQ(options->ClosedFlag, &Title->OptionsClosed);

        // Input stays with the options screen until it says it has closed.
        Press(MenuActionMask);
        EXPECT_EQ(Title->State, TitleScreenTask::OptionsOpen);
        // Closing is faked: the flag is raised and the options task killed. On the next frame the
        // title returns to Menu, clears the flag and keeps the cursor on OPTIONS.
        Title->OptionsClosed = 1;
        options->DeadFlag = 1;
        Frame(0);
        EXPECT_EQ(Title->State, TitleScreenTask::Menu);
        EXPECT_EQ(Title->InputOn, 1);
        EXPECT_EQ(Title->OptionsClosed, 0);
        EXPECT_EQ(Title->Cursor, TitleScreenTask::RowOptions);
    }
}

TEST_F(TitleScreenTaskTest, EscapeStillHeldFromLeavingTheOptionsDoesNotQuitUntilReleased) {
    ReachActiveMenu();
    Title->Cursor = TitleScreenTask::RowOptions;
    Frame(MenuActionMask);
    KeyState[KeyEscape] = 1; // leaves the options screen, and stays down
    int frames = 0;
    while (Title->OptionsClosed == 0 && frames < 100) {
        Frame(0);
        ++frames;
    }
    // The options screen fades in over 17 frames from the choice's own, takes the Escape, fades out over 17.
    ASSERT_EQ(frames, 16 + 1 + 17);
    Frames(30);
    EXPECT_EQ(Title->State, TitleScreenTask::Menu);
    // Escape must be seen released for a frame before a new press counts; the press after this
    // release quits.
    KeyState[KeyEscape] = 0;
    Frame(0);
    KeyState[KeyEscape] = 1;
    Frame(0);
    EXPECT_EQ(Title->State, TitleScreenTask::Quitting);
}
