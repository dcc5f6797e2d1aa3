// The flying beetle robot driven headless on small maps: its crawls inside the rock around its door, the wings
// opening, the swooping passes, the ways it leaves, and its reactions to player attacks.
#include "enemies/BugbotFlyerTask.h"
#include "core/Collision.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "tests/enemies/FlyerScene.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <gtest/gtest.h>

namespace {
// Updates from construction to the first crawl frame, of a crawl (frames 1..24) and of a pause (frames 1..31).
constexpr int MaterialiseUpdates = 17;
constexpr int PauseUpdates = 31;
// A flyer with no rock around it: four crawls blocked at their second frame, three pauses between them.
constexpr int UpdatesToWingsWithoutRock = MaterialiseUpdates + 4 * 2 + 3 * PauseUpdates;
constexpr int WingUpdates = 16;

class BugbotFlyerTaskTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& rows = {}) { Scene.Start(rows); }

    // A flyer in open air that has just entered its first pass (frame 1 of state 4 at its next update).
    BugbotFlyerTask* FlyingFlyer(int x, int y) {
        auto* bug = new BugbotFlyerTask(x, y, &Live);
        Scene.H.RunFrames(UpdatesToWingsWithoutRock + WingUpdates);
        EXPECT_EQ(bug->State, 4);
        return bug;
    }

    FlyerScene Scene;
    int32_t Live = 0;
};
} // namespace

TEST_F(BugbotFlyerTaskTest, MaterialisesThenCrawlsFourTimesInsideTheRockAndOpensItsWings) {
    // Rock at columns 10..12 (x 160..207), rows 4..13 (y 64..223).
    std::vector<std::string> rows(18);
    for (int r = 4; r <= 13; ++r)
        rows[r] = "..........###";
    Start(rows);
    FlyerScene::PlacePlayer(300, 400); // far below: each crawl sets off downward
    auto* bug = new BugbotFlyerTask(160, 96, &Live);
    EXPECT_EQ(Live, 1);
    EXPECT_EQ(bug->TypeId, 50);
    EXPECT_EQ(bug->HookX, -100);

    Scene.H.RunFrames(2);
    EXPECT_EQ(bug->HitShape, ShapeNone);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->Alpha, 54);
    EXPECT_EQ(bug->HitShape, ShapeBox);
    Scene.H.RunFrames(10); // frame 12: the first change of sprite
    EXPECT_EQ(bug->SrcX, 48);
    EXPECT_EQ(bug->SrcY, 56);
    Scene.H.RunFrames(4); // frame 16: the second, and it is done
    EXPECT_EQ(bug->SrcY, 0);
    EXPECT_EQ(bug->Alpha, 255);
    EXPECT_EQ(bug->State, 1);

    // Crawl 1: still at frame 1, down from frame 2, 22 steps of 1.5, stopped at frame 24.
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->PosY, 96.0);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->VelY, 1.5);
    EXPECT_EQ(bug->PosY, 97.5);
    Scene.H.RunFrames(1); // frame 3: the first wriggle
    EXPECT_EQ(bug->SrcX, 0);
    EXPECT_EQ(bug->Flip, 1);
    Scene.H.RunFrames(20);
    EXPECT_EQ(bug->State, 1);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->State, 2);
    EXPECT_EQ(bug->HopCount, 1);
    EXPECT_EQ(bug->PosY, 129.0);
    EXPECT_EQ(bug->VelY, 0.0);
    EXPECT_EQ(bug->Blocked, 0);

    Scene.H.RunFrames(PauseUpdates - 1);
    EXPECT_EQ(bug->State, 2);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->State, 1);

    // Crawl 2, the whole way down again.
    Scene.H.RunFrames(24);
    EXPECT_EQ(bug->PosY, 162.0);
    EXPECT_EQ(bug->HopCount, 2);

    // Crawl 3 meets the bottom of the rock: its probe at y + 38 + 1.5 reaches y 224 at frame 17.
    Scene.H.RunFrames(PauseUpdates + 16);
    EXPECT_EQ(bug->State, 1);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->State, 2);
    EXPECT_EQ(bug->Blocked, 1);
    EXPECT_EQ(bug->PosY, 184.5);
    EXPECT_EQ(bug->Contact, 0);
    EXPECT_EQ(bug->HopCount, 3);

    // Crawl 4 sets off upward although the player is below, and is the last.
    Scene.H.RunFrames(PauseUpdates + 2);
    EXPECT_EQ(bug->VelY, -1.5);
    EXPECT_EQ(bug->Blocked, 0);
    Scene.H.RunFrames(22);
    EXPECT_EQ(bug->PosY, 151.5);
    EXPECT_EQ(bug->HopCount, 4);
    EXPECT_EQ(bug->State, 3);

    // The wing case lifts 2 a frame for 8 frames, then the wings unfold 16 on every even frame.
    Scene.H.RunFrames(8);
    EXPECT_EQ(bug->WingOffset, -16);
    EXPECT_EQ(bug->WingY, 0);
    EXPECT_EQ(bug->SrcX, 48);
    EXPECT_EQ(bug->SrcY, 0);
    Scene.H.RunFrames(7);
    EXPECT_EQ(bug->WingY, 48);
    EXPECT_EQ(bug->State, 3);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->State, 4);
    EXPECT_EQ(bug->WingY, 96);
    EXPECT_EQ(bug->HopCount, 0);
    EXPECT_EQ(bug->PosY, 151.5) << "it never left the rock";
    EXPECT_EQ(Live, 1);
}

TEST_F(BugbotFlyerTaskTest, WithoutRockAroundItEveryCrawlEndsAtOnceAndItOpensItsWingsAfterFour) {
    Start();
    FlyerScene::PlacePlayer(300, 400);
    auto* bug = new BugbotFlyerTask(160, 96, &Live);
    for (int n = 0; n < UpdatesToWingsWithoutRock; ++n) {
        ASSERT_NE(bug->State, 3) << "update " << n;
        Scene.H.RunFrames(1);
        EXPECT_EQ(bug->PosY, 96.0);
        EXPECT_EQ(bug->VelY, 0.0);
        if (bug->State == 2) {
            EXPECT_EQ(bug->Blocked, 1);
        }
    }
    EXPECT_EQ(bug->State, 3);
    EXPECT_EQ(bug->HopCount, 4);
    EXPECT_EQ(bug->PosX, 160.0);
}

TEST_F(BugbotFlyerTaskTest, TakesOffWithAKickAwayFromThePlayerThatIsStrongestWhenClose) {
    Start();
    struct Case {
        int apart;    // its centre x minus the player's at take-off
        double velX;  // after the first frame of the pass (the kick, then one step back toward the player)
        uint8_t flip; // facing left
    };
    const Case cases[] = {
        {128, 2.0 - 0.2, 1},  // 256 / 128
        {-64, -4.0 + 0.2, 0}, // 256 / -64
        {20, 6.0 - 0.2, 1},   // 12.8, held to 6
        {0, 6.0, 0},          // level: the hardest kick, already faster than a pass
    };
    FlyerScene::PlacePlayer(248, 200); // centre x 256, below the flyers
    std::vector<BugbotFlyerTask*> bugs;
    for (const Case& c : cases)
        bugs.push_back(new BugbotFlyerTask(256 + c.apart - 24, 100, &Live));
    Scene.H.RunFrames(UpdatesToWingsWithoutRock + WingUpdates + 7);
    for (BugbotFlyerTask* bug : bugs) {
        EXPECT_EQ(bug->State, 4);
        EXPECT_EQ(bug->Frame, 8);
        EXPECT_EQ(bug->HookX, -100) << "no hook point before it takes off";
    }
    Scene.H.RunFrames(1);
    for (size_t i = 0; i < bugs.size(); ++i) {
        const Case& c = cases[i];
        BugbotFlyerTask* bug = bugs[i];
        EXPECT_DOUBLE_EQ(bug->VelX, c.velX) << c.apart;
        EXPECT_EQ(bug->VelY, 1.5) << "the player is below";
        EXPECT_EQ(bug->Flip, c.flip) << c.apart;
        EXPECT_DOUBLE_EQ(bug->PosX, 256 + c.apart - 24 + c.velX);
        EXPECT_EQ(bug->HookX, int(bug->PosX) + 8);
        EXPECT_EQ(bug->HookY, int(bug->PosY));
        EXPECT_EQ(bug->HookSize, 32);
    }
}

TEST_F(BugbotFlyerTaskTest, FirstPassBrakesOnceItHasCrossedThePlayerThenPassesAgainUntilOffScreen) {
    Start();
    FlyerScene::PlacePlayer(248, 120); // centre x 256
    BugbotFlyerTask* bug = FlyingFlyer(256 + 128 - 24, 100);

    // The centre at the start of the last two updates in state 4: it brakes at the first update that starts
    // across the player's centre.
    double before = 0.0, last = 0.0;
    ASSERT_TRUE(Scene.H.RunUntil(
        [&] {
            if (bug->State == 4) {
                before = last;
                last = bug->PosX + 24;
            }
            return bug->State == 5;
        },
        200));
    EXPECT_GE(before, 256.0);
    EXPECT_LT(last, 256.0);
    EXPECT_EQ(bug->HopCount, 1);
    EXPECT_EQ(bug->Flip, 1);

    double vx = bug->VelX;
    ASSERT_LT(vx, -0.2);
    Scene.H.RunFrames(1);
    EXPECT_DOUBLE_EQ(bug->VelX, vx * 0.95);
    ASSERT_TRUE(Scene.H.RunUntil([&] { return bug->State == 4; }, 200));
    EXPECT_EQ(bug->VelX, 0.0);
    EXPECT_EQ(bug->VelY, 0.0);
    EXPECT_EQ(bug->HopCount, 1);

    // The second pass never brakes: it flies on until, after frame 120, it is off the screen.
    Scene.H.RunFrames(9);
    EXPECT_NE(bug->VelX, 0.0);
    for (int n = 0; n < 600 && !bug->DeadFlag; ++n) {
        Scene.H.RunFrames(1);
        ASSERT_EQ(bug->State, 4);
    }
    ASSERT_TRUE(bug->DeadFlag);
    EXPECT_GT(bug->Frame, 120);
    EXPECT_TRUE(bug->PosX + 48 < -64 || bug->PosX > 576 || bug->PosY + 56 < -64 || bug->PosY > 352);
    Scene.H.RunFrames(1);
    EXPECT_EQ(Live, 0);
}

TEST_F(BugbotFlyerTaskTest, APassLeavesOnlyAfterFrame120) {
    Start();
    FlyerScene::PlacePlayer(248, 120);
    for (int frame : {120, 121}) {
        BugbotFlyerTask* bug = FlyingFlyer(256 + 128 - 24, 100);
        ASSERT_TRUE(
            Scene.H.RunUntil([&] { return bug->State == 4 && bug->HopCount == 1 && bug->Frame == frame; }, 400));
        bug->PosX = 700;
        Scene.H.RunFrames(1);
        EXPECT_EQ(bug->DeadFlag != 0, frame > 120) << "frame " << frame;
        bug->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

TEST_F(BugbotFlyerTaskTest, ItCannotBeStunnedBeforeItFliesAndAfterAStunItFliesAgain) {
    Start();
    FlyerScene::PlacePlayer(248, 120);
    auto* bug = new BugbotFlyerTask(360, 100, &Live);
    Scene.H.RunFrames(40);
    ASSERT_EQ(bug->State, 2);
    Harness::FeedHit(bug, PlayerAttack(20));
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->StunTimer, 0);
    EXPECT_EQ(bug->State, 2) << "it goes on pausing between its crawls";
    EXPECT_EQ(bug->BoxIndex, -1);

    Scene.H.RunUntil([&] { return bug->State == 4 && bug->Frame == 20; }, 200);
    Harness::FeedHit(bug, PlayerAttack(20));
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->State, 15);
    EXPECT_EQ(bug->StateBeforeStun, 4);
    EXPECT_EQ(bug->SrcX, 96);
    EXPECT_EQ(bug->SrcY, 56);
    EXPECT_EQ(bug->Power, 0);
    ASSERT_GT(bug->BoxIndex, 0);
    const int index = bug->BoxIndex;
    const SolidBox& box = SolidBoxes[index];
    EXPECT_EQ(box.Kind, BoxSetAside);
    EXPECT_EQ(box.Left, int(bug->PosX) + 8);
    EXPECT_EQ(box.Top, int(bug->PosY));
    EXPECT_EQ(box.Right, int(bug->PosX) + 40);
    EXPECT_EQ(box.Bottom, int(bug->PosY) + 48);
    const double x = bug->PosX;

    Scene.H.RunFrames(59);
    EXPECT_EQ(bug->State, 15);
    EXPECT_EQ(bug->PosX, x);
    Scene.H.RunFrames(1);
    EXPECT_EQ(bug->State, 4);
    EXPECT_EQ(bug->Frame, 1);
    EXPECT_EQ(bug->Power, 2);
    EXPECT_EQ(bug->HitShape, ShapeBox);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
    EXPECT_EQ(bug->HopCount, 0) << "a first pass again";
}

TEST_F(BugbotFlyerTaskTest, KnockedDownItShowsItsWingCaseIfItHadLiftedIt) {
    Start();
    FlyerScene::PlacePlayer(248, 120);
    struct Case {
        int updates; // from construction to the hit
        int32_t srcY;
    };
    for (const Case c : {Case{30, 56}, Case{UpdatesToWingsWithoutRock + 4, 0}}) {
        Gauge = 0;
        auto* bug = new BugbotFlyerTask(360, 100, &Live);
        Scene.H.RunFrames(c.updates);
        EXPECT_EQ(Live, 1);
        Harness::FeedHit(bug, PlayerAttack(10));
        Scene.H.RunFrames(1);
        EXPECT_EQ(bug->State, 10);
        EXPECT_EQ(bug->SrcX, 96);
        EXPECT_EQ(bug->SrcY, c.srcY);
        EXPECT_EQ(bug->Hp, 0);
        EXPECT_EQ(Live, 0);
        EXPECT_EQ(Gauge, 1);
        EXPECT_GT(bug->VelX, 0.0) << "knocked away from the player on its left";
        ASSERT_GT(bug->BoxIndex, 0);
        EXPECT_EQ(SolidBoxes[bug->BoxIndex].Left, int(bug->PosX) + 8);
        bug->DeadFlag = 1;
        Scene.H.RunFrames(1);
        EXPECT_EQ(Live, 0);
    }
}

TEST_F(BugbotFlyerTaskTest, DuringABossFightItVanishesTheMomentItLeavesTheScreen) {
    Start();
    struct Case {
        double x, y;
        uint8_t bossFight;
        bool gone;
    };
    const Case cases[] = {
        {-49, 100, 1, true},  {-48, 100, 1, false}, {513, 100, 1, true},  {512, 100, 1, false}, {200, -57, 1, true},
        {200, -56, 1, false}, {200, 289, 1, true},  {200, 288, 1, false}, {-49, 100, 0, false}, {200, 289, 0, false},
    };
    for (const Case& c : cases) {
        auto* bug = new BugbotFlyerTask(200, 100, &Live);
        Scene.H.RunFrames(20);
        bug->PosX = c.x;
        bug->PosY = c.y;
        BossFight = c.bossFight;
        Scene.H.RunFrames(1);
        EXPECT_EQ(bug->DeadFlag != 0, c.gone) << c.x << ", " << c.y << " boss fight " << int(c.bossFight);
        BossFight = 0;
        bug->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
    EXPECT_EQ(Live, 0);
}

TEST_F(BugbotFlyerTaskTest, DrawsItsWingStripAboveTheLiftedCaseThenFlappingOverItsMirroredBody) {
    constexpr uint32_t Left = 0xFF20C040u, Right = 0xFF3050E0u, Unfold = 0xFFE03030u, Flap = 0xFFE0E020u;
    constexpr uint32_t UnfoldRight = 0xFF803030u, FlapRight = 0xFF808020u;
    // Sprites: the crawl sprite (48, 0) and the flying one (192, 128), each with a see-through top of 8 rows and
    // two coloured halves; the wing strips above and beside them, with halves of their own.
    Scene.WriteSheet("enemy6", {{48, 8, 24, 48, Left},
                                {72, 8, 24, 48, Right},
                                {192, 136, 24, 48, Left},
                                {216, 136, 24, 48, Right},
                                {192, 0, 24, 64, Unfold},
                                {216, 0, 24, 64, UnfoldRight},
                                {192, 96, 24, 32, Flap},
                                {216, 96, 24, 32, FlapRight}});
    Start();
    FlyerScene::PlacePlayer(48, 200); // far left: it faces left when it takes off
    auto* bug = new BugbotFlyerTask(300, 100, &Live);
    Scene.H.RunFrames(UpdatesToWingsWithoutRock + 10);
    ASSERT_EQ(bug->State, 3);
    ASSERT_EQ(bug->WingOffset, -16);
    ASSERT_EQ(bug->WingY, 16);
    // 16 high at y + 4 - 16: rows 88..103.
    EXPECT_EQ(Scene.H.Pixel(310, 88), Unfold);
    EXPECT_EQ(Scene.H.Pixel(310, 87), 0xFF000000u);
    EXPECT_EQ(Scene.H.Pixel(310, 103), Unfold);
    EXPECT_EQ(Scene.H.Pixel(340, 96), UnfoldRight) << "never mirrored";
    EXPECT_EQ(Scene.H.Pixel(310, 120), bug->Flip ? Right : Left);

    Scene.H.RunUntil([&] { return bug->State == 4 && bug->Frame == 9; }, 100);
    ASSERT_EQ(bug->Flip, 1);
    const int x = int(bug->PosX), y = int(bug->PosY);
    EXPECT_EQ(Scene.H.Pixel(x + 10, y + 1), Flap) << "4 high at its position";
    EXPECT_EQ(Scene.H.Pixel(x + 40, y + 3), FlapRight) << "never mirrored";
    EXPECT_EQ(Scene.H.Pixel(x + 10, y + 5), 0xFF000000u);
    EXPECT_EQ(Scene.H.Pixel(x + 10, y + 30), Right) << "the body is mirrored, the strip is not";
    EXPECT_EQ(Scene.H.Pixel(x + 40, y + 30), Left);
}

TEST_F(BugbotFlyerTaskTest, APassSwingsBackTowardThePlayerUnlessThePlayerOutrunsIt) {
    Start();
    struct Case {
        double VelX, PlayerVelX;
        double After; // its velocity x after one more frame of the pass
    };
    // Facing left (the player on its left): it speeds up leftward by 0.2 down to -3, but while the player runs
    // right more than 6.5 px a frame faster than it, it drifts right by 0.3.
    const Case facingLeft[] = {
        {1.0, 7.5, 0.8}, {1.0, 7.75, 1.3}, {-2.0, 4.5, -2.2}, {-2.0, 4.75, -1.7}, {-2.9, 0.0, -3.0}, {-3.0, 0.0, -3.0},
    };
    // Facing right: the mirror image.
    const Case facingRight[] = {
        {-1.0, -7.5, -0.8}, {-1.0, -7.75, -1.3}, {2.0, -4.5, 2.2}, {2.0, -4.75, 1.7}, {2.9, 0.0, 3.0}, {3.0, 0.0, 3.0},
    };
    for (bool left : {true, false}) {
        // The player far away on the side it will face, so that the pass goes on for the whole table.
        FlyerScene::PlacePlayer(left ? 8 : 488, 100);
        BugbotFlyerTask* bug = FlyingFlyer(left ? 400 : 64, 100);
        Scene.H.RunFrames(8); // through its take-off
        ASSERT_EQ(bug->Flip, left ? 1 : 0);
        for (const Case& c : left ? facingLeft : facingRight) {
            bug->PosX = left ? 400 : 64;
            bug->VelX = c.VelX;
            PlayerVelX = c.PlayerVelX;
            Scene.H.RunFrames(1);
            ASSERT_EQ(bug->State, 4);
            EXPECT_DOUBLE_EQ(bug->VelX, c.After) << (left ? "left " : "right ") << c.VelX << " " << c.PlayerVelX;
        }
        PlayerVelX = 0.0;
        bug->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

TEST_F(BugbotFlyerTaskTest, AfterFrame120APassEndsExactlyOnceItIsOffTheScreen) {
    Start();
    FlyerScene::PlacePlayer(248, 120);
    struct Case {
        double X, Y;
        bool Gone;
    };
    // Gone when x + 48 < -64, x > 576, y + 56 < -64 or y > 352.
    const Case cases[] = {
        {-112.0, 100, false}, {-112.5, 100, true}, {576.0, 100, false}, {576.5, 100, true},
        {200, -120.0, false}, {200, -120.5, true}, {200, 352.0, false}, {200, 352.5, true},
    };
    for (const Case& c : cases) {
        BugbotFlyerTask* bug = FlyingFlyer(256 + 128 - 24, 100);
        ASSERT_TRUE(Scene.H.RunUntil([&] { return bug->State == 4 && bug->HopCount == 1 && bug->Frame == 130; }, 400));
        bug->PosX = c.X;
        bug->PosY = c.Y;
        Scene.H.RunFrames(1);
        EXPECT_EQ(bug->DeadFlag != 0, c.Gone) << c.X << "," << c.Y;
        bug->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

TEST_F(BugbotFlyerTaskTest, KnockedDownItFallsAgainstTheRockWithItsBodyBoxAndBurnsOut) {
    // A floor at y 192 and a wall from x 320 up to it.
    std::vector<std::string> rows(18, std::string(32, '.'));
    for (int row = 0; row < 12; ++row)
        rows[row][20] = '#';
    rows[12] = rows[13] = std::string(32, '#');
    Start(rows);
    FlyerScene::PlacePlayer(48, 150);
    BugbotFlyerTask* bug = FlyingFlyer(246, 100);
    HitRecord push = PlayerAttack(13); // its knock-back velocity is the point of the record
    push.PointX = 3.0;
    push.PointY = 0.0;
    Harness::FeedHit(bug, push);
    bug->VelX = bug->VelY = 0.0;
    Scene.H.RunFrames(1);
    ASSERT_EQ(bug->State, 10);
    ASSERT_EQ(bug->VelX, 3.0);
    // Its body box (x + 8, y + 8, 32 x 40) meets the wall (x 320) in the step from x 279 (box right edge 319 + 3
    // px) and stops short there, then lands on the floor.
    ASSERT_TRUE(Scene.H.RunUntil([&] { return bug->State == 11; }, 60));
    EXPECT_EQ(bug->PosX, 279.0);
    EXPECT_EQ(bug->PosY, 144.0);
    struct Step {
        int Frame; // of state 11, after its update
        int DrawLayer, SrcX, Alpha;
    };
    // It blinks for 16 frames, then burns at layer 16 in its burnt sprite, 8 alpha a frame.
    const Step steps[] = {{1, 16, 96, 255}, {3, 0, 96, 255}, {16, 0, 96, 255}, {17, 16, 144, 247}, {20, 16, 144, 223}};
    for (const Step& s : steps) {
        ASSERT_TRUE(Scene.H.RunUntil([&] { return bug->Frame == s.Frame; }, 60)) << s.Frame;
        EXPECT_EQ(bug->DrawLayer, s.DrawLayer) << s.Frame;
        EXPECT_EQ(bug->SrcX, s.SrcX) << s.Frame;
        EXPECT_EQ(bug->Alpha, s.Alpha) << s.Frame;
    }
}

TEST_F(BugbotFlyerTaskTest, KnockedDownInsideRockItFallsThroughUntilItsBodyIsOnceClear) {
    std::vector<std::string> rows(18, std::string(32, '.'));
    rows[12] = rows[13] = std::string(32, '#'); // a floor from y 192 to 223
    Start(rows);
    FlyerScene::PlacePlayer(48, 150);
    struct Case {
        double Y;        // at the knock-down
        double YAfter20; // 20 frames later
    };
    // Its body box (y + 8, 40 high) is clear of the floor at y 143 and lands on it; at y 144 its outline touches
    // the floor's top row, so it falls on through the rock.
    const Case cases[] = {{143.0, 144.0}, {144.0, 216.0}};
    for (const Case& c : cases) {
        BugbotFlyerTask* bug = FlyingFlyer(250, 100);
        bug->PosY = c.Y;
        bug->VelX = bug->VelY = 0.0;
        HitRecord still = PlayerAttack(13);
        Harness::FeedHit(bug, still);
        Scene.H.RunFrames(1);
        ASSERT_EQ(bug->State, 10) << c.Y;
        Scene.H.RunFrames(19);
        EXPECT_DOUBLE_EQ(bug->PosY, c.YAfter20) << c.Y;
        bug->DeadFlag = 1;
        Scene.H.RunFrames(1);
    }
}

// Player attacks reach its 36 x 40 hurt box 6 px in from its left and 4 px down from its top; every comparison
// of the collision pass is strict.
TEST_F(BugbotFlyerTaskTest, PlayerAttacksReachItsHurtBoxOnly) {
    Start();
    FlyerScene::PlacePlayer(48, 200);
    auto* bug = FlyingFlyer(300, 100);
    ASSERT_EQ(bug->HitShape, ShapeBox);
    const double x = bug->PosX, y = bug->PosY;
    struct Case {
        double Left, Top; // of a 10 x 10 attack box, from the flyer's position
        bool Reaches;
    } cases[] = {{20, 43.5, true}, {20, 44, false}, {20, -5.5, true}, {20, -6, false},
                 {41.5, 20, true}, {42, 20, false}, {-3.5, 20, true}, {-4, 20, false}};
    auto* attack = new StageEnemyFixture::AttackBox(10, 0, 0, 10, 10);
    for (const Case& c : cases) {
        attack->PosX = x + c.Left;
        attack->PosY = y + c.Top;
        bug->Hits[0] = HitRecord{};
        CollideTasks();
        EXPECT_EQ(bug->Hits[0].Kind == HitKindPlayerAttack, c.Reaches) << c.Left << "," << c.Top;
    }
    bug->Hits[0] = HitRecord{};
    attack->DeadFlag = 1;
}

// Flying, its wing strip is a 4-row band of the flap rows 96..123, one band further down each frame, seven in
// turn. Each row of the sheet there has a colour of its own.
TEST_F(BugbotFlyerTaskTest, FlappingWingsStepFourRowsAFrameThroughSevenBands) {
    std::vector<SheetRect> rows;
    auto rowColour = [](int row) { return 0xFF004080u | uint32_t(row) << 16; };
    for (int row = 96; row < 128; ++row)
        rows.push_back({192, row, 48, 1, rowColour(row)});
    Scene.WriteSheet("enemy6", rows);
    Start();
    FlyerScene::PlacePlayer(48, 200);
    auto* bug = FlyingFlyer(300, 100);
    std::vector<int> bands;
    for (int n = 0; n < 8; ++n) {
        Scene.H.RunFrames(1);
        const int x = int(bug->PosX), y = int(bug->PosY);
        const uint32_t top = Scene.H.Pixel(x + 10, y);
        ASSERT_EQ(top & 0xFF00FFFFu, 0xFF004080u) << n;
        const int band = int(top >> 16 & 0xFF);
        bands.push_back(band);
        for (int dy = 1; dy < 4; ++dy)
            EXPECT_EQ(Scene.H.Pixel(x + 40, y + dy), rowColour(band + dy)) << n << ": row " << dy;
        EXPECT_NE(Scene.H.Pixel(x + 10, y + 4) & 0xFF00FFFFu, 0xFF004080u) << n << ": four rows high";
    }
    for (size_t n = 1; n < bands.size(); ++n)
        EXPECT_EQ(bands[n], bands[n - 1] == 120 ? 96 : bands[n - 1] + 4) << n;
    EXPECT_EQ(bands[7], bands[0]);
}
