// The gyro flyer driven headless on small maps: its hover-and-fly rhythm, the choice of direction, the ways it
// leaves, and its reactions to player attacks.
#include "enemies/GyrobitTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "tests/enemies/FlyerScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
const double Cos15 = std::cos(std::numbers::pi / 12);
const double Sin15 = std::sin(std::numbers::pi / 12);

// Places the player's centre at an offset from the flyer's centre (x + 24, y + 32).
void PlacePlayerFromCentre(const GyrobitTask& bit, int dx, int dy) {
    // The -8 and -16 turn the wanted player centre into the corner that FlyerScene::PlacePlayer is
    // given: with the flyer at (200, 100) and an offset of (100, 100) the call gets (316, 216).
    FlyerScene::PlacePlayer(int(bit.PosX) + 24 + dx - 8, int(bit.PosY) + 32 + dy - 16);
}

// A small task that owns a live count the way a door does, filed in a table that is deleted before the enemies'.
class CountOwnerTask : public Character {
public:
    CountOwnerTask() : Character(-1, 0, 0) { CharRegist(TablePlayer); }
    // The GyrobitTask constructor adds one to the counter it is pointed at, so this reads 1 once a
    // flyer is built against it.
    int32_t LiveCount = 0;
};

class GyrobitTaskTest : public ::testing::Test {
protected:
    // Each string is a row of 16 px tiles with '#' solid, as the wall and rock layouts below read
    // them.
    void Start(const std::vector<std::string>& rows = {}) { Scene.Start(rows); }

    // A flyer that has materialised and hovers at frame 25 of its first cycle.
    GyrobitTask* HoveringFlyer(int x, int y) {
        // The constructor files the task in the enemy table and the harness runs it from then on;
        // tests never delete a flyer but set DeadFlag and run one more frame so the table drops it
        // before the next case.
        auto* bit = new GyrobitTask(x, y, &Live);
        // The 26th update ends materialising: it sets State to 1 and leaves Frame at 25, so 15
        // hovering updates remain before the flight at frame 40.
        Scene.H.RunFrames(26);
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void.
        EXPECT_EQ(bit->State, 1);
        return bit;
    }

    void RunToFrame(GyrobitTask* bit, int frame) {
        // A fatal failure here returns only from this helper and the calling test goes on; 200
        // frames cover more than two 80-frame cycles.
        ASSERT_TRUE(Scene.H.RunUntil([&] { return bit->Frame == frame; }, 200));
    }

    FlyerScene Scene;
    // One is added when a flyer is filed, and taken off once, at its knock-down or when it goes.
    int32_t Live = 0;
};
} // namespace

TEST_F(GyrobitTaskTest, MaterialisesUntouchableThenHoversFortyFramesAndFliesForty) {
    Start();
    auto* bit = new GyrobitTask(200, 100, &Live);
    EXPECT_EQ(Live, 1);
    EXPECT_EQ(bit->TypeId, 77);
    EXPECT_EQ(bit->TaskTable, TableEnemy);
    // Far down-right on the diagonal, so the first flight is the base (1.75, 1.75) and no turned
    // candidate.
    PlacePlayerFromCentre(*bit, 100, 100);

    // Alpha climbs 10 an update from zero: 50 after five, and the box hit shape arrives only with
    // the sixth, at 60.
    Scene.H.RunFrames(5);
    EXPECT_EQ(bit->Alpha, 50);
    EXPECT_EQ(bit->HitShape, ShapeNone);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bit->Alpha, 60);
    EXPECT_EQ(bit->HitShape, ShapeBox);
    EXPECT_EQ(bit->HitY, 10 - 1000000) << "a body box far above: it cannot touch the player yet";
    Scene.H.RunFrames(19);
    EXPECT_EQ(bit->State, 0);
    // The 26th update ends the fade in one step: alpha goes straight to 255, the body box returns
    // to its real offset 10 and the cycle frame already reads 25.
    Scene.H.RunFrames(1);
    EXPECT_EQ(bit->State, 1);
    EXPECT_EQ(bit->Alpha, 255);
    EXPECT_EQ(bit->HitY, 10);
    EXPECT_EQ(bit->Frame, 25);

    Scene.H.RunFrames(15); // frames 25 to 39 hover
    EXPECT_EQ(bit->PosX, 200.0);
    EXPECT_EQ(bit->PosY, 100.0);
    Scene.H.RunFrames(1); // frame 40 sets off along the diagonal
    EXPECT_DOUBLE_EQ(bit->VelX, 1.75);
    EXPECT_DOUBLE_EQ(bit->VelY, 1.75);
    EXPECT_DOUBLE_EQ(bit->PosX, 201.75);
    // Forty flight updates of 1.75 each carry it 70 px on both axes: 200 to 270 and 100 to 170.
    Scene.H.RunFrames(39);
    EXPECT_DOUBLE_EQ(bit->PosX, 270.0);
    EXPECT_DOUBLE_EQ(bit->PosY, 170.0);
    EXPECT_EQ(bit->FlownOnce, 0);
    Scene.H.RunFrames(1); // frame 80 stops and starts the next cycle
    EXPECT_EQ(bit->FlownOnce, 1);
    EXPECT_EQ(bit->VelX, 0.0);
    // Frame restarts at 1 with the speed zeroed, so the second hover lasts 39 updates and the
    // flight again starts at frame 40.
    EXPECT_EQ(bit->Frame, 1);
    EXPECT_DOUBLE_EQ(bit->PosX, 270.0);
    Scene.H.RunFrames(39);
    EXPECT_DOUBLE_EQ(bit->PosX, 270.0);
    Scene.H.RunFrames(1);
    EXPECT_GT(bit->PosX, 270.0) << "the second flight";
    EXPECT_EQ(bit->HookX, int(bit->PosX));
    EXPECT_EQ(bit->HookY, int(bit->PosY) + 4);
    EXPECT_EQ(Live, 1);
}

TEST_F(GyrobitTaskTest, FliesTheCandidateNearestThePlayerAndTakesThePlusSideWhenLevel) {
    Start();
    struct Case {
        int dx, dy;    // the player's centre from the flyer's
        double vx, vy; // the flight
        const char* why;
    };
    // a and b are the components of the two candidates turned 15 degrees off the diagonal; the
    // quadrant follows the signs of dx and dy, with a zero dy taken as the plus, downward, side.
    const double a = 1.75 * (Cos15 + Sin15), b = 1.75 * (Cos15 - Sin15);
    const Case cases[] = {
        {100, 100, 1.75, 1.75, "on the diagonal: the base point"},
        {200, 0, a, b, "level to the right: down-right, turned toward the horizontal"},
        {0, 200, b, a, "straight below: down-right, turned toward the vertical"},
        {-200, 0, -a, b, "level to the left: down-left"},
        {-200, -50, -a, -b, "up-left, nearer the horizontal"},
        {30, -200, b, -a, "up-right, nearer the vertical"},
    };
    for (const Case& c : cases) {
        GyrobitTask* bit = HoveringFlyer(200, 100);
        PlacePlayerFromCentre(*bit, c.dx, c.dy);
        RunToFrame(bit, 40);
        Scene.H.RunFrames(1);
        EXPECT_DOUBLE_EQ(bit->VelX, c.vx) << c.why;
        EXPECT_DOUBLE_EQ(bit->VelY, c.vy) << c.why;
        // Every candidate has the same speed, 1.75 times sqrt 2, about 2.475 a frame.
        EXPECT_NEAR(std::hypot(bit->VelX, bit->VelY), 1.75 * std::numbers::sqrt2, 1e-12) << c.why;
        bit->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

TEST_F(GyrobitTaskTest, ATieForTheNearestCandidateGoesToTheLast) {
    struct Case {
        double d[3];
        int pick;
    };
    const Case cases[] = {
        {{1, 2, 3}, 0}, {{2, 1, 3}, 1}, {{3, 2, 1}, 2}, {{1, 1, 3}, 2}, {{1, 3, 1}, 2}, {{3, 1, 1}, 2}, {{1, 1, 1}, 2},
    };
    // d holds one distance per candidate and pick the index NearestCandidate must return; the
    // message prints the three distances so a failing row can be read off.
    for (const Case& c : cases)
        EXPECT_EQ(GyrobitTask::NearestCandidate(c.d), c.pick) << c.d[0] << " " << c.d[1] << " " << c.d[2];
}

TEST_F(GyrobitTaskTest, AfterItsFirstFlightItLeavesWhenFarOffScreenAtTheEndOfAHover) {
    Start();
    struct Case {
        double x, y;
        bool gone;
    };
    // Each pair straddles one of the four bounds by a single pixel, so an off-by-one in any
    // comparison fails exactly one pair.
    const Case cases[] = {
        {-113, 100, true}, {-112, 100, false}, {577, 100, true}, {576, 100, false},
        {200, -161, true}, {200, -160, false}, {200, 337, true}, {200, 336, false},
    };
    for (const Case& c : cases) {
        GyrobitTask* bit = HoveringFlyer(200, 100);
        Scene.H.RunUntil([&] { return bit->FlownOnce == 1; }, 200);
        // Moved at frame 39, the flyer is judged by the very next update, the last of the hover.
        RunToFrame(bit, 39);
        bit->PosX = c.x;
        bit->PosY = c.y;
        EXPECT_FALSE(bit->DeadFlag);
        Scene.H.RunFrames(1);
        EXPECT_EQ(bit->DeadFlag != 0, c.gone) << c.x << ", " << c.y;
        bit->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }

    GyrobitTask* first = HoveringFlyer(200, 100);
    RunToFrame(first, 39);
    first->PosX = 2000;
    Scene.H.RunFrames(2);
    EXPECT_FALSE(first->DeadFlag) << "before its first flight it is never let go";
    EXPECT_NE(first->VelX, 0.0) << "it sets off at frame 40";
    // Every flyer of the loop gave its count back when it went, so only first is still counted.
    EXPECT_EQ(Live, 1);
}

TEST_F(GyrobitTaskTest, DuringABossFightItVanishesTheMomentItLeavesTheScreen) {
    Start();
    struct Case {
        double x, y;
        uint8_t bossFight;
        bool gone;
    };
    // These bounds lie nearer the screen than those for leaving after a hover, and the check runs
    // at frame 26 of a flyer that has never flown; with BossFight 0 the same places keep it.
    const Case cases[] = {
        {-49, 100, 1, true},  {-48, 100, 1, false}, {513, 100, 1, true},  {512, 100, 1, false}, {200, -65, 1, true},
        {200, -64, 1, false}, {200, 289, 1, true},  {200, 288, 1, false}, {-49, 100, 0, false}, {513, 100, 0, false},
    };
    for (const Case& c : cases) {
        GyrobitTask* bit = HoveringFlyer(200, 100);
        bit->PosX = c.x;
        bit->PosY = c.y;
        // BossFight is global; it is reset after each case so later cases and tests start without
        // it.
        BossFight = c.bossFight;
        Scene.H.RunFrames(1);
        EXPECT_EQ(bit->DeadFlag != 0, c.gone) << c.x << ", " << c.y << " boss fight " << int(c.bossFight);
        BossFight = 0;
        bit->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

TEST_F(GyrobitTaskTest, FliesThroughWallsWhileItLives) {
    // A wall of two columns (x 208..239) across rows 4..7 (y 64..127).
    const std::string wall = ".............##";
    Start({"", "", "", "", wall, wall, wall, wall});
    GyrobitTask* bit = HoveringFlyer(160, 64);
    FlyerScene::PlacePlayer(480, int(bit->PosY) + 32 - 16); // level, far to the right: it flies into the wall
    Scene.H.RunUntil([&] { return bit->FlownOnce == 1; }, 200);
    // 40 frames at 1.75 * sqrt(2) * cos 30 a frame carry its body (48 wide) right across the wall.
    EXPECT_NEAR(bit->PosX, 160 + 40 * 1.75 * (Cos15 + Sin15), 1e-9);
    // Neither component was cut by the wall: the position is what 40 free updates give.
    EXPECT_NEAR(bit->PosY, 64 + 40 * 1.75 * (Cos15 - Sin15), 1e-9);
    EXPECT_FALSE(bit->DeadFlag);
}

TEST_F(GyrobitTaskTest, KnockedDownInsideRockItFallsThroughUntilClearThenLandsAndBurnsOut) {
    // Rock at rows 3..7 (y 48..127), columns 12..16 (x 192..271); the floor from y 192.
    std::vector<std::string> rows(18);
    for (int r = 3; r <= 7; ++r)
        rows[r] = "............#####";
    rows[12] = std::string(32, '#');
    Start(rows);
    // At (200, 60) its body overlaps the rock on both axes, so it is knocked down from inside
    // solid ground.
    GyrobitTask* bit = HoveringFlyer(200, 60);

    // Id 13 is a knock-back attack: it charges the gauge and gives the flyer a platform box, as
    // the checks below show.
    HitRecord hit = PlayerAttack(13);
    hit.PointX = 0.0; // a knock straight down: no sideways drift
    hit.PointY = 0.0;
    Harness::FeedHit(bit, hit);
    Scene.H.RunFrames(1);
    // One update turns the hit into state 10: Hp goes to 0 and the hit shape is removed, so no
    // second hit lands during the fall.
    EXPECT_EQ(bit->State, 10);
    EXPECT_EQ(bit->Hp, 0);
    EXPECT_EQ(bit->FlashTimer, 5);
    EXPECT_EQ(bit->HitShape, ShapeNone);
    EXPECT_EQ(bit->RotorY, 100);
    EXPECT_EQ(Live, 0) << "the door counts on from the knock-down";
    EXPECT_EQ(Gauge, 1);
    // GaugeCounted records that this flyer has already added to Gauge, so its burn-out or a lost
    // box does not add again.
    EXPECT_EQ(bit->GaugeCounted, 1);
    ASSERT_GT(bit->BoxIndex, 0) << "a knock-back hit makes its body a platform";
    const SolidBox& box = SolidBoxes[bit->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSetAside);
    // The platform is the 48 by 48 square from (x, y + 4): 200 to 248 across and 64 to 112 down
    // for a flyer at (200, 60).
    EXPECT_EQ(box.Left, 200);
    EXPECT_EQ(box.Top, 64);
    EXPECT_EQ(box.Right, 248);
    EXPECT_EQ(box.Bottom, 112);
    // It was hit inside rock, so ClearOfWalls starts at 0 and the fall ignores solid tiles until
    // it turns 1.
    EXPECT_EQ(bit->ClearOfWalls, 0);

    // It falls through the rock without a stop and starts to collide below it.
    double lastY = bit->PosY;
    // Each update must move it down, and it must come clear above y 140, where it later stands, so
    // no frame may stop on the rock.
    while (!bit->ClearOfWalls) {
        Scene.H.RunFrames(1);
        ASSERT_GT(bit->PosY, lastY);
        lastY = bit->PosY;
        ASSERT_LT(bit->PosY, 140.0);
    }
    // Its body top, y + 8, had passed the rock's last row, 127, by the time it came clear.
    EXPECT_GE(bit->PosY + 8, 128.0);
    ASSERT_TRUE(Scene.H.RunUntil([&] { return bit->Landed == 1; }, 60));
    EXPECT_DOUBLE_EQ(bit->PosY, 140.0) << "its body box (y + 8, 44 high) stands on the floor at 192";
    // The platform box keeps following the body after landing, its top at y + 4.
    EXPECT_EQ(SolidBoxes[bit->BoxIndex].Top, int(bit->PosY) + 4);

    ASSERT_TRUE(Scene.H.RunUntil([&] { return bit->State == 11; }, 60));
    EXPECT_EQ(bit->Frame, 1);
    Scene.H.RunFrames(15); // frames 1..15 blink in the knock-down sprite
    EXPECT_EQ(bit->SrcX, 0);
    EXPECT_EQ(bit->Alpha, 255);
    Scene.H.RunFrames(1); // frame 16 catches fire
    EXPECT_EQ(bit->SrcX, 48);
    EXPECT_EQ(bit->DrawLayer, 16);
    // From frame 16 alpha falls 8 an update: 247 at frame 16, 7 at frame 46, and the step at frame
    // 47 would pass zero and leaves 0.
    EXPECT_EQ(bit->Alpha, 247);
    const int index = bit->BoxIndex;
    Scene.H.RunFrames(10); // frame 26 still holds the box
    EXPECT_EQ(SolidBoxes[index].Kind, BoxSetAside);
    Scene.H.RunFrames(1);
    // The entry is given back at frame 27 and the flyer drops its index with it; index was kept
    // because BoxIndex becomes -1.
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
    EXPECT_EQ(bit->BoxIndex, -1);
    Scene.H.RunFrames(20); // frame 47: the last step to alpha 0
    EXPECT_EQ(bit->Alpha, 0);
    EXPECT_FALSE(bit->DeadFlag);
    Scene.H.RunFrames(1);
    EXPECT_TRUE(bit->DeadFlag);
    EXPECT_EQ(Gauge, 1);
    EXPECT_EQ(Live, 0);
}

TEST_F(GyrobitTaskTest, StunnedMidFlightItHangsAsAPlatformThenFliesThreeFramesLaterWithAFreshChoice) {
    Start();
    GyrobitTask* bit = HoveringFlyer(200, 100);
    PlacePlayerFromCentre(*bit, 100, 100);
    // Frame 60 is in the middle of the flight, so the stun lands while it moves.
    RunToFrame(bit, 60);
    ASSERT_GT(bit->VelX, 0.0);
    Harness::FeedHit(bit, PlayerAttack(20));
    Scene.H.RunFrames(1);
    EXPECT_EQ(bit->State, 15);
    EXPECT_EQ(bit->VelX, 0.0);
    // Power is 0 while stunned and returns as 2 when the stun ends.
    EXPECT_EQ(bit->Power, 0);
    EXPECT_EQ(bit->HitShape, ShapeNone);
    EXPECT_EQ(Live, 1);
    const double x = bit->PosX, y = bit->PosY;
    ASSERT_GT(bit->BoxIndex, 0);
    const int index = bit->BoxIndex;
    EXPECT_EQ(SolidBoxes[index].Kind, BoxSetAside);
    // The stun platform is the same 48 by 48 square from (x, y + 4) as after a knock-back hit.
    EXPECT_EQ(SolidBoxes[index].Left, int(x));
    EXPECT_EQ(SolidBoxes[index].Top, int(y) + 4);
    EXPECT_EQ(SolidBoxes[index].Right, int(x) + 48);
    EXPECT_EQ(SolidBoxes[index].Bottom, int(y) + 52);

    Scene.H.RunFrames(7);
    EXPECT_EQ(bit->HitShape, ShapeNone);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bit->HitShape, ShapeBox);
    // 1 + 7 + 1 + 51 updates make the 60 stunned frames, in none of which it moved.
    Scene.H.RunFrames(51); // the stun timer runs out at the end of the 60th stunned frame
    EXPECT_EQ(bit->State, 15);
    EXPECT_EQ(bit->StunTimer, 0);
    EXPECT_EQ(bit->PosX, x);
    EXPECT_EQ(bit->PosY, y);

    // The player moves level to the left before the release, so the fresh choice must see this
    // place and not the diagonal it was flying.
    PlacePlayerFromCentre(*bit, -200, 0);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bit->State, 1);
    // Frame 38 is the value the next update sees: the updates at 38 and 39 still hover and the
    // third sets off at frame 40.
    EXPECT_EQ(bit->Frame, 38);
    EXPECT_EQ(bit->Power, 2);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
    EXPECT_EQ(bit->BoxIndex, -1);
    Scene.H.RunFrames(2);
    EXPECT_EQ(bit->PosX, x);
    Scene.H.RunFrames(1);
    // Level and to the left: the down-left candidate turned toward the horizontal.
    EXPECT_DOUBLE_EQ(bit->VelX, -1.75 * (Cos15 + Sin15));
    EXPECT_DOUBLE_EQ(bit->VelY, 1.75 * (Cos15 - Sin15));
    EXPECT_DOUBLE_EQ(bit->PosX, x + bit->VelX);
}

TEST_F(GyrobitTaskTest, AHitWhileStunnedKeepsItStillOnlyWhileThePlayerHoldsOn) {
    Start();
    struct Case {
        int32_t playerState;
        bool knocked;
    };
    // With PlayerState 9 a hit on the stunned flyer leaves it still; with 0 the hit knocks it
    // away.
    for (const Case c : {Case{9, false}, Case{0, true}}) {
        GyrobitTask* bit = HoveringFlyer(200, 100);
        Harness::FeedHit(bit, PlayerAttack(20));
        Scene.H.RunFrames(10);
        ASSERT_EQ(bit->State, 15);
        const int index = bit->BoxIndex;
        PlayerState = c.playerState;
        Harness::FeedHit(bit, PlayerAttack(10));
        Scene.H.RunFrames(1);
        EXPECT_EQ(bit->State, 10);
        EXPECT_EQ(bit->BoxIndex, index) << "its stun box stays its box";
        EXPECT_EQ(bit->VelX != 0.0, c.knocked) << "player state " << c.playerState;
        PlayerState = -1;
        bit->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

TEST_F(GyrobitTaskTest, LosingItsPlatformBoxKillsItAtOnceAndCountsForTheGaugeOnce) {
    Start();
    struct Case {
        int attackId;
        int32_t gaugeAfterHit;
    };
    // A stun does not charge the gauge while id 10 does, so the lost box must bring Gauge to 1 in
    // the first case and leave it at 1 in the second.
    for (const Case c : {Case{20, 0}, Case{10, 1}}) {
        Gauge = 0;
        GyrobitTask* bit = HoveringFlyer(200, 100);
        Harness::FeedHit(bit, PlayerAttack(c.attackId));
        Scene.H.RunFrames(1);
        ASSERT_GT(bit->BoxIndex, 0);
        EXPECT_EQ(Gauge, c.gaugeAfterHit);
        const int index = bit->BoxIndex;
        SolidBoxes[index].Kind = BoxSolid; // another task took the entry
        Scene.H.RunFrames(1);
        EXPECT_TRUE(bit->DeadFlag);
        // Losing the entry ends it in the same update: state 200, DeadFlag set and the index
        // dropped.
        EXPECT_EQ(bit->State, 200);
        EXPECT_EQ(bit->BoxIndex, -1);
        EXPECT_EQ(Gauge, 1);
        Scene.H.RunFrames(1);
        EXPECT_EQ(Gauge, 1);
        SolidBoxes[index].Kind = BoxFree;
    }
    EXPECT_EQ(Live, 0);
}

TEST_F(GyrobitTaskTest, AStoneHitLetsItSlideAfterLandingUntilSlowerThanOnePixel) {
    std::vector<std::string> rows(18);
    rows[12] = std::string(32, '#');
    Start(rows);
    GyrobitTask* bit = HoveringFlyer(100, 132);
    FlyerScene::PlacePlayer(40, 150); // left of it: the knock goes right
    Harness::FeedHit(bit, PlayerAttack(16));
    Scene.H.RunFrames(1);
    ASSERT_EQ(bit->State, 10);
    EXPECT_EQ(bit->HardHit, 1);
    EXPECT_EQ(bit->BoxIndex, -1) << "a heavy hit is no knock-back hit";
    EXPECT_EQ(Gauge, 0) << "id 16 does not charge the gauge";
    ASSERT_TRUE(Scene.H.RunUntil([&] { return bit->Landed == 1; }, 60));

    // before is the speed the coming update starts from and prev the one before it; when state 10
    // ends, before holds the speed that ended the slide.
    double before = bit->VelX;
    double prev = before;
    ASSERT_GT(before, 1.0);
    while (bit->State == 10) {
        prev = before;
        before = bit->VelX;
        Scene.H.RunFrames(1);
        if (bit->State == 10) {
            // Each sliding update keeps 95 percent of the speed: 2.0 becomes 1.9, then 1.805.
            EXPECT_NEAR(bit->VelX, before * 0.95, 1e-9);
        }
        ASSERT_LT(bit->Frame, 200);
    }
    EXPECT_LT(before, 1.0) << "it moves on once its speed is below 1";
    EXPECT_GE(prev, 1.0) << "and not a frame earlier";
    EXPECT_EQ(bit->HardHit, 0);
    EXPECT_EQ(bit->VelX, 0.0);
}

TEST_F(GyrobitTaskTest, TheDoorCountDropsOnceWhetherItIsKnockedDownOrLeaves) {
    Start();
    GyrobitTask* knocked = HoveringFlyer(200, 100);
    GyrobitTask* leaving = HoveringFlyer(100, 100);
    EXPECT_EQ(Live, 2);
    Harness::FeedHit(knocked, PlayerAttack(10));
    Scene.H.RunFrames(1);
    EXPECT_EQ(Live, 1);
    // The pointer is dropped at the knock-down, which keeps the later death from lowering the
    // count again.
    EXPECT_EQ(knocked->LiveCounter, nullptr);
    knocked->DeadFlag = 1;
    Scene.H.RunFrames(1);
    EXPECT_EQ(Live, 1) << "the knock-down already counted";
    leaving->DeadFlag = 1;
    Scene.H.RunFrames(1);
    EXPECT_EQ(Live, 0);
}

TEST_F(GyrobitTaskTest, AMapSwitchThatDeletesTheDoorFirstLeavesItsCountAlone) {
    Start();
    for (bool keepTasks : {false, true}) {
        auto* owner = new CountOwnerTask;
        auto* bit = new GyrobitTask(200, 100, &owner->LiveCount);
        // Built against the owner's field, the flyer adds to it and keeps its address.
        EXPECT_EQ(owner->LiveCount, 1);
        EXPECT_EQ(bit->LiveCounter, &owner->LiveCount);
        Scene.H.RunFrames(3);
        // The owner's table goes before the enemies': a write through the flyer's pointer would land in freed
        // memory (the sanitizer build reports it).
        Scene.H.StartMapScene("./map/flyer.txt", keepTasks);
        EXPECT_TRUE(Scene.H.Tasks<GyrobitTask>().empty());
        EXPECT_TRUE(Scene.H.Tasks<CountOwnerTask>().empty());
    }
}

TEST_F(GyrobitTaskTest, AFlyerTheFullTableRefusesHoldsNoPlaceInTheDoorCount) {
    Start();
    std::vector<Character*> fillers;
    while (TaskCounts[TableEnemy] < TaskTableSize) {
        auto* filler = new Character(-1, 0, 0);
        filler->CharRegist(TableEnemy);
        fillers.push_back(filler);
    }
    auto* refused = new GyrobitTask(200, 100, &Live);
    // 255 marks a task that no table took; such a flyer adds nothing to the door count.
    EXPECT_EQ(refused->TaskTable, 255);
    EXPECT_EQ(Live, 0);
    for (Character* filler : fillers)
        filler->DeadFlag = 1;
    Scene.H.RunFrames(1);
    auto* filed = new GyrobitTask(200, 100, &Live);
    EXPECT_EQ(filed->TaskTable, TableEnemy);
    EXPECT_EQ(Live, 1);
}

TEST_F(GyrobitTaskTest, DrawsItsRotorStripOverTheFirstSpriteOnly) {
    constexpr uint32_t Body = 0xFF20C040u, Rotor = 0xFFE03030u, Burnt = 0xFF3050E0u; // Burnt: blue
    // The body's top 16 rows are see-through, so the rotor strip drawn under it shows there.
    Scene.WriteSheet("enemy9", {{0, 208, 48, 48, Body}, {192, 96, 48, 32, Rotor}, {48, 192, 48, 64, Burnt}});
    std::vector<std::string> rows(18);
    rows[10] = std::string(32, '#');
    Start(rows);
    GyrobitTask* bit = HoveringFlyer(100, 40);
    // With the flyer at (100, 40), column 110 shows the rotor at y 44 but black at 43 and 48, so
    // the strip covers rows 44 to 47 there.
    EXPECT_EQ(Scene.H.Pixel(110, 44), Rotor);
    EXPECT_EQ(Scene.H.Pixel(110, 43), 0xFF000000u);
    EXPECT_EQ(Scene.H.Pixel(110, 48), 0xFF000000u);
    // x + 47, y + 20: inside the body sprite's right edge, below its see-through top.
    EXPECT_EQ(Scene.H.Pixel(147, 60), Body);

    Harness::FeedHit(bit, PlayerAttack(13));
    ASSERT_TRUE(Scene.H.RunUntil([&] { return bit->State == 11 && bit->Frame == 17; }, 200));
    const int x = int(bit->PosX), y = int(bit->PosY);
    EXPECT_EQ(bit->SrcX, 48);
    const uint32_t burning = Scene.H.Pixel(x + 10, y + 30);
    // With these colours the low byte carries the burnt sprite's blue and byte 16 its red, so a
    // larger low byte means the burnt sprite shows, faded or not.
    EXPECT_GT(burning & 0xFFu, (burning >> 16) & 0xFFu) << "the burnt sprite, fading";
    EXPECT_EQ(Scene.H.Pixel(x + 10, y + 4), burning) << "burning, it shows no rotor";
}
