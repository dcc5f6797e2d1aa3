#include "enemies/EnemyArchBulletTask.h"

#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"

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
