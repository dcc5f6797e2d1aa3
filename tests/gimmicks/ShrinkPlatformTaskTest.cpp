// The shrinking platform through the real frame loop: what sets it off, its blink, crumble, absence and
// return frame by frame, its box, and the box staying open around a player it would close on.
#include "gimmicks/ShrinkPlatformTask.h"
#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "tests/gimmicks/PlatformScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The record's box is (100, 150)-(180, 166); the sprite stands at x 92.
std::vector<std::string> PlatformRecord() {
    // The fifth argument, 45, comes back as the task's TypeId.
    return {MapRecord(100, 150, 33, 44, 45, 5, 6)};
}

struct Rect {
    int l, t, r, b;
};
// A box that is gone or held open is parked here, and later tests read Left -2020 as open.
const Rect OutOfTheWorld = {-2020, -2020, -2010, -2010};

// Reads the shared SolidBoxes entry at the platform's BoxIndex, the box the player collides with;
// Kind stays BoxSolid even while parked.
void ExpectBox(const ShrinkPlatformTask& platform, const Rect& want, int frame) {
    const SolidBox& box = SolidBoxes[platform.BoxIndex];
    EXPECT_EQ(box.Left, want.l) << "frame " << frame;
    EXPECT_EQ(box.Top, want.t) << "frame " << frame;
    EXPECT_EQ(box.Right, want.r) << "frame " << frame;
    EXPECT_EQ(box.Bottom, want.b) << "frame " << frame;
    EXPECT_EQ(box.Kind, BoxSolid) << "frame " << frame;
}
} // namespace

// The 96 x 16 sprite at x 92 spans 92 to 188, so the 80-wide box from 100 to 180 is inset 8 pixels
// each side; the platform takes box slot 1 and tags it 1.
TEST(ShrinkPlatformTask, IsBuiltFromItsRecordAroundAn80PixelBox) {
    PlatformScene scene(PlatformRecord());
    auto* platform = scene.H.FindTask<ShrinkPlatformTask>();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->TypeId, 45);
    EXPECT_EQ(platform->TaskTable, TableGeneral);
    EXPECT_EQ(platform->DrawLayer, 18);
    EXPECT_EQ(platform->PosX, 92);
    EXPECT_EQ(platform->PosY, 150);
    EXPECT_EQ(platform->Width, 96);
    EXPECT_EQ(platform->Height, 16);
    EXPECT_EQ(platform->BoxLeft, 100);
    EXPECT_EQ(platform->BoxRight, 180);
    ASSERT_EQ(platform->BoxIndex, 1);
    ExpectBox(*platform, {100, 150, 180, 166}, 0);
    EXPECT_EQ(SolidBoxes[1].Tag, 1);
}

TEST(ShrinkPlatformTask, StartsWhenThePlayerStandsOnItsMiddleOrHangsUnderIt) {
    struct Case {
        const char* what;
        double x, y; // the rider's 32 x 32 box
        int state;
        bool onGround;
        bool starts;
    } cases[] = {
        {"standing on the middle", 120, 118, 0, true, true},
        {"standing 2 px deep", 120, 120, 0, true, false},
        {"running with its feet 10 px deep", 120, 128, 5, true, true},
        {"standing with its right edge at the overhang's end", 76, 118, 0, true, false},
        {"standing one pixel further in", 77, 118, 0, true, true},
        {"standing with its left edge at x 172", 172, 118, 0, true, false},
        {"in the air above it", 120, 118, 0, false, false},
        {"hanging under it", 120, 157, 3, false, true},
        {"hanging too low", 120, 166, 3, false, false},
        {"hanging with its centre past the right end", 164, 157, 3, false, false},
    };
    // A rider 32 high at y 118 has its feet at 150, the box's top. The cases put the standing zone
    // between x 108 and 172, the box shrunk by 8 each side: x 76 ends at 108, x 77 ends one pixel
    // inside, and x 172 starts on the far edge. Hanging needs the rider's top above 166 and its
    // centre, x + 16, left of 180.
    for (const Case& c : cases) {
        PlatformScene scene(PlatformRecord());
        new RiderTask(c.x, c.y, 32, 32, c.state, c.onGround);
        scene.H.RunFrames(1);
        EXPECT_EQ(scene.H.FindTask<ShrinkPlatformTask>()->State, c.starts ? 1 : 0) << c.what;
    }
}

TEST(ShrinkPlatformTask, BlinksCrumblesStaysGoneAndReformsFrameByFrame) {
    PlatformScene scene(PlatformRecord());
    auto* platform = scene.H.FindTask<ShrinkPlatformTask>();
    auto* rider = new RiderTask(120, 118, 32, 32, 0, true);
    scene.H.RunFrames(1);
    ASSERT_EQ(platform->State, 1);
    rider->PosX = 400; // off it, so that it runs on alone
    rider->Publish();
    const Rect full = {100, 150, 180, 166};
    // State 1 blinks SrcX between 96 and 0 for 41 frames. State 2 steps SrcY by 16 and pulls each
    // box edge in 3 pixels a frame (frame 42 gives 103 to 177) until the box is parked at frame
    // 46. State 3 waits while the platform is gone. State 4 runs SrcY back down from 176 by 16 a
    // frame, widening the box the same way, until state 0 at frame 243.
    struct Step {
        int frame; // frames since the one that set it off
        int state, srcX, srcY;
        Rect box;
    } steps[] = {
        {1, 1, 96, 0, full},
        {3, 1, 0, 0, full},
        {6, 1, 96, 0, full},
        {40, 1, 0, 0, full},
        {41, 2, 96, 0, full}, // 41 frames of warning
        {42, 2, 96, 16, {103, 150, 177, 166}},
        {43, 2, 96, 32, {106, 150, 174, 166}},
        {44, 2, 96, 48, {109, 150, 171, 166}},
        {45, 2, 96, 64, {112, 150, 168, 166}},
        {46, 2, 96, 80, OutOfTheWorld},
        {52, 3, 96, 176, OutOfTheWorld}, // 11 frames of crumbling
        {192, 3, 96, 176, OutOfTheWorld},
        {193, 3, 0, 176, OutOfTheWorld}, // its 141st frame gone: the blink before it returns
        {196, 3, 96, 176, OutOfTheWorld},
        {231, 3, 0, 176, OutOfTheWorld},
        {232, 4, 0, 176, OutOfTheWorld}, // 180 frames gone
        {233, 4, 0, 160, OutOfTheWorld},
        {239, 4, 0, 64, {112, 150, 168, 166}},
        {242, 4, 0, 16, {103, 150, 177, 166}},
        {243, 0, 0, 0, full}, // 11 frames of re-forming
        {300, 0, 0, 0, full},
    };
    // The set-off frame was the first run, so each step runs s.frame + 1 - ran more frames and
    // ends just after frame s.frame; for the first step that is 1.
    int ran = 1;
    for (const Step& s : steps) {
        scene.H.RunFrames(s.frame + 1 - ran);
        ran = s.frame + 1;
        EXPECT_EQ(platform->State, s.state) << "frame " << s.frame;
        EXPECT_EQ(platform->SrcX, s.srcX) << "frame " << s.frame;
        EXPECT_EQ(platform->SrcY, s.srcY) << "frame " << s.frame;
        ExpectBox(*platform, s.box, s.frame);
    }
}

TEST(ShrinkPlatformTask, ReformingAroundThePlayerKeepsItsBoxAwayUntilThePlayerLeaves) {
    PlatformScene scene(PlatformRecord());
    auto* platform = scene.H.FindTask<ShrinkPlatformTask>();
    auto* rider = new RiderTask(120, 118, 32, 32, 0, true);
    // With TakePush off the box never moves the rider, so it can stay where the platform re-forms.
    rider->TakePush = false;
    scene.H.RunFrames(1);
    // While it is gone the player drops into the place where it stands.
    scene.H.RunFrames(100);
    // At y 140 its body spans 140 to 172, across the box's 150 to 166.
    rider->PosY = 140;
    rider->RiderState = 2;
    rider->OnGround = 0;
    rider->Publish();
    // 101 frames have run, so this brings the total to 244, the point of frame 243 in the timeline
    // test.
    scene.H.RunFrames(1 + 243 - 101); // re-formed
    EXPECT_EQ(platform->State, 0);
    EXPECT_EQ(platform->SrcY, 0);
    // State 0 and the full sprite, yet the box stays parked while the rider overlaps it.
    ExpectBox(*platform, OutOfTheWorld, 243);
    scene.H.RunFrames(30);
    EXPECT_EQ(platform->State, 0);
    ExpectBox(*platform, OutOfTheWorld, 273);
    // Its body still 1 pixel inside the box shrunk by 2: open. At the shrunk box's edge: closed.
    rider->PosY = 152 - 32 + 1;
    rider->Publish();
    scene.H.RunFrames(1);
    ExpectBox(*platform, OutOfTheWorld, 274);
    rider->PosY = 152 - 32;
    rider->Publish();
    scene.H.RunFrames(1);
    ExpectBox(*platform, {100, 150, 180, 166}, 275);
}

TEST(ShrinkPlatformTask, AClingingHangingOrHoldingPlayerDoesNotOpenIt) {
    struct Case {
        int state, prevState;
        bool open;
    } cases[] = {{2, 0, true}, {4, 0, true}, {2, 1, false}, {2, 4, false}, {12, 0, false}, {13, 2, false}};
    // The rider overlaps the full box from the first frame: states 2 and 4 entered from 0 send the
    // box out of the world, while 2 after 1 or 4, 12 and 13 leave it in place.
    for (const Case& c : cases) {
        PlatformScene scene(PlatformRecord());
        auto* rider = new RiderTask(120, 140, 32, 32, c.state, false);
        rider->RiderPrevState = c.prevState;
        rider->Publish();
        scene.H.RunFrames(1);
        const SolidBox& box = SolidBoxes[scene.H.FindTask<ShrinkPlatformTask>()->BoxIndex];
        EXPECT_EQ(box.Left, c.open ? -2020 : 100) << "state " << c.state << " after " << c.prevState;
    }
}

TEST(ShrinkPlatformTask, DrawsItsFrameAndBrightensTheGoneBlink) {
    PlatformScene scene(PlatformRecord(), {"fplat"}, {}, false);
    WriteBlockSheet(scene.H, "fplat", 192, 192);
    scene.Start();
    new RiderTask(400, 118, 32, 32, 3, false);
    auto* platform = scene.H.FindTask<ShrinkPlatformTask>();
    scene.H.RunFrames(1);
    // The sprite is drawn at PosX, PosY from SrcX, SrcY: its first pixel is sheet (0,0), and its
    // last, 95 across and 15 down, is sheet (95,15).
    EXPECT_EQ(scene.H.Pixel(92, 150), BlockColour(0, 0));
    EXPECT_EQ(scene.H.Pixel(92 + 95, 150 + 15), BlockColour(95, 15));
    // Set off by hand: the blink, then the gone row drawn twice, additively, while it blinks off.
    platform->State = 1;
    platform->Frame = 1;
    scene.H.RunFrames(1);
    EXPECT_EQ(scene.H.Pixel(92, 150), BlockColour(96, 0));
    // With the frame above this makes 193 frames since the set-off, the first frame of the gone
    // blink in the timeline.
    scene.H.RunFrames(193 - 1);
    ASSERT_EQ(platform->SrcY, 176);
    ASSERT_EQ(platform->SrcX, 0);
    uint32_t once = BlockColour(0, 176);
    // Each channel is doubled and capped at 255, as two additive draws of the same row give: 100
    // becomes 200, and 200 becomes 255.
    auto doubled = [](uint32_t c, int shift) { return std::min(2u * ((c >> shift) & 255u), 255u) << shift; };
    EXPECT_EQ(scene.H.Pixel(92, 150), 0xFF000000u | doubled(once, 16) | doubled(once, 8) | doubled(once, 0));
    // Three frames on, at frame 196, the blink is over and the row is drawn once from SrcX 96.
    scene.H.RunFrames(3);
    EXPECT_EQ(scene.H.Pixel(92, 150), BlockColour(96, 176));
}
