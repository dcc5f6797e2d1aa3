/*
 * Checks the small burst effect's setup and timing: SrcX steps one 16-wide cell every two updates,
 * and the effect dies on the fifteenth update.
 */
#include "effects/TovikSmallExplodeEffectTask.h"

#include "core/Sheets.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

class TovikSmallExplodeEffectTaskTest : public TaskTest {};

TEST_F(TovikSmallExplodeEffectTaskTest, ShowsSevenCellsOfTwoFramesEach) {
    auto* burst = new TovikSmallExplodeEffectTask(30, 40);
    EXPECT_EQ(burst->TaskTable, TableGeneral);
    EXPECT_EQ(burst->DrawLayer, 18);
    EXPECT_EQ(burst->PosX, 30);
    EXPECT_EQ(burst->PosY, 40);
    EXPECT_EQ(burst->SrcY, 288);
    EXPECT_EQ(burst->Width, 16);
    EXPECT_EQ(burst->Graphic, CommonSheet);
    for (int frame = 0; frame < 14; ++frame) {
        UpdateAll();
        ASSERT_FALSE(burst->DeadFlag) << frame;
        EXPECT_TRUE(InDrawList(burst));
        // frame / 2 * 16 gives 0, 0, 16, 16, … 96, which is seven cells of two updates each.
        EXPECT_EQ(burst->SrcX, frame / 2 * 16) << frame;
    }
    UpdateAll();
    EXPECT_TRUE(burst->DeadFlag);
    EXPECT_FALSE(InDrawList(burst));
}
