/*
 * Checks the small smoke puff. Built at a point, it sits 8 px up and left of that point on row 32
 * of the smoke sheet. It waits out its delay unseen and unmoving, then steps through five 16 px
 * cells at its period while drifting by its speed on each update. The period is raised to at least
 * 3, and a sinking puff is drawn upside down.
 */
#include "effects/SmallSmokeEffectTask.h"

#include "core/Sheets.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

class SmallSmokeEffectTaskTest : public TaskTest {
protected:
    // Updates until the puff ends; returns the number of frames it was drawn.
    static int PlayOut(SmallSmokeEffectTask* puff) {
        int drawn = 0;
        for (int frame = 0; frame < 1000 && !puff->DeadFlag; ++frame) {
            UpdateAll();
            drawn += InDrawList(puff);
        }
        // The draw count only means something if the puff ended within the limit.
        return puff->DeadFlag ? drawn : -1;
    }
};

TEST_F(SmallSmokeEffectTaskTest, StepsThroughFiveCellsAtItsPeriodAndDrifts) {
    auto* puff = new SmallSmokeEffectTask(100, 60, 17, -1.0, 0, 4);
    EXPECT_EQ(puff->TaskTable, TableEffect);
    EXPECT_EQ(puff->DrawLayer, 17);
    EXPECT_EQ(puff->PosX, 92);
    EXPECT_EQ(puff->PosY, 52);
    EXPECT_EQ(puff->SrcY, 32);
    EXPECT_EQ(puff->Graphic, SmokeSheet);
    // With period 4 the first cell shows for two updates and each of the others for four, while
    // PosY falls by 1 per update.
    const int cells[18] = {0, 0, 16, 16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48, 64, 64, 64, 64};
    for (int frame = 0; frame < 18; ++frame) {
        UpdateAll();
        ASSERT_FALSE(puff->DeadFlag) << frame;
        EXPECT_EQ(puff->SrcX, cells[frame]) << frame;
        EXPECT_DOUBLE_EQ(puff->PosY, 52 - (frame + 1)) << frame;
    }
    UpdateAll();
    EXPECT_TRUE(puff->DeadFlag);
}

TEST_F(SmallSmokeEffectTaskTest, LivesByItsPeriodAndAPeriodBelowThreeStillEnds) {
    struct Case {
        int period;
        int stepPeriod;
        int drawnFrames;
    };
    // The drawn count is four periods plus two, so a period of 4 gives 18 and a period of 12 gives
    // 50.
    const Case cases[] = {
        {4, 4, 18}, {8, 8, 34}, {12, 12, 50}, {3, 3, 14},
        {2, 3, 14}, {1, 3, 14}, {0, 3, 14},   {-5, 3, 14}, // would never step (or divide by zero) unclamped
    };
    for (const auto& c : cases) {
        Reset();
        auto* puff = new SmallSmokeEffectTask(0, 0, 17, 0.0, 0, c.period);
        EXPECT_EQ(puff->StepPeriod, c.stepPeriod) << c.period;
        EXPECT_EQ(PlayOut(puff), c.drawnFrames) << c.period;
    }
}

TEST_F(SmallSmokeEffectTaskTest, NeitherMovesNorShowsDuringItsDelay) {
    auto* puff = new SmallSmokeEffectTask(0, 100, 17, -1.0, 3, 4);
    for (int frame = 0; frame < 3; ++frame) {
        UpdateAll();
        EXPECT_FALSE(InDrawList(puff));
        // 92 is 100 less 8, because the delay leaves both the position and Frame untouched.
        EXPECT_EQ(puff->PosY, 92);
        EXPECT_EQ(puff->Frame, 0);
    }
    UpdateAll();
    EXPECT_TRUE(InDrawList(puff));
    EXPECT_EQ(puff->PosY, 91);
}

TEST_F(SmallSmokeEffectTaskTest, ASinkingPuffIsDrawnUpsideDown) {
    // A cell whose only visible texel is red, in its top row 3 px from the left: turned upside down, not
    // mirrored.
    int sheet = CreateOffscreenImage(16, 48, 1);
    int w = 0, h = 0;
    uint32_t* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &w, &h));
    std::fill(texels, texels + w * h, 0u);
    // Row 32 is the puff's cell row; placed at (8, 8), the cell's corner lands at (0, 0).
    texels[32 * w + 3] = 0xFFFF0000u;
    int target = CreateOffscreenImage(16, 16, 0);
    SetDrawTarget(target);

    struct Case {
        double vy;
        int redRow;
    };
    // Only a positive vy flips the puff, sending the top row to row 15.
    for (const Case& c : {Case{0.5, 15}, Case{0.0, 0}, Case{-1.0, 0}}) {
        Reset();
        ClearDrawTarget();
        auto* puff = new SmallSmokeEffectTask(8, 8, 17, c.vy, 0, 4);
        puff->Graphic = sheet;
        puff->Draw();
        const uint32_t* pixels = HeadlessImagePixels(target, &w, &h);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(pixels[y * w + x], x == 3 && y == c.redRow ? 0xFFFF0000u : 0xFF000000u)
                    << "vy " << c.vy << " at " << x << ", " << y;
    }
    ReleaseHandle(target);
    ReleaseHandle(sheet);
}
