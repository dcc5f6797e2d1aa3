// The robot wasps and their spawning area on a small map with a floor, driven through the real frame loop.
#include "enemies/WaspBotTask.h"

#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "enemies/EnemyThunderTask.h"
#include "tests/enemies/GroundMap.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using namespace GroundMap;
using StageEnemyFixture::Strike;

// Keeps only wasps whose DeadFlag is clear, so a removed wasp is not counted even if Tasks returns
// it.
std::vector<WaspBotTask*> LiveWasps(const Harness& h) {
    std::vector<WaspBotTask*> live;
    for (auto* wasp : h.Tasks<WaspBotTask>())
        if (!wasp->DeadFlag)
            live.push_back(wasp);
    return live;
}

// A generator built by the factory from a kind-59 record at x, with its limit x and area kind.
WaspGenerateTask* SpawnArea(const Harness& h, int x, int limitX, int areaKind) {
    // Record kind 59 at (x, 100), with the area kind and limit x as its next two values, built
    // through the factory as a map would.
    MapObjectData record = Record(59, x, 100, areaKind, limitX);
    SpawnMapObject(record);
    return h.FindTask<WaspGenerateTask>();
}

constexpr double Inside = 200.0;  // a player y whose centre lies inside every area
constexpr double Outside = 400.0; // below every area of height 368
} // namespace

// Each area kind puts the area's left edge a margin left of the smaller of spawn and limit x, and
// its right edge 512 past the larger. For kind 0 with x 400 and limit 100, the area starts at 100
// − 1024 and is 300 + 1536 wide, ending at 912. Kinds 3 and −1 build nothing.
TEST(WaspGenerateTask, FactoryBuildsTheAreaOfItsKindAroundTheSpawnAndLimitX) {
    struct Case {
        int p1, x, limitX;
        bool built;
        int areaX, areaW, areaH, targetY, phase;
        uint8_t early;
    } cases[] = {
        {0, 400, 100, true, 100 - 1024, 300 + 1536, 368, 24, 20, 0},
        {1, 100, 400, true, 100 - 512, 300 + 1024, 368, 64, 20, 0},
        {2, 400, 100, true, 100 - 1536, 300 + 2048, 576, 220, 36, 1},
        {3, 400, 100, false, 0, 0, 0, 0, 0, 0},
        {-1, 400, 100, false, 0, 0, 0, 0, 0, 0},
    };
    Harness h;
    StartGroundMap(h, FloorRows(32));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p1);
        WaspGenerateTask* area = SpawnArea(h, c.x, c.limitX, c.p1);
        ASSERT_EQ(area != nullptr, c.built);
        if (!area)
            continue;
        EXPECT_EQ(area->TypeId, 59);
        EXPECT_EQ(area->TaskTable, TableGeneral);
        EXPECT_EQ(area->DrawLayer, 0);
        EXPECT_EQ(area->PosX, c.areaX);
        EXPECT_EQ(area->PosY, -64.0);
        EXPECT_EQ(area->Width, c.areaW);
        EXPECT_EQ(area->Height, c.areaH);
        EXPECT_EQ(area->SpawnX, c.x);
        EXPECT_EQ(area->LimitX, c.limitX);
        EXPECT_EQ(area->TargetY, c.targetY);
        EXPECT_EQ(area->Phase, c.phase);
        // Only kind 2 starts with Early set and a phase of 36; kinds 0 and 1 use a phase of 20.
        EXPECT_EQ(area->Early, c.early);
        EXPECT_EQ(area->Period, 240);
        EXPECT_EQ(area->LiveLimit, 20);
        // Removed before the next case so that FindTask meets only the next area.
        area->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// The area's Frame does not advance while the player is outside. Inside, its first wasp comes at
// frame 20 and the next after 240 more frames of inside time, however long the player was out in
// between.
TEST(WaspGenerateTask, AreaCountsItsPeriodOnlyWhileThePlayerIsInside) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    WaspGenerateTask* area = SpawnArea(h, 400, 100, 0);
    ASSERT_NE(area, nullptr);
    PlacePlayer(40.0, Outside);
    // 300 frames outside is more than a whole period, yet nothing is counted.
    h.RunFrames(300);
    EXPECT_EQ(area->Frame, 0) << "not even its frames count";
    EXPECT_TRUE(LiveWasps(h).empty());

    PlacePlayer(40.0, Inside);
    h.RunFrames(20);
    EXPECT_TRUE(LiveWasps(h).empty());
    // The 21st frame inside is period frame 20, when the wasp is built.
    h.RunFrames(1);
    auto wasps = LiveWasps(h);
    ASSERT_EQ(wasps.size(), 1u) << "at frame 20 of the period";
    EXPECT_EQ(wasps[0]->TypeId, 58);
    EXPECT_EQ(wasps[0]->PosX, 400.0);
    EXPECT_EQ(wasps[0]->PosY, -64.0) << "built after the enemies' turn: it moves from the next frame";
    // Flip is 1 because the spawn at 400 lies right of the limit at 100, so the wasp heads left.
    EXPECT_EQ(wasps[0]->Flip, 1);
    EXPECT_EQ(wasps[0]->TargetY, 24);
    EXPECT_EQ(wasps[0]->LimitX, 100);
    // The wasp holds a pointer to the area's LiveCount and has already added itself to it.
    EXPECT_EQ(wasps[0]->LiveCounter, &area->LiveCount);
    EXPECT_EQ(wasps[0]->WaterLayer, 3) << "stage 23";
    EXPECT_EQ(area->LiveCount, 1);

    // 100 frames in, out for a while, and the rest of the period when it comes back.
    h.RunFrames(100);
    PlacePlayer(40.0, Outside);
    h.RunFrames(500);
    PlacePlayer(40.0, Inside);
    h.RunFrames(139);
    EXPECT_EQ(area->Frame, 260);
    // A wasp still at the spawn y of −64 was built on this frame, since built wasps only move from
    // the next frame.
    auto fresh = [&] {
        for (WaspBotTask* wasp : LiveWasps(h))
            if (wasp->PosY == -64.0)
                return true;
        return false;
    };
    EXPECT_FALSE(fresh());
    h.RunFrames(1);
    EXPECT_TRUE(fresh()) << "240 frames inside after the first";
}

// Stage 21 gives the bolts no water layer (−1), and stage 22 gives layer 3, as stage 23 did above.
TEST(WaspGenerateTask, WaterLayerOfTheBoltsComesFromTheStage) {
    struct Case {
        int stage;
        int waterLayer;
    } cases[] = {{21, -1}, {22, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Harness h;
        StartGroundMap(h, FloorRows(32), 0, {}, c.stage);
        ASSERT_NE(SpawnArea(h, 400, 100, 0), nullptr);
        PlacePlayer(40.0, Inside);
        h.RunFrames(21);
        auto wasps = LiveWasps(h);
        ASSERT_EQ(wasps.size(), 1u);
        EXPECT_EQ(wasps[0]->WaterLayer, c.waterLayer);
    }
}

// An early area builds one wasp on its first frame inside whatever its LiveCount. It then builds
// no more while 20 or more are counted.
TEST(WaspGenerateTask, TwentyLiveWaspsHoldBackTheNextButNotTheEarlyWaspOfAnEarlyArea) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    WaspGenerateTask* area = SpawnArea(h, 400, 100, 2);
    ASSERT_NE(area, nullptr);
    area->LiveCount = 20;       // as if twenty of its wasps were alive
    area->LimitX = -100000;     // its wasps fly on and never leave
    PlacePlayer(600.0, Inside); // behind them: they never attack
    h.RunFrames(1);
    auto wasps = LiveWasps(h);
    ASSERT_EQ(wasps.size(), 1u) << "the early wasp comes whatever the count";
    // The early wasp comes 306 px left of the spawn, at x 94, with a height of 220.
    EXPECT_EQ(wasps[0]->PosX, 400.0 - 306);
    EXPECT_EQ(wasps[0]->TargetY, 220);
    EXPECT_EQ(area->Early, 0);
    // The count rises to 21 even though none of the twenty was a real wasp.
    EXPECT_EQ(area->LiveCount, 21);
    h.RunFrames(300);
    EXPECT_EQ(LiveWasps(h).size(), 1u) << "no further wasp while 20 or more live";
    // Dropping the count to 1 lets the next period build again.
    area->LiveCount -= 20;
    // Its period comes round at frames 36 + 240k: 516 is the next after 300.
    h.RunFrames(516 - 301);
    EXPECT_EQ(LiveWasps(h).size(), 1u);
    h.RunFrames(1);
    EXPECT_EQ(LiveWasps(h).size(), 2u);
    // The period wasp starts at the spawn x.
    EXPECT_EQ(LiveWasps(h)[1]->PosX, 400.0);
}

// One wasp followed through its whole life: it enters from above, patrols left, stops over the
// player, charges for 39 frames, drops a bolt, then leaves upward.
TEST(WaspBotTask, WaspComesDownPatrolsHoversOverThePlayerDropsABoltAndFliesOff) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 200.0);
    int32_t live = 0;
    // The arguments are x, y, height, facing left, limit x, live counter and bolt water layer. The
    // constructor adds the wasp to the counter at once.
    auto* wasp = new WaspBotTask(400, -64, 24, true, 0, &live, 3);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(wasp->VelY, 2.0);
    // Down at 2 px a frame until it is below its height: y 26 on its 46th update.
    h.RunFrames(45);
    EXPECT_EQ(wasp->State, WaspBotTask::Enter);
    EXPECT_EQ(wasp->PosX, 400.0);
    h.RunFrames(1);
    EXPECT_EQ(wasp->State, WaspBotTask::Patrol);
    // Sideways, 0.15 faster a frame up to 1.5, bobbing back toward its height.
    h.RunFrames(1);
    // On the first patrol step VelX is −0.15 and VelY is 1.8, 0.2 less than the 2 it came down
    // with.
    EXPECT_DOUBLE_EQ(wasp->VelX, -0.15);
    EXPECT_DOUBLE_EQ(wasp->VelY, 1.8);
    h.RunFrames(20);
    // Twenty frames later the sideways speed has reached its cap of 1.5, ten steps of 0.15.
    EXPECT_DOUBLE_EQ(wasp->VelX, -1.5);
    ASSERT_TRUE(h.RunUntil([&] { return wasp->State == WaspBotTask::Attack; }, 400));
    // It saw the player come within 72 px ahead before its last patrol step.
    double seenX = wasp->PosX - wasp->VelX;
    EXPECT_LT(seenX - 72, 40.0);
    EXPECT_GE(seenX + 1.5 - 72, 40.0);
    EXPECT_EQ(wasp->Attacking, 1);
    // The first attack frame halts the wasp and starts the charge.
    h.RunFrames(1);
    EXPECT_EQ(wasp->VelX, 0.0);
    EXPECT_EQ(wasp->VelY, 0.0);
    EXPECT_EQ(wasp->Charging, 1);
    double x = wasp->PosX, y = wasp->PosY;
    h.RunFrames(38);
    EXPECT_TRUE(h.Tasks<EnemyThunderTask>().empty());
    h.RunFrames(1);
    auto bolts = h.Tasks<EnemyThunderTask>();
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(wasp->Charging, 0);
    // The bolt starts 46 px below the wasp's y and 12 px right of its x, and carries the water
    // layer given at construction.
    EXPECT_EQ(bolts[0]->Top, int(y) + 46);
    EXPECT_EQ(bolts[0]->WaterLayer, 3);
    EXPECT_EQ(int(bolts[0]->PosX), int(x) + 12);
    EXPECT_EQ(wasp->PosX, x) << "it hovers while it attacks";
    EXPECT_EQ(wasp->PosY, y);
    // Forty frames after the bolt it turns to leave and is no longer attacking.
    h.RunFrames(40);
    EXPECT_EQ(wasp->State, WaspBotTask::Leave);
    EXPECT_EQ(wasp->Attacking, 0);
    ASSERT_TRUE(h.RunUntil([&] { return wasp->DeadFlag != 0; }, 200));
    // It is removed only after rising above its spawn y of −64.
    EXPECT_LT(wasp->PosY, -64.0);
    // Its place in the counter is given back one frame after it is marked dead.
    h.RunFrames(1);
    EXPECT_EQ(live, 0) << "its place is given back when it goes";
}

// After entering, a wasp whose limit x lies behind its facing leaves at once. That means right of
// it when facing left, or left of it when facing right. A wasp with the limit ahead patrols.
TEST(WaspBotTask, WaspWhoseLimitLiesBehindItTurnsAwayOnReachingItsHeight) {
    struct Case {
        bool faceLeft;
        int limitX;
        bool leaves;
    } cases[] = {{true, 500, true}, {false, 100, true}, {true, 100, false}};
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 600.0); // never below enough to be attacked
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitX);
        // No live counter is given, and the water layer is −1; the constructor accepts a null
        // counter.
        auto* wasp = new WaspBotTask(300, -64, 24, c.faceLeft, c.limitX, nullptr, -1);
        ASSERT_TRUE(h.RunUntil([&] { return wasp->State != WaspBotTask::Enter; }, 100));
        h.RunFrames(1);
        EXPECT_EQ(wasp->State, c.leaves ? WaspBotTask::Leave : WaspBotTask::Patrol);
        // Each wasp is marked dead and given a frame to go before the next case.
        wasp->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// A knocked-down wasp stays in the live count through its fall and burn-out. It leaves the count
// one frame after it is marked dead.
TEST(WaspBotTask, KnockedDownWaspFallsBurnsOutAndHoldsItsPlaceInTheCountUntilItGoes) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 600.0);
    int32_t live = 0;
    auto* wasp = new WaspBotTask(300, 100, 100, true, 0, &live, -1);
    h.RunFrames(3);
    Strike(wasp, 10);
    h.RunFrames(1);
    ASSERT_EQ(wasp->State, EnemyKnockedDown);
    EXPECT_EQ(live, 1) << "a knocked-down wasp still counts";
    EXPECT_EQ(wasp->LiveCounter, &live);
    // The knockdown holds the wings on frame 2 and adds one to Gauge.
    EXPECT_EQ(wasp->WingFrame, 2);
    EXPECT_EQ(Gauge, 1);
    // It falls until it lands; its 48-px height puts its bottom on the floor top at 256.
    ASSERT_TRUE(h.RunUntil([&] { return wasp->Landed != 0; }, 120));
    EXPECT_EQ(wasp->PosY + 48, 256.0) << "it fell against the map onto the floor";
    ASSERT_TRUE(h.RunUntil([&] { return wasp->State == EnemyBurnOut; }, 60));
    // Sixteen frames into the burn-out it shows the picture at (48, 160).
    h.RunFrames(16);
    EXPECT_EQ(wasp->SrcX, 48);
    EXPECT_EQ(wasp->SrcY, 160);
    EXPECT_EQ(live, 1);
    ASSERT_TRUE(h.RunUntil([&] { return wasp->DeadFlag != 0; }, 60));
    EXPECT_EQ(live, 1);
    h.RunFrames(1);
    EXPECT_EQ(live, 0);
}

// Stunned during its charge, the wasp loses its attack and stands as a solid box. It then patrols
// on from the same x, heading back toward its height.
TEST(WaspBotTask, StunnedWaspHangsStillAsAPlatformAndPatrolsOnFromThere) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 200.0);
    auto* wasp = new WaspBotTask(200, 60, 24, true, 0, nullptr, -1);
    ASSERT_TRUE(h.RunUntil([&] { return wasp->State == WaspBotTask::Attack; }, 200));
    h.RunFrames(5);
    ASSERT_EQ(wasp->Charging, 1);
    Strike(wasp, 20);
    h.RunFrames(1);
    ASSERT_EQ(wasp->State, EnemyStunned);
    EXPECT_EQ(wasp->Charging, 0);
    EXPECT_EQ(wasp->Attacking, 0);
    double x = wasp->PosX, y = wasp->PosY;
    ASSERT_GT(wasp->BoxIndex, 0);
    // The box starts 8 px right of the wasp's x and ends 48 px below its y.
    EXPECT_EQ(SolidBoxes[wasp->BoxIndex].Left, int(x) + 8);
    EXPECT_EQ(SolidBoxes[wasp->BoxIndex].Bottom, int(y) + 48);
    ASSERT_TRUE(h.RunUntil([&] { return wasp->State != EnemyStunned; }, 200));
    EXPECT_EQ(wasp->State, WaspBotTask::Patrol);
    EXPECT_EQ(wasp->PosX, x);
    // Below its height of 24 (a greater y), it heads up at −2; above it, it heads down at 2.
    EXPECT_EQ(wasp->VelY, y > 24 ? -2.0 : 2.0);
    EXPECT_TRUE(h.Tasks<EnemyThunderTask>().empty()) << "the stun cut its attack short";
}

// For both values of the keep flag, switching to another map removes the area and both its wasps,
// one knocked down and one flying. Two more frames then run with neither present.
TEST(WaspBotTask, LeavingTheMapDeletesTheAreaAndItsWaspsInOneGoWithoutDanglingWrites) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Harness h;
        // A second map file, holding a single object, to switch to.
        h.WriteDataFile("map/other.txt", SimpleMapText(23, 32, 18, {"other,0,0,0,0"}));
        StartGroundMap(h, FloorRows(32));
        WaspGenerateTask* area = SpawnArea(h, 400, 100, 2);
        ASSERT_NE(area, nullptr);
        PlacePlayer(40.0, Inside);
        h.RunFrames(40);
        auto wasps = LiveWasps(h);
        // Forty frames inside a kind-2 area give the early wasp and the one from period frame 36.
        ASSERT_EQ(wasps.size(), 2u);
        Strike(wasps[0], 10); // one knocked down, one flying
        h.RunFrames(1);
        h.StartMapScene("./map/other.txt", keep);
        ASSERT_TRUE(Current().Valid);
        EXPECT_TRUE(h.Tasks<WaspBotTask>().empty());
        EXPECT_TRUE(h.Tasks<WaspGenerateTask>().empty());
        h.RunFrames(2);
    }
}

// With the enemy table full, the wasps the area tries to build are refused. LiveCount stays 0, and
// the harness's refused-task count does not grow.
TEST(WaspGenerateTask, WaspRefusedByAFullTableIsDroppedAndHoldsNoPlace) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    WaspGenerateTask* area = SpawnArea(h, 400, 100, 2);
    ASSERT_NE(area, nullptr);
    // Fills the enemy table with plain Character tasks until TaskCounts reaches TaskTableSize.
    while (TaskCounts[TableEnemy] < TaskTableSize)
        (new Character(-1, 0, 0))->CharRegist(TableEnemy);
    size_t refusedBefore = RefusedTaskCount();
    PlacePlayer(40.0, Inside);
    h.RunFrames(40);
    EXPECT_EQ(area->LiveCount, 0);
    EXPECT_EQ(RefusedTaskCount(), refusedBefore) << "not kept aside for good";
}

// The stinger is drawn from sheet row 176 while patrolling and row 160 while attacking, mirrored
// when facing left.
TEST(WaspBotTask, WaspDrawsItsStingerLoweredOnlyWhileItAttacks) {
    struct Case {
        const char* name;
        bool faceLeft;
        double playerX, playerY;
        bool attacking;
    } cases[] = {
        {"patrolling left", true, 40.0, 600.0, false},
        {"attacking left", true, 150.0, 200.0, true},
        {"attacking right", false, 250.0, 200.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        StageEnemyFixture::WriteCoordinateSheet(h, "enemy4");
        StartGroundMap(h, FloorRows(32), 0, {"enemy4"});
        PlacePlayer(c.playerX, c.playerY);
        // Limit 0 facing left and 1000 facing right both lie ahead, so the wasp patrols rather
        // than leaves.
        auto* wasp = new WaspBotTask(200, 100, 100, c.faceLeft, c.faceLeft ? 0 : 1000, nullptr, -1);
        ASSERT_TRUE(
            h.RunUntil([&] { return wasp->State == (c.attacking ? WaspBotTask::Attack : WaspBotTask::Patrol); }, 60));
        h.RunFrames(2);
        int sx = int(wasp->PosX) - ScrollX, sy = int(wasp->PosY) - ScrollY;
        // The stinger hangs below the body: 16x16 at (sx + 8 facing left, sx + 24 facing right; sy + 40), mirrored
        // when facing left; row 10 of it is below the body.
        int stingerX = c.faceLeft ? sx + 8 : sx + 24;
        // Column 3 of the 16-px stinger at sheet x 96, read as 15 − 3 when mirrored.
        int srcX = c.faceLeft ? 96 + 15 - 3 : 96 + 3;
        EXPECT_EQ(h.Pixel(stingerX + 3, sy + 40 + 10),
                  StageEnemyFixture::SheetPixel(srcX, (c.attacking ? 160 : 176) + 10));
    }
}

// Each case waits for one wing frame, then checks a pixel inside that wing and the one just past
// its edge. Frames 0 and 1 reach out from the body into empty backdrop; frame 2 ends over the
// body.
TEST(WaspBotTask, WaspBeatsItsWingsThroughThreeFramesAndDrawsEachBesideItsBody) {
    struct Case {
        bool FaceLeft;
        int Wing;
        int InX, InY;   // a wing pixel, from the wasp's screen position
        int OutX, OutY; // the pixel just beyond that wing's edge
        bool OverBody;  // the edge lies over the body: beyond it the body shows alone
    } cases[] = {
        {false, 0, 0, -32, -1, -32, false}, {true, 0, 47, -32, 48, -32, false}, {false, 1, -16, -16, -17, -16, false},
        {true, 1, 63, -16, 64, -16, false}, {false, 2, 31, 20, 32, 20, true},   {true, 2, 16, 20, 15, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FaceLeft << " " << c.Wing);
        Harness h;
        StageEnemyFixture::WriteCoordinateSheet(h, "enemy4");
        StartGroundMap(h, FloorRows(32), 0, {"enemy4"});
        PlacePlayer(40.0, 600.0);
        auto* wasp = new WaspBotTask(200, 100, 100, c.FaceLeft, c.FaceLeft ? 0 : 1000, nullptr, -1);
        for (int i = 0; i < 12; ++i) {
            h.RunFrames(1);
            // Two frames each, 2, 1, 0, counted from the frame before the update's end.
            ASSERT_EQ(wasp->WingFrame, 2 - ((wasp->Frame - 1) / 2) % 3) << wasp->Frame;
            if (wasp->WingFrame == c.Wing)
                break;
        }
        ASSERT_EQ(wasp->WingFrame, c.Wing);
        const int sx = int(wasp->PosX) - ScrollX, sy = int(wasp->PosY) - ScrollY;
        EXPECT_NE(h.Pixel(sx + c.InX, sy + c.InY), 0xFF000000u);
        if (c.OverBody) {
            // Facing left the body is mirrored, so screen column c reads sheet column 47 − c.
            int bodyX = c.FaceLeft ? 47 - c.OutX : c.OutX; // the body is mirrored facing left
            EXPECT_EQ(h.Pixel(sx + c.OutX, sy + c.OutY), StageEnemyFixture::SheetPixel(bodyX, 160 + c.OutY));
            // Inside the wing the pixel differs from the body's own texel, showing the wing is
            // drawn over it.
            EXPECT_NE(h.Pixel(sx + c.InX, sy + c.InY),
                      StageEnemyFixture::SheetPixel(c.FaceLeft ? 47 - c.InX : c.InX, 160 + c.InY));
        } else {
            EXPECT_EQ(h.Pixel(sx + c.OutX, sy + c.OutY), 0xFF000000u);
        }
    }
}

// The player's y is set each frame to the wasp's y plus Below, so only the height gap decides:
// 287.5 attacks and 288 does not.
TEST(WaspBotTask, WaspAttacksOnlyAPlayerLessThan288PxBelowIt) {
    struct Case {
        double Below; // the player's y less the wasp's, each frame
        bool Attacks;
    } cases[] = {{287.5, true}, {288.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Below);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        // x 150 is 50 px left of the wasp, which faces left, inside its 72-px reach ahead.
        PlacePlayer(150.0, 600.0);
        auto* wasp = new WaspBotTask(200, 100, 100, true, 0, nullptr, -1);
        bool attacked = false;
        for (int i = 0; i < 60 && !attacked; ++i) {
            PlayerY = wasp->PosY + c.Below;
            h.RunFrames(1);
            attacked = wasp->State == WaspBotTask::Attack;
        }
        EXPECT_EQ(attacked, c.Attacks);
    }
}

// While leaving, each frame's sideways step is the previous one times 0.9.
TEST(WaspBotTask, LeavingWaspSlowsItsSidewaysFlightByATenthEachFrame) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 600.0);
    auto* wasp = new WaspBotTask(300, 100, 100, true, 1000, nullptr, -1); // its limit lies behind it
    ASSERT_TRUE(h.RunUntil([&] { return wasp->State == WaspBotTask::Leave; }, 100));
    double x = wasp->PosX, vx = wasp->VelX;
    ASSERT_NE(vx, 0.0);
    for (int i = 0; i < 5; ++i) {
        h.RunFrames(1);
        vx *= 0.9;
        EXPECT_NEAR(wasp->PosX - x, vx, 1e-9) << i;
        x = wasp->PosX;
    }
}

// Started at −400 with a height of −400, it falls from high enough for its speed to reach the cap
// of 6 before landing.
TEST(WaspBotTask, KnockedDownWaspFallsNoFasterThanSixPixelsAFrame) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 600.0);
    auto* wasp = new WaspBotTask(300, -400, -400, true, 0, nullptr, -1);
    h.RunFrames(2);
    Strike(wasp, 10);
    h.RunFrames(1);
    ASSERT_EQ(wasp->State, EnemyKnockedDown);
    double y = wasp->PosY, fastest = 0.0;
    while (!wasp->Landed && !wasp->DeadFlag) {
        h.RunFrames(1);
        fastest = std::max(fastest, wasp->PosY - y);
        y = wasp->PosY;
    }
    EXPECT_DOUBLE_EQ(fastest, 6.0);
}

// The wing frame runs 2, 1, 0 for two frames each, and a knockdown holds it at 2.
TEST(WaspBotTask, WaspWingsCycleTwoOneZeroTwoFramesEachUntilItIsKnockedDown) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, 600.0);
    auto* wasp = new WaspBotTask(200, 100, 100, true, 0, nullptr, -1);
    std::vector<int> wings;
    for (int i = 0; i < 12; ++i) {
        h.RunFrames(1);
        wings.push_back(wasp->WingFrame);
    }
    // Its first update already reaches its height and restarts its frame count for the patrol.
    EXPECT_EQ(wings, (std::vector<int>{2, 2, 2, 1, 1, 0, 0, 2, 2, 1, 1, 0}));
    Strike(wasp, 10);
    h.RunFrames(1);
    ASSERT_EQ(wasp->State, EnemyKnockedDown);
    for (int i = 0; i < 6; ++i) {
        h.RunFrames(1);
        EXPECT_EQ(wasp->WingFrame, 2) << i;
    }
}
