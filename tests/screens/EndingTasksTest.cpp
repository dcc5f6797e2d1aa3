#include "screens/TovikEndingButterflyTask.h"
#include "screens/TovikEndingGemTask.h"

#include "effects/PopStrTask.h"
#include "tests/screens/ScreenTest.h"

#include <cstring>

using EndingTasksTest = ScreenTest;

TEST_F(EndingTasksTest, AnItemFliesFor90FramesShrinkingTo0_3AndArrivesOnItsNext) {
    int32_t arrived = 0;
    auto* gem = new TovikEndingGemTask(176, 200, 1.5, -0.5, &arrived);
    EXPECT_EQ(gem->DrawLayer, 9);
    EXPECT_EQ(gem->SrcY, 368);
    Frames(90);
    EXPECT_DOUBLE_EQ(gem->PosX, 176 + 90 * 1.5);
    EXPECT_DOUBLE_EQ(gem->PosY, 200 - 90 * 0.5);
    EXPECT_NEAR(gem->Scale, 0.3, 1e-9);
    EXPECT_EQ(arrived, 0);
    Frame(0);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(gem->DeadFlag, 1);
    EXPECT_FALSE(InDrawList(gem));
    EXPECT_EQ(Score, 0);
}

TEST_F(EndingTasksTest, FromTheFifteenthItemOnEachArrivalAddsAMillionUpToTheCap) {
    struct Case {
        int arrivedBefore;
        int score;
        int scoreAfter;
        bool pops;
    };
    const Case cases[] = {
        {13, 500, 500, false},
        {14, 500, 1000500, true},
        {15, 1000500, 2000500, true},
        {20, 99500000, 99999999, true},
    };
    for (const Case& c : cases) {
        DeleteAllTasks();
        int32_t arrived = c.arrivedBefore;
        Score = c.score;
        // Arrives at (330.5, 170): the text stands on the 16-pixel column of x + 16.
        auto* gem = new TovikEndingGemTask(240, 170, (330.5 - 240) / 90, 0.0, &arrived);
        Frames(91);
        EXPECT_EQ(arrived, c.arrivedBefore + 1);
        EXPECT_EQ(Score, c.scoreAfter) << c.arrivedBefore;
        PopStrTask* pop = nullptr;
        for (int i = 0; i < TaskCounts[TableGeneral]; ++i)
            if (auto* p = dynamic_cast<PopStrTask*>(TaskTables[TableGeneral][i]))
                pop = p;
        ASSERT_EQ(pop != nullptr, c.pops) << c.arrivedBefore;
        if (pop) {
            EXPECT_STREQ(pop->PopText, "1000000");
            EXPECT_EQ(int(pop->PosX), 336);
            EXPECT_EQ(pop->DrawLayer, gem->DrawLayer);
            EXPECT_EQ(pop->PopAlpha, 400);
            EXPECT_EQ(pop->PopR, 231);
            EXPECT_EQ(pop->PopInWorld, 1);
        }
    }
}

TEST_F(EndingTasksTest, AButterflyFluttersOverItsStretchAndBobsOver8Pixels) {
    auto* butterfly = new TovikEndingButterflyTask(32, 216, 32, 176, 1.0);
    EXPECT_EQ(butterfly->DrawLayer, 14);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 400; ++i) {
        Frame(0);
        minX = std::min(minX, butterfly->PosX);
        maxX = std::max(maxX, butterfly->PosX);
        minY = std::min(minY, butterfly->PosY);
        maxY = std::max(maxY, butterfly->PosY);
    }
    // It turns once it has passed an end, one pixel beyond it.
    EXPECT_EQ(minX, 31);
    EXPECT_EQ(maxX, 177);
    EXPECT_EQ(minY, 215);
    EXPECT_EQ(maxY, 225);
    EXPECT_EQ(butterfly->SrcX, 16 * ((399 / 4) % 2));
}
