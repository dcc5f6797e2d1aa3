/*
 * Checks that a fire effect built at a point sits 16 px up and left of that point on row 64 of the
 * effect sheet. It stays out of the draw list for its delay, then shows seven 32 px cells, the
 * first for one update and each of the others for three, before the update that ends it.
 */
#include "effects/FireEffectTask.h"

#include "core/Sheets.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <vector>

class FireEffectTaskTest : public TaskTest {};

TEST_F(FireEffectTaskTest, WaitsOutItsDelayUnseenThenBurnsNineteenFrames) {
    struct Case {
        int delay;
    };
    for (const Case& c : {Case{0}, Case{10}}) {
        Reset();
        auto* fire = new FireEffectTask(100, 60, 17, c.delay);
        EXPECT_EQ(fire->TaskTable, TableGeneral);
        EXPECT_EQ(fire->DrawLayer, 17);
        EXPECT_EQ(fire->PosX, 84);
        EXPECT_EQ(fire->PosY, 44);
        EXPECT_EQ(fire->Width, 32);
        EXPECT_EQ(fire->SrcY, 64);
        EXPECT_EQ(fire->Graphic, EffectSheet);

        std::vector<int> cells; // SrcX after each update, -1 while unseen
        for (int frame = 0; frame < 100 && !fire->DeadFlag; ++frame) {
            UpdateAll();
            cells.push_back(InDrawList(fire) ? fire->SrcX : -1);
        }
        // With delay 10 this expects 30 entries: ten unseen, nineteen cells and one for the ending
        // update.
        std::vector<int> expected(c.delay, -1);
        for (int cell : {0, 32, 32, 32, 64, 64, 64, 96, 96, 96, 128, 128, 128, 160, 160, 160, 192, 192, 192})
            expected.push_back(cell);
        expected.push_back(-1); // the update that ends it
        EXPECT_EQ(cells, expected) << "delay " << c.delay;
    }
}
