#include "screens/TovikPauseMenuTask.h"

#include "tests/screens/ScreenTest.h"

namespace {
constexpr int KeyBackspace = 14;

// Opened as the frame loop opens it: the pause press is new in the frame the menu is built and updated.
class TovikPauseMenuTaskTest : public ScreenTest {
protected:
    TovikPauseMenuTask* Menu = nullptr;

    void Open() {
        Paused = 1;
        Frozen = 1;
        Menu = new TovikPauseMenuTask();
        Frame(PauseMask);
    }
    // Runs frames until the menu asks for something, at most `limit`; returns the frames run.
    int RunUntilRequest(int limit) {
        int frames = 0;
        while (!ResumeRequest && GameMode == ModePlay && frames < limit) {
            Frame(0);
            ++frames;
        }
        return frames;
    }
};
} // namespace

TEST_F(TovikPauseMenuTaskTest, IsBuiltDimmedAtLayer7AndIgnoresThePressThatOpenedIt) {
    Open();
    EXPECT_EQ(Menu->TaskTable, TableGeneral);
    EXPECT_EQ(Menu->DrawLayer, 7);
    EXPECT_EQ(Menu->DimAlpha, 128);
    EXPECT_EQ(Menu->State, TovikPauseMenuTask::Open);
    EXPECT_EQ(MusicPaused, 1);
    Frame(PauseMask); // still held: no new press
    EXPECT_EQ(Menu->State, TovikPauseMenuTask::Open);
    Frame(0);
    Frame(PauseMask);
    EXPECT_EQ(Menu->State, TovikPauseMenuTask::Returning);
}

TEST_F(TovikPauseMenuTaskTest, ReturningFadesBackOver8FramesThenAsksToResumeAndEnds) {
    Open();
    Frame(0);
    Frame(MenuActionMask); // RETURN TO GAME
    EXPECT_EQ(Menu->State, TovikPauseMenuTask::Returning);
    std::vector<int> dim = {Menu->DimAlpha};
    while (!ResumeRequest && dim.size() < 20) {
        Frame(0);
        dim.push_back(Menu->DimAlpha);
    }
    EXPECT_EQ(dim, (std::vector<int>{128, 112, 96, 80, 64, 48, 32, 16, 0}));
    EXPECT_EQ(Menu->DeadFlag, 1);
}

TEST_F(TovikPauseMenuTaskTest, UpAndDownWrapAroundTheThreeRows) {
    Open();
    struct Case {
        int from;
        int32_t key;
        int to;
    };
    const Case cases[] = {{0, InputUp, 2}, {2, InputDown, 0}, {1, InputDown, 2}, {2, InputUp, 1}};
    for (const Case& c : cases) {
        Menu->Cursor = c.from;
        Press(c.key);
        EXPECT_EQ(Menu->Cursor, c.to) << c.from << " key " << c.key;
    }
}

TEST_F(TovikPauseMenuTaskTest, ExitToTitleDimsToBlackOver16FramesAndAsksForTheTitle) {
    Open();
    Menu->Cursor = 2;
    Frame(0);
    Frame(MenuActionMask);
    EXPECT_EQ(Menu->State, TovikPauseMenuTask::ExitingToTitle);
    EXPECT_EQ(RunUntilRequest(40), 16); // 128 in steps of 8 passes 255 at the 16th step, never equalling it
    EXPECT_EQ(Menu->DimAlpha, 255);
    EXPECT_EQ(GameMode, ModeTitle);
    EXPECT_EQ(StatusFadeOut, 1);
    EXPECT_EQ(Health, 4);
}

TEST_F(TovikPauseMenuTaskTest, RetryResetsHealthGemsAndTimeAndGoesToTheTitleWhenTheFirstMapCannotLoad) {
    Open();
    Health = 2;
    GemCount = 7;
    TimeLeft = 40;
    Menu->Cursor = 1;
    Frame(0);
    Frame(MenuActionMask);
    EXPECT_EQ(Menu->State, TovikPauseMenuTask::Retrying);
    EXPECT_EQ(RunUntilRequest(40), 16);
    EXPECT_EQ(Health, 4);
    EXPECT_EQ(GemCount, 0);
    EXPECT_EQ(TimeLeft, 181);
    EXPECT_EQ(GameMode, ModeTitle); // there is no "./map/map2.txt" here
    EXPECT_EQ(Other().Valid, 0);
}

TEST_F(TovikPauseMenuTaskTest, HoldingBackspaceHidesTheMenuWhileItKeepsWorking) {
    Open();
    KeyState[KeyBackspace] = 1;
    Frame(0);
    EXPECT_FALSE(InDrawList(Menu));
    Frame(InputDown);
    EXPECT_EQ(Menu->Cursor, 1);
    KeyState[KeyBackspace] = 0;
    Frame(0);
    EXPECT_TRUE(InDrawList(Menu));
}

TEST_F(TovikPauseMenuTaskTest, TheCountdownEndingOnAScoreAttackMapClosesTheMenuWithoutASecondSound) {
    struct Case {
        int stage;
        bool closes;
    };
    for (const Case& c : {Case{11, true}, Case{10, true}, Case{22, false}}) {
        DeleteAllTasks();
        ResumeRequest = 0;
        Current().StageValue = c.stage;
        TimeLeft = 5;
        Open();
        TimeLeft = 0;
        Frame(0);
        EXPECT_EQ(Menu->State, c.closes ? TovikPauseMenuTask::Returning : TovikPauseMenuTask::Open) << c.stage;
        if (c.closes) {
            EXPECT_EQ(RunUntilRequest(20), 7) << c.stage; // the closing frame already faded one step
        }
    }
}

TEST_F(TovikPauseMenuTaskTest, APauseEndedFromOutsideTakesTheOpenMenuAwayAtOnce) {
    for (uint8_t frozen : {1, 0}) {
        DeleteAllTasks();
        Open();
        Frame(0);
        Paused = 0; // the countdown's end resumed the game
        Frozen = frozen;
        Frame(MenuActionMask);
        EXPECT_EQ(Menu->DeadFlag, 1);
        EXPECT_EQ(Menu->State, TovikPauseMenuTask::Open);
        EXPECT_FALSE(InDrawList(Menu));
        EXPECT_EQ(ResumeRequest, 0);
    }
}
