#include "effects/SplashWaterfallTask.h"

#include "core/TaskTables.h"

#include <gtest/gtest.h>

namespace {
class SplashWaterfallTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};
} // namespace

TEST_F(SplashWaterfallTaskTest, DropsFasterAndFasterThroughFourCellsInNineteenFrames) {
    auto* splash = new SplashWaterfallTask(40, 80, 12);
    EXPECT_EQ(splash->TaskTable, TableGeneral);
    EXPECT_EQ(splash->DrawLayer, 12);
    const int cellOfFrame[19] = {0, 0, 0, 0, 64, 64, 64, 64, 64, 128, 128, 128, 128, 128, 192, 192, 192, 192, 192};
    double y = 80.0, vy = 0.0;
    for (int n = 0; n < 19; ++n) {
        splash->Update();
        ASSERT_FALSE(splash->DeadFlag) << n;
        EXPECT_EQ(splash->SrcY, cellOfFrame[n]) << n;
        y += vy;
        vy += 0.2;
        EXPECT_DOUBLE_EQ(splash->PosY, y) << n;
    }
    splash->Update();
    EXPECT_TRUE(splash->DeadFlag);
}
