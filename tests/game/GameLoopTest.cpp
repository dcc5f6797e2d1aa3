#include "game/GameLoop.h"

#include "core/CameraTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "game/GameMain.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageStartTask.h"
#include "screens/TitleScreenTask.h"
#include "tests/game/GameLoopFixture.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

int TotalTasks() {
    int total = 0;
    for (int table = 0; table < TaskTableCount; ++table)
        total += TaskCounts[table];
    return total;
}

} // namespace

TEST(GameMain, AMissingDataFolderIsNamedInOneLineAndEndsWithResultOne) {
    TempFolder folder;
    ScopedWorkingFolder inFolder(folder.Path());
    testing::internal::CaptureStderr();
    int result = GameMain();
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_NE(printed.find("./Data_b/"), std::string::npos) << printed;
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
    EXPECT_EQ(std::filesystem::current_path(), folder.Path());
}

TEST(GameMain, ClosingTheWindowOnTheTitleSavesDeletesTheTasksAndReturnsZero) {
    Harness h;
    h.Start();
    ASSERT_TRUE(h.Running());
    EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), 1u);
    EXPECT_EQ(GameMode, ModePlay);
    h.RunFrames(3);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName), "");
    EXPECT_EQ(h.Quit(), 0);
    EXPECT_EQ(GameMode, ModeQuit);
    EXPECT_EQ(TotalTasks(), 0);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName).size(), 16u);
    EXPECT_EQ(Maps[0].Valid, 0);
    EXPECT_EQ(Maps[1].Valid, 0);
}

TEST(GameLoop, EveryTransitionClearsTheFrameRequestsAndThePlayersPublishedState) {
    struct Case {
        const char* Name;
        int Mode;
        bool Keep;
        bool OtherLoaded;
    };
    const Case cases[] = {
        {"title", ModeTitle, false, false},
        {"switch with keep", ModeSwitchMap, true, true},
        {"switch without keep", ModeSwitchMap, false, true},
        {"switch with keep to an empty slot", ModeSwitchMap, true, false},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        FakeLoadedSlot(Current(), 0, 0);
        if (c.OtherLoaded)
            FakeLoadedSlot(Other(), 0, 0);
        GemCount = 3;
        PlayerState = 12;
        PlayerX = 55.0;
        HookTargetX = 10;
        PendingSubMap = 1;
        GeneratorsEnabled = 0;
        ClearEnemyShots = 1;
        ShakeX = 4;
        SaveRequest = 1;
        GameMode = c.Mode;
        KeepTasks = c.Keep;
        h.RunFrames(1);
        EXPECT_EQ(GameMode, ModePlay) << c.Name;
        EXPECT_EQ(KeepTasks, 0) << c.Name;
        EXPECT_EQ(GemCount, 0) << c.Name;
        EXPECT_EQ(PlayerState, -1) << c.Name;
        EXPECT_EQ(PlayerPrevState, -1) << c.Name;
        EXPECT_DOUBLE_EQ(PlayerX, 0.0) << c.Name;
        EXPECT_EQ(HookTargetX, -20000) << c.Name;
        EXPECT_EQ(PendingSubMap, -1) << c.Name;
        EXPECT_EQ(GeneratorsEnabled, 1) << c.Name;
        EXPECT_EQ(ClearEnemyShots, 0) << c.Name;
        EXPECT_EQ(ShakeX, 0) << c.Name;
        EXPECT_EQ(SaveRequest, 0) << c.Name;
        EXPECT_EQ(SceneFrame, 0) << c.Name;
        EXPECT_EQ(h.ReadDataFile(SettingsFileName).size(), 16u) << c.Name;
    }
}

TEST(GameLoop, OnlyTheTitleAndANewGameResetTheRun) {
    struct Case {
        const char* Name;
        int Mode;
        bool Reset;
    };
    const Case cases[] = {
        {"title", ModeTitle, true},
        {"new game", ModeNewGame, true},
        {"switch", ModeSwitchMap, false},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        FakeLoadedSlot(Current(), 0, 0);
        FakeLoadedSlot(Other(), 0, 0);
        Lives = 1;
        Health = 2;
        TimeLeft = 5;
        ItemCount = 9;
        Gauge = 3;
        BossBurstDamage[1] = 8;
        Score = 1234;
        GameMode = c.Mode;
        h.RunFrames(1);
        EXPECT_EQ(Lives, c.Reset ? 3 : 1) << c.Name;
        EXPECT_EQ(Health, c.Reset ? 4 : 2) << c.Name;
        EXPECT_EQ(TimeLeft, c.Reset ? 181 : 5) << c.Name;
        EXPECT_EQ(ItemCount, c.Reset ? 0 : 9) << c.Name;
        EXPECT_EQ(Gauge, c.Reset ? 0 : 3) << c.Name;
        EXPECT_EQ(BossBurstDamage[1], c.Reset ? 0 : 8) << c.Name;
        EXPECT_EQ(Score, 1234) << c.Name;
    }
}

TEST(GameLoop, LeavingAFrameLoopEndsThePauseAndTheFreezeAndRestoresTheEffectVolumes) {
    Harness h;
    h.Start();
    Paused = 1;
    PauseAllowed = 1;
    Frozen = 1;
    ResumeRequest = 1;
    ShakeY = -3;
    SeSlotVolume[4] = 0;
    GameMode = ModeTitle;
    h.RunFrames(1);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(PauseAllowed, 0);
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(ResumeRequest, 0);
    EXPECT_EQ(ShakeY, 0);
    EXPECT_EQ(SeSlotVolume[4], 255);
}
