/*
 * Tests CameraTask, which moves the current map's camera after the published player position,
 * together with MapData's ScrollTo and ScrollToInMap bounds, locks and parallax. The fixture loads
 * a 64x36 ground map into Current() and sets the global scroll bounds, camera mode and player size
 * before each camera is created. TearDown deletes the tasks, unloads the map and resets the
 * published player state, mode, scroll and bounds, so each test starts from the same globals.
 */
#include "core/CameraTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "tests/core/MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The current map is 64x36 tiles (1024x576 pixels) with the camera at (0, 0); a 16x32 player.
class CameraFollow : public ::testing::Test {
protected:
    // Not deleted by the test itself; TearDown clears it with DeleteAllTasks.
    CameraTask* Camera = nullptr;

    void SetUp() override {
        std::string text = GroundMapText(64, 36);
        Current().LoadFromMemory("./map/c.txt", text.data(), text.size());
        CameraMode = 0;
        ScrollMinX = ScrollMinY = 0;
        ScrollMaxX = 1024;
        ScrollMaxY = 576;
        PlayerWidth = 16;
        PlayerHeight = 32;
        Camera = new CameraTask();
    }
    void TearDown() override {
        DeleteAllTasks();
        Current().Unload(true);
        ResetPlayerPublishedState();
        CameraMode = 0;
        ScrollX = ScrollY = 0;
        ScrollMaxX = 512;
        ScrollMaxY = 288;
    }
    // Puts the player's centre at this map point, level with the view's resting height.
    void PlacePlayer(int centreX, int top) {
        // PlayerX is the left edge: the centre minus half of the 16-pixel width.
        PlayerX = centreX - 8;
        PlayerY = top;
    }
};

} // namespace

TEST_F(CameraFollow, IsFiledLastAndInvisible) {
    EXPECT_EQ(Camera->TaskTable, TableLast);
    EXPECT_EQ(Camera->DrawLayer, 0);
    EXPECT_EQ(Camera->LookY, -16);
}

TEST_F(CameraFollow, CatchesUpThirteenPixelsAFrameUntilThePlayerIsCentred) {
    PlacePlayer(356, 128); // 100 pixels right of the view's centre; top at the resting height 128
    // The camera moves at most 13 pixels a frame. After seven frames it is at 91, so the eighth
    // frame moves only the 9 pixels left and the camera then rests at 100.
    int expected[] = {13, 26, 39, 52, 65, 78, 91, 100, 100};
    for (int x : expected) {
        Camera->Update();
        EXPECT_EQ(Current().CameraX, x);
        EXPECT_EQ(ScrollX, x);
        EXPECT_EQ(ScrollY, 0);
    }
    // Once caught up, the target is the player's centre and no step is left.
    EXPECT_EQ(Camera->TargetX, 356);
    EXPECT_EQ(Camera->StepX, 0);
}

TEST_F(CameraFollow, ModesLookFurtherDown) {
    struct Case {
        int mode, lookY, cameraY;
    } cases[] = {{0, -16, 0}, {2, 0, 13}, {4, 16, 13}, {-3, -40, 0}, {-4, -48, 0}};
    for (const Case& c : cases) {
        Current().CameraY = 0;
        CameraMode = c.mode;
        PlacePlayer(256, 128);
        Camera->Update();
        EXPECT_EQ(Camera->LookY, c.lookY) << c.mode;
        EXPECT_EQ(Current().CameraY, c.cameraY) << c.mode;
    }
}

TEST_F(CameraFollow, ScrollLocksAndBoundsHoldTheCamera) {
    Current().CameraX = 300;
    Current().ScrollLock = LockRight;
    PlacePlayer(900, 128);
    for (int i = 0; i < 5; ++i)
        Camera->Update();
    // LockRight stops every move to the right, but a move left is still taken, one 13-pixel step
    // from 300 to 287.
    EXPECT_EQ(Current().CameraX, 300);
    PlacePlayer(100, 128);
    Camera->Update();
    EXPECT_EQ(Current().CameraX, 287);

    Current().ScrollLock = 0;
    PlacePlayer(1020, 128);
    for (int i = 0; i < 60; ++i)
        Camera->Update();
    EXPECT_EQ(Current().CameraX, 512); // ScrollMaxX 1024 - 512
    // With the upper bound below the lower one, the lower bound is tested first.
    ScrollMinX = 600;
    Camera->Update();
    EXPECT_EQ(Current().CameraX, 600); // 525 lies below 600
    Camera->Update();
    EXPECT_EQ(Current().CameraX, 512); // 613 does not, and is held to 1024 - 512
}

TEST_F(CameraFollow, PansToAPointOverThirtyFrames) {
    ScrollMaxX = 2048;
    PlacePlayer(1000, 128);
    Current().CameraX = 744;
    Current().CameraY = 0;
    CameraPanX = 610; // 390 pixels left of the player
    CameraPanY = 144;
    Camera->Update(); // following: the camera rests
    ASSERT_EQ(Current().CameraX, 744);
    CameraMode = 5;
    int previous = Current().CameraX;
    // Mode 5 moves the target from the player toward the pan point over 30 frames; at frame 15 it
    // is halfway, 390 / 2 = 195 pixels along. The camera still never steps more than 13 pixels a
    // frame. It ends 256 left of the pan point, which puts that point at the view's centre.
    for (int frame = 1; frame <= 40; ++frame) {
        Camera->Update();
        if (frame == 15) {
            EXPECT_EQ(Camera->TargetX, 1000 - 195);
        }
        if (frame >= 30) {
            EXPECT_EQ(Camera->TargetX, 610) << frame;
        }
        EXPECT_LE(std::abs(Current().CameraX - previous), 13) << frame;
        previous = Current().CameraX;
    }
    EXPECT_EQ(Current().CameraX, 610 - 256);
    EXPECT_EQ(Camera->TargetY, 144);
}

TEST_F(CameraFollow, OtherModesKeepTheLastStep) {
    for (int mode : {-5, 6, 7}) {
        Current().CameraX = 0;
        CameraMode = 0;
        PlacePlayer(456, 128);
        Camera->Update();
        // One frame of following has left a 13-pixel step to the right.
        ASSERT_EQ(Camera->StepX, 13);
        CameraMode = mode;
        PlacePlayer(0, 128);
        Camera->Update();
        // These modes keep moving by the previous step, so the camera goes on from 13 to 26 even
        // though the player is now at x 0, and the look height stays at -16.
        EXPECT_EQ(Current().CameraX, 26) << mode;
        EXPECT_EQ(Camera->LookY, -16) << mode;
    }
}

TEST(ScrollTo, ParallaxDividesTheCameraPosition) {
    MapData map;
    // Three layers scroll at 12, 6 and 6, where 12 follows the camera at full speed. Layer 1 gets
    // 120 * 6 / 12 = 60 across and 90 * 6 / 12 = 45 down. Layer 2's ParallaxDivX of 2 halves its
    // 60 again to 30.
    std::string text = "0,64,36,0,0\n1\ns,0,0,0,0\n0\n0,0\n3,20\n"
                       "c,a,10,64,36,12,0\nc,b,11,64,36,6,0\nc,d,12,64,36,6,0\n";
    map.LoadFromMemory("./map/p.txt", text.data(), text.size());
    map.Layers[2].ParallaxDivX = 2;
    map.Layers[2].ParallaxDivY = 0;
    map.Layers[2].ScrollY = 77;
    map.ScrollToInMap(120, 90);
    EXPECT_EQ(map.Layers[0].ScrollX, 120);
    EXPECT_EQ(map.Layers[1].ScrollX, 60);
    EXPECT_EQ(map.Layers[1].ScrollY, 45);
    EXPECT_EQ(map.Layers[2].ScrollX, 30);
    EXPECT_EQ(map.Layers[2].ScrollY, 77);  // a divisor of 0 leaves that scroll alone
    EXPECT_EQ(map.Layers[3].ScrollX, 120); // the stone layers follow layer 0
    EXPECT_EQ(map.Layers[4].ScrollY, 90);
    map.Layers[1].Parallax = -7;
    map.ScrollToInMap(121, 90);
    // 121 * -7 / 12 is -70.58, which gives -70.
    EXPECT_EQ(map.Layers[1].ScrollX, -70); // truncated toward zero
}

TEST(ScrollTo, BoundsAndLocksInEachDirection) {
    struct Case {
        int from, to, min, max;
        uint8_t lock;
        int x;
    } cases[] = {
        {100, 50, 0, 1024, 0, 50},          {100, 50, 0, 1024, LockLeft, 100},
        {100, 150, 0, 1024, LockLeft, 150}, {100, 150, 0, 1024, LockRight, 100},
        {100, -10, 0, 1024, 0, 0},          {100, 600, 0, 1024, 0, 512},
        {100, 300, 200, 600, 0, 88},        {100, 150, 200, 600, 0, 200},
        {100, 100, 200, 600, 0, 100},       {0, INT32_MAX, INT32_MIN, INT32_MIN, 0, INT32_MIN},
    };
    // In case {100, 300, 200, 600} the target 300 is above the lower bound, then held to 600 - 512
    // = 88. A target equal to the current position, 100, is left alone even though it lies below
    // the lower bound.
    for (const Case& c : cases) {
        MapData map;
        map.CameraX = c.from;
        map.ScrollLock = c.lock;
        map.ScrollTo(c.to, 0, c.min, 0, c.max, 288);
        EXPECT_EQ(map.CameraX, c.x) << c.from << " to " << c.to << " lock " << int(c.lock);
    }
    MapData map;
    map.CameraY = 100;
    map.ScrollLock = LockDown;
    // LockDown blocks the move from 100 to 150, and LockUp blocks 50. Under LockUp, moving down to
    // 900 is allowed but held to 1000 - 288 = 712.
    map.ScrollTo(0, 150, 0, 0, 512, 1000);
    EXPECT_EQ(map.CameraY, 100);
    map.ScrollLock = LockUp;
    map.ScrollTo(0, 50, 0, 0, 512, 1000);
    EXPECT_EQ(map.CameraY, 100);
    map.ScrollTo(0, 900, 0, 0, 512, 1000);
    EXPECT_EQ(map.CameraY, 712);
}
