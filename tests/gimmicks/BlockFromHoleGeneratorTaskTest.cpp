// The generator of blocks from holes: its paths by record, its trigger and its period.
#include "gimmicks/BlockFromHoleGeneratorTask.h"

#include "core/TaskTables.h"
#include "gimmicks/BlockFromHoleTask.h"
#include "tests/gimmicks/PlatformScene.h"

#include <gtest/gtest.h>

#include <vector>

// P1 values 0 to 4 select a path of up to three legs, an exit period and a speed of 1.5. P1 4 has
// a period of 130 where the others have 180. P1 5 and -1 leave the path, period and speed at zero.
TEST(BlockFromHoleGeneratorTask, IsBuiltFromItsRecordWithThePathOfItsP1) {
    struct Case {
        int p1;
        std::vector<int> legDX, legDY;
        int period;
        double speed;
    } cases[] = {
        {0, {-208, 0, 0}, {0, 0, 0}, 180, 1.5}, {1, {208, 0, 0}, {0, 0, 0}, 180, 1.5},
        {2, {0, 0, 0}, {-288, 0, 0}, 180, 1.5}, {3, {0, 144, 0}, {128, 0, 0}, 180, 1.5},
        {4, {272, 0, 0}, {0, 0, 0}, 130, 1.5},  {5, {0, 0, 0}, {0, 0, 0}, 0, 0.0},
        {-1, {0, 0, 0}, {0, 0, 0}, 0, 0.0},
    };
    for (const Case& c : cases) {
        // The record's last field, 777, becomes TriggerX, the x the player has to pass.
        PlatformScene scene({MapRecord(240, 160, 48, 32, 76, c.p1, 777)});
        auto* generator = scene.H.FindTask<BlockFromHoleGeneratorTask>();
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->TypeId, 76);
        EXPECT_EQ(generator->TaskTable, TableGeneral);
        EXPECT_EQ(generator->DrawLayer, 0);
        EXPECT_EQ(generator->PosX, 240);
        EXPECT_EQ(generator->PosY, 160);
        EXPECT_EQ(generator->Width, 48);
        EXPECT_EQ(generator->Height, 32);
        EXPECT_EQ(generator->TriggerX, 777);
        // Every generator starts with Phase 20, whatever its P1.
        EXPECT_EQ(generator->Phase, 20);
        EXPECT_EQ(generator->Period, c.period) << c.p1;
        EXPECT_EQ(generator->Speed, c.speed) << c.p1;
        EXPECT_EQ(std::vector<int>(generator->LegDX, generator->LegDX + 3), c.legDX) << c.p1;
        EXPECT_EQ(std::vector<int>(generator->LegDY, generator->LegDY + 3), c.legDY) << c.p1;
    }
}

TEST(BlockFromHoleGeneratorTask, WaitsForThePlayerThenLetsABlockOutEveryPeriod) {
    struct Case {
        int p1;
        std::vector<int> counts; // blocks alive after each checkpoint
    } cases[] = {{1, {0, 1, 1, 2, 1, 2}}, {4, {0, 1, 1, 2, 2, 3}}};
    for (const Case& c : cases) {
        PlatformScene scene({MapRecord(100, 160, 32, 16, 76, c.p1, 300)});
        // The rider's centre is 284 + 32 / 2 = 300, equal to TriggerX, which does not trigger the
        // generator. Moving it to 285 puts the centre at 301, which does.
        auto* rider = new RiderTask(284, 40, 32, 32, 2, false); // centre at 300: not past it
        scene.H.RunFrames(50);
        EXPECT_TRUE(scene.H.Tasks<BlockFromHoleTask>().empty());
        rider->PosX = 285;
        scene.H.RunFrames(1); // the frame it starts counting on
        // Out on its counter's 20th frame, then every period; each block is built at the generator's position
        // and takes its first step in the frame it is built.
        const int period = c.p1 == 4 ? 130 : 180;
        // Each pair of checkpoints sits on either side of an exit: no new block one frame before
        // it, and one more block on it.
        const int checkpoints[] = {19, 20, period + 19, period + 20, 2 * period + 19, 2 * period + 20};
        int ran = 0, i = 0;
        for (int frame : checkpoints) {
            scene.H.RunFrames(frame - ran);
            ran = frame;
            auto blocks = scene.H.Tasks<BlockFromHoleTask>();
            EXPECT_EQ(int(blocks.size()), c.counts[i]) << "P1 " << c.p1 << " frame " << frame;
            if (frame == 20) {
                ASSERT_EQ(blocks.size(), 1u);
                EXPECT_EQ(blocks[0]->PosX, 100);
                EXPECT_EQ(blocks[0]->PosY, 160);
                EXPECT_EQ(blocks[0]->Width, 32);
                EXPECT_EQ(blocks[0]->Height, 16);
                EXPECT_EQ(blocks[0]->Speed, 1.5);
                EXPECT_EQ(blocks[0]->Alpha, 8);
            }
            ++i;
        }
    }
}

TEST(BlockFromHoleGeneratorTask, WithoutAPathNothingEverComesOut) {
    // P1 9 has no path and TriggerX -100 is already passed. The generator reaches State 1, but
    // with no period it never lets a block out in 400 frames.
    PlatformScene scene({MapRecord(100, 160, 32, 16, 76, 9, -100)});
    scene.H.RunFrames(400);
    EXPECT_EQ(scene.H.FindTask<BlockFromHoleGeneratorTask>()->State, 1);
    EXPECT_TRUE(scene.H.Tasks<BlockFromHoleTask>().empty());
}
