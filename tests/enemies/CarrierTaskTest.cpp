// Carriers and their generator on a one-screen map with a floor, driven through the real frame loop. No player
// task runs (stage 21 has no score attack): the tests publish the player's position themselves.
#include "enemies/CarrierTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "enemies/JumpManTask.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/harness/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
constexpr int MapW = 32, MapH = 18;

HitRecord Attack(int32_t id) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = id;
    return record;
}

void PlacePlayer(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 32;
    PlayerVelX = 0.0;
}

class CarrierTest : public ::testing::Test {
protected:
    // A generator covering the whole screen, placed as a start object with its two parameters.
    void Start(int p1, int p2) {
        std::string tiles(size_t(MapW) * MapH, '\0');
        for (int col = 0; col < MapW; ++col)
            tiles[size_t(MapH - 1) * MapW + col] = char(16);
        h.WriteDataFile("map/carry.lyr", tiles);
        h.WriteDataFile("map/carry.txt", "21,32,18,0,-1\n1\ncarry,0,0,0,0\n0\n1,0\n0,0,512,288,43," +
                                             std::to_string(p1) + "," + std::to_string(p2) +
                                             "\n1,20\nchip,carry,15,32,18,12,0\n");
        h.Start();
        h.StartMapScene("./map/carry.txt", false);
        ASSERT_TRUE(Current().Valid);
        PlacePlayer(100.0, 200.0);
        Generator = h.FindTask<CarrierGenerateTask>();
        ASSERT_NE(Generator, nullptr);
    }

    // Runs the 41 frames after which the first carrier stands; returns it.
    CarrierTask* FirstCarrier() {
        h.RunFrames(41);
        return h.FindTask<CarrierTask>();
    }

    Harness h;
    CarrierGenerateTask* Generator = nullptr;
};
} // namespace

TEST_F(CarrierTest, RhythmStandsStillWhileThePlayerIsOutsideAndTheFirstCarrierComesFromTheRightAtFrame40) {
    Start(0, 0);
    EXPECT_EQ(Generator->TypeId, 43);
    EXPECT_EQ(Generator->Width, 512);
    EXPECT_EQ(Generator->Flip, 1);
    PlacePlayer(-100.0, 200.0);
    h.RunFrames(100);
    EXPECT_EQ(Generator->Frame, 0);

    PlacePlayer(100.0, 200.0);
    h.RunFrames(40);
    EXPECT_EQ(Generator->Frame, 40);
    EXPECT_TRUE(h.Tasks<CarrierTask>().empty());
    h.RunFrames(1);
    auto* carrier = h.FindTask<CarrierTask>();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(Generator->Flip, 0) << "the first one comes from the right";
    EXPECT_EQ(carrier->TypeId, 42);
    EXPECT_EQ(carrier->StopDistX, 80);
    EXPECT_EQ(carrier->StopDistY, 64);
    EXPECT_EQ(carrier->PosY, -64.0);
    int offset = int(carrier->PosX) - 424;
    EXPECT_TRUE(offset >= 0 && offset <= 96 && offset % 24 == 0) << carrier->PosX;
    EXPECT_EQ(carrier->Cargo, 0);
    EXPECT_EQ(carrier->SrcX, 144);
    EXPECT_EQ(carrier->SrcY, 128);
    EXPECT_EQ(carrier->LiveCounter, &Generator->LiveCount);

    PlacePlayer(100.0, 400.0); // its centre below the rectangle
    h.RunFrames(50);
    EXPECT_EQ(Generator->Frame, 41);
}

// The rhythm runs only while the centre of the player's 32 x 32 body lies strictly inside the generator's
// rectangle (0, 0) .. (512, 288).
TEST_F(CarrierTest, RhythmRunsOnlyWhileThePlayersCentreIsStrictlyInsideTheRectangle) {
    Start(0, 0);
    struct Case {
        double X, Y;
        bool Runs;
    } cases[] = {
        {-16, 100, false}, {-15, 100, true}, {495, 100, true}, {496, 100, false},
        {100, -16, false}, {100, -15, true}, {100, 271, true}, {100, 272, false},
    };
    for (const Case& c : cases) {
        PlacePlayer(c.X, c.Y);
        const int before = Generator->Frame;
        h.RunFrames(5);
        EXPECT_EQ(Generator->Frame - before, c.Runs ? 5 : 0) << c.X << "," << c.Y;
    }
    EXPECT_TRUE(h.Tasks<CarrierTask>().empty()) << "20 frames of rhythm: not yet a carrier";
}

TEST_F(CarrierTest, CarrierFliesInHoversDropsItsJumperAndFliesAwayOverTheTop) {
    Start(0, 0);
    CarrierTask* carrier = FirstCarrier();
    ASSERT_NE(carrier, nullptr);
    h.RunFrames(1);
    EXPECT_EQ(carrier->VelX, -4.0) << "toward the player, on its left";
    EXPECT_EQ(carrier->VelY, 4.0);
    ASSERT_TRUE(h.RunUntil([&] { return carrier->State == CarrierTask::HoverAndDrop; }, 300));
    EXPECT_EQ(carrier->Braking, 1);
    EXPECT_EQ(carrier->VelX, 0.0);
    EXPECT_EQ(carrier->VelY, 0.0);
    double x = carrier->PosX, y = carrier->PosY;
    EXPECT_LT(y + 64, PlayerY) << "it stops above the player";
    // The hover is seen from its frame 1 on; the drop comes at frame 16.
    h.RunFrames(15);
    EXPECT_TRUE(h.Tasks<JumpManTask>().empty());
    h.RunFrames(1);
    auto* jumper = h.FindTask<JumpManTask>();
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(jumper->ArrivalKind, JumpManTask::Dropped);
    // Built below the carrier's position; filed after the carrier, it already arrived and leapt this frame.
    EXPECT_EQ(jumper->JumpStartY, double(int(y) + 2 + 32));
    EXPECT_DOUBLE_EQ(jumper->PosX, int(x) + jumper->JumpVx);
    EXPECT_EQ(jumper->State, JumpManTask::Ground);
    EXPECT_EQ(jumper->LiveCounter, &Generator->LiveCount);
    EXPECT_EQ(Generator->LiveCount, 1);
    EXPECT_EQ(carrier->Cargo, -1);
    EXPECT_EQ(carrier->State, CarrierTask::FlyAway);
    EXPECT_EQ(carrier->DrawLayer, 15);
    EXPECT_EQ(carrier->SrcX, 0);
    EXPECT_EQ(carrier->SrcY, 128);
    ASSERT_TRUE(h.RunUntil([&] { return carrier->DeadFlag != 0; }, 200));
    EXPECT_LT(carrier->PosY + 64, ScrollY - 64);
}

TEST_F(CarrierTest, CarrierHitOrStunnedOnItsWayInLetsItsJumperLeapAwayFromThePlayer) {
    struct Case {
        int32_t attack;
        int32_t carrierState; // right after the hit
    } cases[] = {{10, EnemyKnockedDown}, {20, EnemyStunned}};
    Start(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        auto* carrier = new CarrierTask(300, 40, 0, &Generator->LiveCount, true);
        h.RunFrames(3);
        Harness::FeedHit(carrier, Attack(c.attack));
        h.RunFrames(1);
        EXPECT_EQ(carrier->State, c.carrierState);
        EXPECT_EQ(carrier->Cargo, -1);
        auto* jumper = h.FindTask<JumpManTask>();
        ASSERT_NE(jumper, nullptr);
        EXPECT_EQ(jumper->ArrivalKind, JumpManTask::DroppedLeapingAway);
        EXPECT_EQ(Generator->LiveCount, 1);
        h.RunFrames(1);
        EXPECT_EQ(jumper->JumpVx, 4.0) << "away from the player on its left";
        EXPECT_EQ(jumper->HitShape, ShapeNone);
        if (c.attack == 20) {
            ASSERT_TRUE(h.RunUntil([&] { return carrier->State != EnemyStunned; }, 80));
            EXPECT_EQ(carrier->State, CarrierTask::FlyAway) << "it flies away after the stun";
            EXPECT_EQ(carrier->BoxIndex, -1);
        } else {
            ASSERT_TRUE(h.RunUntil([&] { return carrier->State == EnemyBurnOut; }, 200));
            EXPECT_EQ(carrier->Landed, 1);
        }
        carrier->DeadFlag = 1;
        jumper->DeadFlag = 1;
        h.RunFrames(1);
        EXPECT_EQ(Generator->LiveCount, 0);
    }
}

TEST_F(CarrierTest, EmptyCarrierHoversDropsNothingAndFliesAway) {
    Start(1, 0);
    CarrierTask* carrier = FirstCarrier();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->Cargo, 1);
    EXPECT_EQ(carrier->SrcY, 0);
    ASSERT_TRUE(h.RunUntil([&] { return carrier->State == CarrierTask::FlyAway; }, 300));
    EXPECT_TRUE(h.Tasks<JumpManTask>().empty());
    EXPECT_EQ(carrier->Cargo, -1);
    EXPECT_EQ(carrier->DrawLayer, 14);
}

TEST_F(CarrierTest, GeneratorWaitsWhileSixJumpersLiveAndAFixedSideOneKeepsTheRhythmOnTheRight) {
    Start(0, 0);
    Generator->LiveCount = 6;
    h.RunFrames(41);
    EXPECT_TRUE(h.Tasks<CarrierTask>().empty()) << "six jumpers of its own live";
    Generator->LiveCount = 0;

    Generator->DeadFlag = 1;

    auto* fixed = new CarrierGenerateTask(0, 0, 512, 288, 1, 3);
    EXPECT_EQ(fixed->Period, 240);
    EXPECT_EQ(fixed->Phase, 40);
    EXPECT_EQ(fixed->LiveLimit, 6);
    EXPECT_EQ(fixed->Flip, 0);
    // A carrier is new in the frame it was built: its generator runs after the enemies.
    std::vector<int> builtAt;
    for (int frame = 0; frame < 320; ++frame) {
        h.RunFrames(1);
        for (auto* carrier : h.Tasks<CarrierTask>()) {
            if (carrier->Frame == 0 && carrier->State == CarrierTask::FlyIn) {
                builtAt.push_back(fixed->Frame - 1);
                EXPECT_GE(carrier->PosX, ScrollX + 424.0) << "from the right";
            }
        }
    }
    ASSERT_EQ(builtAt.size(), 2u);
    EXPECT_EQ(builtAt[0], 40);
    EXPECT_GE(builtAt[1], 240 + 40 - 30);
    EXPECT_LE(builtAt[1], 240 + 40 + 30);
}

// A stone-heavy hit (attack 16) knocks it 5 px a frame away from the player; it falls to the floor sliding 5 %
// slower a frame and starts to burn once a frame's slide begins below 1 px, without sliding on that frame.
TEST_F(CarrierTest, HardHitCarrierSlidesAlongTheFloorUntilSlowerThanAPixelAFrame) {
    Start(1, 0);
    Generator->DeadFlag = 1;
    PlacePlayer(100.0, 200.0);
    auto* carrier = new CarrierTask(200, 180, 1, nullptr, true);
    h.RunFrames(1);
    Harness::FeedHit(carrier, Attack(16));
    struct Step {
        int Frames; // since the hit, its hit-stop included
        int32_t State;
        double X, VelX;
    };
    const Step steps[] = {{35, 10, 271.628852, 1.019534}, {36, 10, 272.597409, 0.968557}, {37, 11, 273.565966, 0.0}};
    int run = 0;
    for (const Step& s : steps) {
        h.RunFrames(s.Frames - run);
        run = s.Frames;
        EXPECT_EQ(carrier->State, s.State) << s.Frames;
        EXPECT_NEAR(carrier->PosX, s.X, 1e-6) << s.Frames;
        EXPECT_NEAR(carrier->VelX, s.VelX, 1e-6) << s.Frames;
        EXPECT_EQ(carrier->PosY, 223.0);
    }
}

// Its body (144, 128) with the 4-row rotor strip (192, 96 + 4 (frame mod 7)) over its top, not mirrored.
TEST(CarrierDrawing, RotorStripIsFourRowsOfItsRunningBandOverTheBody) {
    Harness h;
    StageEnemyFixture::WriteCoordinateSheet(h, "enemy3");
    StageEnemyFixture::StartStageMap(h, {21, {}, {}, {"enemy3"}});
    PlacePlayer(100.0, 250.0);
    auto* carrier = new CarrierTask(300, 40, 0, nullptr, true);
    for (int n = 1; n <= 8; ++n) {
        h.RunFrames(1);
        ASSERT_EQ(carrier->SrcY, 128);
        const int x = int(carrier->PosX), y = int(carrier->PosY);
        const int band = 96 + 4 * ((n - 1) % 7);
        for (int dy = 0; dy < 4; ++dy)
            EXPECT_EQ(h.Pixel(x + 5, y + dy), StageEnemyFixture::SheetPixel(197, band + dy)) << n << ": row " << dy;
        EXPECT_EQ(h.Pixel(x + 5, y + 4), StageEnemyFixture::SheetPixel(149, 132)) << n << ": the body";
    }
}

// After the first, carriers come from the left for a player whose centre is at x 1248 or beyond with the feet
// at y 800 or below, or at x 1696 or beyond; elsewhere below y 448 a coin decides.
TEST(CarrierSides, FarRightAndLowPlayersGetTheirCarriersFromTheLeft) {
    struct Case {
        double PlayerX, PlayerY; // a 32 x 32 body
        bool AllLeft;
    } cases[] = {{1232, 768, true}, {1680, 600, true}, {1231, 768, false}, {1232, 767, false}, {1679, 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PlayerX << "," << c.PlayerY);
        Harness h;
        constexpr int W = 112, H = 60; // 1792 x 960
        h.WriteDataFile("map/wide.lyr", std::string(size_t(W) * H, '\0'));
        h.WriteDataFile("map/wide.txt", "21,112,60,0,-1\n1\nwide,0,0,0,0\n0\n1,0\n0,0,1792,960,43,1,0\n"
                                        "1,20\nchip,wide,15,112,60,12,0\n");
        h.Start();
        h.StartMapScene("./map/wide.txt", false);
        ASSERT_TRUE(Current().Valid);
        PlacePlayer(c.PlayerX, c.PlayerY);
        std::vector<bool> lefts;
        size_t seen = 0;
        for (int n = 0; n < 40 + 6 * 240 + 40; ++n) {
            h.RunFrames(1);
            auto carriers = h.Tasks<CarrierTask>();
            for (size_t i = seen; i < carriers.size(); ++i)
                lefts.push_back(carriers[i]->PosX - ScrollX < 100);
            seen = carriers.size();
        }
        ASSERT_GE(lefts.size(), 6u);
        EXPECT_FALSE(lefts[0]) << "the first comes from the right";
        bool allLeft = true;
        for (size_t i = 1; i < lefts.size(); ++i)
            allLeft = allLeft && lefts[i];
        EXPECT_EQ(allLeft, c.AllLeft);
    }
}

// A carrier braking only in height (the player far above it) while still flying sideways is let go when it is
// out of sight: here when its bottom is more than 64 px above the view. From y -166 its 28th update finds it at
// y -128.33, just past that line; from y -165 at -127.33, just short of it.
TEST(CarrierOffScreen, CarrierThatHasStoppedFallingAboveTheViewIsLetGoOnlyPast64PixelsAboveIt) {
    struct Case {
        int StartY;
        bool Gone;
    } cases[] = {{-166, true}, {-165, false}};
    for (const Case& c : cases) {
        Harness h;
        StageEnemyFixture::StartStageMap(h, {21, {}, {}, {}});
        PlacePlayer(480.0, -1000.0);
        auto* carrier = new CarrierTask(100, c.StartY, 1, nullptr, true);
        h.RunFrames(27);
        ASSERT_FALSE(carrier->DeadFlag);
        ASSERT_GE(carrier->VelY, 0.25);
        h.RunFrames(1);
        ASSERT_EQ(ScrollY, 0);
        EXPECT_LT(carrier->VelY, 0.25);
        EXPECT_EQ(std::fabs(carrier->VelX), 4.0);
        EXPECT_EQ(carrier->DeadFlag != 0, c.Gone) << c.StartY;
    }
}
