/*
 * Checks the helper that picks a random point in a rectangle and spawns an effect of the given
 * type there: 0 builds a fire, 2 an explosion, 3 a rising smoke puff, and other types nothing. The
 * tests count the random draws it makes by comparing the next number with ValueAfter. With both
 * last-point pointers given, it redraws up to 32 times to land at least the given distance from
 * the previous point.
 */
#include "effects/SpawnRandomEffect.h"

#include "effects/ExplodeEffectTask.h"
#include "effects/FireEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"

#include "core/Geometry.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

namespace {
// The value PickRandom(1000) gives after `draws` draws from a fresh seed.
int ValueAfter(int seed, int draws) {
    SeedRandom(seed);
    for (int i = 0; i < draws; ++i)
        PickRandom(0);
    return PickRandom(1000);
}
} // namespace

class SpawnRandomEffectTest : public TaskTest {};

TEST_F(SpawnRandomEffectTest, EachTypeBuildsItsEffectAtTheRandomPoint) {
    SeedRandom(11);
    // With seed 11 these are the offsets the spawn will draw, using bounds one less than the width
    // and the height.
    int dx = PickRandom(39);
    int dy = PickRandom(29);
    struct Case {
        int type;
        int table;
    };
    for (const Case& c : {Case{0, TableGeneral}, Case{2, TableGeneral}, Case{3, TableEffect}}) {
        Reset();
        SeedRandom(11);
        // Arguments: point (100, 50), a 40 x 30 rectangle, the type, layer 5, no last-point
        // pointers and a least distance of 16.
        SpawnRandomEffect(100, 50, 40, 30, c.type, 5, nullptr, nullptr, 16);
        ASSERT_EQ(TaskCounts[c.table], 1) << c.type;
        Character* effect = TaskTables[c.table][0];
        EXPECT_EQ(effect->DrawLayer, 5);
        switch (c.type) {
        case 0:
            ASSERT_NE(dynamic_cast<FireEffectTask*>(effect), nullptr);
            // Fire is placed 16 px up and left of the picked point.
            EXPECT_EQ(effect->PosX, 100 + dx - 16);
            EXPECT_EQ(effect->PosY, 50 + dy - 16);
            EXPECT_EQ(static_cast<FireEffectTask*>(effect)->StartDelay, 0);
            break;
        case 2:
            ASSERT_NE(dynamic_cast<ExplodeEffectTask*>(effect), nullptr);
            EXPECT_EQ(effect->PosX, 100 + dx);
            EXPECT_EQ(static_cast<ExplodeEffectTask*>(effect)->ExplodeKind, 0);
            break;
        case 3:
            ASSERT_NE(dynamic_cast<SmallSmokeEffectTask*>(effect), nullptr);
            // Smoke is placed 8 px up and left of the picked point, with speed -1 and period 12.
            EXPECT_EQ(effect->PosX, 100 + dx - 8);
            EXPECT_EQ(effect->PosY, 50 + dy - 8);
            EXPECT_DOUBLE_EQ(effect->VelY, -1.0);
            EXPECT_EQ(static_cast<SmallSmokeEffectTask*>(effect)->StepPeriod, 12);
            break;
        }
    }
}

TEST_F(SpawnRandomEffectTest, OtherTypesBuildNothingButStillDrawTheirNumbers) {
    // Two draws are still made, one per axis, even though nothing is built.
    for (int type : {1, 4, -1}) {
        SeedRandom(3);
        SpawnRandomEffect(0, 0, 50, 50, type, 5, nullptr, nullptr, 0);
        EXPECT_EQ(TaskCounts[TableGeneral] + TaskCounts[TableEffect], 0);
        int next = PickRandom(1000);
        EXPECT_EQ(next, ValueAfter(3, 2)) << type;
    }
}

TEST_F(SpawnRandomEffectTest, ARectangleBelowOnePixelBuildsNothingAndDrawsNothing) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{0, 10}, Case{10, 0}, Case{-3, 10}}) {
        SeedRandom(3);
        // A width or height below 1 returns before any draw, so the next number is the seed's
        // first.
        SpawnRandomEffect(0, 0, c.w, c.h, 0, 5, nullptr, nullptr, 0);
        EXPECT_EQ(TaskCounts[TableGeneral], 0);
        int next = PickRandom(1000);
        EXPECT_EQ(next, ValueAfter(3, 0));
    }
}

TEST_F(SpawnRandomEffectTest, AOnePixelWideRectangleAlwaysUsesColumnZero) {
    SeedRandom(9);
    // A bound of w - 1 = 0 makes every column 0, so each fire sits at 40 - 16.
    for (int i = 0; i < 20; ++i)
        SpawnRandomEffect(40, 0, 1, 100, 0, 5, nullptr, nullptr, 0);
    ASSERT_EQ(TaskCounts[TableGeneral], 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(TaskTables[TableGeneral][i]->PosX, 40 - 16);
}

TEST_F(SpawnRandomEffectTest, ANegativeLayerBecomesEighteen) {
    struct Case {
        int Layer, Drawn;
    };
    for (const Case& c : {Case{-1, 18}, Case{-7, 18}, Case{0, 0}, Case{3, 3}}) {
        Reset();
        // Negative layers are replaced by 18, while zero and positive layers are kept.
        SpawnRandomEffect(0, 0, 10, 10, 0, c.Layer, nullptr, nullptr, 0);
        ASSERT_EQ(TaskCounts[TableGeneral], 1);
        EXPECT_EQ(TaskTables[TableGeneral][0]->DrawLayer, c.Drawn) << c.Layer;
    }
}

TEST_F(SpawnRandomEffectTest, SuccessivePointsKeepTheirDistanceWithinThirtyTwoRedraws) {
    int32_t lastDx = 50, lastDy = 50;
    SeedRandom(21);
    // Type 1 builds nothing, so only the kept points are checked: each new one must be at least 16
    // from the last.
    for (int i = 0; i < 50; ++i) {
        int32_t prevDx = lastDx, prevDy = lastDy;
        SpawnRandomEffect(0, 0, 100, 100, 1, 5, &lastDx, &lastDy, 16);
        EXPECT_GE(Distance(lastDx, lastDy, prevDx, prevDy), 16.0) << i;
    }

    // No point of a 1x1 rectangle is far enough: the first draw and 32 redraws, then (0, 0) is kept anyway.
    lastDx = 0;
    lastDy = 0;
    SeedRandom(5);
    SpawnRandomEffect(0, 0, 1, 1, 1, 5, &lastDx, &lastDy, 16);
    EXPECT_EQ(lastDx, 0);
    EXPECT_EQ(lastDy, 0);
    int next = PickRandom(1000);
    // 2 + 2 * 32 = 66 draws: the first pair and 32 redraws of a pair.
    EXPECT_EQ(next, ValueAfter(5, 2 + 2 * 32));

    // With one pointer only, nothing is kept apart or remembered.
    lastDx = 7;
    SeedRandom(5);
    SpawnRandomEffect(0, 0, 1, 1, 1, 5, &lastDx, nullptr, 16);
    EXPECT_EQ(lastDx, 7);
    next = PickRandom(1000);
    EXPECT_EQ(next, ValueAfter(5, 2));
}

TEST_F(SpawnRandomEffectTest, APointExactlyTheLeastDistanceAwayIsFarEnough) {
    // In a 17 x 1 strip only column 16 lies far enough from column 0, at exactly 16, and redraws keep to row 0.
    for (int seed = 1; seed <= 20; ++seed) {
        Reset();
        int32_t lastDx = 0, lastDy = 0;
        SeedRandom(seed);
        int draws = 0; // the first draw and up to 32 redraws, each of a column and a row
        bool found = false;
        // Replays the spawn's draws for this seed, with column bound 16 and row bound 0, stopping
        // at the first column of 16 or after 33 pairs.
        while (!found && draws < 33) {
            found = PickRandom(16) == 16;
            PickRandom(0);
            ++draws;
        }
        SeedRandom(seed);
        SpawnRandomEffect(100, 50, 17, 1, 0, 5, &lastDx, &lastDy, 16);
        int next = PickRandom(1000);
        // The column is only checked when a far point turned up, while the draw count and the row
        // are checked either way.
        EXPECT_EQ(next, ValueAfter(seed, 2 * draws)) << "seed " << seed;
        if (found) {
            EXPECT_EQ(lastDx, 16) << "seed " << seed;
        }
        EXPECT_EQ(lastDy, 0) << "seed " << seed;
        ASSERT_EQ(TaskCounts[TableGeneral], 1);
        // The fire sits at the point plus the kept offset, less 16 on each axis.
        EXPECT_EQ(TaskTables[TableGeneral][0]->PosX, 100 + lastDx - 16);
        EXPECT_EQ(TaskTables[TableGeneral][0]->PosY, 50 - 16) << "seed " << seed;
    }
}
