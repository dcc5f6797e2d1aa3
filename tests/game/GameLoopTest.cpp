/*
 * Tests of GameMain's start-up, error reporting, locking and shutdown, and of the mode changes
 * GameLoop makes between frames, mostly driven through Harness. Harness starts the game on the
 * headless platform, runs frames and quits. Most tests set global state or GameMode before a
 * RunFrames call; the change is taken up in that frame, and the globals are checked afterwards.
 * The GameMain tests call it directly inside a temporary working folder and capture standard
 * error, so the exact text printed is part of what they check.
 */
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
#include "platform/Headless.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageStartTask.h"
#include "screens/TitleScreenTask.h"
#include "tests/game/GameLoopFixture.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sums the live count of every task table; a result of zero after Quit shows that each table was
// emptied, not just the one holding the title.
int TotalTasks() {
    int total = 0;
    for (int table = 0; table < TaskTableCount; ++table)
        total += TaskCounts[table];
    return total;
}

} // namespace

// The temporary folder has no Data_b, so GameMain must give up before starting anything.
TEST(GameMain, AMissingDataFolderIsNamedInOneLineAndEndsWithResultOne) {
    TempFolder folder;
    ScopedWorkingFolder inFolder(folder.Path());
    testing::internal::CaptureStderr();
    int result = GameMain();
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_NE(printed.find("./Data_b/"), std::string::npos) << printed;
    // Checked before the next line, which compares against size() - 1 and would wrap around on an
    // empty string.
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
    // The scoped folder is still current here, so this shows GameMain left the working folder
    // where it found it.
    EXPECT_EQ(std::filesystem::current_path(), folder.Path());
}

TEST(GameMain, ClosingTheWindowOnTheTitleSavesDeletesTheTasksAndReturnsZero) {
    Harness h;
    h.Start();
    ASSERT_TRUE(h.Running());
    EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), 1u);
    EXPECT_EQ(GameMode, ModePlay);
    h.RunFrames(3);
    // Three frames on the title write nothing; the settings file only appears, 16 bytes long, once
    // Quit has run.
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
    // A new Harness per case, so the globals one transition cleared are set afresh for the next.
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        FakeLoadedSlot(Current(), 0, 0);
        // Leaving the other slot unloaded covers a switch that keeps its tasks but has no map to
        // go to; the requests must be cleared all the same.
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
        // GameMode and KeepTasks are set last, after every value the transition is expected to
        // clear, so the one frame run next takes them all up together.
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
        // The transition also writes the settings file, which is why SaveRequest reads zero
        // afterwards.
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
    // Each case sets the run's values away from their start values, so a reset shows up as a
    // change: the title and a new game restore the lives, health, time, items, gauge and boss
    // damage.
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
        // Score keeps 1234 in every case, a reset included.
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
    // An effect slot muted while paused gets back full volume, 255, once the frame loop is left.
    EXPECT_EQ(SeSlotVolume[4], 255);
}

// A damaged or missing data file plays on as it did (a sheet that draws nothing, a map without that layer, back
// to the title without a first map), but each is named once on standard error, through start-up and two new
// games; a named pipe in place of a file is one of them and holds nothing up.
TEST(GameMain, EachMissingOrUndecodableDataFileIsNamedOnceAndTheGameGoesOn) {
    struct Case {
        const char* File;
        const char* Content; // nullptr: the file is removed; "|": a named pipe
        bool Title;          // the new game goes back to the title
        const char* Problem;
    };
    const Case cases[] = {
        {"graphics/common.png", nullptr, false, "No such file or directory"},
        {"graphics/common.png", "GIF89a", false, "not a PNG image that can be decoded"},
        {"graphics/font8.png", "", false, "not a PNG image that can be decoded"},
        {"se/jump.ogg", "OggS", false, "not an Ogg Vorbis or Ogg Opus sound that can be decoded"},
        {"map/map2.txt", nullptr, true, "No such file or directory"},
        {"map/map2.txt", "", false, "not a map: it names no sub-map"},
        {"map/map2.txt", "\x89garbage\xff\nmore garbage", false, "not a map: it names no sub-map"},
        {"map/map2_ground.lyr", nullptr, false, "No such file or directory"},
        {"map/map2_hooks.lyr", "|", false, "not a regular file"},
        {"graphics/etc.png", nullptr, false, "No such file or directory"},
    };
    // Every case builds on a full set of generated data, then removes the one file under test and
    // optionally puts damaged content or a pipe in its place.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File << (c.Content ? " damaged" : " missing"));
        Harness h;
        ASSERT_TRUE(h.LinkGeneratedData());
        std::filesystem::remove(h.DataPath(c.File));
        if (c.Content && std::string(c.Content) == "|")
            ASSERT_EQ(mkfifo(h.DataPath(c.File).c_str(), 0600), 0);
        else if (c.Content)
            h.WriteDataFile(c.File, c.Content);
        // Capturing starts before Start so that problems found at start-up are caught as well as
        // those found by the new games.
        testing::internal::CaptureStderr();
        h.Start();
        // Two new games: the expected output holds the problem once, so a file read again on the
        // second game must not be reported again.
        for (int game = 0; game < 2; ++game) {
            GameMode = ModeNewGame;
            // RunFrames returning 2 shows that neither frame stalled, the named-pipe case
            // included.
            ASSERT_EQ(h.RunFrames(2), 2);
            EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), c.Title ? 1u : 0u);
            EXPECT_EQ(h.Tasks<StageStartTask>().size(), c.Title ? 0u : 1u);
        }
        EXPECT_EQ(h.Quit(), 0);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, std::string("MORVA: cannot read Data_b/") + c.File + ": " + c.Problem + "\n");
    }
}

// The surface, the common sheet, the fonts and the map's sheets all go when the library shuts down: starting and
// quitting again and again inside one process holds on to nothing.
TEST(GameMain, QuittingFreesEveryImageTheLibraryHeld) {
    // The count taken before the first run is the baseline; each run must return to it exactly,
    // not just stay below some limit.
    const int before = HeadlessImageCount();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Harness h;
        ASSERT_TRUE(h.LinkGeneratedData());
        h.Start();
        EXPECT_EQ(HeadlessImageCount(), before + 8) << "the surface, the common sheet and six fonts";
        GameMode = ModeNewGame;
        ASSERT_EQ(h.RunFrames(2), 2);
        EXPECT_GT(HeadlessImageCount(), before + 8);
        EXPECT_EQ(h.Quit(), 0);
        EXPECT_EQ(HeadlessImageCount(), before);
    }
}

// A second copy finds the lock that the first holds in $XDG_RUNTIME_DIR: before any window opens it says in one
// line why it does not start, naming the lock, and ends with -1.
TEST(GameMain, ASecondCopySaysInOneLineWhyItDoesNotStart) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Data_b");
    std::filesystem::create_directories(folder.Path() / "run");
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    setenv("XDG_RUNTIME_DIR", (folder.Path() / "run").c_str(), 1);
    const std::string lock = (folder.Path() / "run" / "MORVA.lock").string();
    // This descriptor stands in for the first copy; the exclusive, non-blocking flock must succeed
    // here, or the test would not be checking what it claims to.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the first copy's lock";
    const bool wasHeadless = IsHeadlessPlatform();
    // The lock is checked on the real platform, before any window opens, so the headless setting
    // is switched off for this call and restored after it.
    UseHeadlessPlatform(false);
    int result = 0;
    std::string printed;
    {
        ScopedWorkingFolder inFolder(folder.Path());
        testing::internal::CaptureStderr();
        result = GameMain();
        printed = testing::internal::GetCapturedStderr();
    }
    // Platform, lock, environment and engine state are all put back before any check, so later
    // tests start from the same state even when a check here fails.
    UseHeadlessPlatform(wasHeadless);
    close(fd);
    if (runtime)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    ResetEngineState();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(printed, "MORVA: another copy of the game is already running (it holds " + lock +
                           "); this copy does not start.\n");
}

// A write of the settings file cut short leaves its temporary file beside it; the next start removes such litter
// and only that: other names, folders and the settings file itself stay.
TEST(GameMain, StartUpRemovesWhatCutShortSettingsWritesLeftBehind) {
    Harness h;
    // HighScore below is read from these bytes, so it shows that the settings file survived the
    // clean-up and was loaded.
    const unsigned char settings[16] = {50, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 132, 3, 0, 0};
    h.WriteDataFile(SettingsFileName, settings, sizeof settings);
    // Each name that is removed is the settings file name followed by exactly six letters or
    // digits.
    for (const char* litter : {"savedata.sav.Ab12Cd", "savedata.sav.000000", "savedata.sav.zzZZzz"})
        h.WriteDataFile(litter, "half");
    // These differ from that pattern in length, in a character, in prefix, or by being a folder,
    // and so all of them stay.
    const char* kept[] = {"savedata.sav.bak", "savedata.sav.Ab12Cd7", "savedata.sav.Ab-2Cd", "other.sav.Ab12Cd",
                          "savedata.sav.Fo1der/inside"};
    for (const char* name : kept)
        h.WriteDataFile(name, "mine");
    h.Start();
    EXPECT_EQ(HighScore, 900);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(h.DataPath()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other.sav.Ab12Cd", "savedata.sav", "savedata.sav.Ab-2Cd",
                                               "savedata.sav.Ab12Cd7", "savedata.sav.Fo1der", "savedata.sav.bak"}));
    EXPECT_EQ(h.Quit(), 0);
}
