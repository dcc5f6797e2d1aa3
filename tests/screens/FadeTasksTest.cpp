/*
 * Tests the two full-screen fades drawn on layer 4. The fade-in from black lowers its alpha by 5 a
 * frame and pauses while play is frozen. The way to the ending raises its alpha by 3 a frame even
 * while frozen, then stays black for 50 frames before the game mode leaves play.
 */
#include "screens/BlackOutOffTask.h"
#include "screens/TovikGotoEndingTask.h"

#include "tests/screens/ScreenTest.h"

using FadeTasksTest = ScreenTest;

TEST_F(FadeTasksTest, TheFadeInFromBlackTakes51FramesAndThenEnds) {
    auto* fade = new BlackOutOffTask();
    EXPECT_EQ(fade->DrawLayer, 4);
    EXPECT_EQ(fade->Alpha, 255);
    Frames(50);
    // 255 - 50 * 5 = 5, so the 51st step reaches 0 and ends the task.
    EXPECT_EQ(fade->Alpha, 5);
    EXPECT_EQ(fade->DeadFlag, 0);
    Frame(0);
    EXPECT_EQ(fade->Alpha, 0);
    EXPECT_EQ(fade->DeadFlag, 1);
}

TEST_F(FadeTasksTest, AFreezeRightAfterTheMapStartHoldsTheFadeInWhereItIs) {
    auto* fade = new BlackOutOffTask();
    Frames(3);
    Frozen = 1;
    Frames(10);
    // Three steps of 5 give 240, and the ten frozen frames leave it there.
    EXPECT_EQ(fade->Alpha, 240);
    EXPECT_TRUE(InDrawList(fade));
    Frozen = 0;
    Frame(0);
    EXPECT_EQ(fade->Alpha, 235);
}

TEST_F(FadeTasksTest, TheWayToTheEndingFadesOutWhileFrozenThenAsksForTheEndingMap) {
    Frozen = 1;
    auto* ending = new TovikGotoEndingTask();
    EXPECT_EQ(ending->DrawLayer, 4);
    Frame(0);
    EXPECT_DOUBLE_EQ(MusicFadeStep, -255.0 / 120);
    EXPECT_EQ(StatusFadeOut, 1);
    EXPECT_EQ(ending->Alpha, 3);
    Frames(84);
    EXPECT_EQ(ending->State, TovikGotoEndingTask::FadingOut);
    // 85 steps of 3 reach exactly 255 without passing it, so it is still fading out.
    EXPECT_EQ(ending->Alpha, 255);
    Frame(0); // the 86th step passes 255
    EXPECT_EQ(ending->State, TovikGotoEndingTask::Black);
    int frames = 0;
    while (GameMode == ModePlay && frames < 100) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    // Without an ending map to switch to, the title instead of play on an empty slot.
    EXPECT_EQ(GameMode, ModeTitle);
    EXPECT_EQ(CurrentMusicSlot, -1);
    EXPECT_DOUBLE_EQ(MusicFadeStep, 0.0);
}
