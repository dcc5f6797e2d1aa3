/*
 * Checks the screen shake task. Each update sets ShakeY to minus half the amplitude for four
 * frames and then to the rest of it for four, over frames plus one updates, while ShakeX stays at
 * 0. Frozen updates advance it unless the game is paused, and sweeping the dead task puts ShakeY
 * back to 0.
 */
#include "effects/QuakeTask.h"

#include "core/FrameState.h"
#include "core/TaskTables.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

namespace {
class QuakeTaskTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The shake offsets and the pause flag are globals that the task reads or writes, so each test
    // starts and ends from zero.
    static void Reset() {
        DeleteAllTasks();
        ShakeX = ShakeY = 0;
        Paused = 0;
    }
};
} // namespace

TEST_F(QuakeTaskTest, ShakesHalfTheAmplitudeUpThenTheRestDownEveryFourFramesForFramesPlusOneUpdates) {
    struct Case {
        int Amplitude, Up, Down;
    };
    // The half is rounded toward zero, so amplitude 5 shakes -2 and then +3.
    const Case cases[] = {{4, -2, 2}, {5, -2, 3}, {2, -1, 1}};
    for (const Case& c : cases) {
        auto* quake = new QuakeTask(40, 0, c.Amplitude, 0);
        EXPECT_EQ(quake->TaskTable, TableGeneral);
        EXPECT_EQ(quake->DrawLayer, 0);
        // Runs updates 0 through 40, 41 in all, for a 40-frame quake, and the task must still be
        // alive before each one.
        for (int n = 0; n <= 40; ++n) {
            ASSERT_FALSE(quake->DeadFlag) << "amplitude " << c.Amplitude << " update " << n;
            quake->Update();
            EXPECT_EQ(ShakeY, (n / 4) % 2 == 0 ? c.Up : c.Down) << "amplitude " << c.Amplitude << " update " << n;
            EXPECT_EQ(ShakeX, 0);
        }
        EXPECT_TRUE(quake->DeadFlag);
        SweepDeadTasks();
        EXPECT_EQ(TaskCounts[TableGeneral], 0);
        EXPECT_EQ(ShakeY, 0) << "the sweep's delete stills the picture";
    }
}

TEST_F(QuakeTaskTest, HoldsItsOffsetWhilePausedAndShakesOnThroughAHitStop) {
    auto* quake = new QuakeTask(40, 0, 4, 0);
    for (int n = 0; n < 3; ++n)
        quake->Update();
    EXPECT_EQ(ShakeY, -2);

    Paused = 1;
    for (int n = 0; n < 10; ++n)
        quake->FrozenUpdate();
    EXPECT_EQ(quake->Frame, 3);
    EXPECT_EQ(ShakeY, -2);

    // Two frozen updates without the pause take Frame from 3 to 5, into the second four-frame
    // span, so ShakeY turns to +2.
    Paused = 0; // a hit-stop freezes the world without pausing it
    quake->FrozenUpdate();
    quake->FrozenUpdate();
    EXPECT_EQ(quake->Frame, 5);
    EXPECT_EQ(ShakeY, 2);
}

TEST_F(QuakeTaskTest, KeepsThePersistFlagItIsGiven) {
    auto* kept = new QuakeTask(10, 0, 4, 1);
    auto* plain = new QuakeTask(10, 0, 4, 0);
    EXPECT_EQ(kept->Persistent, 1);
    EXPECT_EQ(plain->Persistent, 0);
}

TEST(QuakeTaskFrameLoopTest, ShakesThroughAHitStopAndStillsThePictureOnceSwept) {
    Harness h;
    h.Start();
    new QuakeTask(12, 0, 4, 0);
    // One value per frame: the hit stop freezes frames 4 to 7, yet the pattern keeps its
    // four-frame rhythm.
    const int expected[13] = {-2, -2, -2, -2, 2, 2, 2, 2, -2, -2, -2, -2, 2};
    for (int n = 0; n <= 12; ++n) {
        if (n == 3)
            RequestHitStop(5); // the world freezes from the next frame on
        h.RunFrames(1);
        EXPECT_EQ(ShakeY, expected[n]) << "frame " << n;
        if (n >= 4 && n <= 7) {
            EXPECT_EQ(Frozen, 1) << "frame " << n;
        }
    }
    ASSERT_EQ(h.Tasks<QuakeTask>().size(), 1u);
    EXPECT_TRUE(h.Tasks<QuakeTask>()[0]->DeadFlag);
    // The frame after the quake ends sweeps it out and stills the picture.
    h.RunFrames(1);
    EXPECT_TRUE(h.Tasks<QuakeTask>().empty());
    EXPECT_EQ(ShakeY, 0);
}
