#include "enemies/EnemyArchBulletTask.h"

#include "core/Collision.h"
#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/gimmicks/GimmickScene.h"

#include <gtest/gtest.h>

namespace {
class EnemyArchBulletTaskTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
        ClearEnemyShots = 0;
    }
};
} // namespace

TEST_F(EnemyArchBulletTaskTest, ReachesItsApexHalfWayToATargetAtItsOwnHeight) {
    // Thrown up at 4 px a frame under 0.2: the throw comes back to its height after 40 frames, 100 px on.
    auto* bullet = new EnemyArchBulletTask(100, 250, 200.0, 250.0, -4.0, 0.2, 6.0);
    EXPECT_EQ(bullet->TaskTable, TableEnemyShot);
    EXPECT_EQ(bullet->DrawLayer, 9);
    EXPECT_DOUBLE_EQ(bullet->VelX, 2.5);
    double highest = bullet->PosY;
    int apexUpdate = 0;
    double apexX = 0.0;
    for (int n = 1; n <= 30; ++n) {
        bullet->Update();
        ASSERT_FALSE(bullet->DeadFlag) << n;
        if (bullet->PosY < highest - 1e-9) {
            highest = bullet->PosY;
            apexUpdate = n;
            apexX = bullet->PosX;
        }
    }
    EXPECT_EQ(apexUpdate, 20);
    EXPECT_NEAR(highest, 250.0 - 42.0, 1e-9); // 4 + 3.8 + ... + 0.2
    EXPECT_NEAR(apexX, 150.0, 1e-9);
}

TEST_F(EnemyArchBulletTaskTest, OnceFallingAtFullSpeedItLoses2PercentOfItsHorizontalSpeedAFrame) {
    auto* bullet = new EnemyArchBulletTask(100, 0, 160.0, 100.0, 1.0, 0.5, 2.0);
    double vx = bullet->VelX;
    ASSERT_GT(vx, 0.0);
    bullet->Update(); // 1.5
    EXPECT_DOUBLE_EQ(bullet->VelX, vx);
    bullet->Update(); // 2.0, not above the limit
    EXPECT_DOUBLE_EQ(bullet->VelX, vx);
    for (int n = 0; n < 3; ++n) {
        bullet->Update();
        vx *= 0.98;
        EXPECT_DOUBLE_EQ(bullet->VelY, 2.0);
        EXPECT_DOUBLE_EQ(bullet->VelX, vx);
    }
}

TEST_F(EnemyArchBulletTaskTest, TargetItCannotReachGivesNoHorizontalSpeed) {
    auto* bullet = new EnemyArchBulletTask(100, 250, 200.0, 100.0, -4.0, 0.2, 6.0); // 150 px up; it rises 40
    EXPECT_EQ(bullet->VelX, 0.0);
}

TEST_F(EnemyArchBulletTaskTest, MayFlyFarAboveTheViewButNotBelowIt) {
    struct Case {
        int Y;
        double Vy;
        bool Dead;
    };
    const Case cases[] = {{-250, -1.0, false}, {-256, -1.0, true}, {351, 1.0, false}, {352, 1.0, true}};
    for (const Case& c : cases) {
        Reset();
        auto* bullet = new EnemyArchBulletTask(100, c.Y, 100.0, 0.0, c.Vy, 0.0, 6.0);
        bullet->Update();
        EXPECT_EQ(bool(bullet->DeadFlag), c.Dead) << c.Y;
        EXPECT_EQ(TaskCounts[TableEffect], 0);
    }
}

TEST_F(EnemyArchBulletTaskTest, LeavesATrailEverySecondFrameAndEndsWithSmokeOnClearEnemyShots) {
    auto* bullet = new EnemyArchBulletTask(100, 100, 150.0, 100.0, -3.0, 0.2, 6.0);
    for (int n = 0; n < 5; ++n)
        bullet->Update();
    EXPECT_EQ(TaskCounts[TableGeneral], 3); // frames 0, 2, 4
    ClearEnemyShots = 1;
    bullet->Update();
    EXPECT_TRUE(bullet->DeadFlag);
    EXPECT_EQ(TaskCounts[TableGeneral], 3);
    EXPECT_EQ(TaskCounts[TableEffect], 1);
}

TEST_F(EnemyArchBulletTaskTest, LeavesSilentlyOnlyOnceMoreThan32PixelsLeftOrRightOfTheView) {
    struct Case {
        int X;
        double Vx;
        bool Dead;
    };
    const Case cases[] = {{-31, -1.0, false}, {-32, -1.0, true}, {543, 1.0, false}, {544, 1.0, true}};
    for (const Case& c : cases) {
        Reset();
        ScrollX = 0;
        auto* bullet = new EnemyArchBulletTask(c.X, 100, 100.0, 0.0, 0.0, 0.0, 6.0);
        bullet->VelX = c.Vx;
        bullet->Update();
        EXPECT_EQ(bool(bullet->DeadFlag), c.Dead) << c.X;
        EXPECT_EQ(TaskCounts[TableEffect], 0);
    }
}

// Through the real frame loop, over a grey backdrop, with a common sheet whose every pixel names its source.
TEST(EnemyArchBulletTaskDrawing, DrawsItsUnmirroredSpriteOfTheRunningStepOverADarkHaloAtSixTenths) {
    using namespace StageEnemyFixture;
    Harness h;
    WriteCoordinateSheet(h, "common");
    StartStageMap(h, {23, {}, {}, {}});
    const uint32_t grey = 0xFFC8C8C8u;
    new Backdrop(200, 200, 200);
    auto* bullet = new EnemyArchBulletTask(200, 120, 200.0, 120.0, 0.0, 0.0, 6.0);
    ASSERT_EQ(bullet->VelX, 0.0);
    // The running steps of its sprite x, two frames each: 0, 16, 32, 48, 32, 16.
    const int steps[] = {0, 0, 16, 16, 32, 32, 48, 48, 32, 32, 16, 16, 0};
    for (int n = 0; n < 13; ++n) {
        h.RunFrames(1);
        ASSERT_EQ(ScrollX, 0);
        ASSERT_EQ(ScrollY, 0);
        for (int d : {-8, -1, 0, 7})
            EXPECT_EQ(h.Pixel(200 + d, 120 + d), SheetPixel(steps[n] + 8 + d, 192 + 8 + d)) << n << " " << d;
    }
    // The halo is the 32 x 32 square at (80, 64) shrunk to 0.6 and taken off the backdrop at half strength: it
    // reaches 10 px left and above the centre and 9 px right and below, past the sprite's 8 and 7.
    auto halo = [&](int dx, int dy) {
        const int u = int((dx + 0.5) / 0.6 + 16.0), v = int((dy + 0.5) / 0.6 + 16.0);
        return Subtracted(grey, SheetPixel(80 + u, 64 + v), 128);
    };
    struct Probe {
        int DX, DY;
        uint32_t Colour;
    };
    const Probe probes[] = {
        {-10, 0, halo(-10, 0)},
        {-9, -3, halo(-9, -3)},
        {9, 0, halo(9, 0)},
        {8, 5, halo(8, 5)},
        {0, -10, halo(0, -10)},
        {3, 9, halo(3, 9)},
        {-10, -10, halo(-10, -10)},
        {9, 9, halo(9, 9)},
        {-11, 0, grey},
        {10, 0, grey},
        {0, -11, grey},
        {0, 10, grey},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(200 + p.DX, 120 + p.DY), p.Colour) << p.DX << "," << p.DY;
}

// The collision pass against a 10 x 10 stand-in for the player's body: the bullet hurts for 2 through a circle
// of radius 3 around its position, and every comparison of the pass is strict.
TEST_F(EnemyArchBulletTaskTest, HurtsThePlayerForTwoThroughACircleOfRadius3AroundItsCentre) {
    struct Case {
        double Left, Top;
        bool Hits;
    };
    const Case cases[] = {
        {102.9, 95, true}, {103, 95, false}, {87.1, 95, true}, {87, 95, false},
        {95, 102.9, true}, {95, 103, false}, {95, 87.1, true}, {95, 87, false},
    };
    for (const Case& c : cases) {
        Reset();
        new EnemyArchBulletTask(100, 100, 100.0, 100.0, 0.0, 0.0, 6.0);
        auto* body = new StageEnemyFixture::BodyProbe(0, 0, 10, 10);
        body->PosX = c.Left;
        body->PosY = c.Top;
        CollideTasks();
        EXPECT_EQ(body->Hits[0].Kind, c.Hits ? HitKindEnemyShot : 0) << c.Left << "," << c.Top;
        if (c.Hits) {
            EXPECT_EQ(body->Hits[0].Power, 2);
            EXPECT_EQ(body->Hits[0].OtherType, -1);
        }
    }
}
