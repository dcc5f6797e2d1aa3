#include "effects/ShrinkGraphicEffectTask.h"

#include "core/TaskTables.h"

#include <gtest/gtest.h>

namespace {
class ShrinkGraphicEffectTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};

int UpdatesUntilDead(Character* task, int limit) {
    for (int n = 1; n <= limit; ++n) {
        task->Update();
        if (task->DeadFlag)
            return n;
    }
    return -1;
}
} // namespace

TEST_F(ShrinkGraphicEffectTaskTest, EndsWhenItsScaleOrItsAlphaRunsOut) {
    struct Case {
        double ShrinkStep;
        int AlphaStep, Alpha, Updates;
    };
    const Case cases[] = {
        {0.05, 8, 160, 20}, // the bullet trail: its alpha runs out first
        {0.1, 0, 160, 11},  // only the scale shrinks: 1.0 goes below 0 on the eleventh step
        {0.0, 16, 255, 16}, // only the alpha: 255 - 16 * 16 is below 1
    };
    for (const Case& c : cases) {
        auto* trail = new ShrinkGraphicEffectTask(100, 50, 0, 0, 192, 16, 16, 18, c.ShrinkStep, c.AlphaStep, 0, 0.0, 2,
                                                  c.Alpha, 255, 255, 255);
        EXPECT_EQ(UpdatesUntilDead(trail, 1000), c.Updates) << c.ShrinkStep << " " << c.AlphaStep;
        EXPECT_GE(trail->ShrinkScale, 0.0);
        EXPECT_GE(trail->ShrinkAlpha, 0);
    }
}

TEST_F(ShrinkGraphicEffectTaskTest, ImageWithNeitherStepPositiveStillFadesOut) {
    auto* stuck = new ShrinkGraphicEffectTask(0, 0, 0, 0, 0, 16, 16, 18, 0.0, 0, 0, 0.0, 1, 40, 255, 255, 255);
    EXPECT_EQ(UpdatesUntilDead(stuck, 1000), 40);
}

TEST_F(ShrinkGraphicEffectTaskTest, IsTintedOnlyWhenAChannelIsBelowFull) {
    struct Case {
        int R, G, B;
        uint8_t Tinted;
    };
    const Case cases[] = {{255, 255, 255, 0}, {99, 115, 156, 1}, {255, 254, 255, 1}};
    for (const Case& c : cases) {
        auto* image = new ShrinkGraphicEffectTask(0, 0, 0, 0, 0, 16, 16, 18, 0.1, 8, 0, 0.0, 2, 160, c.R, c.G, c.B);
        EXPECT_EQ(image->Tinted, c.Tinted);
        EXPECT_EQ(image->TaskTable, TableGeneral);
        EXPECT_EQ(image->ShrinkScale, 1.0);
    }
}
