/*
 * Checks that every effect kind holds still while the global Frozen flag is set. Five effects
 * first run three normal frames, and their animation fields are snapshotted. Thirty frozen frames
 * must then leave each one alive, still in the draw list and unchanged.
 */
#include "effects/ExplodeCircle2Task.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FireEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "effects/TovikSmallExplodeEffectTask.h"

#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

class EffectsWhileFrozenTest : public TaskTest {};

TEST_F(EffectsWhileFrozenTest, EveryEffectStaysOnScreenWithoutAdvancing) {
    Character* effects[] = {
        new ExplodeEffectTask(10, 10, 1, 12),    new ExplodeCircle2Task(10, 10, 8, 12, 3, 1),
        new FireEffectTask(10, 10, 12, 0),       new SmallSmokeEffectTask(10, 10, 12, -1.0, 0, 4),
        new TovikSmallExplodeEffectTask(10, 10),
    };
    // Three unfrozen updates first, so the snapshot holds mid-animation values rather than the
    // constructor's.
    for (int frame = 0; frame < 3; ++frame)
        UpdateAll();
    struct Snapshot {
        int frame, srcX, srcY, width;
        // PosY is kept because the smoke effect is built with a vertical speed, so it would drift
        // if it were not frozen.
        double posY;
    };
    Snapshot before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = {effects[i]->Frame, effects[i]->SrcX, effects[i]->SrcY, effects[i]->Width, effects[i]->PosY};

    Frozen = 1;
    for (int frame = 0; frame < 30; ++frame) {
        UpdateAll();
        for (int i = 0; i < 5; ++i) {
            ASSERT_FALSE(effects[i]->DeadFlag) << i;
            EXPECT_TRUE(InDrawList(effects[i])) << i;
            EXPECT_EQ(effects[i]->Frame, before[i].frame) << i;
            EXPECT_EQ(effects[i]->SrcX, before[i].srcX) << i;
            EXPECT_EQ(effects[i]->SrcY, before[i].srcY) << i;
            EXPECT_EQ(effects[i]->Width, before[i].width) << i;
            EXPECT_EQ(effects[i]->PosY, before[i].posY) << i;
        }
    }
    // Frozen is a global and outlives the fixture, so it is cleared before the test ends.
    Frozen = 0;
}
