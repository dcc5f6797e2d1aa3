#include "effects/HellGlideImpactTask.h"

#include "core/TaskTables.h"

#include <gtest/gtest.h>

namespace {
class HellGlideImpactTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};
} // namespace

TEST_F(HellGlideImpactTaskTest, IsAnAttackCentredOnItsPointThatHitsForSixFramesAndShowsSixteen) {
    auto* burst = new HellGlideImpactTask(200, 100, 0);
    EXPECT_EQ(burst->TaskTable, TablePlayerAttack);
    EXPECT_EQ(burst->TypeId, 19);
    EXPECT_EQ(burst->Power, 24);
    EXPECT_EQ(burst->DrawLayer, 15);
    EXPECT_EQ(burst->PosX, 160.0);
    EXPECT_EQ(burst->PosY, 60.0);
    EXPECT_EQ(burst->HitShape, ShapeCircle);
    EXPECT_EQ(burst->HitX, 40);
    EXPECT_EQ(burst->HitY, 40);
    EXPECT_EQ(burst->HitW, 24);

    // The cell shown after each update, and whether the burst still hits in the next collision pass.
    struct Step {
        int SrcX, SrcY;
        bool Hits;
    };
    const Step steps[] = {{0, 96, true},    {0, 96, true},    {0, 96, true},     {0, 96, true},
                          {80, 96, true},   {80, 96, true},   {160, 96, false},  {160, 96, false},
                          {240, 96, false}, {240, 96, false}, {0, 176, false},   {0, 176, false},
                          {80, 176, false}, {80, 176, false}, {160, 176, false}, {160, 176, false}};
    for (int n = 0; n < 16; ++n) {
        burst->Update();
        ASSERT_FALSE(burst->DeadFlag) << n;
        EXPECT_EQ(burst->SrcX, steps[n].SrcX) << n;
        EXPECT_EQ(burst->SrcY, steps[n].SrcY) << n;
        EXPECT_EQ(burst->HitShape == ShapeCircle, steps[n].Hits) << n;
    }
    burst->Update();
    EXPECT_TRUE(burst->DeadFlag);
}
