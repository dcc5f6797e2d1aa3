/*
 * Checks TovikDamageRedTask in a ScoreAttackScene. The task sits in the general table at layer 28
 * and turns the whole background pure red. The red darkens frame by frame to black, then the task
 * marks itself dead and is gone from the tables one step later.
 */
#include "screens/TovikDamageRedTask.h"

#include "core/TaskTables.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <utility>

TEST(TovikDamageRedTaskTest, ShowsARedBackgroundThatDarkensToBlackOverSeventeenFrames) {
    ScoreAttackScene scene;
    ASSERT_TRUE(scene.WaitForFadeIn());
    auto* flash = new TovikDamageRedTask();
    EXPECT_EQ(flash->TaskTable, TableGeneral);
    EXPECT_EQ(flash->DrawLayer, 28);
    struct Step {
        int Frame;
        int Red;
    };
    // Red is 128 - 8 × frame: 120 at 1, 112 at 2, 8 at 15, 0 at 16.
    const Step steps[] = {{1, 120}, {2, 112}, {15, 8}, {16, 0}};
    int ran = 0;
    for (const Step& s : steps) {
        scene.Step(s.Frame - ran);
        ran = s.Frame;
        EXPECT_EQ(flash->DeadFlag, 0) << s.Frame;
        EXPECT_EQ(scene.H.Pixel(0, 0), 0xFF000000u | uint32_t(s.Red) << 16) << s.Frame;
        EXPECT_EQ(scene.H.Pixel(511, 287), 0xFF000000u | uint32_t(s.Red) << 16) << s.Frame;
        // The whole background, not a frame round the screen.
        for (auto [x, y] : {std::pair{256, 20}, std::pair{40, 250}, std::pair{480, 30}, std::pair{10, 144}})
            EXPECT_EQ(scene.H.Pixel(x, y), 0xFF000000u | uint32_t(s.Red) << 16) << s.Frame << " at " << x << "," << y;
    }
    scene.Step(1);
    EXPECT_EQ(flash->DeadFlag, 1);
    // The dead task is removed one step after it sets DeadFlag.
    scene.Step(1);
    EXPECT_EQ(scene.H.FindTask<TovikDamageRedTask>(), nullptr);
}
