#include "screens/TovikPauseMenuTask.h"

#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/harness/Harness.h"
#include "tests/screens/ScreenTest.h"

namespace {
constexpr int KeyBackspace = 14;

// The select effect, loaded from a folder of its own so that a test can hear whether the menu starts it.
class SelectEffect {
public:
    SelectEffect() : SavedHandle(SeHandles[SeSelect]), SavedVolume(SeSlotVolume[SeSelect]) {
        UseHeadlessPlatform(true);
        WriteOggVorbis("se/select.ogg", 44100, 44100);
        SeHandles[SeSelect] = LoadSound("se/select.ogg", 1);
        SeSlotVolume[SeSelect] = 255;
    }
    ~SelectEffect() {
        ReleaseHandle(SeHandles[SeSelect]);
        SeHandles[SeSelect] = SavedHandle;
        SeSlotVolume[SeSelect] = SavedVolume;
    }
    bool Heard() const { return IsSoundPlaying(SeHandles[SeSelect]) == 1; }
    void Hush() const { StopSoundPlayback(SeHandles[SeSelect]); }

private:
    TempDataFolder Folder;
    int32_t SavedHandle, SavedVolume;
};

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

// A menu already leaving by RETRY or EXIT TO TITLE goes back to the game as well: its leaving would otherwise
// begin in that frame, with its sound, its darker dim and the status display's fade-out.
TEST_F(TovikPauseMenuTaskTest, TheCountdownEndingOnAScoreAttackMapClosesTheMenuWithoutASecondSound) {
    struct Case {
        int stage;
        int chosen; // the row chosen in the frame before the time runs out, or -1 for none
        bool closes;
    };
    const Case cases[] = {{11, -1, true}, {10, -1, true}, {22, -1, false}, {11, 1, true}, {11, 2, true}};
    SelectEffect select;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", row " << c.chosen);
        DeleteAllTasks();
        ResumeRequest = 0;
        StatusFadeOut = 0;
        Current().StageValue = c.stage;
        TimeLeft = 5;
        Open();
        if (c.chosen >= 0) {
            Menu->Cursor = c.chosen;
            Press(MenuActionMask);
        }
        select.Hush();
        TimeLeft = 0;
        Frame(0);
        EXPECT_EQ(Menu->State, c.closes ? TovikPauseMenuTask::Returning : TovikPauseMenuTask::Open);
        EXPECT_EQ(Menu->DimAlpha, c.closes ? 128 - 16 : 128);
        EXPECT_FALSE(select.Heard());
        EXPECT_EQ(StatusFadeOut, 0);
        if (c.closes) {
            EXPECT_EQ(RunUntilRequest(20), 7); // the closing frame already faded one step
            EXPECT_FALSE(select.Heard());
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
