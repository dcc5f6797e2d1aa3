#include "game/FrameLoop.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/NeededTasks.h"
#include "core/Progress.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/HitStopTask.h"
#include "platform/Headless.h"
#include "screens/TovikPauseMenuTask.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A task that lets the test act inside the update pass and records what it saw.
struct Probe : Character {
    explicit Probe(uint8_t table, std::function<void(Probe&)> onUpdate = nullptr)
        : Character(-1, 0, 0), OnUpdate(std::move(onUpdate)) {
        CharRegist(table);
    }
    void Update() override {
        ++Updates;
        SawNewAction.push_back(NewPress(InputAction));
        if (OnUpdate)
            OnUpdate(*this);
    }
    void FrozenUpdate() override {
        ++FrozenUpdates;
        Character::FrozenUpdate();
    }
    std::function<void(Probe&)> OnUpdate;
    int Updates = 0;
    int FrozenUpdates = 0;
    std::vector<bool> SawNewAction;
};

} // namespace

TEST(FrameLoop, ATaskFiledDuringTheUpdatePassRunsAtOnceOnlyInTheSameOrALaterTable) {
    struct Case {
        uint8_t Table;
        int UpdatesInTheFirstFrame;
    };
    const Case cases[] = {{TableHitStop, 0}, {TablePlayer, 0}, {TableEnemy, 1}, {TableEnemyShot, 1}, {TableLast, 1}};
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        Probe* child = nullptr;
        new Probe(TableEnemy, [&](Probe& self) {
            if (self.Updates == 1)
                child = new Probe(c.Table);
        });
        h.RunFrames(1);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Updates, c.UpdatesInTheFirstFrame) << "table " << int(c.Table);
        h.RunFrames(1);
        EXPECT_EQ(child->Updates, c.UpdatesInTheFirstFrame + 1) << "table " << int(c.Table);
    }
}

TEST(FrameLoop, ATaskMarkedDeadIsStillUpdatedInThatFrameAndSweptAtTheNext) {
    Harness h;
    h.Start();
    auto* victim = new Probe(TableGeneral);
    new Probe(TableEnemy, [&](Probe& self) {
        if (self.Updates == 1)
            victim->DeadFlag = 1;
    });
    int before = TaskCounts[TableGeneral];
    h.RunFrames(1);
    EXPECT_EQ(victim->Updates, 1);
    EXPECT_EQ(victim->DrawRegist(), 2);
    h.RunFrames(1);
    EXPECT_EQ(TaskCounts[TableGeneral], before - 1);
}

TEST(FrameLoop, AHitStopFreezesTheWorldForItsLengthPlusOneFrames) {
    for (int length : {1, 2, 15, 40}) {
        Harness h;
        h.Start();
        int requestedIn = -1;
        auto* world = new Probe(TableEnemy, [&](Probe& self) {
            if (self.Updates == 3) {
                RequestHitStop(length);
                requestedIn = SceneFrame;
            }
        });
        h.RunFrames(3);
        EXPECT_EQ(requestedIn, 2);
        EXPECT_EQ(Frozen, 0); // the requesting frame runs normally
        h.RunFrames(1);
        EXPECT_EQ(Frozen, 1);
        EXPECT_NE(h.FindTask<HitStopTask>(), nullptr);
        h.RunUntil([] { return Frozen == 0; }, 100);
        EXPECT_EQ(world->FrozenUpdates, length + 1) << length;
        EXPECT_EQ(world->Updates, 3);
        h.RunFrames(1);
        EXPECT_EQ(world->Updates, 4);
        EXPECT_EQ(h.FindTask<HitStopTask>(), nullptr);
    }
}

TEST(FrameLoop, TheLargestHitStopRequestOfAFrameWins) {
    Harness h;
    h.Start();
    new Probe(TableEnemy, [](Probe& self) {
        if (self.Updates == 1)
            RequestHitStop(5);
    });
    new Probe(TableGeneral, [](Probe& self) {
        if (self.Updates == 1) {
            RequestHitStop(9);
            RequestHitStop(2);
        }
    });
    h.RunFrames(2);
    auto* hitStop = h.FindTask<HitStopTask>();
    ASSERT_NE(hitStop, nullptr);
    EXPECT_EQ(hitStop->Frames, 9);
    EXPECT_EQ(HitStopRequest, 0);
}

TEST(FrameLoop, AButtonPressedDuringAHitStopCountsAsANewPressWhenTheWorldRunsAgain) {
    // The world asks for the hit-stop in frame 1; frames 2 to 8 are frozen.
    struct Case {
        int PressedFrom; // the first frame the button is held in, held on from there
        bool NewAfter;   // whether the first frame after the freeze sees a new press
    };
    const Case cases[] = {
        {1, false}, // held since before the freeze: the world has seen it already
        {2, true},  // pressed in the freeze's first frame
        {4, true},  // pressed in the middle of the freeze
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        auto* world = new Probe(TableEnemy, [](Probe& self) {
            if (self.Updates == 1)
                RequestHitStop(6);
        });
        h.RunFrames(c.PressedFrom - 1);
        h.SetInputWord(InputAction);
        h.RunFrames(2 - std::min(c.PressedFrom - 1, 2));
        ASSERT_EQ(Frozen, 1);
        h.RunUntil([] { return Frozen == 0; }, 20);
        EXPECT_EQ(world->Updates, 1);
        h.RunFrames(2);
        ASSERT_EQ(world->SawNewAction.size(), 3u);
        EXPECT_EQ(world->SawNewAction[0], c.PressedFrom == 1) << c.PressedFrom;
        EXPECT_EQ(world->SawNewAction[1], c.NewAfter) << c.PressedFrom;
        EXPECT_FALSE(world->SawNewAction[2]) << c.PressedFrom << ": held on, it is no new press any more";
    }
}

TEST(FrameLoop, TheTileAnimationStandsStillDuringAFreezeAndCatchesUpAfterIt) {
    Harness h;
    h.Start();
    new Probe(TableEnemy, [](Probe& self) {
        if (self.Updates == 2)
            RequestHitStop(4);
    });
    h.RunFrames(2);
    EXPECT_EQ(TileAnimFrame, 1);
    h.RunFrames(4);
    EXPECT_EQ(TileAnimFrame, 1);
    EXPECT_EQ(Frozen, 1);
    h.RunFrames(1); // the freeze's last frame: unfrozen at its end
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(TileAnimFrame, 1);
    h.RunFrames(1);
    EXPECT_EQ(TileAnimFrame, 7);
    EXPECT_EQ(SceneFrame, 8);
}

namespace {
// The title scene with pause permission and health: all the frame loop looks at before opening the pause.
void AllowPause() {
    PauseAllowed = 1;
    Health = 4;
}

// What the pause menu does when it closes: asks for the resume and goes.
void ResumeFromPause(Harness& h) {
    ResumeRequest = 1;
    for (auto* menu : h.Tasks<TovikPauseMenuTask>())
        menu->DeadFlag = 1;
}
} // namespace

TEST(FrameLoop, ThePauseOpensOnANewPressOnlyWhenAllowedAndAlive) {
    struct Case {
        int Allowed;
        int HealthLeft;
        bool Opens;
    };
    const Case cases[] = {{1, 4, true}, {1, 1, true}, {0, 4, false}, {1, 0, false}, {1, -2, false}};
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        PauseAllowed = uint8_t(c.Allowed);
        Health = c.HealthLeft;
        h.SetInputWord(InputPause);
        h.RunFrames(1);
        EXPECT_EQ(Paused, c.Opens);
        EXPECT_EQ(Frozen, c.Opens);
        EXPECT_EQ(h.Tasks<TovikPauseMenuTask>().size(), c.Opens ? 1u : 0u);
    }
}

TEST(FrameLoop, HoldingPauseOpensOneMenuAndOnlyTheResumeRequestEndsThePause) {
    Harness h;
    h.Start();
    AllowPause();
    h.SetInputWord(InputPause);
    h.RunFrames(5);
    EXPECT_EQ(h.Tasks<TovikPauseMenuTask>().size(), 1u);
    // Without its menu (which closes itself on a second press), presses while paused change nothing.
    for (auto* menu : h.Tasks<TovikPauseMenuTask>())
        menu->DeadFlag = 1;
    h.RunScript({0, InputPause, 0, InputPause});
    EXPECT_EQ(Paused, 1);
    EXPECT_EQ(Frozen, 1);
    EXPECT_EQ(h.Tasks<TovikPauseMenuTask>().size(), 0u);
    ResumeRequest = 1;
    h.RunFrames(1);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(ResumeRequest, 0);
}

// Every score-attack map (stage value below 20) keeps the world frozen for the way to the ending; other maps run
// no countdown of their own.
TEST(FrameLoop, AResumeWithTheCountdownRunOutOnAScoreAttackMapKeepsTheWorldFrozen) {
    struct Case {
        int Stage;
        int Time;
        int FrozenAfter;
    };
    const Case cases[] = {{11, 0, 1}, {11, -3, 1}, {11, 1, 0}, {12, 0, 1}, {10, 0, 1},
                          {19, 0, 1}, {19, 1, 0},  {20, 0, 0}, {22, 0, 0}};
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        AllowPause();
        Current().StageValue = c.Stage;
        h.SetInputWord(InputPause);
        h.RunFrames(1);
        ASSERT_EQ(Paused, 1);
        TimeLeft = c.Time;
        ResumeFromPause(h);
        h.RunFrames(1);
        EXPECT_EQ(Paused, 0);
        EXPECT_EQ(Frozen, c.FrozenAfter) << "stage " << c.Stage << " time " << c.Time;
        Current().StageValue = 0;
    }
}

namespace {
// Asks for a hit-stop in the given frame, whether the world is frozen or not.
struct Asker : Character {
    explicit Asker(int frame) : Character(-1, 0, 0), AskIn(frame) { CharRegist(TableGeneral); }
    void Update() override { FrozenUpdate(); }
    void FrozenUpdate() override {
        if (++Runs == AskIn)
            RequestHitStop(10);
    }
    int AskIn;
    int Runs = 0;
};
} // namespace

TEST(FrameLoop, HitStopRequestsAreDroppedInTheFrameThePauseOpensAndWhilePaused) {
    // The pause opens in frame 3; a request of frame n is taken up at the start of frame n + 1.
    for (int askIn : {2, 3, 5}) {
        Harness h;
        h.Start();
        AllowPause();
        new Asker(askIn);
        h.RunScript({0, 0, InputPause, 0, 0, 0});
        EXPECT_EQ(Paused, 1);
        EXPECT_EQ(Frozen, 1);
        EXPECT_EQ(h.FindTask<HitStopTask>(), nullptr) << "asked in frame " << askIn;
        EXPECT_EQ(HitStopRequest, 0);
    }
    // Taken up in the frame before the pause opens: the hit-stop stands.
    Harness h;
    h.Start();
    AllowPause();
    new Asker(1);
    h.RunScript({0, 0, InputPause});
    EXPECT_EQ(Paused, 1);
    EXPECT_NE(h.FindTask<HitStopTask>(), nullptr);
}

TEST(FrameLoop, ADroppedHitStopStillCarriesOutTheDeferredLoads) {
    Harness h;
    h.Start();
    AllowPause();
    h.SetInputWord(InputPause);
    PendingSubMap = 1;
    PendingMusicLoads[0] = 3;
    PendingMusicLoads[5] = 2;
    HitStopRequest = 15; // as a boss's defeat in the frame before the pause opens
    h.RunFrames(1);
    EXPECT_EQ(Paused, 1);
    EXPECT_EQ(h.FindTask<HitStopTask>(), nullptr);
    EXPECT_EQ(PendingSubMap, -1);
    for (int song : PendingMusicLoads)
        EXPECT_EQ(song, -1);
}

TEST(FrameLoop, APauseMenuThatAFullTableRefusesLeavesTheWorldRunning) {
    Harness h;
    h.Start();
    AllowPause();
    // Other tasks leave the room kept for the menus free: only a needed task can take it.
    while (TaskCounts[TableGeneral] < TaskTableSize - NeededTaskSlots)
        new Probe(TableGeneral);
    while (TaskCounts[TableGeneral] < TaskTableSize)
        CharRegistNeeded(*new Probe(255), TableGeneral);
    h.SetInputWord(InputPause);
    h.RunFrames(1);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(TaskCounts[TableGeneral], TaskTableSize);
    // The press was not answered, so a later one opens the pause once the table has room.
    TaskTables[TableGeneral][TaskTableSize - 1]->DeadFlag = 1;
    h.RunScript({0, InputPause});
    EXPECT_EQ(Paused, 1);
    EXPECT_EQ(h.Tasks<TovikPauseMenuTask>().size(), 1u);
}

TEST(FrameLoop, AHitStopRunningWhenThePauseOpensEndsWithThePause) {
    Harness h;
    h.Start();
    AllowPause();
    HitStopRequest = 30;
    h.RunFrames(2);
    ASSERT_NE(h.FindTask<HitStopTask>(), nullptr);
    h.SetInputWord(InputPause);
    h.RunFrames(3);
    EXPECT_EQ(Paused, 1);
    ResumeFromPause(h);
    h.SetInputWord(0);
    h.RunFrames(2);
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(h.FindTask<HitStopTask>(), nullptr);
}

TEST(FrameLoop, ObjectsSpawnOnSightWithinSixtyFourPixelsOfTheView) {
    struct Case {
        const char* Name;
        int X, Y, W, H, Kind;
        bool Spawned;
    };
    const int cx = 1000, cy = 500; // the map's camera
    const Case cases[] = {
        {"right edge 63 px left of the view", cx - 63 - 32, cy, 32, 32, 0, true},
        {"right edge 64 px left of the view", cx - 64 - 32, cy, 32, 32, 0, false},
        {"bottom edge 63 px above the view", cx, cy - 63 - 16, 16, 16, 0, true},
        {"bottom edge 64 px above the view", cx, cy - 64 - 16, 16, 16, 0, false},
        {"left edge 63 px right of the view", cx + 512 + 63, cy, 16, 16, 0, true},
        {"left edge 64 px right of the view", cx + 512 + 64, cy, 16, 16, 0, false},
        {"top edge 63 px below the view", cx, cy + 288 + 63, 16, 16, 0, true},
        {"top edge 64 px below the view", cx, cy + 288 + 64, 16, 16, 0, false},
        {"in view, negative kind", cx + 100, cy + 100, 16, 16, -1, false},
        {"in view, sizes near the 32-bit limit", cx + 100, cy + 100, 2147483647, 2147483647, 0, true},
    };
    std::vector<std::string> records;
    for (const Case& c : cases)
        records.push_back(std::to_string(c.X) + "," + std::to_string(c.Y) + "," + std::to_string(c.W) + "," +
                          std::to_string(c.H) + "," + std::to_string(c.Kind) + ",0,0");
    Harness h;
    h.WriteDataFile("map/view.txt", SimpleMapText(31, 200, 100, {"view,1000,500,0,0"}, {}, records));
    h.Start();
    h.StartMapScene("./map/view.txt", false); // no mapchip sheets: loaded all the same
    ASSERT_EQ(Current().Valid, 1);
    ASSERT_EQ(Current().ViewObjectCount, int(std::size(cases)));
    for (const MapObjectData* r = Current().Objects; r != Current().Objects + std::size(cases); ++r)
        ASSERT_EQ(r->Spawned, 0);
    h.RunFrames(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Current().Objects[i].Spawned, cases[i].Spawned) << cases[i].Name;
}

TEST(FrameLoop, TheFrameWaitsForTheNextSixtiethOfASecond) {
    Harness h;
    h.Start();
    int64_t start = ReadMicrosecondClock();
    h.RunFrames(60);
    EXPECT_EQ(ReadMicrosecondClock() - start, 60 * 16666);
}

namespace {
// Frames in which the world stood frozen for a hit-stop of 15 frames requested before the first frame, whose
// first update loads the queued songs (each load costing costMs on the virtual clock).
int FrozenFramesWithLoads(Harness& h, int costMs, std::initializer_list<int> songs) {
    HeadlessSetLoadCostMilliseconds(costMs);
    int entry = 0;
    for (int song : songs)
        PendingMusicLoads[entry++] = song;
    HitStopRequest = 15;
    auto* world = new Probe(TableEnemy);
    h.RunUntil([&] { return world->Updates > 0; }, 100);
    HeadlessSetLoadCostMilliseconds(0);
    return world->FrozenUpdates;
}
} // namespace

TEST(FrameLoop, TimeSpentLoadingDuringAHitStopShortensItOneFramePerSixteenMilliseconds) {
    struct Case {
        int CostMs;
        std::initializer_list<int> Songs;
        int FrozenFrames;
    };
    const Case cases[] = {
        {0, {3}, 16},     // nothing to take off: 15 frames plus the one it is built in
        {100, {3}, 10},   // 100 ms is 6 frames
        {15, {3}, 16},    // less than 16 ms takes nothing off
        {16, {3}, 15},    //
        {100, {3, 5}, 4}, // each load is taken off on its own: 6 + 6
        {100, {0}, 16},   // id 0 has no song: nothing loads, and its entry is freed all the same
        {1000, {3}, 1},   // a load longer than the hit-stop ends it at its first update
        {100, {}, 16},    // nothing queued, nothing loaded
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        EXPECT_EQ(FrozenFramesWithLoads(h, c.CostMs, c.Songs), c.FrozenFrames) << c.CostMs << " ms";
        for (int song : PendingMusicLoads)
            EXPECT_EQ(song, -1);
    }
}

TEST(FrameLoop, AHitStopLoadAcrossTheMillisecondClocksWrapTakesOffOnlyItsOwnTime) {
    Harness h;
    h.Start();
    // Put the millisecond clock 50 ms before it wraps; the 100 ms load crosses the wrap.
    int64_t beforeWrap = (int64_t(INT_MAX) - 50) * 1000;
    HeadlessAdvanceClock(beforeWrap - ReadMicrosecondClock());
    ASSERT_EQ(ReadMillisecondClock(), INT_MAX - 50);
    EXPECT_EQ(FrozenFramesWithLoads(h, 100, {3}), 10);
}

namespace {
// Fills a rectangle in its draw list every frame.
struct Painter : Character {
    Painter(int layer, unsigned colour, int x = 100, int y = 100) : Character(-1, x, y), Colour(colour) {
        CharRegist(TableGeneral);
        DrawLayer = layer;
    }
    void Update() override { DrawRegist(); }
    void Draw() override { DrawRectangle(int(PosX), int(PosY), int(PosX) + 10, int(PosY) + 10, Colour, 1); }
    unsigned Colour;
};
} // namespace

TEST(FrameLoop, ListsAreDrawnFromTheBackmostToTheFrontmostEachInFilingOrder) {
    struct Case {
        const char* Name;
        int FirstLayer, SecondLayer;
        int Winner; // 0 first, 1 second, -1 neither
    };
    const Case cases[] = {
        {"a lower list is in front", 10, 3, 1},
        {"a higher list is behind", 3, 10, 0},
        {"the same list: the later filed is in front", 7, 7, 1},
        {"list 0 is never drawn", 0, 0, -1},
        {"list 28 is drawn", 28, 0, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Start();
        const unsigned colours[] = {MakeColor(250, 10, 10), MakeColor(10, 250, 10)};
        new Painter(c.FirstLayer, colours[0]);
        new Painter(c.SecondLayer, colours[1]);
        h.RunFrames(1);
        uint32_t expected = c.Winner < 0 ? 0xFF000000u : 0xFF000000u | colours[c.Winner];
        EXPECT_EQ(h.Pixel(105, 105) | 0xFF000000u, expected) << c.Name;
        EXPECT_EQ(h.Pixel(50, 50) | 0xFF000000u, 0xFF000000u) << c.Name << ": the surface is cleared each frame";
    }
}

TEST(FrameLoop, ADeadTaskDrawsNothing) {
    Harness h;
    h.Start();
    int sheet = CreateOffscreenImage(8, 8, 1);
    SetDrawTarget(sheet);
    DrawRectangle(0, 0, 8, 8, MakeColor(200, 100, 50), 1);
    SetDrawTarget(Offscreen);
    ClearDrawTarget();
    Character task(-1, 20, 30);
    task.Graphic = sheet;
    task.Width = task.Height = 8;
    task.DeadFlag = 1;
    task.Draw();
    EXPECT_EQ(h.Pixel(22, 32) | 0xFF000000u, 0xFF000000u);
    task.DeadFlag = 0;
    task.Draw();
    EXPECT_EQ(h.Pixel(22, 32), 0xFF000000u | MakeColor(200, 100, 50));
    ReleaseHandle(sheet);
}

TEST(FrameLoop, TheSurfaceIsStretchedOntoTheWindowAtTheShakeOffset) {
    Harness h;
    h.Start();
    ShakeX = 3;
    ShakeY = -2;
    h.RunFrames(1);
    int handle, x1, y1, x2, y2;
    ASSERT_EQ(HeadlessPresentedStretch(&handle, &x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(handle, Offscreen);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y1, -2);
    EXPECT_EQ(x2, 3 + 1024);
    EXPECT_EQ(y2, -2 + 576);
    EXPECT_EQ(GetDrawTarget(), Offscreen);
}
