/*
 * Drives TovikGameOverMenuTask with ScreenTest frames after health is set to 0. The menu waits 61
 * frames, then fades in over 17 with the world Frozen, then lets the player choose. Retry or exit
 * to title each set GameMode after a fixed count of frames. A final test draws the menu in a
 * ScoreAttackScene and checks the black dim and the cursor's pixels.
 */
#include "screens/TovikGameOverMenuTask.h"

#include "player/TovikItemTask.h"
#include "tests/player/ScoreAttackScene.h"
#include "tests/screens/ScreenTest.h"

namespace {
class TovikGameOverMenuTaskTest : public ScreenTest {
protected:
    TovikGameOverMenuTask* Menu = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        // Health is zeroed before the menu is built; the retry test shows it restored to 4, and
        // the exit test shows it left at 0.
        Health = 0;
        Menu = new TovikGameOverMenuTask();
    }
    // Up to the menu: 61 frames of waiting, 17 of fading in (the first after the change reads frame 1).
    void ReachMenu() {
        Frames(61 + 17);
        ASSERT_EQ(Menu->State, TovikGameOverMenuTask::Choosing);
    }
    int RunUntilRequest(int limit) {
        int frames = 0;
        // Returns the frames until GameMode leaves ModePlay, or limit if it never does.
        while (GameMode == ModePlay && frames < limit) {
            Frame(0);
            ++frames;
        }
        return frames;
    }
};
} // namespace

TEST_F(TovikGameOverMenuTaskTest, WaitsASecondThenFreezesTheWorldAndFadesInOver17Frames) {
    EXPECT_EQ(Menu->DrawLayer, 7);
    EXPECT_EQ(Menu->State, TovikGameOverMenuTask::Waiting);
    Frames(61);
    EXPECT_EQ(Menu->State, TovikGameOverMenuTask::FadingIn);
    // The world still runs on frame 61; the first fading frame sets Frozen and DimAlpha 15, and 17
    // steps of 15 make 255.
    EXPECT_EQ(Frozen, 0);
    Frame(0);
    EXPECT_EQ(Frozen, 1);
    EXPECT_EQ(Menu->DimAlpha, 15);
    Frames(15);
    EXPECT_EQ(Menu->State, TovikGameOverMenuTask::FadingIn);
    Frame(0); // updated through FrozenUpdate now
    EXPECT_EQ(Menu->State, TovikGameOverMenuTask::Choosing);
    EXPECT_EQ(Menu->MenuAlpha, 255);
}

TEST_F(TovikGameOverMenuTaskTest, UpAndDownBothToggleBetweenTheTwoRows) {
    ReachMenu();
    struct Case {
        int from;
        int32_t key;
        int to;
    };
    // With two rows, Up and Down both move the cursor to the other one.
    const Case cases[] = {{0, InputUp, 1}, {1, InputUp, 0}, {0, InputDown, 1}, {1, InputDown, 0}};
    for (const Case& c : cases) {
        Menu->Cursor = c.from;
        Press(c.key);
        EXPECT_EQ(Menu->Cursor, c.to) << c.from << " key " << c.key;
    }
}

TEST_F(TovikGameOverMenuTaskTest, RetryFadesTheTextsOutAndResetsHealthGemsAndTime) {
    ReachMenu();
    GemCount = 6;
    TimeLeft = 90;
    Frame(MenuActionMask);
    EXPECT_EQ(Menu->State, TovikGameOverMenuTask::Retrying);
    // The request comes 17 frames after the choice; Health, GemCount and TimeLeft return to 4, 0
    // and 181, the values ResetScreens also sets.
    EXPECT_EQ(RunUntilRequest(40), 17);
    EXPECT_EQ(StatusFadeOut, 1);
    EXPECT_EQ(Health, 4);
    EXPECT_EQ(GemCount, 0);
    EXPECT_EQ(TimeLeft, 181);
    EXPECT_EQ(GameMode, ModeTitle); // the current map has no sub-map here to restart
    EXPECT_EQ(Menu->DimAlpha, 255);
}

TEST_F(TovikGameOverMenuTaskTest, ExitToTitleKeepsTheScreenBlackAndLeavesAfter32Frames) {
    ReachMenu();
    // Row 1 is the exit to title.
    Menu->Cursor = 1;
    Frame(MenuActionMask);
    EXPECT_EQ(Menu->State, TovikGameOverMenuTask::ExitingToTitle);
    EXPECT_EQ(RunUntilRequest(60), 32);
    EXPECT_EQ(GameMode, ModeTitle);
    EXPECT_EQ(Health, 0);
}

TEST_F(TovikGameOverMenuTaskTest, ItsEndUnfreezesTheWorld) {
    ReachMenu();
    EXPECT_EQ(Frozen, 1);
    Menu->DeadFlag = 1;
    // Sweeping the dead task clears Frozen, so removing the menu ends the freeze.
    SweepDeadTasks();
    EXPECT_EQ(Frozen, 0);
}

TEST_F(TovikGameOverMenuTaskTest, TheCursorTurnsEveryFourFramesAndLeavingFadesTheSongOutOver500Frames) {
    ReachMenu();
    std::vector<int> cursor;
    for (int i = 0; i < 17; ++i) {
        Frame(0);
        cursor.push_back(Menu->CursorSrcX);
    }
    // CursorSrcX steps 16 every four frames through 0, 16, 32 and 48, then wraps to 0; only three
    // 0s are read first because the count is one frame into its period when ReachMenu ends.
    EXPECT_EQ(cursor, (std::vector<int>{0, 0, 0, 16, 16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48, 0, 0}));
    MusicFadeLevel = 255.0;
    MusicFadeStep = 0.0;
    Press(MenuActionMask);
    Frame(0);
    // Fading the level of 255 over 500 frames gives a step of -255/500.
    EXPECT_DOUBLE_EQ(MusicFadeStep, -255.0 / 500);
}

// Over pick-ups in the screen's corners: the dim covers the whole screen in black, and the cursor stands
// unmirrored beside the chosen row.
TEST(TovikGameOverMenuDrawing, DimsTheWholeScreenToBlackAndDrawsTheCursorBesideTheRow) {
    // Pick-ups at the two corners make those pixels non-black before the menu, so black there
    // later shows the dim covers them.
    ScoreAttackScene scene;
    ASSERT_TRUE(scene.WaitForFadeIn());
    new TovikItemTask(8, 8, nullptr);
    new TovikItemTask(504, 280, nullptr);
    scene.Step(1);
    const uint32_t corners[] = {scene.H.Pixel(0, 0), scene.H.Pixel(511, 287)};
    for (uint32_t c : corners)
        ASSERT_NE(c, 0xFF000000u);
    auto* menu = new TovikGameOverMenuTask();
    ASSERT_TRUE(scene.H.RunUntil([&] { return menu->State == TovikGameOverMenuTask::Choosing; }, 100));
    for (int cursor : {0, 1}) {
        menu->Cursor = cursor;
        scene.Step(1);
        // The cursor's 16 × 16 cell sits at x 140 to 155 and y 108 + 16 × cursor. Its top-left
        // matching the sheet at (src, 112) and its bottom-right at (src + 15, 127) shows it is not
        // mirrored.
        const int src = menu->CursorSrcX, y = 108 + 16 * cursor;
        EXPECT_EQ(scene.H.Pixel(0, 0), 0xFF000000u);
        EXPECT_EQ(scene.H.Pixel(511, 287), 0xFF000000u);
        EXPECT_EQ(scene.H.Pixel(300, 200), 0xFF000000u);
        EXPECT_EQ(scene.H.Pixel(140, y), CommonSheetColour(src, 112)) << cursor;
        EXPECT_EQ(scene.H.Pixel(155, y + 15), CommonSheetColour(src + 15, 127)) << cursor;
        EXPECT_EQ(scene.H.Pixel(139, y), 0xFF000000u) << cursor;
    }
}
