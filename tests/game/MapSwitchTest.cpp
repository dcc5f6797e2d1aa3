/*
 * Drives the game loop's map-switch, new-game and title modes through a harness that runs whole
 * frames. The first tests fake the two map slots with FakeLoadedSlot and plant Marker tasks, each
 * counting itself into the integer it is given while alive. They then set GameMode, and KeepTasks
 * where wanted, run one frame, and check which markers live on, how kept ones are shifted, which
 * slot is current, the scroll values and which screen tasks exist. The later tests write map files
 * into the harness's data directory and go through StartMapScene, the hit-stop's loading of a
 * pending sub-map, the timing of that load, and a start object that changes the mode. All of these
 * tests share globals such as GameMode, KeepTasks, PendingSubMap, Lives and the scroll values, and
 * each sets them only after Start.
 */
#include "game/GameLoop.h"

#include "core/CameraTask.h"
#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "platform/Headless.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageStartTask.h"
#include "screens/TitleScreenTask.h"
#include "tests/game/GameLoopFixture.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

// Worked shift: the kept boss at (1500, 100) leaves a map whose camera is at (1024, 0) for one
// whose camera is at (0, 288), so it lands at 1500 - 1024 + 0 = 476 and 100 - 0 + 288 = 388. Only
// markers built with true survive, and they survive whatever table they are in: the TableEnemy and
// TableGeneral ones count into bosses, while the TableEnemy and TablePlayer markers built with
// false count into others.
TEST(GameLoop, AKeptSwitchShiftsThePersistentTasksByTheCameraDifference) {
    Harness h;
    h.Start();
    // The third argument given to the other slot comes back as StageValue once that slot has
    // become the current one.
    FakeLoadedSlot(Current(), 1024, 0);
    FakeLoadedSlot(Other(), 0, 288, 21);
    int bosses = 0, others = 0;
    auto* boss = new Marker(TableEnemy, 1500, 100, true, &bosses);
    new Marker(TableGeneral, 1100, 50, true, &bosses);
    new Marker(TableEnemy, 1200, 100, false, &others);
    new Marker(TablePlayer, 1300, 100, false, &others);
    GameMode = ModeSwitchMap;
    KeepTasks = 1;
    int oldSlot = CurrentMap;
    h.RunFrames(1); // the switch runs after this frame; the new map's first frame
                    // has not run yet
    EXPECT_EQ(others, 0);
    EXPECT_EQ(bosses, 2);
    EXPECT_DOUBLE_EQ(boss->PosX, 1500 - 1024);
    EXPECT_DOUBLE_EQ(boss->PosY, 100 + 288);
    // The slots are 0 and 1, so a switch flips CurrentMap. The emptied old slot is what Other()
    // then names.
    EXPECT_EQ(CurrentMap, 1 - oldSlot);
    EXPECT_EQ(Current().StageValue, 21);
    EXPECT_EQ(Other().Valid, 0);
    EXPECT_EQ(ScrollX, 0);
    EXPECT_EQ(ScrollY, 288);
    // The expected scroll limits are 64 and 36 cells of 16 pixels.
    EXPECT_EQ(ScrollMaxX, 64 * 16);
    EXPECT_EQ(ScrollMaxY, 36 * 16);
    EXPECT_EQ(PauseAllowed, 1);
    // A kept switch carries on in play: one camera and no stage-start, black-out or title task.
    EXPECT_EQ(h.Tasks<CameraTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<StageStartTask>().size(), 0u);
    EXPECT_EQ(h.Tasks<BlackOutOffTask>().size(), 0u);
    EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), 0u);
}

// Without KeepTasks every marker dies, whether or not it was built as persistent. The preloaded
// other map becomes the current one, with its camera at (32, 48), and the stage intro runs again.
// PauseAllowed drops to 0 for the duration of that intro.
TEST(GameLoop, ASwitchWithoutKeepStartsTheMapAfresh) {
    Harness h;
    h.Start();
    FakeLoadedSlot(Current(), 1024, 0);
    FakeLoadedSlot(Other(), 32, 48);
    int alive = 0;
    new Marker(TableEnemy, 1500, 100, true, &alive);
    new Marker(TableEnemy, 1500, 100, false, &alive);
    PauseAllowed = 1;
    GameMode = ModeSwitchMap;
    h.RunFrames(1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Other().Valid, 0);
    EXPECT_EQ(Current().Valid, 1);
    EXPECT_EQ(Current().CameraX, 32);
    EXPECT_EQ(ScrollX, 32);
    EXPECT_EQ(ScrollY, 48);
    EXPECT_EQ(PauseAllowed, 0);
    EXPECT_EQ(h.Tasks<StageStartTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<BlackOutOffTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<CameraTask>().size(), 1u);
}

// When no other map is loaded, a kept switch stays on the same slot and shifts nothing. The
// non-persistent markers are still removed, and the mode goes back to ModePlay.
TEST(GameLoop, AKeptSwitchWithNothingLoadedGoesOnOnTheCurrentMapWithThePersistentTasks) {
    Harness h;
    h.Start();
    FakeLoadedSlot(Current(), 1024, 16);
    int bosses = 0, others = 0;
    auto* boss = new Marker(TableEnemy, 1500, 100, true, &bosses);
    new Marker(TableEnemy, 1200, 100, false, &others);
    int slot = CurrentMap;
    GameMode = ModeSwitchMap;
    KeepTasks = 1;
    h.RunFrames(1);
    EXPECT_EQ(CurrentMap, slot);
    EXPECT_EQ(Current().Valid, 1);
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(others, 0);
    EXPECT_DOUBLE_EQ(boss->PosX, 1500);
    EXPECT_EQ(ScrollX, 1024);
    EXPECT_EQ(PauseAllowed, 1);
    EXPECT_EQ(h.Tasks<CameraTask>().size(), 1u);
    EXPECT_EQ(GameMode, ModePlay);
}

TEST(GameLoop, AMapSceneThatCannotRunGoesBackToTheTitle) {
    struct Case {
        const char* Name;
        int Mode;
    };
    // The current map is emptied before a switch without keep, and the first map
    // of a new game is missing.
    const Case cases[] = {{"switch without keep to an empty slot", ModeSwitchMap},
                          {"new game, map missing", ModeNewGame}};
    // Each case runs in its own harness, so the globals set by one case are set afresh by the
    // next.
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        FakeLoadedSlot(Current(), 0, 0);
        int alive = 0;
        new Marker(TableEnemy, 0, 0, true, &alive);
        Lives = 1;
        GameMode = c.Mode;
        h.RunFrames(1);
        EXPECT_EQ(GameMode, ModePlay) << c.Name;
        EXPECT_EQ(Current().Valid, 0) << c.Name;
        EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), 1u) << c.Name;
        EXPECT_EQ(h.Tasks<CameraTask>().size(), 0u) << c.Name;
        EXPECT_EQ(alive, 0) << c.Name;
        // Falling back to the title resets Lives to 3 from the 1 set above.
        EXPECT_EQ(Lives, 3) << c.Name;
        // Two more frames show that the title scene runs on rather than stopping the loop.
        h.RunFrames(2);
        EXPECT_TRUE(h.Running());
    }
}

TEST(GameLoop, TheTitleAndANewGameEmptyTheOtherSlot) {
    for (int mode : {ModeTitle, ModeNewGame}) {
        Harness h;
        h.Start();
        // Whatever sits in the other slot must not outlive a return to the title or a fresh game.
        FakeLoadedSlot(Other(), 0, 0); // a boss's preloaded next map, say
        GameMode = mode;
        h.RunFrames(1);
        EXPECT_EQ(Other().Valid, 0) << mode;
    }
}

TEST(GameLoop, QuittingFromAMapUnloadsBothSlots) {
    Harness h;
    h.Start();
    FakeLoadedSlot(Current(), 0, 0);
    FakeLoadedSlot(Other(), 0, 0);
    GameMode = ModeSwitchMap;
    KeepTasks = 1;
    h.RunFrames(1);
    // The kept switch has consumed the other slot, so it is filled again to give Quit both slots
    // to unload.
    FakeLoadedSlot(Other(), 0, 0);
    EXPECT_EQ(h.Quit(), 0);
    EXPECT_EQ(Maps[0].Valid, 0);
    EXPECT_EQ(Maps[1].Valid, 0);
}

// ---- The same through map files ----

namespace {
// Map "a" (camera at 1024, 0) lists map "b" (camera at 0, 288) as its next map.
void WriteTwoMaps(Harness& h) {
    // Index 0 of a's list is a itself and index 1 is b, so PendingSubMap 1 names b and any index
    // from 2 up is past the list.
    h.WriteDataFile("map/a.txt", SimpleMapText(31, 200, 40, {"a,1024,0,0,0", "b,0,288,0,0"}));
    h.WriteDataFile("map/b.txt", SimpleMapText(32, 60, 60, {"b,0,288,0,0"}));
}
} // namespace

// Starting a new game loads map2.txt and puts the camera at the record's (48, 16). It resets Lives
// to 3 but keeps the score of 700.
TEST(MapScenes, ANewGameStartsOnMapTwoAfresh) {
    Harness h;
    h.WriteDataFile("map/map2.txt", SimpleMapText(11, 64, 36, {"map2,48,16,0,0"}));
    h.Start();
    Lives = 1;
    Score = 700;
    GameMode = ModeNewGame;
    h.RunFrames(1);
    ASSERT_EQ(Current().Valid, 1);
    EXPECT_STREQ(Current().Path, "./map/map2.txt");
    EXPECT_EQ(ScrollX, 48);
    EXPECT_EQ(ScrollY, 16);
    EXPECT_EQ(ScrollMaxX, 64 * 16);
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(Score, 700);
    EXPECT_EQ(h.Tasks<StageStartTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<BlackOutOffTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<CameraTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), 0u);
}

TEST(MapScenes, AKeptSwitchBetweenMapFilesMovesThePersistentTasks) {
    Harness h;
    WriteTwoMaps(h);
    h.Start();
    // The second argument of StartMapScene plays the part of KeepTasks: false starts a afresh
    // here, and true at the later switch to b keeps the persistent tasks.
    h.StartMapScene("./map/a.txt", false);
    ASSERT_STREQ(Current().Path, "./map/a.txt");
    Current().ScrollLock = 15; // the camera stays where the map put it
    int bosses = 0, others = 0;
    auto* boss = new Marker(TableEnemy, 1500, 100, true, &bosses);
    new Marker(TableEnemy, 1200, 100, false, &others);
    h.RunFrames(3);
    h.StartMapScene("./map/b.txt", true);
    EXPECT_STREQ(Current().Path, "./map/b.txt");
    EXPECT_EQ(Other().Valid, 0);
    EXPECT_EQ(others, 0);
    ASSERT_EQ(bosses, 1);
    // The numbers match those of the first test, because a's camera is at (1024, 0) and b's at (0,
    // 288).
    EXPECT_DOUBLE_EQ(boss->PosX, 1500 - 1024);
    EXPECT_DOUBLE_EQ(boss->PosY, 100 + 288);
    EXPECT_EQ(PauseAllowed, 1);
}

TEST(MapScenes, TheHitStopLoadsThePendingSubMapIntoTheOtherSlot) {
    Harness h;
    WriteTwoMaps(h);
    h.Start();
    h.StartMapScene("./map/a.txt", false);
    PendingSubMap = 1;
    // The sub-map is loaded as the hit-stop runs, not when PendingSubMap is set. The first frame
    // only takes up the request, and the map is in the other slot one frame later.
    RequestHitStop(15);
    h.RunFrames(1);
    EXPECT_EQ(PendingSubMap, -1) << "the request is taken up in the next frame";
    h.RunFrames(1);
    ASSERT_EQ(Other().Valid, 1);
    EXPECT_STREQ(Other().Path, "./map/b.txt");
    EXPECT_EQ(PendingSubMap, -1);
    EXPECT_EQ(Frozen, 1);
}

TEST(MapScenes, ASubMapIndexPastTheListLoadsNothingAndTheKeptSwitchStaysOnTheMap) {
    // Each of these indices lies past a's two-entry list, so the hit-stop clears the request
    // without loading anything.
    for (int index : {2, 7, 200}) {
        Harness h;
        WriteTwoMaps(h);
        h.Start();
        h.StartMapScene("./map/a.txt", false);
        PendingSubMap = index;
        RequestHitStop(15);
        h.RunFrames(2);
        EXPECT_EQ(Other().Valid, 0) << index;
        EXPECT_EQ(PendingSubMap, -1) << index;
        GameMode = ModeSwitchMap;
        KeepTasks = 1;
        h.RunFrames(1);
        EXPECT_STREQ(Current().Path, "./map/a.txt") << index;
        EXPECT_EQ(Current().Valid, 1) << index;
    }
}

TEST(MapScenes, APendingSubMapDoesNotOutliveItsMap) {
    Harness h;
    WriteTwoMaps(h);
    h.Start();
    h.StartMapScene("./map/a.txt", false);
    // Starting b must clear the request; otherwise b's next hit-stop would load index 1 of a list
    // that b does not have.
    PendingSubMap = 1; // set, but the hit-stop that would load it never comes
    h.StartMapScene("./map/b.txt", false);
    EXPECT_EQ(PendingSubMap, -1);
    RequestHitStop(5);
    h.RunFrames(2);
    EXPECT_EQ(Other().Valid, 0) << "b has no sub-map 1: nothing may be loaded from a's list index";
}

TEST(MapScenes, ABossDefeatJustBeforeThePauseStillLeadsToTheNextMap) {
    Harness h;
    WriteTwoMaps(h);
    h.Start();
    h.StartMapScene("./map/a.txt", false);
    PauseAllowed = 1;
    // The boss dies in this frame; the pause is pressed in the next one.
    PendingSubMap = 1;
    RequestHitStop(15);
    // The pause arrives in the same frame as the hit-stop request, yet the sub-map is still
    // loaded, so the later switch finds b waiting.
    h.SetInputWord(InputPause);
    h.RunFrames(1);
    EXPECT_EQ(Paused, 1);
    ASSERT_EQ(Other().Valid, 1);
    EXPECT_STREQ(Other().Path, "./map/b.txt");
    // The end of its defeat sequence asks for the switch.
    GameMode = ModeSwitchMap;
    KeepTasks = 1;
    h.RunFrames(1);
    EXPECT_STREQ(Current().Path, "./map/b.txt");
}

TEST(MapScenes, TheTimeTheHitStopSpendsLoadingTheMapIsTakenOffIt) {
    for (int costMs : {0, 20, 100}) {
        Harness h;
        WriteTwoMaps(h);
        h.Start();
        h.StartMapScene("./map/a.txt", false);
        struct Watcher : Character {
            // Each watcher registers itself in TableEnemy and counts the frames in which it gets
            // FrozenUpdate.
            Watcher() : Character(-1, 0, 0) { CharRegist(TableEnemy); }
            void FrozenUpdate() override { ++Frozen; }
            int Frozen = 0;
        };
        auto* watcher = new Watcher();
        PendingSubMap = 1;
        RequestHitStop(15);
        HeadlessSetLoadCostMilliseconds(costMs);
        int64_t before = ReadMicrosecondClock();
        h.RunFrames(1); // builds the hit-stop, whose first update loads the map
        HeadlessSetLoadCostMilliseconds(0);
        ASSERT_EQ(Other().Valid, 1);
        // Past a frame's length of loading the frame does not wait any more: the clock moved by the loading alone.
        int64_t loadMs = costMs == 0 ? 0 : (ReadMicrosecondClock() - before) / 1000;
        ASSERT_GE(loadMs, costMs);
        // This waits for the global Frozen to fall back to 0, for up to 100 frames.
        h.RunUntil([] { return Frozen == 0; }, 100);
        // Worked numbers: with no load cost the watcher sees 16 frozen updates. A 20 ms load gives
        // 16 - 20 / 16 = 15, and a 100 ms load gives 16 - 6 = 10, so every whole 16 ms spent
        // loading takes one frame off the freeze.
        EXPECT_EQ(watcher->Frozen, 16 - int(loadMs / 16)) << costMs << " ms a file, " << loadMs << " ms in all";
    }
}

namespace {
// These counters are file-level, so the replacement builder can reach them without capturing
// anything. They are reset before the harness starts.
int startObjectBuilds = 0;
int probeUpdates = 0;
// The probe counts its updates, so the test can show that the map's frames never run.
struct CountingProbe : Character {
    CountingProbe() : Character(-1, 0, 0) { CharRegist(TableGeneral); }
    void Update() override { ++probeUpdates; }
};
} // namespace

TEST(MapScenes, AStartObjectThatAsksForAnotherModeSkipsTheMapsFrames) {
    constexpr int kind = LastMapKind;
    // Entries in the builder table are indexed from FirstMapKind, and the table is global, so the
    // entry is saved here and put back below.
    MapObjectBuilder saved = MapObjectBuilders[kind - FirstMapKind];
    // The replacement builds a probe and then asks for the title from inside the map's start
    // objects.
    MapObjectBuilders[kind - FirstMapKind] = [](const MapObjectData&) {
        ++startObjectBuilds;
        new CountingProbe();
        GameMode = ModeTitle;
    };
    startObjectBuilds = probeUpdates = 0;
    Harness h;
    h.WriteDataFile("map/quick.txt", SimpleMapText(31, 40, 20, {"quick,0,0,0,0"}, {"0,0,16,16,79,0,0"}));
    h.Start();
    h.RunFrames(2);
    // The settings file is deleted, so the size check at the end can only pass if leaving the map
    // writes it again.
    std::filesystem::remove(h.DataPath(SettingsFileName));
    h.StartMapScene("./map/quick.txt", false);
    // The original builder is put back before any expectation runs, so that a failed check cannot
    // leave the replacement in place for later tests.
    MapObjectBuilders[kind - FirstMapKind] = saved;
    EXPECT_EQ(startObjectBuilds, 1);
    EXPECT_EQ(probeUpdates, 0);
    EXPECT_EQ(h.Tasks<TitleScreenTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<CountingProbe>().size(), 0u);
    EXPECT_EQ(Current().Valid, 0);
    EXPECT_EQ(SceneFrame, 0);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName).size(), 16u) << "leaving the skipped frame loop still saves";
}
