// The ceiling walker on small stage maps, driven through the real frame loop.
#include "enemies/CeilingWalkerTask.h"

#include "core/Collision.h"
#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "enemies/EnemyArchBulletTask.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {
using namespace StageEnemyFixture;

constexpr double Pi = std::numbers::pi;
constexpr int MaterialiseFrames = 21; // its 21st update turns it into a walker
constexpr int FloorY = 192;           // a floor walker standing on the floor at y 256
constexpr int CeilingY = 80;          // a ceiling walker hanging under rows 0 to 4

std::vector<std::string> FloorAndCeiling() {
    std::vector<std::string> rows = FlatFloor();
    for (int r = 0; r < 5; ++r)
        rows[r] = std::string(32, '#');
    return rows;
}

class CeilingWalkerTaskTest : public ::testing::Test {
protected:
    // The scene's start resets the player's published state: the player stands far right and high above until
    // a test moves it.
    void Start(const StageMapLayout& layout) {
        StartStageMap(h, layout);
        PlayerX = 480;
        PlayerY = 0;
        Health = 4;
    }

    // Runs frames until the condition holds; the number of frames it took.
    int FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int n = 0; n < maxFrames; ++n) {
            if (done())
                return n;
            h.RunFrames(1);
        }
        ADD_FAILURE() << "not within " << maxFrames << " frames";
        return -1;
    }

    // Runs a walker for `frames` frames: its x after each, and the frames (counted from 1) on which it turned.
    // With `onSurface`, a frame that finds it off every surface fails the test and ends the walk.
    struct Walk {
        std::vector<int> Turns;
        std::vector<double> Xs;
    };
    Walk WalkFor(const CeilingWalkerTask* walker, int frames, bool onSurface) {
        Walk walk;
        uint8_t flip = walker->Flip;
        for (int n = 1; n <= frames; ++n) {
            h.RunFrames(1);
            walk.Xs.push_back(walker->PosX);
            if (onSurface && walker->OnSurface != 1) {
                ADD_FAILURE() << "it never walks off, frame " << n;
                break;
            }
            if (walker->Flip != flip) {
                walk.Turns.push_back(n);
                flip = walker->Flip;
            }
        }
        return walk;
    }

    Harness h;
    int32_t Live = 0;
};
} // namespace

TEST_F(CeilingWalkerTaskTest, ConstructionRaisesTheLiveCountAndHangsACeilingWalkerUpsideDown) {
    Start({23, FloorAndCeiling(), {}, {}});
    PlayerX = 100;
    auto* floor = new CeilingWalkerTask(200, FloorY, 0, &Live);
    auto* ceiling = new CeilingWalkerTask(200, CeilingY, 1, &Live);
    auto* orphan = new CeilingWalkerTask(300, FloorY, 0, nullptr);
    EXPECT_EQ(Live, 2);
    EXPECT_EQ(floor->TypeId, 47);
    EXPECT_EQ(floor->Height, 64);
    EXPECT_EQ(floor->SrcY, 0);
    EXPECT_EQ(floor->Angle, 0.0);
    EXPECT_EQ(ceiling->Height, 48);
    EXPECT_EQ(ceiling->SrcY, 128);
    EXPECT_EQ(ceiling->Angle, Pi);
    EXPECT_EQ(floor->Flip, 1) << "the player is on its left";
    EXPECT_EQ(floor->HitShape, ShapeNone);
    EXPECT_EQ(floor->TaskTable, TableEnemy);
    EXPECT_EQ(floor->DrawLayer, 14);
    orphan->DeadFlag = 1;
    h.RunFrames(2);
    EXPECT_EQ(Live, 2) << "a walker without a releaser counts nowhere";
}

// Alpha rises by 18 a frame: a box from alpha 54 (third update) but lifted a million pixels while it
// materialises, so player attacks reach its hurt box and its body reaches nobody.
TEST_F(CeilingWalkerTaskTest, MaterialisingWalkerCanBeHitFromAlphaFiftyFourButTouchesThePlayerOnlyOnceWalking) {
    Start({23, FlatFloor(), {}, {}});
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    auto* body = new BodyProbe(190, 180, 80, 80);

    h.RunFrames(2);
    EXPECT_EQ(walker->Alpha, 36);
    EXPECT_EQ(walker->HitShape, ShapeNone);
    h.RunFrames(1);
    EXPECT_EQ(walker->Alpha, 54);
    EXPECT_EQ(walker->HitShape, ShapeBox);
    EXPECT_EQ(walker->Appearing, 1);
    EXPECT_EQ(walker->HitY, -1000000);
    EXPECT_EQ(walker->HurtY, 20) << "the low pose of a floor walker";

    h.RunFrames(MaterialiseFrames - 4);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Materialise);
    EXPECT_FALSE(body->TouchedEnemy);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    EXPECT_EQ(walker->Alpha, 255);
    EXPECT_EQ(walker->SrcX, 144);
    EXPECT_EQ(walker->Appearing, 0);
    EXPECT_EQ(walker->HitY, 12) << "the tall pose";
    EXPECT_EQ(walker->Flip, 0) << "it turns to the player on its right";
    EXPECT_FALSE(body->TouchedEnemy);
    h.RunFrames(1);
    EXPECT_TRUE(body->TouchedEnemy);

    auto* other = new CeilingWalkerTask(300, FloorY, 0, &Live);
    new AttackBox(10, 300, 200, 48, 56);
    h.RunFrames(3);
    EXPECT_EQ(other->State, CeilingWalkerTask::Materialise) << "no hit shape in the pass before alpha 54";
    h.RunFrames(1);
    EXPECT_EQ(other->State, CeilingWalkerTask::KnockedDown);
}

TEST_F(CeilingWalkerTaskTest, FloorWalkerAttacksElevenFramesAfterMaterialisingAndAgain121FramesAfterItsAttack) {
    Start({23, FlatFloor(), {}, {}});
    PlayerX = 300;
    PlayerY = FloorY;
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames);
    ASSERT_EQ(walker->State, CeilingWalkerTask::Walk);

    h.RunFrames(10);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    EXPECT_EQ(walker->PosX, 210.0) << "one pixel a frame toward the player";
    EXPECT_EQ(walker->WalkFrame, 0) << "legs of frame 120: (120 / 8) mod 3 = 0";
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Attack);
    EXPECT_EQ(walker->WalkFrame, -1);
    EXPECT_EQ(walker->VelX, 0.0);

    struct Step {
        int Frame; // of the attack state
        int SrcX, SrcY;
        uint8_t Charging;
    };
    const Step steps[] = {{1, 0, 64, 0},   {4, 0, 64, 0},   {5, 48, 64, 1},
                          {42, 48, 64, 1}, {43, 48, 64, 0}, {51, 0, 64, 0}};
    int frame = 0;
    for (const Step& s : steps) {
        h.RunFrames(s.Frame - frame);
        frame = s.Frame;
        EXPECT_EQ(walker->SrcX, s.SrcX) << "frame " << s.Frame;
        EXPECT_EQ(walker->SrcY, s.SrcY) << "frame " << s.Frame;
        EXPECT_EQ(walker->Charging, s.Charging) << "frame " << s.Frame;
        if (s.Frame == 42) {
            EXPECT_TRUE(h.Tasks<EnemyArchBulletTask>().empty());
        }
        if (s.Frame == 43) {
            auto bullets = h.Tasks<EnemyArchBulletTask>();
            ASSERT_EQ(bullets.size(), 2u);
            EXPECT_LT(bullets[0]->VelX, 0.0) << "one to each side";
            EXPECT_GT(bullets[1]->VelX, 0.0);
            // Thrown at -4 px a frame from (x + 12, y + 8) and (x + 48 - 12, y + 8), with gravity 0.3: seen
            // after their first update.
            const double startX[2] = {210 + 12, 210 + 48 - 12};
            for (int i = 0; i < 2; ++i) {
                EXPECT_DOUBLE_EQ(bullets[i]->PosY, FloorY + 8 - 4.0) << i;
                EXPECT_DOUBLE_EQ(bullets[i]->VelY, -4.0 + 0.3) << i;
                EXPECT_DOUBLE_EQ(bullets[i]->PosX - bullets[i]->VelX, startX[i]) << i;
            }
        }
    }
    EXPECT_EQ(walker->PosX, 210.0) << "it stands while it attacks";

    h.RunFrames(4);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    EXPECT_EQ(walker->SrcX, 144);
    EXPECT_EQ(walker->SrcY, 0);
    PlayerX = walker->PosX + 40; // keep the player in reach of the walker
    h.RunFrames(120);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    PlayerX = walker->PosX + 40;
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Attack);
}

// A ceiling walker drops when the player, with health left, is more than 40 px lower and within 88 px sideways.
TEST_F(CeilingWalkerTaskTest, CeilingWalkerDropsOnlyOnAPlayerWellBelowAndCloseSideways) {
    struct Case {
        double Dx, Dy;
        int32_t Health;
        bool Drops;
    };
    const Case cases[] = {
        {0, 41, 4, true},    {0, 40, 4, false},    {87, 100, 4, true}, {88, 100, 4, false},
        {-87, 100, 4, true}, {-88, 100, 4, false}, {0, 100, 0, false},
    };
    Start({23, FloorAndCeiling(), {}, {}});
    for (const Case& c : cases) {
        PlayerX = 200 + c.Dx;
        PlayerY = CeilingY + c.Dy;
        Health = c.Health;
        auto* walker = new CeilingWalkerTask(200, CeilingY, 1, &Live);
        h.RunFrames(MaterialiseFrames);
        ASSERT_EQ(walker->State, CeilingWalkerTask::Walk);
        h.RunFrames(1);
        EXPECT_EQ(walker->State == CeilingWalkerTask::CurlUp, c.Drops) << c.Dx << ", " << c.Dy << ", " << c.Health;
        walker->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(CeilingWalkerTaskTest, DroppedCeilingWalkerTurnsOverInTheFallAndWalksOnUprightSixteenPixelsHigher) {
    Start({23, FloorAndCeiling(), {}, {}});
    PlayerX = 230;
    PlayerY = 200;
    auto* walker = new CeilingWalkerTask(200, CeilingY, 1, &Live);
    h.RunFrames(MaterialiseFrames + 1);
    ASSERT_EQ(walker->State, CeilingWalkerTask::CurlUp);

    // Curling up: the sprite steps back on odd frames, then it lets go.
    const int curl[] = {96, 96, 48, 48};
    for (int srcX : curl) {
        h.RunFrames(1);
        EXPECT_EQ(walker->SrcX, srcX);
        EXPECT_EQ(walker->State, CeilingWalkerTask::CurlUp);
    }
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Fall);
    EXPECT_EQ(walker->OnSurface, 0);
    EXPECT_EQ(walker->PosY, CeilingY);

    // It turns over by a tenth of a half turn a frame while it falls with gravity 0.4.
    for (int n = 1; n <= 10; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(walker->Rotated, 1);
        EXPECT_NEAR(walker->Angle, Pi - n * Pi / 10, 1e-9);
        EXPECT_NEAR(walker->PosY, CeilingY + 0.4 * n * (n + 1) / 2, 1e-9);
    }
    int fall = FramesUntil([&] { return walker->OnSurface != 0; }, 60);
    EXPECT_EQ(fall, 19);
    EXPECT_EQ(walker->PosY, 208.0) << "the body's 48 px rest on the floor";
    EXPECT_EQ(walker->Variant, 1);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Unfold);
    EXPECT_EQ(walker->Variant, 0);
    EXPECT_EQ(walker->PosY, double(FloorY));
    EXPECT_EQ(walker->Height, 64);
    EXPECT_EQ(walker->SrcY, 0);
    EXPECT_EQ(walker->Rotated, 0);
    EXPECT_EQ(walker->Angle, 0.0);

    h.RunFrames(11);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Unfold);
    EXPECT_EQ(walker->SrcX, 96);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    EXPECT_EQ(walker->Frame, 111);
    h.RunFrames(10);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Attack) << "now a floor walker with the player in reach";
}

// Walls at columns 8 and 12 leave 25 px of walk: the first wall turns it, the second comes 26 frames later and
// only stops it until 40 frames have passed since the turn.
TEST_F(CeilingWalkerTaskTest, SecondWallWithinFortyFramesStopsTheWalkerUntilItMayTurnAgain) {
    std::vector<std::string> rows = FlatFloor();
    for (int r = 12; r < 16; ++r) {
        rows[r][8] = '#';
        rows[r][12] = '#';
    }
    Start({23, rows, {}, {}});
    PlayerX = 0;
    Health = 0; // no attacks
    auto* walker = new CeilingWalkerTask(143, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames);

    const auto [turns, xs] = WalkFor(walker, 100, false);
    ASSERT_GE(turns.size(), 3u);
    EXPECT_EQ(turns[0], 13);
    EXPECT_EQ(xs[12], 131.0) << "the body box against the wall at x 144";
    EXPECT_EQ(turns[1], turns[0] + 40);
    EXPECT_EQ(turns[2], turns[1] + 40);
    // It reached the right wall 26 frames after the first turn and stood there for the rest of the 40.
    EXPECT_EQ(xs[turns[0] + 24], 156.0);
    for (int n = turns[0] + 25; n < turns[1]; ++n)
        EXPECT_EQ(xs[n - 1], 156.0) << n;
}

TEST_F(CeilingWalkerTaskTest, WalkerTurnsAtALedgeButStopsThereWhenItTurnedLessThanFortyFramesAgo) {
    std::vector<std::string> rows(18, std::string(32, '.'));
    rows[16] = std::string(12, '#') + std::string(20, '.'); // floor up to x 191, a pit beyond
    for (int r = 12; r < 16; ++r)
        rows[r][8] = '#';
    Start({23, rows, {}, {}});
    PlayerX = 480;
    Health = 0;
    auto* walker = new CeilingWalkerTask(150, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames);
    ASSERT_EQ(walker->Flip, 0);

    // The right foot (x + 36 + 1) finds no floor past x 191: the first ledge turns it. Back at the wall it may
    // turn only 40 frames after that turn, and the ledge 24 px further stops it until 40 frames after the next.
    const auto [turns, xs] = WalkFor(walker, 90, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_EQ(turns[0], 6);
    EXPECT_EQ(turns[1], 46);
    EXPECT_EQ(turns[2], 86);
    for (int n = 70; n < 86; ++n)
        EXPECT_EQ(xs[n - 1], 155.0) << "stopped at the ledge, frame " << n;
}

TEST_F(CeilingWalkerTaskTest, ConveyorTilesCarryAWalkerOnlyOnStagesThirtyToThirtyNine) {
    struct Case {
        int Stage;
        int Variant;
        char Belt;
        double StepPerFrame; // walking right at 1 px a frame plus the belt
    };
    const Case cases[] = {
        {30, 0, 'R', 1.9}, {39, 0, 'L', 0.1}, {23, 0, 'R', 1.0},
        {40, 0, 'R', 1.0}, {35, 1, 'R', 0.1}, {35, 1, 'L', 1.9},
    };
    for (const Case& c : cases) {
        Harness run;
        std::vector<std::string> belts(18, std::string(32, '.'));
        belts[16] = std::string(32, c.Belt); // under a floor walker's feet (y + 67)
        belts[4] = std::string(32, c.Belt);  // over a ceiling walker's feet (y - 3)
        StartStageMap(run, {c.Stage, FloorAndCeiling(), belts, {}});
        PlayerX = 480;
        PlayerY = 0; // no attack, no drop
        Health = 4;
        int32_t live = 0;
        auto* walker = new CeilingWalkerTask(100, c.Variant ? CeilingY : FloorY, c.Variant, &live);
        run.RunFrames(MaterialiseFrames + 1);
        double x = walker->PosX;
        run.RunFrames(10);
        EXPECT_NEAR(walker->PosX - x, 10 * c.StepPerFrame, 1e-6) << c.Stage << " " << c.Variant << " " << c.Belt;
    }
}

TEST_F(CeilingWalkerTaskTest, HitKnocksTheWalkerDownReleasesItsCountAtOnceAndItBurnsOut) {
    Start({23, FlatFloor(), {}, {}});
    PlayerX = 100;
    PlayerY = FloorY;
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames);
    Strike(walker, 10);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::KnockedDown);
    EXPECT_EQ(walker->Hp, 0);
    EXPECT_EQ(walker->HitShape, ShapeNone);
    EXPECT_EQ(walker->FlashTimer, 5);
    EXPECT_EQ(Live, 0);
    EXPECT_EQ(walker->LiveCounter, nullptr);
    EXPECT_EQ(Gauge, 1);
    EXPECT_EQ(walker->GaugeCounted, 1);
    EXPECT_EQ(walker->SrcX, 192);
    ASSERT_GT(walker->BoxIndex, 0) << "a knock-back hit turns the body into a box";
    const SolidBox& box = SolidBoxes[walker->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSetAside);
    EXPECT_EQ(box.Left, int(walker->PosX) + 8);
    EXPECT_EQ(box.Top, int(walker->PosY));
    EXPECT_EQ(box.Right, int(walker->PosX) + 40);
    EXPECT_EQ(box.Bottom, int(walker->PosY) + 64);
    EXPECT_GT(walker->PosX, 200.0) << "knocked away from the player";

    ASSERT_GE(FramesUntil([&] { return walker->State == CeilingWalkerTask::BurnOut; }, 60), 0);
    EXPECT_EQ(walker->PosY, double(FloorY));
    int index = walker->BoxIndex;
    h.RunFrames(15);
    EXPECT_EQ(walker->Alpha, 255);
    h.RunFrames(1);
    EXPECT_EQ(walker->Alpha, 247);
    EXPECT_EQ(walker->SrcY, 64);
    h.RunFrames(10);
    EXPECT_EQ(walker->BoxIndex, index);
    h.RunFrames(1);
    EXPECT_EQ(walker->BoxIndex, -1);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
    EXPECT_FALSE(h.Tasks<FireEffectTask>().empty());
    ASSERT_GE(FramesUntil([&] { return walker->DeadFlag != 0; }, 40), 0);
    EXPECT_EQ(walker->Alpha, 0);
    h.RunFrames(1);
    EXPECT_TRUE(h.Tasks<CeilingWalkerTask>().empty());
    EXPECT_EQ(Live, 0) << "the destructor does not release the count twice";
    EXPECT_EQ(Gauge, 1);
}

TEST_F(CeilingWalkerTaskTest, OnlyTheGaugeChargingAttacksAddAGaugePointAtTheKnockDown) {
    struct Case {
        int AttackId;
        int Gauge;
    };
    const Case cases[] = {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {23, 1}, {16, 0}, {17, 0}};
    Start({23, FlatFloor(), {}, {}});
    for (const Case& c : cases) {
        Gauge = 0;
        auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
        Strike(walker, c.AttackId);
        h.RunFrames(1);
        EXPECT_EQ(walker->State, CeilingWalkerTask::KnockedDown) << c.AttackId;
        EXPECT_EQ(Gauge, c.Gauge) << c.AttackId;
        walker->DeadFlag = 1;
        HitStopRequest = 0;
        h.RunUntil([] { return Frozen == 0; }, 30);
        h.RunFrames(1);
    }
    EXPECT_EQ(Live, 0);
}

TEST_F(CeilingWalkerTaskTest, StunnedWalkerIsAHarmlessBoxForSixtyFramesThenGoesBackToItsState) {
    Start({23, FlatFloor(), {}, {}});
    PlayerX = 100;
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames + 5);
    ASSERT_EQ(walker->State, CeilingWalkerTask::Walk);
    double x = walker->PosX;
    Strike(walker, 20);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Stunned);
    EXPECT_EQ(walker->StateBeforeStun, CeilingWalkerTask::Walk);
    EXPECT_EQ(walker->Power, 0);
    EXPECT_EQ(walker->HitShape, ShapeNone);
    EXPECT_EQ(walker->PosX, x) << "it stops where it was hit";
    ASSERT_GT(walker->BoxIndex, 0);
    int index = walker->BoxIndex;
    EXPECT_EQ(SolidBoxes[index].Kind, BoxSetAside);
    EXPECT_EQ(SolidBoxes[index].Left, int(x) + 8);
    EXPECT_EQ(SolidBoxes[index].Bottom, FloorY + 64);
    EXPECT_EQ(Live, 1) << "a stun is no knock-down";

    h.RunFrames(7);
    EXPECT_EQ(walker->HitShape, ShapeNone);
    h.RunFrames(1);
    EXPECT_EQ(walker->HitShape, ShapeBox);
    h.RunFrames(51);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Stunned);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxSetAside);
    EXPECT_EQ(walker->PosX, x);
    h.RunFrames(1);
    EXPECT_EQ(walker->State, CeilingWalkerTask::Walk);
    EXPECT_EQ(walker->Power, 2);
    EXPECT_EQ(walker->BoxIndex, -1);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
}

TEST_F(CeilingWalkerTaskTest, WalkerWhoseStunBoxIsTakenOverDiesAtOnceAndCountsForTheGaugeOnce) {
    struct Case {
        bool KnockedDownFirst;
        int Gauge;
    };
    const Case cases[] = {{false, 1}, {true, 1}};
    Start({23, FlatFloor(), {}, {}});
    for (const Case& c : cases) {
        Gauge = 0;
        auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
        h.RunFrames(2);
        Strike(walker, 20);
        h.RunFrames(1);
        if (c.KnockedDownFirst) {
            Strike(walker, 10);
            h.RunFrames(1);
            ASSERT_EQ(walker->State, CeilingWalkerTask::KnockedDown);
        }
        ASSERT_GT(walker->BoxIndex, 0);
        SolidBoxes[walker->BoxIndex].Kind = BoxSolid; // someone else's box now
        h.RunFrames(1);
        EXPECT_EQ(walker->State, CeilingWalkerTask::BoxLost);
        EXPECT_EQ(walker->DeadFlag, 1);
        EXPECT_EQ(walker->BoxIndex, -1);
        EXPECT_EQ(Gauge, c.Gauge);
        h.RunFrames(1);
        EXPECT_EQ(Live, 0);
        EXPECT_EQ(SolidBoxes[1].Kind, BoxSolid) << "the other owner keeps its box";
        SolidBoxCount = 0;
    }
}

TEST_F(CeilingWalkerTaskTest, HardHitWalkerSlidesAfterLandingUntilSlowerThanOnePixelAFrame) {
    Start({23, FlatFloor(), {}, {}});
    PlayerX = 100;
    PlayerY = FloorY;
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames);
    Strike(walker, 16); // knock-back 5 px a frame away from the player, no upward kick
    h.RunFrames(1);
    ASSERT_EQ(walker->State, CeilingWalkerTask::KnockedDown);
    EXPECT_EQ(walker->HardHit, 1);
    EXPECT_DOUBLE_EQ(walker->VelX, 5.0 * 0.95) << "the knocked-down state slides from its first frame";
    double last = walker->VelX;
    int slides = 1;
    while (walker->State == CeilingWalkerTask::KnockedDown && slides < 100) {
        int frame = walker->Frame;
        h.RunFrames(1);
        if (walker->State == CeilingWalkerTask::KnockedDown && walker->Frame == frame)
            continue; // the hit-stop froze this frame
        ++slides;
        if (walker->State == CeilingWalkerTask::KnockedDown) {
            EXPECT_NEAR(walker->VelX, last * 0.95, 1e-9);
            last = walker->VelX;
        }
    }
    EXPECT_EQ(slides, 32) << "5 x 0.95^32 is the first speed below 1";
    EXPECT_EQ(walker->HardHit, 0);
    EXPECT_GT(walker->PosX, 250.0);
}

TEST_F(CeilingWalkerTaskTest, StunnedWalkerHitWhileThePlayerHoldsItKeepsStill) {
    struct Case {
        int32_t PlayerState;
        bool Still;
    };
    const Case cases[] = {{9, true}, {0, false}};
    Start({23, FlatFloor(), {}, {}});
    PlayerX = 100;
    for (const Case& c : cases) {
        auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
        h.RunFrames(2);
        Strike(walker, 20);
        h.RunFrames(1);
        PlayerState = c.PlayerState;
        Strike(walker, 10);
        h.RunFrames(1);
        EXPECT_EQ(walker->State, CeilingWalkerTask::KnockedDown);
        EXPECT_EQ(walker->VelX == 0.0, c.Still) << c.PlayerState;
        PlayerState = -1;
        walker->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(CeilingWalkerTaskTest, WalkerFallingOutOfTheAreaGivesItsCountBackThroughItsDestructor) {
    Start({23, std::vector<std::string>(18, std::string(32, '.')), {}, {}});
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    EXPECT_EQ(Live, 1);
    h.RunFrames(MaterialiseFrames + 1);
    EXPECT_EQ(walker->OnSurface, 0) << "nothing under its feet";
    EXPECT_EQ(walker->State, CeilingWalkerTask::CurlUp);
    ASSERT_GE(FramesUntil([&] { return walker->DeadFlag != 0; }, 120), 0);
    EXPECT_GT(walker->PosY, 416.0);
    EXPECT_EQ(Live, 1) << "still counted until the sweep deletes it";
    h.RunFrames(1);
    EXPECT_EQ(Live, 0);
}

// Releasers live as long as their map, but a switch deletes everything in one go: a walker deleted after its
// releaser must not write into it.
TEST_F(CeilingWalkerTaskTest, MapSwitchDeletingTheReleaserFirstLeavesNoWriteIntoIt) {
    class Releaser : public Character {
    public:
        Releaser() : Character(-1, 0, 0) { CharRegist(TablePlayer); } // deleted before the enemies' table
        int32_t LiveCount = 0;
    };
    for (bool keep : {false, true}) {
        Start({23, FlatFloor(), {}, {}});
        auto* releaser = new Releaser;
        new CeilingWalkerTask(200, FloorY, 0, &releaser->LiveCount);
        new CeilingWalkerTask(260, FloorY, 1, &releaser->LiveCount);
        EXPECT_EQ(releaser->LiveCount, 2);
        h.RunFrames(3);
        h.StartMapScene("./map/stage.txt", keep);
        EXPECT_TRUE(h.Tasks<CeilingWalkerTask>().empty());
    }
}

TEST_F(CeilingWalkerTaskTest, WalkingWalkerIsDrawnAsItsUpperBodyWithTheLegsOfItsStepOverIt) {
    struct Case {
        int Variant;
        double PlayerX;
    };
    const Case cases[] = {{0, 480}, {0, 0}, {1, 480}, {1, 0}};
    WriteCoordinateSheet(h, "enemy5");
    Start({23, FloorAndCeiling(), {}, {"enemy5"}});
    for (const Case& c : cases) {
        PlayerX = c.PlayerX;
        PlayerY = 0;
        bool ceiling = c.Variant == 1;
        auto* walker = new CeilingWalkerTask(200, ceiling ? CeilingY : FloorY, c.Variant, &Live);
        h.RunFrames(MaterialiseFrames + 10);
        ASSERT_EQ(walker->State, CeilingWalkerTask::Walk);
        ASSERT_GE(walker->WalkFrame, 0);
        int x = int(walker->PosX), y = int(walker->PosY);
        bool left = walker->Flip != 0;
        auto sourceX = [&](int base, int dx) { return base + (left ? 47 - dx : dx); };
        // Upper body (144, 64) upright, or (144, 176) upside down; the legs (step, 176, 48 x 32) over its lower
        // half, or over its upper half for a ceiling walker.
        int bodyY = ceiling ? 40 : 5;
        int legsY = ceiling ? 5 : 40;
        uint32_t body = ceiling ? SheetPixel(sourceX(144, 5), 176 + 47 - bodyY) : SheetPixel(sourceX(144, 5), 64 + 5);
        uint32_t legs = ceiling ? SheetPixel(sourceX(walker->WalkFrame, 5), 176 + 31 - legsY)
                                : SheetPixel(sourceX(walker->WalkFrame, 5), 176 + legsY - 32);
        EXPECT_EQ(h.Pixel(x + 5, y + bodyY), body) << c.Variant << " " << c.PlayerX;
        EXPECT_EQ(h.Pixel(x + 5, y + legsY), legs) << c.Variant << " " << c.PlayerX;
        walker->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// A floor walker attacks a player within 80 px of its height and 144 px to either side.
TEST_F(CeilingWalkerTaskTest, FloorWalkerAttacksOnlyAPlayerWithinItsReach) {
    struct Case {
        double Dx, Dy;
        bool Attacks;
    };
    const Case cases[] = {
        {143, 0, true}, {144, 0, false}, {-143, 0, true}, {-144, 0, false},
        {40, 79, true}, {40, 80, false}, {40, -79, true}, {40, -80, false},
    };
    Start({23, FlatFloor(), {}, {}});
    for (const Case& c : cases) {
        PlayerX = 300;
        PlayerY = FloorY;
        auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
        h.RunFrames(MaterialiseFrames + 10);
        ASSERT_EQ(walker->State, CeilingWalkerTask::Walk);
        PlayerX = walker->PosX + c.Dx;
        PlayerY = walker->PosY + c.Dy;
        h.RunFrames(1);
        EXPECT_EQ(walker->State == CeilingWalkerTask::Attack, c.Attacks) << c.Dx << ", " << c.Dy;
        walker->DeadFlag = 1;
        for (EnemyArchBulletTask* b : h.Tasks<EnemyArchBulletTask>())
            b->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// Knocked down in the air it keeps its sideways speed while it rises and falls, and only once it falls faster
// than 5.9 px a frame (the 6 of its limit) does that speed shrink by 5 % a frame.
TEST_F(CeilingWalkerTaskTest, WalkerKnockedDownInTheAirDriftsAtFullSpeedUntilItFallsAtItsLimit) {
    Start({23, std::vector<std::string>(18, std::string(32, '.')), {}, {}});
    PlayerX = 100;
    PlayerY = 40;
    auto* walker = new CeilingWalkerTask(200, 0, 0, &Live);
    h.RunFrames(3);
    Strike(walker, 10);
    struct Step {
        int Frame;
        double PosX, VelY;
    };
    const Step steps[] = {{1, 202.8, -2.1},  {21, 258.8, 5.9},   {22, 261.6, 6.0},
                          {23, 264.26, 6.0}, {24, 266.787, 6.0}, {25, 269.18765, 6.0}};
    int run = 0;
    for (const Step& s : steps) {
        h.RunFrames(s.Frame - run);
        run = s.Frame;
        ASSERT_EQ(walker->State, CeilingWalkerTask::KnockedDown);
        EXPECT_NEAR(walker->PosX, s.PosX, 1e-9) << s.Frame;
        EXPECT_NEAR(walker->VelY, s.VelY, 1e-9) << s.Frame;
    }
}

TEST_F(CeilingWalkerTaskTest, WalkerHeadingLeftTurnsAtALedgeThatItsLeftFootFinds) {
    // The mirror of the ledge on the right: floor from x 320, a wall at x 368..383.
    std::vector<std::string> rows(18, std::string(32, '.'));
    rows[16] = std::string(20, '.') + std::string(12, '#');
    for (int r = 12; r < 16; ++r)
        rows[r][23] = '#';
    Start({23, rows, {}, {}});
    PlayerX = 0;
    Health = 0;
    auto* walker = new CeilingWalkerTask(314, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames);
    ASSERT_EQ(walker->Flip, 1);
    const auto [turns, xs] = WalkFor(walker, 90, true);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(turns, (std::vector<int>{7, 47, 87}));
    EXPECT_EQ(xs[69], 309.0);
    for (int n = 71; n < 87; ++n)
        EXPECT_EQ(xs[n - 1], 308.0) << "stopped at the ledge, frame " << n;
}

TEST_F(CeilingWalkerTaskTest, BeltCarriesAWalkerUntilItsLeftFootLeavesIt) {
    // A right-pushing belt under x 0..159; the left foot is 12 px into the walker's 48.
    std::vector<std::string> belts(18, std::string(32, '.'));
    belts[16] = std::string(10, 'R') + std::string(22, '.');
    StartStageMap(h, {30, FlatFloor(), belts, {}});
    PlayerX = 480;
    PlayerY = 0;
    Health = 4;
    auto* walker = new CeilingWalkerTask(100, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames + 1);
    // Frames 23 to 26. The belt moves it after its step: on frame 24 the step to 147.5 leaves the foot at x 159,
    // still on the belt; on frame 25 the step to 149.4 takes it off.
    const double xs[] = {146.5, 148.4, 149.4, 150.4};
    h.RunFrames(22);
    for (int n = 0; n < 4; ++n) {
        h.RunFrames(1);
        EXPECT_NEAR(walker->PosX, xs[n], 1e-9) << n + 23;
    }
}

// Curled up (sprite x 48 or 0 of row 0) a floor walker's body is the lower 32 px of its 24-px column.
TEST_F(CeilingWalkerTaskTest, CurledUpFloorWalkerTouchesThePlayerOnlyWithItsLowBox) {
    Start({23, std::vector<std::string>(18, std::string(32, '.')), {}, {}});
    auto* walker = new CeilingWalkerTask(200, 100, 0, &Live);
    h.RunFrames(25); // walked on nothing: curling up, still at y 100
    ASSERT_EQ(walker->State, CeilingWalkerTask::CurlUp);
    ASSERT_EQ(walker->SrcX, 48);
    ASSERT_EQ(walker->PosY, 100.0);
    struct Case {
        double Left, Top; // of a 10 x 10 body; the low box spans x 212..236, y 128..160
        bool Touches;
    };
    const Case cases[] = {{215, 118.5, true}, {215, 118, false}, {215, 159.5, true}, {215, 160, false},
                          {202.5, 140, true}, {202, 140, false}, {235.5, 140, true}, {236, 140, false}};
    auto* body = new BodyProbe(0, 0, 10, 10);
    for (const Case& c : cases) {
        body->PosX = c.Left;
        body->PosY = c.Top;
        body->Hits[0] = HitRecord{};
        CollideTasks();
        EXPECT_EQ(body->Hits[0].Kind == HitKindEnemy, c.Touches) << c.Left << "," << c.Top;
    }
}

// While it charges its lob, two pairs of filled white discs glow additively (80 each) over its two hands,
// 5 and 10 px across, then 7 and 14, by turns every three frames. No enemy sheet here: only the glow shows.
TEST_F(CeilingWalkerTaskTest, ChargingWalkerGlowsWithTwoDiscsOverEachHandThatPulse) {
    Start({23, FlatFloor(), {}, {}});
    PlayerX = 300;
    PlayerY = FloorY;
    auto* walker = new CeilingWalkerTask(200, FloorY, 0, &Live);
    h.RunFrames(MaterialiseFrames + 10);
    PlayerX = walker->PosX + 100;
    struct Look {
        int Frames;       // into the attack
        int Inner, Outer; // the last pixels out from a hand's centre, along its row, in the inner and outer disc
    };
    const Look looks[] = {{5, -1, -1}, {6, 5, 10}, {8, 5, 10}, {9, 7, 14}, {11, 7, 14}, {12, 5, 10}};
    int run = 0;
    for (const Look& l : looks) {
        h.RunFrames(l.Frames - run);
        run = l.Frames;
        ASSERT_EQ(walker->State, CeilingWalkerTask::Attack);
        const int left = int(walker->PosX) + 12, right = int(walker->PosX) + 35, y = int(walker->PosY) + 8;
        for (int d = 0; d <= 16; ++d) {
            const uint32_t glow = d <= l.Inner ? 0xFFA0A0A0u : d <= l.Outer ? 0xFF505050u : 0xFF000000u;
            EXPECT_EQ(h.Pixel(left - d, y), glow) << l.Frames << ": " << d << " left of the left hand";
            EXPECT_EQ(h.Pixel(right + d, y), glow) << l.Frames << ": " << d << " right of the right hand";
        }
    }
}
