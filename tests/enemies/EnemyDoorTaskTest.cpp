// The four enemy doors on a small stage map, driven through the real frame loop: their rhythm, the doorway
// checks, the view tests, the live count and the trigger of the owned door.
#include "enemies/EnemyDoor1Task.h"
#include "enemies/EnemyDoor2Task.h"
#include "enemies/EnemyDoor3Task.h"
#include "enemies/EnemyDoorWoodTask.h"

#include "core/CameraTask.h"
#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "enemies/BugbotFlyerTask.h"
#include "enemies/CeilingWalkerTask.h"
#include "enemies/ChromeBeastGeneratorTask.h"
#include "enemies/ChromeBeastTask.h"
#include "enemies/GuardFlowerGeneratorTask.h"
#include "enemies/GuardFlowerTask.h"
#include "enemies/GyrobitTask.h"
#include "enemies/LightSwordManTask.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace StageEnemyFixture;

// What a test reads of any door.
struct DoorView {
    Character* Door = nullptr;
    int32_t* LiveCount = nullptr;
    uint8_t* SpotClear = nullptr;
    uint8_t* Spawned = nullptr;
};

template <class T> DoorView ViewOf(T* door) {
    return {door, &door->LiveCount, &door->SpotClear, &door->Spawned};
}

struct DoorKind {
    const char* Name;
    std::function<DoorView(int x, int y, int phase)> Build;
    int OpenFrames;  // frames of state 1, the last one releasing
    int CloseFrames; // frames of closing after the 60 open ones
    int EnemyType;   // type id of the enemy it releases
    int EnemyDx, EnemyDy;
    bool ReleasesBelowScreen;
};

const std::vector<DoorKind>& DoorKinds() {
    static const std::vector<DoorKind> kinds = {
        {"door 1", [](int x, int y, int phase) { return ViewOf(new EnemyDoor1Task(x, y, 32, phase)); }, 10, 14, 32, 0,
         0, false},
        {"floor hatch", [](int x, int y, int phase) { return ViewOf(new EnemyDoor2Task(x, y, 0, phase, 2)); }, 12, 13,
         47, 8, -16, false},
        {"ceiling hatch", [](int x, int y, int phase) { return ViewOf(new EnemyDoor2Task(x, y, 1, phase, 2)); }, 12, 13,
         47, 8, 0, false},
        {"door 3 variant 0",
         [](int x, int y, int phase) { return ViewOf(new EnemyDoor3Task(x, y, 0, phase, nullptr)); }, 12, 18, 32, 16,
         16, false},
        {"door 3 variant 1",
         [](int x, int y, int phase) { return ViewOf(new EnemyDoor3Task(x, y, 1, phase, nullptr)); }, 12, 18, 47, 16, 0,
         false},
        {"door 3 variant 2",
         [](int x, int y, int phase) { return ViewOf(new EnemyDoor3Task(x, y, 2, phase, nullptr)); }, 12, 18, 77, 16,
         12, false},
        {"wooden door", [](int x, int y, int phase) { return ViewOf(new EnemyDoorWoodTask(x, y, phase)); }, 6, 12, 50,
         0, 0, true},
    };
    return kinds;
}

// A solid box over the whole door, so that every probe of its doorway's outline meets it.
int BlockDoor(int x, int y) {
    return AddSolidBox(x, y, x + 80, y + 80, BoxSolid, 0, 1);
}

// Everything the doors let out goes in the same sweep as the door, and before it.
void ClearScene(Harness& h, Character* door) {
    for (Character* e : h.Tasks<Character>())
        if (e->TaskTable == TableEnemy)
            e->DeadFlag = 1;
    door->DeadFlag = 1;
    h.RunFrames(1);
}

// When things happened, counted in updates of the door (its Tick after that update).
struct Cycle {
    int OpenAt = -1;     // the update that entered state 1
    int ReleaseAt = -1;  // the update after which its live count went up
    int ClosedAt = -1;   // the update that came back to state 0 (or -1) after an opening
    int OpenedSound = 0; // SeSwing started in the update after OpenAt
};

class EnemyDoorTest : public ::testing::Test {
protected:
    void Start(const StageMapLayout& layout = {}) {
        WriteOggVorbis(h.DataPath("se/swing.ogg").string(), 44100, 10 * 44100);
        StartStageMap(h, layout);
        // The doors are tested against a view the test places: the camera is taken away.
        for (CameraTask* camera : h.Tasks<CameraTask>())
            camera->DeadFlag = 1;
        h.RunFrames(1);
        HoldView(0, 0);
    }

    static void HoldView(int x, int y) {
        ScrollX = x;
        ScrollY = y;
        Current().CameraX = x;
        Current().CameraY = y;
    }

    static int Tick(const Character* door) {
        if (auto* d = dynamic_cast<const EnemyDoor1Task*>(door))
            return d->Tick;
        if (auto* d = dynamic_cast<const EnemyDoor2Task*>(door))
            return d->Tick;
        if (auto* d = dynamic_cast<const EnemyDoor3Task*>(door))
            return d->Tick;
        return dynamic_cast<const EnemyDoorWoodTask*>(door)->Tick;
    }

    // Runs the door frame by frame through one opening, or the rest of one already begun (or up to maxFrames).
    Cycle RunCycle(const DoorView& view, int maxFrames) {
        Cycle c;
        int live = *view.LiveCount;
        StopSoundPlayback(SeHandles[SeSwing]);
        if (view.Door->State == DoorOpening)
            c.OpenAt = Tick(view.Door); // already on its way
        for (int n = 0; n < maxFrames && c.ClosedAt < 0; ++n) {
            int before = view.Door->State;
            h.RunFrames(1);
            int tick = Tick(view.Door);
            if (view.Door->State == DoorOpening && before != DoorOpening && c.OpenAt < 0)
                c.OpenAt = tick;
            if (tick == c.OpenAt + 1 && c.OpenAt >= 0)
                c.OpenedSound = HeadlessSoundPosition(SeHandles[SeSwing]) == 735; // started in this frame
            if (*view.LiveCount > live && c.ReleaseAt < 0)
                c.ReleaseAt = tick;
            if (c.OpenAt >= 0 && view.Door->State <= DoorClosed && before > DoorClosed)
                c.ClosedAt = tick;
        }
        return c;
    }

    Harness h;
};
} // namespace

TEST_F(EnemyDoorTest, EveryDoorOpensAtItsPhaseReleasesWhenFullyOpenStaysOpenAndClosesInItsOwnTime) {
    Start();
    for (const DoorKind& k : DoorKinds()) {
        DoorView view = k.Build(200, 96, 50);
        EXPECT_EQ(view.Door->TaskTable, TableGeneral) << k.Name;
        Cycle c = RunCycle(view, 400);
        EXPECT_EQ(c.OpenAt, 51) << k.Name << ": the update that sees Tick 50";
        EXPECT_TRUE(c.OpenedSound) << k.Name;
        EXPECT_EQ(c.ReleaseAt, 51 + k.OpenFrames) << k.Name;
        EXPECT_EQ(c.ClosedAt, 51 + k.OpenFrames + 60 + k.CloseFrames) << k.Name;
        ASSERT_EQ(*view.LiveCount, 1) << k.Name;
        std::vector<Character*> enemies;
        for (Character* e : h.Tasks<Character>())
            if (e->TaskTable == TableEnemy && !e->DeadFlag)
                enemies.push_back(e);
        ASSERT_EQ(enemies.size(), 1u) << k.Name;
        EXPECT_EQ(enemies[0]->TypeId, k.EnemyType) << k.Name;
        view.Door->DeadFlag = 1;
        enemies[0]->DeadFlag = 1; // its count goes with it, before the door
        h.RunFrames(1);
    }
}

TEST_F(EnemyDoorTest, TheEnemyStartsAtItsPlaceInTheDoor) {
    Start();
    for (const DoorKind& k : DoorKinds()) {
        DoorView view = k.Build(200, 96, 50);
        h.RunFrames(51 + k.OpenFrames);
        ASSERT_EQ(*view.LiveCount, 1) << k.Name;
        Character* enemy = nullptr;
        for (Character* e : h.Tasks<Character>())
            if (e->TaskTable == TableEnemy && !e->DeadFlag)
                enemy = e;
        ASSERT_NE(enemy, nullptr) << k.Name;
        // Read before the enemy's own first update moves it.
        EXPECT_EQ(enemy->Frame, 0) << k.Name;
        EXPECT_EQ(int(enemy->PosX), 200 + k.EnemyDx) << k.Name;
        EXPECT_EQ(int(enemy->PosY), 96 + k.EnemyDy) << k.Name;
        enemy->DeadFlag = 1;
        view.Door->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(EnemyDoorTest, APhaseBelowFortyNeverOpensTheDoor) {
    Start();
    for (const DoorKind& k : DoorKinds()) {
        for (int phase : {0, 39}) {
            DoorView view = k.Build(200, 96, phase);
            h.RunFrames(2 * DoorPeriod + 5);
            EXPECT_EQ(view.Door->State, DoorClosed) << k.Name << " phase " << phase;
            EXPECT_EQ(*view.SpotClear, 0) << k.Name << " phase " << phase;
            view.Door->DeadFlag = 1;
        }
    }
    DoorView view = DoorKinds()[0].Build(200, 96, 40);
    EXPECT_EQ(RunCycle(view, 60).OpenAt, 41) << "phase 40 checks its doorway at Tick 0";
}

TEST_F(EnemyDoorTest, AFullDoorStaysShutAndOpensAgainOnceOneOfItsEnemiesIsGone) {
    Start();
    // The wooden door lets out one beetle at a time.
    auto* door = new EnemyDoorWoodTask(200, 96, 50);
    h.RunFrames(51 + 6);
    ASSERT_EQ(door->LiveCount, 1);
    BugbotFlyerTask* flyer = h.FindTask<BugbotFlyerTask>();
    ASSERT_NE(flyer, nullptr);
    h.RunFrames(2 * DoorPeriod);
    EXPECT_EQ(door->State, DoorClosed);
    EXPECT_EQ(door->SpotClear, 0) << "a full door does not even check its doorway";

    flyer->DeadFlag = 1;
    h.RunFrames(1);
    EXPECT_EQ(door->LiveCount, 0);
    // The next opening comes at the next Tick 50 of the period.
    int wait = (DoorPeriod + 50 - door->Tick % DoorPeriod) % DoorPeriod + 1;
    h.RunFrames(wait - 1);
    EXPECT_EQ(door->State, DoorClosed);
    h.RunFrames(1);
    EXPECT_EQ(door->State, DoorOpening);
}

TEST_F(EnemyDoorTest, GeneratorsOffStopNewOpeningsButADoorAlreadyOpeningStillReleases) {
    Start();
    for (const DoorKind& k : DoorKinds()) {
        GeneratorsEnabled = 0;
        DoorView view = k.Build(200, 96, 50);
        h.RunFrames(DoorPeriod + 60);
        EXPECT_EQ(view.Door->State, DoorClosed) << k.Name;
        EXPECT_EQ(*view.SpotClear, 0) << k.Name;
        view.Door->DeadFlag = 1;

        GeneratorsEnabled = 1;
        view = k.Build(200, 96, 50);
        h.RunFrames(52);
        ASSERT_EQ(view.Door->State, DoorOpening) << k.Name;
        GeneratorsEnabled = 0;
        h.RunFrames(k.OpenFrames);
        EXPECT_EQ(*view.LiveCount, 1) << k.Name;
        ClearScene(h, view.Door);
    }
    GeneratorsEnabled = 1;
}

TEST_F(EnemyDoorTest, OnlyADoorNearTheScreenSoundsWhenItOpens) {
    Start();
    struct Case {
        int X;
        bool Heard;
    };
    // Door 1 may open up to 160 px right of the view, but is heard only while its left edge is left of 544.
    const Case cases[] = {{300, true}, {543, true}, {544, false}, {600, false}};
    for (const Case& c : cases) {
        auto* door = new EnemyDoor1Task(c.X, 96, 32, 50);
        Cycle cycle = RunCycle(ViewOf(door), 60);
        EXPECT_EQ(cycle.OpenAt, 51) << c.X;
        EXPECT_EQ(cycle.OpenedSound, c.Heard) << c.X;
        door->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(EnemyDoorTest, ADoorOutsideItsMarginsLetsItsMomentPassAndTriesAgainAPeriodLater) {
    Start();
    auto* door = new EnemyDoor1Task(700, 96, 32, 50); // 700 - 0 is not below 160 + 512
    h.RunFrames(51);
    EXPECT_EQ(door->State, DoorClosed);
    EXPECT_EQ(door->SpotClear, 0) << "the moment passed";
    HoldView(100, 0);
    h.RunFrames(DoorPeriod);
    EXPECT_EQ(door->State, DoorOpening);
}

TEST_F(EnemyDoorTest, BelowTheScreenOnlyTheWoodenDoorReleasesTheOthersCloseAtOnce) {
    Start();
    for (const DoorKind& k : DoorKinds()) {
        // y 336: 32 px below the view's bottom, within the vertical margins of every door.
        DoorView view = k.Build(200, 336, 50);
        Cycle c = RunCycle(view, 200);
        EXPECT_EQ(c.OpenAt, 51) << k.Name;
        if (k.ReleasesBelowScreen) {
            EXPECT_EQ(c.ReleaseAt, 51 + k.OpenFrames) << k.Name;
            EXPECT_EQ(c.ClosedAt, 51 + k.OpenFrames + 60 + k.CloseFrames) << k.Name;
        } else {
            EXPECT_EQ(c.ReleaseAt, -1) << k.Name;
            EXPECT_EQ(c.ClosedAt, 51 + k.OpenFrames) << k.Name << ": shut on the frame it was fully open";
            EXPECT_EQ(*view.Spawned, 0) << k.Name;
        }
        ClearScene(h, view.Door);
    }
}

TEST_F(EnemyDoorTest, ClosedShuttersAreRestoredWhenADoorSnapsShut) {
    Start();
    auto* door1 = new EnemyDoor1Task(200, 336, 32, 50);
    auto* door2 = new EnemyDoor2Task(300, 336, 0, 50, 2);
    auto* door3 = new EnemyDoor3Task(100, 336, 0, 50, nullptr);
    h.RunFrames(51 + 12);
    EXPECT_EQ(door1->State, DoorClosed);
    EXPECT_EQ(door1->ShutterLeft, 0);
    EXPECT_EQ(door1->ShutterRight, 24);
    EXPECT_EQ(door1->ShutterTop, 0);
    EXPECT_EQ(door1->ShutterBottom, 32);
    EXPECT_EQ(door2->State, DoorClosed);
    EXPECT_EQ(door2->Opening, 0);
    EXPECT_EQ(door3->State, DoorClosed);
    EXPECT_EQ(door3->OpenX, 0);
    EXPECT_EQ(door3->OpenY, 0);
}

TEST_F(EnemyDoorTest, ASolidBoxInTheDoorwayAtTheCheckSkipsThePeriod) {
    Start();
    for (const DoorKind& k : DoorKinds()) {
        int box = BlockDoor(200, 96);
        DoorView view = k.Build(200, 96, 50);
        h.RunFrames(DoorPeriod);
        bool wooden = dynamic_cast<EnemyDoorWoodTask*>(view.Door) != nullptr;
        EXPECT_EQ(*view.SpotClear, 0) << k.Name;
        EXPECT_EQ(*view.LiveCount, wooden ? 1 : 0) << k.Name << ": only the wooden door ignores the box";
        // A set-aside box (a stunned enemy) never blocks a doorway.
        SolidBoxes[box].Kind = BoxSetAside;
        if (!wooden) {
            h.RunFrames(51);
            EXPECT_EQ(view.Door->State, DoorOpening) << k.Name;
        }
        SolidBoxes[box].Kind = BoxFree;
        ClearScene(h, view.Door);
    }
    // Tile codes never block a doorway.
    StageMapLayout solid;
    solid.Ground = std::vector<std::string>(18, std::string(32, '#'));
    Harness other;
    StartStageMap(other, solid);
    auto* door = new EnemyDoor1Task(200, 96, 32, 50);
    other.RunFrames(52);
    EXPECT_EQ(door->State, DoorOpening);
}

TEST_F(EnemyDoorTest, ADoorwayBlockedAtTheReleaseLetsNothingOutAndOnlyAFarDoor1OrHatchClosesAtOnce) {
    Start();
    struct Case {
        int Kind;
        int DoorX;
        bool StaysOpen;
    };
    // At x 600 a door is far from the view (right of 544) but within its 160 px margin.
    const Case cases[] = {{0, 200, true}, {0, 600, false}, {1, 200, true}, {1, 600, false},
                          {3, 200, true}, {3, 600, true},  {5, 560, true}};
    for (const Case& c : cases) {
        const DoorKind& k = DoorKinds()[c.Kind];
        DoorView view = k.Build(c.DoorX, 96, 50);
        h.RunFrames(52); // past the check: the doorway was free
        ASSERT_EQ(view.Door->State, DoorOpening) << k.Name << " at " << c.DoorX;
        int box = BlockDoor(c.DoorX, 96);
        h.RunFrames(k.OpenFrames - 1);
        EXPECT_EQ(*view.LiveCount, 0) << k.Name << " at " << c.DoorX;
        EXPECT_EQ(view.Door->State, c.StaysOpen ? DoorOpen : DoorClosed) << k.Name << " at " << c.DoorX;
        SolidBoxes[box].Kind = BoxFree;
        ClearScene(h, view.Door);
    }
}

TEST_F(EnemyDoorTest, Door1WithAnotherSpawnTypeOpensAndClosesEmpty) {
    Start();
    auto* door = new EnemyDoor1Task(200, 96, 31, 50);
    Cycle c = RunCycle(ViewOf(door), 300);
    EXPECT_EQ(c.OpenAt, 51);
    EXPECT_EQ(c.ReleaseAt, -1);
    EXPECT_EQ(c.ClosedAt, 51 + 10 + 60 + 14);
    EXPECT_TRUE(h.Tasks<LightSwordManTask>().empty());
}

TEST_F(EnemyDoorTest, Door3Variant3OpensOnlyWhenItsOwnerAsksAndKeepsARequestMadeWhileBusy) {
    Start({23, FlatFloor(), {}, {}});
    int32_t trigger = 0;
    auto* door = new EnemyDoor3Task(200, 96, 3, 40, &trigger);
    EXPECT_EQ(door->State, DoorWaitTrigger);
    h.RunFrames(2 * DoorPeriod);
    EXPECT_EQ(door->State, DoorWaitTrigger) << "no rhythm of its own";

    trigger = 1;
    h.RunFrames(1);
    EXPECT_EQ(trigger, 0) << "taken";
    EXPECT_EQ(door->SpotClear, 1);
    h.RunFrames(39);
    EXPECT_EQ(door->State, DoorWaitTrigger);
    h.RunFrames(1);
    EXPECT_EQ(door->State, DoorOpening) << "the 40th update after the one that took the request";

    trigger = 1; // asked again while it is busy: it waits
    Cycle c = RunCycle(ViewOf(door), 200);
    EXPECT_EQ(c.ClosedAt - c.ReleaseAt, 60 + 18);
    EXPECT_EQ(door->State, DoorWaitTrigger);
    EXPECT_EQ(trigger, 1);
    EXPECT_EQ(door->LiveCount, 1);
    EXPECT_EQ(h.Tasks<LightSwordManTask>().size(), 1u);

    // Off generators leave the request pending; they are taken once the generators are on again.
    GeneratorsEnabled = 0;
    h.RunFrames(5);
    EXPECT_EQ(trigger, 1);
    EXPECT_EQ(door->SpotClear, 0);
    GeneratorsEnabled = 1;
    h.RunFrames(1);
    EXPECT_EQ(trigger, 0);
    EXPECT_EQ(door->SpotClear, 1);

    // A full door leaves the request pending too, and takes it once one of its soldiers is gone.
    c = RunCycle(ViewOf(door), 200);
    ASSERT_EQ(door->LiveCount, 2);
    trigger = 1;
    h.RunFrames(5);
    EXPECT_EQ(trigger, 1);
    h.Tasks<LightSwordManTask>().front()->DeadFlag = 1;
    h.RunFrames(1);
    EXPECT_EQ(door->LiveCount, 1);
    EXPECT_EQ(trigger, 0);
}

TEST_F(EnemyDoorTest, Door3WithoutATriggerAndVariant4NeverOpen) {
    Start();
    auto* orphan = new EnemyDoor3Task(200, 96, 3, 40, nullptr);
    auto* inert = new EnemyDoor3Task(300, 96, 4, 50, nullptr);
    auto* unknown = new EnemyDoor3Task(100, 96, 9, 50, nullptr);
    EXPECT_EQ(inert->State, DoorInert);
    EXPECT_EQ(unknown->State, DoorInert);
    h.RunFrames(2 * DoorPeriod);
    EXPECT_EQ(orphan->State, DoorWaitTrigger);
    EXPECT_EQ(inert->State, DoorInert);
    EXPECT_EQ(inert->Tick, 2 * DoorPeriod) << "it counts its frames all the same";
    EXPECT_EQ(unknown->State, DoorInert);
    EXPECT_EQ(h.Tasks<LightSwordManTask>().size(), 0u);
}

TEST_F(EnemyDoorTest, TheFactoryBuildsEachDoorKindFromItsRecord) {
    StageMapLayout layout;
    layout.Graphics = {"door", "door2"};
    WriteCoordinateSheet(h, "door");
    WriteCoordinateSheet(h, "door2");
    Start(layout);
    struct Case {
        int Kind, P1, P2;
        int TypeId, Layer, LiveLimit, Width, Height;
        const char* Graphic;
    };
    const Case cases[] = {
        {31, 32, 70, 31, 21, 2, 48, 64, "door"},  {48, 1, 80, 48, 21, 2, 0, 0, "door"},
        {49, 0, 90, 48, 21, 1, 0, 0, "door"},     {51, 5, 100, 51, 19, 1, 48, 48, "door"},
        {72, 1, 110, 72, 19, 2, 80, 64, "door2"}, {72, 2, 120, 72, 19, 1, 80, 80, "door2"},
    };
    for (const Case& c : cases) {
        MapObjectData record;
        record.Kind = c.Kind;
        record.P1 = c.P1;
        record.P2 = c.P2;
        record.X = 160;
        record.Y = 64;
        SpawnMapObject(record);
        Character* door = TaskTables[TableGeneral][TaskCounts[TableGeneral] - 1];
        EXPECT_EQ(door->TypeId, c.TypeId) << c.Kind;
        EXPECT_EQ(door->PosX, 160.0) << c.Kind;
        EXPECT_EQ(door->PosY, 64.0) << c.Kind;
        EXPECT_EQ(door->DrawLayer, c.Layer) << c.Kind;
        EXPECT_EQ(door->Width, c.Width) << c.Kind;
        EXPECT_EQ(door->Height, c.Height) << c.Kind;
        EXPECT_EQ(door->Graphic, Current().GetGraphic(c.Graphic)) << c.Kind;
        EXPECT_GT(door->Graphic, 0) << c.Kind;
        if (auto* d = dynamic_cast<EnemyDoor1Task*>(door)) {
            EXPECT_EQ(d->SpawnType, c.P1);
            EXPECT_EQ(d->Phase, c.P2);
            EXPECT_EQ(d->LiveLimit, c.LiveLimit);
            EXPECT_EQ(d->MarginX, 160);
            EXPECT_EQ(d->MarginY, 64);
        } else if (auto* d2 = dynamic_cast<EnemyDoor2Task*>(door)) {
            EXPECT_EQ(d2->Variant, c.P1);
            EXPECT_EQ(d2->Phase, c.P2);
            EXPECT_EQ(d2->LiveLimit, c.LiveLimit);
        } else if (auto* w = dynamic_cast<EnemyDoorWoodTask*>(door)) {
            EXPECT_EQ(w->Phase, c.P2);
            EXPECT_EQ(w->LiveLimit, c.LiveLimit);
            EXPECT_EQ(w->MarginX, 64);
            EXPECT_EQ(w->MarginY, 288);
            EXPECT_EQ(w->SrcX, 0);
            EXPECT_EQ(w->SrcY, 128);
        } else {
            auto* d3 = dynamic_cast<EnemyDoor3Task*>(door);
            ASSERT_NE(d3, nullptr) << c.Kind;
            EXPECT_EQ(d3->Variant, c.P1);
            EXPECT_EQ(d3->Phase, c.P2);
            EXPECT_EQ(d3->LiveLimit, c.LiveLimit);
            EXPECT_EQ(d3->Trigger, nullptr);
            EXPECT_EQ(d3->MarginX, c.P1 == 2 ? 88 : 160);
        }
    }
}

TEST_F(EnemyDoorTest, AMapSwitchDeletesDoorsAndTheirEnemiesTogetherWithoutTouchingAGoneCount) {
    for (bool keep : {false, true}) {
        Harness scene;
        StartStageMap(scene, {});
        scene.WriteDataFile("map/next.txt", SimpleMapText(23, 32, 18, {"next,0,0,0,0"}));
        auto* door = new EnemyDoor3Task(200, 96, 0, 50, nullptr);
        auto* wood = new EnemyDoorWoodTask(100, 96, 50);
        scene.RunFrames(51 + 12);
        ASSERT_EQ(door->LiveCount, 1);
        ASSERT_EQ(wood->LiveCount, 1);
        // Built after its door, the enemy sits in an earlier table: the switch deletes it first either way, and
        // a door deleted before its enemies would be caught here by the address checks.
        scene.StartMapScene("./map/next.txt", keep);
        EXPECT_TRUE(scene.Tasks<EnemyDoor3Task>().empty()) << keep;
        EXPECT_TRUE(scene.Tasks<LightSwordManTask>().empty()) << keep;
        EXPECT_TRUE(scene.Tasks<BugbotFlyerTask>().empty()) << keep;
        scene.RunFrames(2);
    }
}

TEST_F(EnemyDoorTest, ClosedDoorsDrawTheirPanelsAndLampsBlinkWhileTheDoorwayIsClear) {
    StageMapLayout layout;
    layout.Graphics = {"door", "door2"};
    WriteCoordinateSheet(h, "door");
    WriteCoordinateSheet(h, "door2");
    Start(layout);
    auto* door1 = new EnemyDoor1Task(32, 32, 32, 60);
    auto* hatch = new EnemyDoor2Task(128, 32, 1, 60, 2);
    auto* door3 = new EnemyDoor3Task(224, 32, 2, 60, nullptr);
    auto* wood = new EnemyDoorWoodTask(336, 32, 60);
    h.RunFrames(1);
    struct Probe {
        int X, Y;       // screen pixel
        int SrcX, SrcY; // sheet pixel expected there
    };
    const Probe closed[] = {
        {32 + 1, 32 + 1, 1, 1},                 // door 1
        {128 + 12 + 3, 32 + 3, 64 + 3, 64 + 3}, // the ceiling hatch's panel, d = 0
        {128 + 1, 32 + 1, 1, 64 + 46},          // its hatch mirrored top to bottom
        {224 + 40, 32 + 2, 40, 2},              // door 3 variant 2: its frame over the pieces
        {336 + 5, 32 + 5, 5, 128 + 5},          // the wooden door, shut
    };
    for (const Probe& p : closed)
        EXPECT_EQ(h.Pixel(p.X, p.Y), SheetPixel(p.SrcX, p.SrcY)) << p.X << "," << p.Y;

    // From Tick 20 the doorway is clear: door 1's top lamp shows while Tick mod 4 < 2 (the Tick its update left).
    h.RunFrames(20);
    ASSERT_EQ(door1->SpotClear, 1);
    ASSERT_EQ(hatch->SpotClear, 1);
    ASSERT_EQ(door3->SpotClear, 1);
    ASSERT_EQ(wood->SpotClear, 1);
    // The hatch blinks like door 1; door 3 and the wooden door three frames on, three off.
    for (int n = 0; n < 12; ++n) {
        h.RunFrames(1);
        bool lit = h.Pixel(32 + 22 + 3, 32 + 1 + 1) == SheetPixel(240 + 3, 1);
        EXPECT_EQ(lit, door1->Tick % 4 < 2) << door1->Tick;
        lit = h.Pixel(128 + 6 + 1, 32 + 18 + 1) == SheetPixel(240 + 1, 4 + 1);
        EXPECT_EQ(lit, hatch->Tick % 4 < 2) << hatch->Tick;
        lit = h.Pixel(224 + 8 + 1, 32 + 8 + 1) == SheetPixel(176 + 1, 1);
        EXPECT_EQ(lit, door3->Tick % 6 < 3) << door3->Tick;
        lit = h.Pixel(336 + 2 + 1, 32 + 19 + 1) == SheetPixel(64 + 1, 112 + 1);
        EXPECT_EQ(lit, wood->Tick % 6 < 3) << wood->Tick;
    }
}

TEST_F(EnemyDoorTest, AReleaserThatGoesBeforeItsEnemiesTakesItsCountBackFromThem) {
    Start({23, FlatFloor(), {}, {}});
    struct Case {
        const char* Name;
        std::function<std::pair<Character*, int32_t*>()> BuildReleaser;
        std::function<Character*(int32_t*)> Release;
        std::function<int32_t*(Character*)> CounterOf;
    };
    auto counter = [](auto* enemy) { return enemy->LiveCounter; };
    const Case cases[] = {
        {"door 1",
         [] {
             auto* d = new EnemyDoor1Task(200, 96, 32, 50);
             return std::pair<Character*, int32_t*>{d, &d->LiveCount};
         },
         [](int32_t* c) { return new LightSwordManTask(200, 96, c); },
         [&](Character* e) { return counter(dynamic_cast<LightSwordManTask*>(e)); }},
        {"hatch",
         [] {
             auto* d = new EnemyDoor2Task(200, 96, 0, 50, 2);
             return std::pair<Character*, int32_t*>{d, &d->LiveCount};
         },
         [](int32_t* c) { return new CeilingWalkerTask(208, 80, 0, c); },
         [&](Character* e) { return counter(dynamic_cast<CeilingWalkerTask*>(e)); }},
        {"door 3",
         [] {
             auto* d = new EnemyDoor3Task(200, 96, 2, 50, nullptr);
             return std::pair<Character*, int32_t*>{d, &d->LiveCount};
         },
         [](int32_t* c) { return new GyrobitTask(216, 108, c); },
         [&](Character* e) { return counter(dynamic_cast<GyrobitTask*>(e)); }},
        {"wooden door",
         [] {
             auto* d = new EnemyDoorWoodTask(200, 96, 50);
             return std::pair<Character*, int32_t*>{d, &d->LiveCount};
         },
         [](int32_t* c) { return new BugbotFlyerTask(200, 96, c); },
         [&](Character* e) { return counter(dynamic_cast<BugbotFlyerTask*>(e)); }},
        {"beast hatch",
         [] {
             auto* d = new ChromeBeastGeneratorTask(200, 32, 50);
             return std::pair<Character*, int32_t*>{d, &d->LiveCount};
         },
         [](int32_t* c) { return new ChromeBeastTask(232, 56, c); },
         [&](Character* e) { return counter(dynamic_cast<ChromeBeastTask*>(e)); }},
        {"flower emitter",
         [] {
             auto* d = new GuardFlowerGeneratorTask(200, 96);
             return std::pair<Character*, int32_t*>{d, &d->LiveCount};
         },
         [](int32_t* c) { return new GuardFlowerTask(208, 104, c); },
         [&](Character* e) { return counter(dynamic_cast<GuardFlowerTask*>(e)); }},
    };
    for (const Case& c : cases) {
        auto [releaser, count] = c.BuildReleaser();
        Character* enemy = c.Release(count);
        ASSERT_EQ(*count, 1) << c.Name;
        ASSERT_EQ(c.CounterOf(enemy), count) << c.Name;
        h.RunFrames(2);
        releaser->DeadFlag = 1;
        h.RunFrames(1);
        EXPECT_EQ(c.CounterOf(enemy), nullptr) << c.Name;
        // Its knock-down or its end would write into the gone releaser: the address checks would catch that.
        Harness::FeedHit(enemy, [] {
            HitRecord r;
            r.Kind = HitKindPlayerAttack;
            r.Power = 1;
            r.OtherType = 10;
            return r;
        }());
        h.RunFrames(1);
        enemy->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(EnemyDoorTest, TheViewTestsOfTheDoorsMeetAtTheirExactEdges) {
    Start();
    // Door 1 that lets nothing out: only its own view tests decide what it does.
    auto emptyDoor1 = [](int x, int y, int phase) { return ViewOf(new EnemyDoor1Task(x, y, 31, phase)); };
    const auto& door1 = DoorKinds()[0].Build;
    const auto& hatch = DoorKinds()[1].Build;
    const auto& gyroDoor = DoorKinds()[5].Build;
    const auto& wood = DoorKinds()[6].Build;
    enum Expect { Opens, StaysShut, Heard, Silent, SnapsShut, StaysOpen, Releases, ReleasesNothing };
    struct Case {
        const char* What;
        std::function<DoorView(int, int, int)> Build;
        int X, Y;
        Expect Result;
    };
    // The view stands at (0, 0): 512 x 288.
    const Case cases[] = {
        // Within its margins: w + x > -MarginX, x < MarginX + 512, h + y > -MarginY, y < MarginY + 288.
        {"door 1 left", emptyDoor1, -207, 96, Opens},
        {"door 1 left", emptyDoor1, -208, 96, StaysShut},
        {"door 1 right", emptyDoor1, 671, 96, Opens},
        {"door 1 right", emptyDoor1, 672, 96, StaysShut},
        {"door 1 top", emptyDoor1, 200, -127, Opens},
        {"door 1 top", emptyDoor1, 200, -128, StaysShut},
        {"door 1 bottom", emptyDoor1, 200, 351, Opens},
        {"door 1 bottom", emptyDoor1, 200, 352, StaysShut},
        {"hatch (no size) left", hatch, -159, 96, Opens},
        {"hatch (no size) left", hatch, -160, 96, StaysShut},
        {"hatch (no size) top", hatch, 200, -63, Opens},
        {"hatch (no size) top", hatch, 200, -64, StaysShut},
        {"gyro door left", gyroDoor, -167, 96, Opens},
        {"gyro door left", gyroDoor, -168, 96, StaysShut},
        {"gyro door right", gyroDoor, 599, 96, Opens},
        {"gyro door right", gyroDoor, 600, 96, StaysShut},
        {"gyro door top", gyroDoor, 200, -167, Opens},
        {"gyro door top", gyroDoor, 200, -168, StaysShut},
        {"gyro door bottom", gyroDoor, 200, 375, Opens},
        {"gyro door bottom", gyroDoor, 200, 376, StaysShut},
        {"wooden door left", wood, -111, 96, Opens},
        {"wooden door left", wood, -112, 96, StaysShut},
        {"wooden door right", wood, 575, 96, Opens},
        {"wooden door right", wood, 576, 96, StaysShut},
        {"wooden door top", wood, 200, -335, Opens},
        {"wooden door top", wood, 200, -336, StaysShut},
        {"wooden door bottom", wood, 200, 575, Opens},
        {"wooden door bottom", wood, 200, 576, StaysShut},
        // Near the screen, for the sound: y < 336, h + y > -48, x < 544, w + x > -32.
        {"door 1 sound bottom", emptyDoor1, 200, 335, Heard},
        {"door 1 sound bottom", emptyDoor1, 200, 336, Silent},
        {"door 1 sound top", emptyDoor1, 200, -111, Heard},
        {"door 1 sound top", emptyDoor1, 200, -112, Silent},
        {"door 1 sound left", emptyDoor1, -79, 96, Heard},
        {"door 1 sound left", emptyDoor1, -80, 96, Silent},
        // Far from the screen once fully open without a release: y - 32 >= 288, 0 > y + 64 + 32, x - 32 > 512,
        // 0 > x + 48 + 32.
        {"door 1 far right", emptyDoor1, 545, 96, SnapsShut},
        {"door 1 far right", emptyDoor1, 544, 96, StaysOpen},
        {"door 1 far left", emptyDoor1, -81, 96, SnapsShut},
        {"door 1 far left", emptyDoor1, -80, 96, StaysOpen},
        {"door 1 far above", emptyDoor1, 200, -97, SnapsShut},
        {"door 1 far above", emptyDoor1, 200, -96, StaysOpen},
        {"door 1 far below", emptyDoor1, 200, 320, SnapsShut},
        {"door 1 far below", emptyDoor1, 200, 319, StaysOpen},
        // Below the screen (y - 32 >= 288) it lets nothing out.
        {"door 1 below", door1, 200, 320, ReleasesNothing},
        {"door 1 below", door1, 200, 319, Releases},
        {"hatch below", hatch, 200, 320, ReleasesNothing},
        {"hatch below", hatch, 200, 319, Releases},
        {"gyro door below", gyroDoor, 200, 320, ReleasesNothing},
        {"gyro door below", gyroDoor, 200, 319, Releases},
    };
    for (const Case& c : cases) {
        DoorView view = c.Build(c.X, c.Y, 50);
        // Door 1 and the hatch are fully open in the 10th and 12th update of their opening, the gyro door in its 12th.
        Cycle cycle = RunCycle(view, 51 + 12);
        std::string where = std::string(c.What) + " at " + std::to_string(c.X) + "," + std::to_string(c.Y);
        switch (c.Result) {
        case Opens:
        case StaysShut:
            EXPECT_EQ(cycle.OpenAt, c.Result == Opens ? 51 : -1) << where;
            break;
        case Heard:
        case Silent:
            ASSERT_EQ(cycle.OpenAt, 51) << where;
            EXPECT_EQ(cycle.OpenedSound, c.Result == Heard) << where;
            break;
        case SnapsShut:
        case StaysOpen:
            ASSERT_EQ(cycle.OpenAt, 51) << where;
            EXPECT_EQ(cycle.ClosedAt, c.Result == SnapsShut ? 61 : -1) << where;
            EXPECT_EQ(view.Door->State, c.Result == SnapsShut ? DoorClosed : DoorOpen) << where;
            break;
        case Releases:
        case ReleasesNothing:
            ASSERT_EQ(cycle.OpenAt, 51) << where;
            EXPECT_EQ(*view.LiveCount, c.Result == Releases ? 1 : 0) << where;
            break;
        }
        ClearScene(h, view.Door);
    }
}

namespace {
// One image drawn by a door, as the design lists it: a source rectangle at a screen point, mirrored or not,
// inside a clip rectangle (right and bottom exclusive).
struct Blit {
    int X, Y, SrcX, SrcY, W, H;
    bool MirrorX = false, MirrorY = false;
    int ClipX1 = 0, ClipY1 = 0, ClipX2 = 512, ClipY2 = 288;
};

// The doors' sheets for the drawing test: every pixel tells where it came from, but the inside of the frames is
// see-through (as on the real sheets), so that what moves behind a frame shows, a sparse grid of pinholes is
// see-through everywhere (so that every image must be drawn with its transparency), and door 3's dark inside is
// one colour.
constexpr uint32_t DarkInside = 0xFF204060u;
struct SheetHole {
    int X, Y, W, H;
};
constexpr SheetHole Door1FrameHole = {96 + 4, 4, 41, 60};
constexpr SheetHole Door3FrameHole = {8, 8, 64, 96};

uint32_t DoorSheetPixel(bool door2Sheet, int x, int y) {
    const SheetHole hole = door2Sheet ? Door3FrameHole : Door1FrameHole;
    if (x >= hole.X && x < hole.X + hole.W && y >= hole.Y && y < hole.Y + hole.H)
        return 0;
    if (door2Sheet && x >= 176 && x < 192 && y >= 16 && y < 32)
        return DarkInside;
    if (x % 7 == 3 && y % 5 == 2)
        return 0;
    return SheetPixel(x, y);
}

void WriteDoorSheets(Harness& h) {
    for (bool door2Sheet : {false, true}) {
        std::vector<uint32_t> pixels(512 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                pixels[size_t(y) * 512 + x] = DoorSheetPixel(door2Sheet, x, y);
        WritePng(h.DataPath(door2Sheet ? "graphics/door2.png" : "graphics/door.png").string(), 512, 512, pixels.data());
    }
}

// What a list of blits leaves at a screen pixel: the last one that covers it with a visible pixel, else `under`.
uint32_t Painted(const std::vector<Blit>& blits, bool door2Sheet, int px, int py, uint32_t under) {
    uint32_t colour = under;
    for (const Blit& b : blits) {
        if (px < b.X || px >= b.X + b.W || py < b.Y || py >= b.Y + b.H)
            continue;
        if (px < b.ClipX1 || px >= b.ClipX2 || py < b.ClipY1 || py >= b.ClipY2)
            continue;
        int dx = px - b.X, dy = py - b.Y;
        int sx = b.SrcX + (b.MirrorX ? b.W - 1 - dx : dx);
        int sy = b.SrcY + (b.MirrorY ? b.H - 1 - dy : dy);
        if (uint32_t c = DoorSheetPixel(door2Sheet, sx, sy))
            colour = c;
    }
    return colour;
}

struct Door1Look {
    int Top, Bottom, Left, Right;
};
std::vector<Blit> Door1(int sx, int sy, const Door1Look& s) {
    if (s.Top == 0 && s.Left == 0)
        return {{sx, sy, 0, 0, 48, 64}};
    const int sideClip[4] = {sx + 5, sy + 10, sx + 43, sy + 60};
    const int topClip[4] = {sx + 9, sy + 6, sx + 39, sy + 64};
    auto clipped = [](Blit b, const int* clip) {
        b.ClipX1 = clip[0];
        b.ClipY1 = clip[1];
        b.ClipX2 = clip[2];
        b.ClipY2 = clip[3];
        return b;
    };
    return {
        {sx, sy, 48, 0, 48, 64},
        clipped({sx + s.Left, sy, 144, 0, 24, 64}, sideClip),
        clipped({sx + s.Right, sy, 168, 0, 24, 64}, sideClip),
        clipped({sx, sy + s.Top, 192, 0, 48, 32}, topClip),
        clipped({sx, sy + s.Bottom, 192, 32, 48, 32}, topClip),
        {sx, sy, 96, 0, 48, 64},
    };
}

std::vector<Blit> Hatch(int sx, int sy, bool ceiling, int o) {
    int d = ceiling ? 0 : 8;
    if (o == 0)
        return {{sx, sy, 0, 64, 64, 48, false, ceiling}, {sx + 12, sy + d, 64, 64, 40, 40}};
    auto clip = [&](Blit b) {
        b.ClipX1 = sx + 12;
        b.ClipY1 = sy + d;
        b.ClipX2 = sx + 52;
        b.ClipY2 = sy + d + 40;
        return b;
    };
    return {
        {sx, sy, 0, 64, 64, 48, false, ceiling},
        clip({sx + 12 - o, sy + d, 144, 64, 40, 40, true, true}),
        clip({sx + 12 + o, sy + d, 144, 64, 40, 40}),
        clip({sx + 12, sy + d - o, 104, 64, 40, 40, true, true}),
        clip({sx + 12, sy + d + o, 104, 64, 40, 40}),
        {sx + 6, sy + 18, 240, 4, 4, 12},
        {sx + 54, sy + 18, 240, 4, 4, 12},
    };
}

// Door 3 without its dark inside, which Painted takes as what lies under it.
std::vector<Blit> Door3Pieces(int sx, int sy, int variant, int oX, int oY, bool lit) {
    const int h = variant == 1 ? 64 : 80;
    std::vector<Blit> b;
    if (variant == 1) {
        b = {
            {sx + 8 - oX, sy + 8, 112, 0, 16, 32},
            {sx + 56 + oX, sy + 8, 128, 0, 16, 32},
            {sx + 24, sy + 40 + oX, 80, 16, 32, 16},
            {sx + 8 - oY, sy - oY, 144, 72, 32, 24},
            {sx + 40 + oY, sy - oY, 176, 72, 32, 24},
            {sx + 8 - oY, sy + 24 + oY, 80, 64, 32, 32},
            {sx + 40 + oY, sy + 24 + oY, 112, 64, 32, 32},
            {sx, sy, 0, 80, 80, 16},
            {sx, sy + 16, 0, 32, 80, 48},
        };
    } else if (variant == 2) {
        b = {
            {sx + 8 - oX, sy + 24, 112, 0, 16, 32},
            {sx + 56 + oX, sy + 24, 128, 0, 16, 32},
            {sx + 24, sy + 8 - oX, 80, 0, 32, 16},
            {sx + 24, sy + 56 + oX, 80, 16, 32, 16},
            {sx + 8 - oY, sy + 8 - oY, 80, 32, 32, 32},
            {sx + 40 + oY, sy + 8 - oY, 112, 32, 32, 32},
            {sx + 8 - oY, sy + 40 + oY, 80, 64, 32, 32},
            {sx + 40 + oY, sy + 40 + oY, 112, 64, 32, 32},
            {sx, sy, 0, 0, 80, 80},
        };
    } else {
        b = {
            {sx + 8 - oX, sy + 24, 112, 0, 16, 32},
            {sx + 56 + oX, sy + 24, 128, 0, 16, 32},
            {sx + 24, sy + 8 - oX, 80, 0, 32, 16},
            {sx + 24, sy + 56 + oX, 144, 0, 32, 24},
            {sx + 8 - oY, sy + 8 - oY, 80, 32, 32, 32},
            {sx + 40 + oY, sy + 8 - oY, 112, 32, 32, 32},
            {sx + 8 - oY, sy + 40 + oY, 144, 32, 32, 40},
            {sx + 40 + oY, sy + 40 + oY, 176, 32, 32, 40},
            {sx, sy, 0, 0, 80, 48},
            {sx, sy + 48, 0, 32, 80, 16},
            {sx, sy + 64, 0, 96, 80, 16},
        };
    }
    for (Blit& piece : b) {
        piece.ClipX1 = sx;
        piece.ClipY1 = sy;
        piece.ClipX2 = sx + 80;
        piece.ClipY2 = sy + h;
    }
    if (lit && variant != 4) {
        if (variant != 1) {
            b.push_back({sx + 8, sy + 8, 176, 0, 9, 9});
            b.push_back({sx + 63, sy + 8, 176, 0, 9, 9, true});
        }
        if (variant == 1 || variant == 2) {
            b.push_back({sx + 8, sy + h - 17, 192, 0, 9, 9});
            b.push_back({sx + 63, sy + h - 17, 192, 0, 9, 9, true});
        }
    }
    return b;
}

std::vector<Blit> WoodenDoor(int sx, int sy, int srcX, int srcY) {
    std::vector<Blit> b = {{sx, sy, srcX, srcY, 48, 48}};
    if (srcX != 0 || srcY != 128) {
        b.push_back({sx + 2, sy + 19, 64, 112, 4, 10});
        b.push_back({sx + 42, sy + 19, 64, 112, 4, 10, true});
        b.push_back({sx + 19, sy - 3, 70, 112, 10, 4});
        b.push_back({sx + 19, sy + 47, 70, 112, 10, 4, false, true});
    }
    return b;
}
} // namespace

TEST_F(EnemyDoorTest, EveryDoorDrawsItsMovingPiecesWhileItOpensAndCloses) {
    StageMapLayout layout;
    layout.Graphics = {"door", "door2"};
    WriteDoorSheets(h);
    Start(layout);
    // Side by side, apart, each with its rhythm at Tick 50: they all start to open in the same update.
    new EnemyDoor1Task(8, 16, 31, 50);
    new EnemyDoor2Task(72, 16, 0, 50, 2);
    new EnemyDoor2Task(152, 16, 1, 50, 2);
    new EnemyDoor3Task(232, 16, 0, 50, nullptr);
    new EnemyDoor3Task(328, 16, 1, 50, nullptr);
    new EnemyDoor3Task(424, 16, 2, 50, nullptr);
    new EnemyDoorWoodTask(8, 128, 50);
    new EnemyDoor3Task(72, 128, 4, 50, nullptr);
    // What every door shows, after the given number of updates from the one that began the opening (which
    // itself moves nothing).
    struct Snapshot {
        int After;
        Door1Look Door1;
        int Hatch;
        int OpenX, OpenY;
        int WoodX, WoodY;
    };
    const Snapshot snapshots[] = {
        {1, {-4, 36, 0, 24}, 2, 4, 0, 48, 128},
        {3, {-12, 44, 0, 24}, 6, 12, 0, 0, 176},
        {7, {-28, 60, -12, 36}, 14, 28, 12, 144, 176},
        {10, {-40, 72, -24, 48}, 20, 40, 24, 144, 176},
        {11, {-40, 72, -24, 48}, 22, 44, 28, 144, 176},
        {12, {-40, 72, -24, 48}, 24, 24, 32, 144, 176},
        // Closing: door 1 in its 4th step, the hatches and door 3 in their 2nd, the wooden door in its 4th.
        {74, {-28, 60, -12, 36}, 20, 24, 26, 96, 128},
        // Door 3's bars follow once its corners are in: its 13th step. The others are shut again.
        {85, {0, 32, 0, 24}, 0, 15, 0, 0, 128},
    };
    h.RunFrames(51);
    int done = 0;
    const uint32_t under = h.Pixel(300, 270); // nothing is drawn there
    for (const Snapshot& s : snapshots) {
        h.RunFrames(s.After - done);
        done = s.After;
        struct Area {
            std::vector<Blit> Blits;
            bool Door2Sheet;
            int X, Y, W, H; // the door's box (and the wooden door's lamps); a margin of 4 px around is checked too
            bool DarkBox;   // door 3 draws its dark inside over its box
        };
        const bool lit = s.OpenX > 0 || s.OpenY > 0;
        const Area areas[] = {
            {Door1(8, 16, s.Door1), false, 8, 16, 48, 64, false},
            {Hatch(72, 16, false, s.Hatch), false, 72, 16, 64, 48, false},
            {Hatch(152, 16, true, s.Hatch), false, 152, 16, 64, 48, false},
            {Door3Pieces(232, 16, 0, s.OpenX, s.OpenY, lit), true, 232, 16, 80, 80, true},
            {Door3Pieces(328, 16, 1, s.OpenX, s.OpenY, lit), true, 328, 16, 80, 64, true},
            {Door3Pieces(424, 16, 2, s.OpenX, s.OpenY, lit), true, 424, 16, 80, 80, true},
            {WoodenDoor(8, 128, s.WoodX, s.WoodY), false, 8, 128 - 3, 48, 48 + 6, false},
            {Door3Pieces(72, 128, 4, 0, 0, false), true, 72, 128, 80, 80, true},
        };
        for (const Area& a : areas) {
            int wrong = 0;
            for (int y = a.Y - 4; y < a.Y + a.H + 4; ++y)
                for (int x = a.X - 4; x < a.X + a.W + 4; ++x) {
                    bool inBox = x >= a.X && x < a.X + a.W && y >= a.Y && y < a.Y + a.H;
                    uint32_t want = Painted(a.Blits, a.Door2Sheet, x, y, a.DarkBox && inBox ? DarkInside : under);
                    if (h.Pixel(x, y) != want && wrong++ < 3)
                        ADD_FAILURE() << "after " << s.After << " at " << x << "," << y << ": " << std::hex
                                      << h.Pixel(x, y) << " instead of " << want;
                }
            EXPECT_EQ(wrong, 0) << "after " << s.After << ", the door at " << a.X << "," << a.Y;
        }
    }
}

TEST_F(EnemyDoorTest, Door3Variant3LightsItsUpperLampsWhileItOpens) {
    StageMapLayout layout;
    layout.Graphics = {"door", "door2"};
    WriteDoorSheets(h);
    Start(layout);
    int32_t trigger = 1;
    auto* door = new EnemyDoor3Task(232, 128, 3, 40, &trigger);
    ASSERT_TRUE(h.RunUntil([&] { return door->OpenX > 0; }, 60));
    const uint32_t under = h.Pixel(300, 270);
    const std::vector<Blit> blits = Door3Pieces(232, 128, 3, door->OpenX, door->OpenY, true);
    for (int y = 128 + 8; y < 128 + 17; ++y)
        for (int x : {232 + 8, 232 + 12, 232 + 63, 232 + 70})
            EXPECT_EQ(h.Pixel(x, y), Painted(blits, true, x, y, under)) << x << "," << y;
}

TEST_F(EnemyDoorTest, EachDoorwayIsCheckedOverItsExactRectangle) {
    Start();
    struct Case {
        int Kind;       // in DoorKinds()
        int X, Y, W, H; // the doorway, from the door's position
        bool AtRelease; // the check at the release instead of the one 40 frames before the opening
    };
    const Case cases[] = {
        {0, 17, 12, 14, 49, false}, {1, 17, 8, 30, 37, false},  {2, 17, 3, 30, 37, false}, {3, 24, 16, 32, 61, false},
        {4, 24, 3, 32, 45, false},  {5, 24, 16, 32, 48, false}, {0, 17, 12, 14, 49, true}, {1, 17, 8, 30, 37, true},
        {3, 33, 24, 14, 53, true},  {4, 24, 3, 32, 45, true},   {5, 24, 16, 32, 48, true},
    };
    const int doorX = 200, doorY = 96;
    for (const Case& c : cases) {
        const DoorKind& k = DoorKinds()[c.Kind];
        const int x = doorX + c.X, y = doorY + c.Y, right = x + c.W, bottom = y + c.H;
        struct Wall {
            const char* Side;
            int Left, Top, Right, Bottom; // right and bottom exclusive
            bool Blocks;
        };
        // A solid box reaching up to each edge of the doorway's outline, and one a pixel short of it.
        const Wall walls[] = {
            {"left", x - 40, y - 20, x + 1, bottom + 20, true},
            {"left", x - 40, y - 20, x, bottom + 20, false},
            {"right", right, y - 20, right + 40, bottom + 20, true},
            {"right", right + 1, y - 20, right + 41, bottom + 20, false},
            {"top", x - 20, y - 40, right + 20, y + 1, true},
            {"top", x - 20, y - 40, right + 20, y, false},
            {"bottom", x - 20, bottom, right + 20, bottom + 40, true},
            {"bottom", x - 20, bottom + 1, right + 20, bottom + 41, false},
        };
        for (const Wall& w : walls) {
            std::string what = std::string(k.Name) + (c.AtRelease ? " at the release, " : ", ") + w.Side +
                               (w.Blocks ? " edge" : " edge missed");
            DoorView view = k.Build(doorX, doorY, 50);
            int box = -1;
            if (!c.AtRelease) {
                box = AddSolidBox(w.Left, w.Top, w.Right, w.Bottom, BoxSolid, 0, 1);
                h.RunFrames(52);
                EXPECT_EQ(view.Door->State, w.Blocks ? DoorClosed : DoorOpening) << what;
            } else {
                h.RunFrames(52);
                ASSERT_EQ(view.Door->State, DoorOpening) << what;
                box = AddSolidBox(w.Left, w.Top, w.Right, w.Bottom, BoxSolid, 0, 1);
                h.RunFrames(k.OpenFrames - 1);
                EXPECT_EQ(*view.LiveCount, w.Blocks ? 0 : 1) << what;
            }
            SolidBoxes[box].Kind = BoxFree;
            ClearScene(h, view.Door);
        }
    }
}
