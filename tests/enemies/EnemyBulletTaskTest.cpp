/*
 * Tests of EnemyBulletTask, the straight-flying enemy shot, built either by angle (x, y, speed,
 * kind, flip, angle) or aimed at a point (x, y, targetX, targetY, speed, kind, flip). Most tests
 * call Update directly on a fresh bullet and read its velocity, sprite source, DeadFlag and the
 * task counts it leaves behind. Only the drawing test runs the real frame loop. Reset runs before
 * and after each test and at the top of each looped case, so TaskCounts and the scroll start from
 * zero every time.
 */
#include "enemies/EnemyBulletTask.h"

#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/gimmicks/GimmickScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {
class EnemyBulletTaskTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Clearing every task here is what makes the TaskCounts checks below count only what the
    // bullet under test spawned.
    static void Reset() {
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
        ClearEnemyShots = 0;
    }
};

constexpr double Pi = std::numbers::pi;

// The smoke puffs that bullets leave when they end on something go into the effect table.
int SmokePuffs() {
    return TaskCounts[TableEffect];
}
} // namespace

TEST_F(EnemyBulletTaskTest, AngleZeroFliesStraightUpAndPositiveAnglesTurnClockwise) {
    struct Case {
        double Angle, VelX, VelY;
    };
    const double s = 3.5;
    // Velocity is (s sin a, -s cos a), so angle 0 is straight up and pi/2 is to the right; at pi/4
    // both components are 3.5 / sqrt 2, about 2.475.
    const Case cases[] = {
        {0.0, 0.0, -s},
        {Pi / 2, s, 0.0},
        {-Pi / 2, -s, 0.0},
        {Pi, 0.0, s},
        {Pi / 4, s / std::sqrt(2.0), -s / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        auto* bullet = new EnemyBulletTask(100, 100, s, 0, 0, c.Angle);
        EXPECT_NEAR(bullet->VelX, c.VelX, 1e-12) << c.Angle;
        EXPECT_NEAR(bullet->VelY, c.VelY, 1e-12) << c.Angle;
        // Beyond the listed values, these two checks pin the general formula for every case.
        EXPECT_NEAR(bullet->VelX, s * std::sin(c.Angle), 1e-12) << c.Angle;
        EXPECT_NEAR(bullet->VelY, -s * std::cos(c.Angle), 1e-12) << c.Angle;
    }
}

TEST_F(EnemyBulletTaskTest, AimedBulletFliesAtItsTargetAndStraightDownWhenTheTargetIsItsStart) {
    struct Case {
        int TargetX, TargetY;
        double Speed, VelX, VelY;
    };
    // From (100, 100), the target (103, 104) is a 3-4-5 offset, so speed 10 gives (6, 8). A target
    // equal to the start falls back to straight down at full speed, (0, 2). A target 50 px to the
    // left gives (-3, 0).
    const Case cases[] = {{103, 104, 10.0, 6.0, 8.0}, {100, 100, 2.0, 0.0, 2.0}, {50, 100, 3.0, -3.0, 0.0}};
    for (const Case& c : cases) {
        auto* bullet = new EnemyBulletTask(100, 100, c.TargetX, c.TargetY, c.Speed, 11, 1);
        EXPECT_DOUBLE_EQ(bullet->VelX, c.VelX);
        EXPECT_DOUBLE_EQ(bullet->VelY, c.VelY);
    }
}

TEST_F(EnemyBulletTaskTest, IsAnEnemyShotThatHurtsForTwoWithASmallCircle) {
    auto* bullet = new EnemyBulletTask(100, 100, 3.0, 22, 1, 0.0);
    EXPECT_EQ(bullet->TaskTable, TableEnemyShot);
    EXPECT_EQ(bullet->DrawLayer, 9);
    EXPECT_EQ(bullet->TypeId, -1);
    EXPECT_EQ(bullet->Power, 2);
    EXPECT_EQ(bullet->HitShape, ShapeCircle);
    EXPECT_EQ(bullet->HitW, 3);
    EXPECT_EQ(bullet->Flip, 1);
}

TEST_F(EnemyBulletTaskTest, EndsSilentlyOnlyOnceMoreThan32PixelsOutsideTheView) {
    struct Case {
        int X, Y;
        double Angle;
        int ScrollX, ScrollY;
        int AliveUpdates; // updates that leave it inside, moving 1 px a frame
    };
    // With a 512 x 288 view, a bullet survives up to 32 px past each edge: x -32..544 and y
    // -32..320 at scroll (0, 0). In the last case the view starts at x 400, so 944 = 400 + 512 +
    // 32; from 938 it lives six updates and leaves on the seventh.
    const Case cases[] = {
        {-30, 100, -Pi / 2, 0, 0, 2},    // -31, -32 inside; -33 out
        {542, 100, Pi / 2, 0, 0, 2},     // 543, 544; 545 out
        {100, -30, 0.0, 0, 0, 2},        // up
        {100, 318, Pi, 0, 0, 2},         // down: 319, 320; 321 out
        {938, 600, Pi / 2, 400, 300, 6}, // the view has moved: 944 is its right margin
    };
    for (const Case& c : cases) {
        Reset();
        ScrollX = c.ScrollX;
        ScrollY = c.ScrollY;
        auto* bullet = new EnemyBulletTask(c.X, c.Y, 1.0, 0, 0, c.Angle);
        for (int n = 0; n < c.AliveUpdates; ++n) {
            bullet->Update();
            EXPECT_FALSE(bullet->DeadFlag) << c.X << "," << c.Y << " update " << n;
        }
        // This update takes it one pixel past the margin.
        bullet->Update();
        EXPECT_TRUE(bullet->DeadFlag) << c.X << "," << c.Y;
        EXPECT_EQ(SmokePuffs(), 0) << "leaving the view makes no smoke";
    }
}

TEST_F(EnemyBulletTaskTest, PositionThatIsNotANumberCountsAsOutsideTheView) {
    auto* bullet = new EnemyBulletTask(100, 100, 1.0, 0, 0, 0.0);
    // A NaN velocity makes the position NaN, and every comparison with NaN is false; the test pins
    // that such a position counts as outside.
    bullet->VelX = std::numeric_limits<double>::quiet_NaN();
    bullet->Update();
    EXPECT_TRUE(bullet->DeadFlag);
}

TEST_F(EnemyBulletTaskTest, ClearEnemyShotsEndsEveryBulletOnScreenWithASmokePuffButNotOneThatHasJustLeft) {
    auto* onScreen = new EnemyBulletTask(100, 100, 1.0, 0, 0, 0.0);
    // It starts on the left margin and flies left at 1 px a frame, so its update takes it to x
    // -33, outside. It ends silently, which is why only two puffs are counted.
    auto* leaving = new EnemyBulletTask(-32, 100, 1.0, 1, 0, -Pi / 2);
    auto* aimed = new EnemyBulletTask(300, 200, 0, 0, 3.0, 20, 0);
    ClearEnemyShots = 1;
    for (EnemyBulletTask* bullet : {onScreen, leaving, aimed})
        bullet->Update();
    EXPECT_TRUE(onScreen->DeadFlag);
    EXPECT_TRUE(leaving->DeadFlag);
    EXPECT_TRUE(aimed->DeadFlag);
    EXPECT_EQ(SmokePuffs(), 2);
}

TEST_F(EnemyBulletTaskTest, TouchingThePlayerDoesNotEndIt) {
    auto* bullet = new EnemyBulletTask(100, 100, 1.0, 0, 0, 0.0);
    // The first hit slot is filled by hand, as the collision pass would fill it for contact with
    // the player.
    bullet->Hits[0] = {HitKindPlayer, 0, 0, -1, 0.0, 0.0};
    bullet->Update();
    EXPECT_FALSE(bullet->DeadFlag);
}

TEST_F(EnemyBulletTaskTest, AnimatesByKindAndOnlyKinds20To22LeaveTrailsEveryFourthFrame) {
    struct Case {
        int Kind;
        int SrcY;
        int SrcX[13]; // after updates 1..13 (frames 0..12)
        std::vector<int> TrailFrames;
    };
    // Kinds 0 and 11 share row 112 (bases 0 and 128) and step 16 px every three frames through
    // four steps. Kinds 20 and 21 use row 192 (bases 0 and 64) and step every two frames up and
    // back down. Only those two leave trails, on frames 0, 4, 8 and 12.
    const Case cases[] = {
        {0, 112, {0, 0, 0, 16, 16, 16, 32, 32, 32, 48, 48, 48, 0}, {}},
        {11, 112, {128, 128, 128, 144, 144, 144, 160, 160, 160, 176, 176, 176, 128}, {}},
        {20, 192, {0, 0, 16, 16, 32, 32, 48, 48, 32, 32, 16, 16, 0}, {0, 4, 8, 12}},
        {21, 192, {64, 64, 80, 80, 96, 96, 112, 112, 96, 96, 80, 80, 64}, {0, 4, 8, 12}},
    };
    for (const Case& c : cases) {
        Reset();
        // At 0.5 px a frame straight down, 13 updates move it 6.5 px, so it stays in the view.
        auto* bullet = new EnemyBulletTask(100, 100, 0.5, c.Kind, 0, Pi);
        EXPECT_EQ(bullet->SrcY, c.SrcY);
        EXPECT_DOUBLE_EQ(bullet->GlowScale, 0.6);
        std::vector<int> trailFrames;
        for (int n = 0; n < 13; ++n) {
            // A rise in the general-table count across one update marks a trail spawned by that
            // update.
            const int trails = TaskCounts[TableGeneral];
            bullet->Update();
            EXPECT_EQ(bullet->SrcX, c.SrcX[n]) << "kind " << c.Kind << " frame " << n;
            if (TaskCounts[TableGeneral] > trails)
                trailFrames.push_back(n);
        }
        EXPECT_EQ(trailFrames, c.TrailFrames) << "kind " << c.Kind;
    }
}

TEST_F(EnemyBulletTaskTest, AnimationOfKinds20To22RunsUpAndBackDown) {
    const int steps[12] = {0, 16, 32, 48, 32, 16, 0, 16, 32, 48, 32, 16};
    // For example, frame 9 gives steps[4] = 32, so base 128 yields 160; the cycle repeats every 12
    // frames.
    for (int frame = 0; frame < 24; ++frame)
        EXPECT_EQ(BulletAnimX(128, frame), 128 + steps[frame / 2]) << frame;
}

TEST_F(EnemyBulletTaskTest, UnsupportedKindKeepsTheCornerSpriteAndNoHalo) {
    // Kinds 19 and 23 sit just outside the trailing range 20..22; kinds 2 and 5 lie between the
    // supported kinds.
    for (int kind : {2, 5, 19, 23}) {
        Reset();
        auto* bullet = new EnemyBulletTask(100, 100, 1.0, kind, 0, 0.0);
        for (int n = 0; n < 5; ++n)
            bullet->Update();
        EXPECT_EQ(bullet->SrcX, 0) << kind;
        EXPECT_EQ(bullet->SrcY, 0) << kind;
        EXPECT_EQ(bullet->GlowScale, 0.0) << kind;
        EXPECT_EQ(TaskCounts[TableGeneral], 0) << kind << ": no trail";
    }
}

namespace {
// A texel added at parameter p over a pixel, as the compositor rounds it.
uint32_t Added(uint32_t pixel, uint32_t texel, uint32_t p) {
    // Rounded division by 255 without a divide. For 255 * 255 = 65025: 65153 + 254 = 65407, and
    // shifting right by 8 gives 255.
    auto div255 = [](uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    // Alpha is always opaque; each of R, G and B is the pixel channel plus the scaled texel
    // channel, clamped at 255.
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0})
        out |= std::min(255u, (pixel >> shift & 0xFF) + div255((texel >> shift & 0xFF) * p)) << shift;
    return out;
}
} // namespace

// Through the real frame loop with a common sheet whose every pixel names its source, over black.
TEST(EnemyBulletTaskDrawing, RoundBulletAddsItsHighlightOverItsSpriteAndAnimatedOneLeavesAFadingTrail) {
    using namespace StageEnemyFixture;
    Harness h;
    WriteCoordinateSheet(h, "common");
    StartStageMap(h, {23, {}, {}, {}});
    new EnemyBulletTask(300, 150, 0.0, 0, 0, 0.0);      // still, sprite (0, 112), highlight (64, 112)
    new EnemyBulletTask(100, 200, 20.0, 20, 0, Pi / 2); // 20 px a frame to the right, sprite (0, 192)
    // After one frame, the still bullet sits at its start and the moving one has gone 20 px right.
    h.RunFrames(1);
    ASSERT_EQ(ScrollX, 0);
    ASSERT_EQ(ScrollY, 0);
    // The sprite is 16 x 16 centred on the bullet, so dx and dy run from -8 to 7 and sample the
    // sheet at (8 + dx, 120 + dy); the highlight is added at full strength.
    for (auto [dx, dy] : {std::pair{-8, -8}, {7, -8}, {-8, 7}, {7, 7}, {0, 0}, {3, -5}}) {
        const uint32_t sprite = SheetPixel(8 + dx, 120 + dy), highlight = SheetPixel(72 + dx, 120 + dy);
        EXPECT_EQ(h.Pixel(300 + dx, 150 + dy), Added(sprite, highlight, 255)) << dx << "," << dy;
    }
    // One pixel past each edge of the sprite stays black.
    for (auto [dx, dy] : {std::pair{-9, 0}, {8, 0}, {0, -9}, {0, 8}})
        EXPECT_EQ(h.Pixel(300 + dx, 150 + dy), 0xFF000000u) << dx << "," << dy;

    // The trail image of its first frame stays where it started, already a step shrunk (0.95) and faded (152).
    EXPECT_EQ(h.Pixel(100, 200), Added(0xFF000000u, SheetPixel(8, 200), 152));
    // (92, 192) and (107, 207) are the trail image's top-left and bottom-right pixels, sampling
    // the sheet's (0, 192) and (15, 207).
    EXPECT_EQ(h.Pixel(92, 192), Added(0xFF000000u, SheetPixel(0, 192), 152));
    EXPECT_EQ(h.Pixel(107, 207), Added(0xFF000000u, SheetPixel(15, 207), 152));
    // As with the round bullet, nothing is drawn one pixel past the trail image's edges.
    for (auto [dx, dy] : {std::pair{-9, 0}, {8, 0}, {0, -9}, {0, 8}})
        EXPECT_EQ(h.Pixel(100 + dx, 200 + dy), 0xFF000000u) << dx << "," << dy;
}
