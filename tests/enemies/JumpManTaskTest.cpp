// The jumping man on a one-screen map with a floor and a ledge, driven through the real frame loop. No player
// task runs (stage 21 has no score attack): the tests publish the player's position themselves.
#include "enemies/JumpManTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Tiles are 16 px: FloorTop is row 17 times 16 and LedgeTop row 10 times 16.
constexpr int MapW = 32, MapH = 18;
constexpr int FloorTop = 272; // row 17
constexpr int LedgeTop = 160; // row 10, columns 4 to 14
// The jumper is 64 high: standing on a surface, its y is that surface's top minus 64.
constexpr double OnFloorY = FloorTop - 64;
constexpr double OnLedgeY = LedgeTop - 64;

// The attack id goes in OtherType; these tests use 11 to knock down, 20 to stun and 23 for a push
// along the floor.
HitRecord Attack(int32_t id) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = id;
    return record;
}

class JumpManTest : public ::testing::Test {
protected:
    // startObjects: records "X,Y,W,H,Kind,P1,P2" built before the first frame.
    void Start(const std::vector<std::string>& startObjects = {}) {
        // One byte a tile, row by row with MapW to a row; 16 marks the solid tiles of the floor
        // and the ledge, zero the open ones.
        std::string tiles(size_t(MapW) * MapH, '\0');
        for (int col = 0; col < MapW; ++col)
            tiles[size_t(MapH - 1) * MapW + col] = char(16);
        for (int col = 4; col <= 14; ++col)
            tiles[size_t(10) * MapW + col] = char(16);
        h.WriteDataFile("map/jump.lyr", tiles);
        // The count of start objects is written just before the records, so the loader reads
        // exactly as many as were passed.
        std::string text = "21,32,18,0,-1\n1\njump,0,0,0,0\n0\n" + std::to_string(startObjects.size()) + ",0\n";
        for (const std::string& record : startObjects)
            text += record + "\n";
        text += "1,20\nchip,jump,15,32,18,12,0\n";
        h.WriteDataFile("map/jump.txt", text);
        h.Start();
        h.StartMapScene("./map/jump.txt", false);
        // A failed assertion here returns only from Start, not from the calling test.
        ASSERT_TRUE(Current().Valid);
        // The player goes to the origin so no position left from an earlier test steers the
        // jumpers.
        PlacePlayer(0.0, 0.0);
    }

    static void PlacePlayer(double x, double y) {
        PlayerX = x;
        PlayerY = y;
        // The player box is 32 by 32, so its centre is x + 16, which the centred-player test
        // relies on.
        PlayerWidth = 32;
        PlayerHeight = 32;
    }

    // Runs frames until the jumper stands on something; false when it never does.
    bool Land(JumpManTask* jumper) {
        // Both must hold, because the jumper stays in the Ground state while in the air after a
        // launch.
        return h.RunUntil([&] { return jumper->OnSurface != 0 && jumper->State == JumpManTask::Ground; }, 120);
    }

    Harness h;
};
} // namespace

TEST_F(JumpManTest, MapPlacedJumperTurnsOnTheSpotEvery90FramesWhileThePlayerIsAwayFromIt) {
    // Player far above it: neither in its band nor below it.
    Start({"200,180,48,64,35,0,0"});
    auto* jumper = h.FindTask<JumpManTask>();
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(jumper->TypeId, 35);
    EXPECT_EQ(jumper->ArrivalKind, JumpManTask::PlacedByMap);
    EXPECT_EQ(jumper->HitShape, ShapeBox);
    ASSERT_TRUE(Land(jumper));
    EXPECT_EQ(jumper->PosY, OnFloorY);

    std::vector<int> turns;
    uint8_t flip = jumper->Flip;
    for (int i = 0; i < 400; ++i) {
        h.RunFrames(1);
        int frame = jumper->Frame - 1; // the frame its update just saw
        if (jumper->Flip != flip) {
            turns.push_back(frame);
            flip = jumper->Flip;
            EXPECT_EQ(jumper->SrcX, 0);
        }
        // From cycle frame 12 to 89 after the first turn it shows the ready pose.
        if (!turns.empty() && frame % 90 >= 12) {
            EXPECT_EQ(jumper->SrcX, 48) << frame << ": the ready pose for the rest of the cycle";
        }
        ASSERT_EQ(jumper->State, JumpManTask::Ground);
        // The player at the origin is neither in front of it nor below, so it never hops or leaps.
        ASSERT_EQ(jumper->PosX, 200.0) << "it never moves";
    }
    ASSERT_FALSE(turns.empty());
    // Turns fall on cycle frame 0 and come 90 updates apart.
    for (size_t i = 0; i < turns.size(); ++i)
        EXPECT_EQ(turns[i] % 90, 0) << i;
    for (size_t i = 1; i < turns.size(); ++i)
        EXPECT_EQ(turns[i] - turns[i - 1], 90);
}

TEST_F(JumpManTest, JumperHopsAtTheCycleEndOnlyIfThePlayerIsStillInFront) {
    struct Case {
        const char* name;
        double laterPlayerX; // where the player is from the ready pose on
        bool hops;
    } cases[] = {{"still in front", 320.0, true}, {"gone behind", 60.0, false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed on the floor facing right, with no door count and no carrier speeds.
        auto* jumper = new JumpManTask(200, int(OnFloorY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
        PlacePlayer(320.0, OnFloorY); // in front (it faces right) and level with it
        // Waits for a standing jumper whose next update sees cycle frame 12; the extra frame runs
        // that update.
        while (jumper->Frame % 90 != 12 || jumper->OnSurface == 0)
            h.RunFrames(1);
        h.RunFrames(1);
        ASSERT_EQ(jumper->SrcX, 48) << "ready at frame 12";
        PlacePlayer(c.laterPlayerX, OnFloorY);
        // These updates see frames 13 to 89; the next one, at frame 0, chooses between a hop and a
        // turn.
        h.RunFrames(77);
        EXPECT_EQ(jumper->State, JumpManTask::Ground) << "nothing before the cycle's end";
        h.RunFrames(1);
        if (!c.hops) {
            EXPECT_EQ(jumper->State, JumpManTask::Ground);
            EXPECT_EQ(jumper->Flip, 1) << "turned toward the other side";
            EXPECT_EQ(jumper->SrcX, 0);
        } else {
            ASSERT_EQ(jumper->State, JumpManTask::Hop);
            h.RunFrames(2);
            EXPECT_EQ(jumper->SrcX, 144) << "crouched to spring at frame 2";
            // Eighteen updates later it is airborne but again in the Ground state, which also
            // serves in the air.
            h.RunFrames(18);
            EXPECT_EQ(jumper->State, JumpManTask::Ground);
            EXPECT_EQ(jumper->JumpVx, 2.0);
            EXPECT_EQ(jumper->JumpStartY, OnFloorY);
            // The launch update moves it by -6.4 and then adds gravity 0.3, so VelY reads -6.1.
            EXPECT_NEAR(jumper->VelY, -6.4 + 0.3, 1e-9);
            EXPECT_EQ(jumper->SrcX, 192);
        }
        jumper->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(JumpManTest, LeapDownPassesThroughItsOwnFloorUntilWellBelowItAndInTheOpen) {
    Start();
    auto* jumper = new JumpManTask(100, int(OnLedgeY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
    // The player is below the ledge and close in x, which makes it leap down.
    PlacePlayer(130.0, OnFloorY); // well below it, near in x
    ASSERT_TRUE(Land(jumper));
    ASSERT_EQ(jumper->PosY, OnLedgeY);
    ASSERT_TRUE(h.RunUntil([&] { return jumper->State == JumpManTask::LeapDown; }, 100));
    EXPECT_EQ(jumper->Frame - 1, 0);
    EXPECT_EQ(jumper->SrcX, 96) << "crouched since frame 12";
    ASSERT_TRUE(h.RunUntil([&] { return jumper->State == JumpManTask::Ground; }, 30));
    EXPECT_EQ(jumper->PassThrough, 1);
    EXPECT_EQ(jumper->JumpStartY, OnLedgeY);
    // The leap launches at -3.0 under the same gravity, so VelY reads -2.7 after the first update.
    EXPECT_NEAR(jumper->VelY, -3.0 + 0.3, 1e-9);
    EXPECT_GT(jumper->JumpVx, 0.0);
    EXPECT_LE(jumper->JumpVx, 1.5);

    // Through the ledge; collisions come back only once it is more than 16 px below its take-off height with
    // its body clear of the ledge.
    double x = jumper->PosX, y = jumper->PosY;
    // x and y keep the position the clearing update started from, which is what its checks saw.
    for (int i = 0; jumper->PassThrough && i < 100; ++i) {
        x = jumper->PosX;
        y = jumper->PosY;
        h.RunFrames(1);
    }
    ASSERT_EQ(jumper->PassThrough, 0);
    EXPECT_GT(y, OnLedgeY + 16);
    EXPECT_GE(y + 12, LedgeTop + 16) << "its body had passed the ledge";
    // The body box used is 14 by 52 at (x + 17, y + 12), and it touched nothing solid there.
    EXPECT_EQ(Current().BoxHitsSolid(x + 17, y + 12, 14, 52, false, 0), 0);
    ASSERT_TRUE(Land(jumper));
    EXPECT_EQ(jumper->PosY, OnFloorY) << "it came down on the floor below the ledge";
}

TEST_F(JumpManTest, JumperDroppedLeapingAwayCannotTouchThePlayerUntilItLandsOr12FramesPassed) {
    struct Case {
        const char* name;
        double playerX;
        double vx;
        int y;             // where it is dropped
        int shapeAtUpdate; // the update after which its hit shape is a box
    } cases[] = {
        {"high, player right", 400.0, -4.0, 20, 14},
        {"high, player left", 0.0, 4.0, 20, 14},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t count = 0;
        PlacePlayer(c.playerX, 200.0);
        // Dropped leaping away, it leaps off at once away from the player at 4 px a frame and
        // counts itself in count.
        auto* jumper = new JumpManTask(200, c.y, JumpManTask::DroppedLeapingAway, &count, nullptr, nullptr, 0);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(jumper->HitShape, ShapeNone);
        h.RunFrames(1);
        EXPECT_EQ(jumper->State, JumpManTask::Ground) << "fully visible at once: it leaps";
        EXPECT_EQ(jumper->JumpVx, c.vx);
        // The leap sets PassThrough, so it begins by ignoring the floor.
        EXPECT_EQ(jumper->PassThrough, 1);
        EXPECT_EQ(jumper->HitShape, ShapeNone);
        for (int update = 2; update <= 20; ++update) {
            h.RunFrames(1);
            // Updates 2 to 13 leave it untouchable; from 14 on it has its box.
            EXPECT_EQ(jumper->HitShape, update < c.shapeAtUpdate ? ShapeNone : ShapeBox) << update;
        }
        jumper->DeadFlag = 1;
        h.RunFrames(1);
        EXPECT_EQ(count, 0) << "its count is given back when it goes";
    }
}

TEST_F(JumpManTest, JumperOutOfAWaterfallInsideRockFallsDeadAtOnce) {
    struct Case {
        const char* name;
        int y;
        bool dies;
    } cases[] = {{"in the floor", FloorTop - 30, true}, {"in the open", 40, false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t count = 0;
        PlacePlayer(40.0, 200.0);
        // At y 242 its 64-high body reaches into the floor row at 272; at y 40 it is in open air.
        auto* jumper = new JumpManTask(240, c.y, JumpManTask::Dropped, &count, nullptr, nullptr, 1);
        h.RunFrames(1);
        if (c.dies) {
            EXPECT_EQ(jumper->State, EnemyKnockedDown);
            EXPECT_EQ(jumper->Hp, 0);
            EXPECT_EQ(jumper->HitShape, ShapeNone);
            // The usual knock-down: Hp 0, no hit shape, a 5-frame flash and no sideways push.
            EXPECT_EQ(jumper->FlashTimer, 5);
            EXPECT_EQ(jumper->VelX, 0.0);
        } else {
            EXPECT_EQ(jumper->State, JumpManTask::Ground);
            EXPECT_EQ(jumper->Hp, 1);
        }
        jumper->DeadFlag = 1;
        h.RunFrames(1);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(JumpManTest, CarriedJumperMaterialisesWhileRidingAndLeapsWhenFullyVisible) {
    Start();
    // The jumper reads the carrier's speeds through these pointers each update and moves by them.
    double carrierVx = 1.0, carrierVy = -0.5;
    PlacePlayer(300.0, OnFloorY);
    auto* jumper = new JumpManTask(100, 100, JumpManTask::CarriedByHelicopter, nullptr, &carrierVx, &carrierVy, 0);
    EXPECT_EQ(jumper->Alpha, 0);
    EXPECT_EQ(jumper->HitShape, ShapeNone);
    EXPECT_EQ(jumper->SrcX, 144);
    // 9 alpha a frame: above 50 from the 6th update, above 255 at the 29th.
    for (int update = 1; update <= 28; ++update) {
        h.RunFrames(1);
        ASSERT_EQ(jumper->State, JumpManTask::Arrive) << update;
        EXPECT_EQ(jumper->Alpha, 9 * update);
        // x gains 1 and y loses 0.5 an update, both from the carrier.
        EXPECT_EQ(jumper->PosX, 100.0 + update);
        EXPECT_EQ(jumper->PosY, 100.0 - 0.5 * update);
        EXPECT_EQ(jumper->HitShape, update >= 6 ? ShapeBox : ShapeNone) << update;
        if (update >= 6) {
            EXPECT_EQ(jumper->HitY, 16 - 1000000) << "untouchable while it materialises";
        }
    }
    // The 29th update would bring alpha to 261: it is held at 255 and the jumper leaps at once.
    h.RunFrames(1);
    EXPECT_EQ(jumper->State, JumpManTask::Ground);
    EXPECT_EQ(jumper->Alpha, 255);
    EXPECT_EQ(jumper->HitY, 16);
    EXPECT_EQ(jumper->PassThrough, 1);
    EXPECT_GT(jumper->JumpVx, 0.0) << "at the player, to its right";
    EXPECT_NEAR(jumper->VelY, -3.0 + 0.3, 1e-9);
}

TEST_F(JumpManTest, KnockDownGivesTheCountBackOnceAndAStunMakesAJumperTallPlatform) {
    Start();
    int32_t count = 0;
    PlacePlayer(40.0, OnFloorY);
    // Both jumpers share one counter, which reads 2 once both are built.
    auto* knocked = new JumpManTask(200, int(OnFloorY), JumpManTask::PlacedByMap, &count, nullptr, nullptr, 0);
    auto* stunned = new JumpManTask(300, int(OnFloorY), JumpManTask::PlacedByMap, &count, nullptr, nullptr, 0);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(Land(knocked));
    Harness::FeedHit(knocked, Attack(11));
    Harness::FeedHit(stunned, Attack(20));
    h.RunFrames(1);
    EXPECT_EQ(knocked->State, EnemyKnockedDown);
    EXPECT_EQ(knocked->LiveCounter, nullptr);
    EXPECT_EQ(count, 1) << "lowered at the knock-down";
    EXPECT_EQ(knocked->OnSurface, 0) << "knocked up off the floor";
    ASSERT_EQ(stunned->State, EnemyStunned);
    ASSERT_GT(stunned->BoxIndex, 0);
    const SolidBox& box = SolidBoxes[stunned->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSetAside);
    // The stun platform is 32 wide, from x + 8 to x + 40, and the jumper's full 64 high.
    EXPECT_EQ(box.Left, 308);
    EXPECT_EQ(box.Top, int(OnFloorY));
    EXPECT_EQ(box.Right, 340);
    EXPECT_EQ(box.Bottom, int(OnFloorY) + 64);
    EXPECT_EQ(stunned->SrcY, 64);

    // Knocked up, it falls, burns and is retired within 200 updates.
    ASSERT_TRUE(h.RunUntil([&] { return knocked->DeadFlag != 0; }, 200));
    h.RunFrames(1);
    EXPECT_EQ(count, 1) << "not lowered again when it goes";
    // The stun ends within 80 updates and hands its box back.
    ASSERT_TRUE(h.RunUntil([&] { return stunned->State == JumpManTask::Ground; }, 80));
    EXPECT_EQ(stunned->HitY, 16);
    EXPECT_EQ(stunned->Power, 2);
    EXPECT_EQ(stunned->BoxIndex, -1);
}

// The hop goes 2 px a frame toward the side it faces, up at 6.4 under gravity 0.3: 44 frames in the air.
TEST_F(JumpManTest, HopCarriesTheJumper88PixelsTowardTheSideItFaces) {
    struct Case {
        const char* name;
        double playerX;
        uint8_t flip;
        double dx; // a frame
    } cases[] = {{"player right", 420.0, 0, 2.0}, {"player left", 160.0, 1, -2.0}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* jumper = new JumpManTask(300, int(OnFloorY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
        PlacePlayer(c.playerX, OnFloorY);
        ASSERT_TRUE(h.RunUntil([&] { return jumper->State == JumpManTask::Hop; }, 400));
        EXPECT_EQ(jumper->Flip, c.flip);
        // Nineteen crouched updates come before the flight, with no move in x.
        h.RunFrames(19);
        EXPECT_EQ(jumper->PosX, 300.0);
        struct Step {
            int Frame; // of the flight
            double Y;
            bool OnSurface;
        };
        // Each flight update moves by VelY before gravity adds 0.3: after 22 updates y is 208 -
        // (22 * 6.4 - 0.3 * 231) = 136.5, after 43 it is 203.7, and the 44th would reach 210.2, so
        // it lands at 208.
        const Step steps[] = {{1, 201.6, false}, {22, 136.5, false}, {43, 203.7, false}, {44, 208.0, true}};
        int run = 0;
        for (const Step& s : steps) {
            h.RunFrames(s.Frame - run);
            run = s.Frame;
            // x moves 2 a flight update, 88 px over the 44.
            EXPECT_EQ(jumper->PosX, 300.0 + c.dx * s.Frame) << s.Frame;
            EXPECT_NEAR(jumper->PosY, s.Y, 1e-9) << s.Frame;
            EXPECT_EQ(jumper->OnSurface != 0, s.OnSurface) << s.Frame;
        }
        h.RunFrames(5);
        EXPECT_EQ(jumper->PosX, 300.0 + c.dx * 44) << "it stops where it lands";
        jumper->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// At frame 12 of its cycle a jumper crouches instead of getting ready when the player is more than 64 px below
// its top and less than 112 px to either side.
TEST_F(JumpManTest, JumperCrouchesOnlyForAPlayerWellBelowAndNear) {
    struct Case {
        double dx, dy; // player's position from the jumper's
        int srcX;
    } cases[] = {{0, 65, 96}, {0, 64, 48}, {111, 80, 96}, {112, 80, 48}, {-111, 80, 96}, {-112, 80, 48}};
    Start();
    for (const Case& c : cases) {
        // The cases pin both bounds by one pixel: 65 below crouches and 64 does not; 111 to either
        // side crouches and 112 does not.
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        auto* jumper = new JumpManTask(300, int(OnFloorY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
        PlacePlayer(300.0 + c.dx, OnFloorY + c.dy);
        // The first wait ends on landing, or past frame 200 so a case still reaches its check; the
        // second stops after the update that saw cycle frame 12.
        ASSERT_TRUE(h.RunUntil([&] { return jumper->OnSurface != 0 || jumper->Frame > 200; }, 400));
        ASSERT_TRUE(h.RunUntil([&] { return jumper->Frame % 90 == 13; }, 100));
        EXPECT_EQ(jumper->SrcX, c.srcX);
        jumper->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// A jumper placed high (record P1 4) may stand anywhere sideways and far above the view, which ends the others;
// both go once more than 128 px below it. Deep under the floor nothing moves it.
TEST_F(JumpManTest, JumperPlacedHighLeavesOnlyFarAboveOrBelowTheView) {
    struct Case {
        int x, y, kind;
        bool gone;
    } cases[] = {
        {300, -192, JumpManTask::PlacedHigh, false},  {300, -193, JumpManTask::PlacedHigh, true},
        {300, -193, JumpManTask::PlacedByMap, false}, {700, 100, JumpManTask::PlacedHigh, false},
        {700, 100, JumpManTask::PlacedByMap, true},   {-177, 100, JumpManTask::PlacedHigh, false},
        {-177, 100, JumpManTask::PlacedByMap, true},  {-176, 100, JumpManTask::PlacedByMap, false},
        {300, 416, JumpManTask::PlacedHigh, false},   {300, 417, JumpManTask::PlacedHigh, true},
    };
    Start();
    // With the view at the origin the bounds below are map coordinates.
    ASSERT_EQ(ScrollX, 0);
    ASSERT_EQ(ScrollY, 0);
    for (const Case& c : cases) {
        // 416 and 417 straddle 128 px below the 288-high view of 18 rows; -176 and -177 straddle
        // 128 px left of it for a body 48 wide.
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " kind " << c.kind);
        auto* jumper = new JumpManTask(c.x, c.y, c.kind, nullptr, nullptr, nullptr, 0);
        h.RunFrames(1);
        EXPECT_EQ(jumper->DeadFlag != 0, c.gone);
        jumper->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// Its centre level with the player's is in front of neither side: it never hops and keeps turning.
TEST_F(JumpManTest, PlayerCentredOnTheJumperIsInFrontOfNeitherSide) {
    Start();
    auto* jumper = new JumpManTask(300, int(OnFloorY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
    PlacePlayer(308.0, OnFloorY); // centre 324, the jumper's 300 + 24
    int turns = 0;
    uint8_t flip = jumper->Flip;
    for (int n = 0; n < 400; ++n) {
        h.RunFrames(1);
        ASSERT_EQ(jumper->State, JumpManTask::Ground) << n;
        turns += jumper->Flip != flip;
        flip = jumper->Flip;
    }
    // 400 updates span more than four 90-frame cycles, so it turns at least four times.
    EXPECT_GE(turns, 4);
}

// Stunned in mid-hop it hangs where it was hit; freed, it drops straight down.
TEST_F(JumpManTest, JumperStunnedInTheAirDropsStraightDownWhenFreed) {
    Start();
    auto* jumper = new JumpManTask(300, int(OnFloorY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
    PlacePlayer(420.0, OnFloorY);
    ASSERT_TRUE(h.RunUntil([&] { return jumper->State == JumpManTask::Hop; }, 400));
    // 19 crouched updates and 10 flight updates of 2 px put it at x 320 mid-hop.
    h.RunFrames(19 + 10);
    ASSERT_EQ(jumper->PosX, 320.0);
    const double y = jumper->PosY;
    Harness::FeedHit(jumper, Attack(20));
    h.RunFrames(60);
    EXPECT_EQ(jumper->State, EnemyStunned);
    EXPECT_EQ(jumper->PosY, y);
    // The 61st update frees it into the Ground state, and it falls with no sideways speed.
    h.RunFrames(1);
    ASSERT_EQ(jumper->State, JumpManTask::Ground);
    ASSERT_TRUE(Land(jumper));
    EXPECT_EQ(jumper->PosX, 320.0);
    EXPECT_EQ(jumper->PosY, OnFloorY);
}

// A knock-down that pushes it flat along the floor moves it one step, and there it lies and burns.
TEST_F(JumpManTest, JumperKnockedFlatAlongTheFloorMovesOneStepAndLiesThere) {
    Start();
    auto* jumper = new JumpManTask(300, int(OnFloorY), JumpManTask::PlacedByMap, nullptr, nullptr, nullptr, 0);
    PlacePlayer(40.0, OnFloorY);
    ASSERT_TRUE(Land(jumper));
    HitRecord thrown = Attack(23);
    thrown.PointX = 3.0; // the knock-back this attack carries
    thrown.PointY = 0.0;
    Harness::FeedHit(jumper, thrown);
    h.RunFrames(1);
    ASSERT_EQ(jumper->State, EnemyKnockedDown);
    // The knock moves it one step of 3 in x, from 300 to 303, and there it stays through the 30
    // updates below.
    EXPECT_EQ(jumper->PosX, 303.0);
    for (int n = 0; n < 30; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(jumper->PosX, 303.0) << n;
        EXPECT_EQ(jumper->PosY, OnFloorY) << n;
    }
    EXPECT_EQ(jumper->State, EnemyBurnOut);
}
