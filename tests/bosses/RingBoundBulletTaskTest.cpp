/*
 * Tests for the ring-shaped enemy shot, driven through a test arena's steps. The first test checks
 * the fields set at construction and the sprite columns the shot steps through frame by frame. The
 * second is a table of start positions, velocities, start frames and clear-shot flags. For each
 * case it checks whether the ring passes through the floor, bounces or flies on, and that a dead
 * ring leaves exactly one explosion task at its position.
 */
#include "bosses/RingBoundBulletTask.h"

#include "core/FrameState.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/ExplodeCircle2Task.h"
#include "tests/bosses/RaiwallArena.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RingBoundBulletTask, IsABigEnemyShotCentredOnItsPoint) {
    RaiwallArena arena;
    auto* ring = new RingBoundBulletTask(8300, 100, -2.0, 1.0, 1);
    EXPECT_EQ(ring->TaskTable, TableEnemyShot);
    EXPECT_EQ(ring->DrawLayer, 13);
    EXPECT_EQ(ring->Graphic, EffectSheet);
    EXPECT_EQ(ring->Power, 2);
    EXPECT_EQ(ring->HitShape, ShapeCircle);
    EXPECT_EQ(ring->HitX, 0);
    EXPECT_EQ(ring->HitY, 0);
    EXPECT_EQ(ring->HitW, 13);
    EXPECT_EQ(ring->Flip, 1);
    EXPECT_EQ(ring->SrcY, 112);
    EXPECT_EQ(ring->LifeFrames, 300);
    EXPECT_EQ(ring->BounceDelay, 12);
    // Each column is shown for six steps and the columns lie 32 pixels apart: 416, then 448, then
    // 480 from the thirteenth step.
    const int frames[] = {416, 416, 416, 416, 416, 416, 448, 448, 448, 448, 448, 448, 480};
    for (int expected : frames) {
        arena.Step();
        EXPECT_EQ(ring->SrcX, expected);
    }
}

TEST(RingBoundBulletTask, BouncesOnceClearOfTheMouthAndBurstsOnlyWhenSpent) {
    // The floor lies at y 256 (the ring's 24-pixel box meets it with its centre at 244).
    struct Case {
        const char* Name;
        double X, Y, Vx, Vy;
        int StartFrame;
        uint8_t ClearShots;
        int Steps;
        // After the steps:
        bool Dead;
        double EndVy;
        double EndY; // NaN: not checked
    };
    // NaN marks an end height that is not checked; it is tested with isnan because NaN never
    // compares equal.
    const double any = std::nan("");
    const Case cases[] = {
        {"passes through the floor while leaving the mouth", 8300, 240, 0, 3.5, 0, 0, 13, false, 3.5, 240 + 13 * 3.5},
        {"bounces off the floor once clear", 8300, 230, 0, 3.5, 13, 0, 5, false, -3.5, any},
        {"a spent ring bursts at its first bounce, before moving", 8300, 241.5, 0, 3.5, 301, 0, 1, true, 0.0, 241.5},
        {"a spent ring in the air flies on", 8300, 100, 0, 3.5, 301, 0, 5, false, 3.5, 100 + 5 * 3.5},
        {"a young ring outside the view flies on", 8064 - 100, 100, -3.5, 0, 20, 0, 10, false, 0.0, any},
        {"a spent ring outside the view bursts", 8064 - 100, 100, -3.5, 0, 301, 0, 1, true, 0.0, 100},
        {"cleared shots burst at once", 8300, 100, 0, 3.5, 0, 1, 1, true, 0.0, 100},
    };
    for (const Case& c : cases) {
        RaiwallArena arena;
        // The constructor takes whole pixels, so PosY is then set to the exact value; 241.5 would
        // otherwise truncate to 241.
        auto* ring = new RingBoundBulletTask(int(c.X), int(c.Y), c.Vx, c.Vy, 0);
        ring->PosY = c.Y;
        // Start frames are set just past the fields checked above: 13 is past BounceDelay 12, and
        // 301 is past LifeFrames 300, which makes the ring spent.
        ring->Frame = c.StartFrame;
        ClearEnemyShots = c.ClearShots;
        arena.Step(c.Steps);
        EXPECT_EQ(ring->DeadFlag, c.Dead ? 1 : 0) << c.Name;
        EXPECT_DOUBLE_EQ(ring->VelY, c.EndVy) << c.Name;
        if (!std::isnan(c.EndY)) {
            EXPECT_DOUBLE_EQ(ring->PosY, c.EndY) << c.Name;
        }
        auto bursts = arena.H().Tasks<ExplodeCircle2Task>();
        // ASSERT stops the case before bursts[0] is read when the count is wrong.
        ASSERT_EQ(bursts.size(), c.Dead ? 1u : 0u) << c.Name;
        if (c.Dead) {
            EXPECT_EQ(int(bursts[0]->PosX), int(ring->PosX)) << c.Name;
            EXPECT_EQ(int(bursts[0]->PosY), int(ring->PosY)) << c.Name;
            EXPECT_EQ(bursts[0]->BurstsLeft, 6) << c.Name;
            EXPECT_EQ(bursts[0]->BurstInterval, 2) << c.Name;
            EXPECT_EQ(bursts[0]->Width, 16 + 1)
                << c.Name << ": the flash starts as wide as the ring and has widened once";
        }
        // The flag is global, so it is reset here to keep it from carrying into the next case.
        ClearEnemyShots = 0;
    }
}
