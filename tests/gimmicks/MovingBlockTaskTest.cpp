// The moving block through the real frame loop: its path and pauses, its box, and the push it hands its rider.
#include "gimmicks/MovingBlockTask.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "tests/gimmicks/PlatformScene.h"

#include <gtest/gtest.h>

TEST(MovingBlockTask, IsBuiltFromItsRecordWithAMarginedHitBoxAndASolidBox) {
    struct Case {
        int p1;
        int moveFrames;
        double speedX, speedY;
    } cases[] = {{0, 80, 0, 1.5}, {1, 100, 1.5, 0}, {2, 160, 1, 1}, {3, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        PlatformScene scene({MapRecord(100, 60, 48, 16, 34, c.p1, 0)});
        auto* block = scene.H.FindTask<MovingBlockTask>();
        ASSERT_NE(block, nullptr) << c.p1;
        EXPECT_EQ(block->TypeId, 34);
        EXPECT_EQ(block->TaskTable, TableTouchable);
        EXPECT_EQ(block->DrawLayer, 18);
        EXPECT_EQ(block->MoveFrames, c.moveFrames) << c.p1;
        EXPECT_EQ(block->WaitFrames, 90);
        EXPECT_EQ(block->SpeedX, c.speedX) << c.p1;
        EXPECT_EQ(block->SpeedY, c.speedY) << c.p1;
        EXPECT_EQ(block->Width, 48);
        EXPECT_EQ(block->Height, 16);
        EXPECT_EQ(block->HitShape, ShapeBox);
        EXPECT_EQ(block->HitX, -24);
        EXPECT_EQ(block->HitY, -24);
        EXPECT_EQ(block->HitW, 96);
        EXPECT_EQ(block->HitH, 64);
        ASSERT_EQ(block->BoxIndex, 1);
        const SolidBox& box = SolidBoxes[1];
        EXPECT_EQ(box.Left, 100);
        EXPECT_EQ(box.Top, 60);
        EXPECT_EQ(box.Right, 148);
        EXPECT_EQ(box.Bottom, 76);
        EXPECT_EQ(box.Kind, BoxSolid);
        EXPECT_EQ(box.Tag, 1);
    }
}

TEST(MovingBlockTask, RunsItsPathStandsStill92FramesAndRunsBack) {
    struct Case {
        int p1;
        int moveFrames;
        double dx, dy; // the whole run
    } cases[] = {{0, 80, 0, 120}, {1, 100, 150, 0}, {2, 160, 160, 160}, {7, 0, 0, 0}};
    for (const Case& c : cases) {
        PlatformScene scene({MapRecord(40, 20, 32, 16, 34, c.p1, 0)});
        auto* block = scene.H.FindTask<MovingBlockTask>();
        ASSERT_NE(block, nullptr);
        const int m = c.moveFrames;
        struct Step {
            int frame; // updates run so far
            double fraction;
        } steps[] = {{1, 1.0 / (m ? m : 1)},          {m, 1},          {m + 92, 1},
                     {m + 93, 1 - 1.0 / (m ? m : 1)}, {2 * m + 92, 0}, {2 * m + 184, 0},
                     {2 * m + 185, 1.0 / (m ? m : 1)}};
        int ran = 0;
        for (const Step& s : steps) {
            scene.H.RunFrames(s.frame - ran);
            ran = s.frame;
            double f = m ? s.fraction : 0.0;
            EXPECT_DOUBLE_EQ(block->PosX, 40 + c.dx * f) << "path " << c.p1 << " after " << s.frame;
            EXPECT_DOUBLE_EQ(block->PosY, 20 + c.dy * f) << "path " << c.p1 << " after " << s.frame;
            const SolidBox& box = SolidBoxes[block->BoxIndex];
            EXPECT_EQ(box.Left, int(block->PosX));
            EXPECT_EQ(box.Top, int(block->PosY));
            EXPECT_EQ(box.Right, int(block->PosX) + 32);
            EXPECT_EQ(box.Bottom, int(block->PosY) + 16);
            EXPECT_EQ(box.Kind, BoxSolid);
        }
    }
}

TEST(MovingBlockTask, RecordsTheBoxMotionOfEachFrame) {
    PlatformScene scene({MapRecord(40, 20, 32, 16, 34, 0, 0)});
    auto* block = scene.H.FindTask<MovingBlockTask>();
    ASSERT_NE(block, nullptr);
    const SolidBox& box = SolidBoxes[block->BoxIndex];
    // 20 + 1.5 k truncates to 21, 23, 24, 26...: the box moves 1 and 2 pixels in turn.
    double expected[] = {1, 2, 1, 2};
    for (double dy : expected) {
        scene.H.RunFrames(1);
        EXPECT_EQ(box.Dx, 0.0);
        EXPECT_EQ(box.Dy, dy);
    }
    scene.H.RunFrames(80);
    EXPECT_EQ(box.Dy, 0.0);
}

// The block (path 0 down, path 1 right, first run) meets a rider placed around it; one frame later the push
// holds the block's motion, with the extra pixel toward the block where the rule gives one.
TEST(MovingBlockTask, PushesEachKindOfRiderByItsMotion) {
    struct Case {
        const char* what;
        int p1;
        double x, y; // rider position relative to the block's (40, 100), size 32 x 32
        int state;
        bool onGround;
        int handX, handY; // relative to the block
        double pushX, pushY;
    } cases[] = {
        {"standing, block going down", 0, 10, -32, 0, true, 0, 0, 0, 2.5},
        {"standing, block going right", 1, 10, -32, 0, true, 0, 0, 1.5, 0},
        {"running (state 5) 10 px deep", 1, 10, -22, 5, true, 0, 0, 1.5, 0},
        {"standing but not on the ground", 1, 10, -32, 0, false, 0, 0, 0, 0},
        {"standing past the right end", 1, 64, -32, 0, true, 0, 0, 0, 0},
        {"hanging under, block going down", 0, 10, 10, 3, false, 0, 0, 0, 1.5},
        {"hanging too low", 0, 10, 18, 3, false, 0, 0, 0, 0},
        {"clinging to the left side, block going right", 1, -30, -8, 1, false, 0, 0, 2.5, 0},
        {"clinging to the right side, block going right", 1, 49, -8, 1, false, 0, 0, 1.5, 0},
        {"clinging to the left side, block going down", 0, -30, -8, 1, false, 0, 0, 0, 1.5},
        {"clinging too far left", 0, -36, -8, 1, false, 0, 0, 0, 0},
        {"holding by the hand", 1, -30, 10, 9, false, -4, 4, 1.5, 0},
        {"hand out of reach", 1, -30, 10, 9, false, -10, 4, 0, 0},
        {"beside it on the ground", 1, -32, -16, 0, true, 0, 0, 0, 0},
        // the edges of each window, met by the block's position after this frame's move
        {"standing in state 12, block going down", 0, 10, -32, 12, true, -20, 4, 0, 2.5},
        {"standing with its right edge on the moved left edge", 1, -30.5, -32, 0, true, 0, 0, 0, 0},
        {"standing half a pixel over the moved left edge", 1, -30, -32, 0, true, 0, 0, 1.5, 0},
        {"standing with its left edge on the moved right edge", 1, 49.5, -32, 0, true, 0, 0, 0, 0},
        {"standing half a pixel over the moved right edge", 1, 49, -32, 0, true, 0, 0, 1.5, 0},
        {"feet 3 px above the top", 1, 10, -35, 0, true, 0, 0, 0, 0},
        {"feet 2.5 px above the top", 1, 10, -34.5, 0, true, 0, 0, 1.5, 0},
        {"hanging with its top 10 px above the moved bottom", 0, 10, 7.5, 3, false, 0, 0, 0, 0},
        {"hanging with its top 9.5 px above the moved bottom", 0, 10, 8, 3, false, 0, 0, 0, 1.5},
        {"hanging under, block going right", 1, 10, 10, 3, false, 0, 0, 1.5, 0},
    };
    for (const Case& c : cases) {
        PlatformScene scene({MapRecord(40, 100, 48, 16, 34, c.p1, 0)});
        auto* rider = new RiderTask(40 + c.x, 100 + c.y, 32, 32, c.state, c.onGround);
        rider->TakePush = false;
        rider->HandX = 40 + c.handX;
        rider->HandY = 100 + c.handY;
        rider->Publish();
        scene.H.RunFrames(1);
        EXPECT_DOUBLE_EQ(PushX, c.pushX) << c.what;
        EXPECT_DOUBLE_EQ(PushY, c.pushY) << c.what;
        auto* block = scene.H.FindTask<MovingBlockTask>();
        EXPECT_EQ(block->Hits[0].Kind, HitKindNone) << c.what;
    }
}

TEST(MovingBlockTask, ARiderIsCarriedByExactlyTheBlocksMotionThereAndBack) {
    PlatformScene scene({MapRecord(100, 200, 64, 16, 34, 1, 0)});
    auto* block = scene.H.FindTask<MovingBlockTask>();
    auto* rider = new RiderTask(110, 168, 32, 32, 0, true);
    const double offset = rider->PosX - block->PosX;
    // The rider takes each frame's push in the next one: it trails the block by one frame of motion.
    double previousBlockX = block->PosX;
    for (int frame = 1; frame <= 2 * 100 + 92 + 2; ++frame) {
        scene.H.RunFrames(1);
        EXPECT_DOUBLE_EQ(rider->PosX - previousBlockX, offset) << "frame " << frame;
        EXPECT_DOUBLE_EQ(rider->PosY, 168) << "frame " << frame;
        previousBlockX = block->PosX;
    }
    EXPECT_DOUBLE_EQ(block->PosX, 100);
    EXPECT_DOUBLE_EQ(rider->PosX, 110);
}

TEST(MovingBlockTask, ARiderOnABlockGoingDownStaysOnItsTopAndGoesUpWithIt) {
    PlatformScene scene({MapRecord(100, 80, 64, 16, 34, 0, 0)});
    auto* block = scene.H.FindTask<MovingBlockTask>();
    auto* rider = new RiderTask(110, 48, 32, 32, 0, true);
    const SolidBox& box = SolidBoxes[block->BoxIndex];
    // Going down, the extra pixel of push presses the rider onto the box where it stood when the rider moved
    // (before the block's update): the rider never loses the block.
    for (int frame = 1; frame <= 80 + 92; ++frame) {
        int topBefore = box.Top;
        scene.H.RunFrames(1);
        ASSERT_DOUBLE_EQ(rider->PosY + 32, topBefore) << "frame " << frame;
    }
    EXPECT_DOUBLE_EQ(rider->PosY + 32, 200);
    // Going up it is pushed by the block's motion alone; the box it moves against keeps it from sinking in and
    // it never lags a pixel behind.
    for (int frame = 1; frame <= 81; ++frame) {
        int topBefore = box.Top;
        scene.H.RunFrames(1);
        double gap = topBefore - (rider->PosY + 32);
        ASSERT_GE(gap, 0.0) << "frame " << frame;
        ASSERT_LE(gap, 1.0) << "frame " << frame;
    }
    EXPECT_DOUBLE_EQ(block->PosY, 80);
    EXPECT_NEAR(rider->PosY + 32, 80, 0.5);
}

TEST(MovingBlockTask, ABlockThatCarriesNobodyLeavesThePushAlone) {
    PlatformScene scene({MapRecord(100, 80, 64, 16, 34, 2, 0)});
    PushX = 0.25;
    PushY = -0.5;
    scene.H.RunFrames(200);
    EXPECT_EQ(PushX, 0.25);
    EXPECT_EQ(PushY, -0.5);
}

TEST(MovingBlockTask, IsDrawnAsAnOliveRectangle) {
    PlatformScene scene({MapRecord(100, 80, 64, 16, 34, 1, 0)});
    scene.H.RunFrames(2); // two updates: the block stands at x 103
    const uint32_t olive = 0xFF808000u;
    EXPECT_EQ(scene.H.Pixel(103, 80), olive);
    EXPECT_EQ(scene.H.Pixel(103 + 63, 95), olive);
    EXPECT_NE(scene.H.Pixel(103 + 64, 88), olive);
    EXPECT_NE(scene.H.Pixel(102, 88), olive);
    EXPECT_NE(scene.H.Pixel(120, 96), olive);
}
