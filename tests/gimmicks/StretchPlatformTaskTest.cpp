// The stretching platform through the real frame loop: its trigger, its growth and turns frame by frame, its
// box, tip collider and spikes, the rider it carries with the tip, and its pieces on the composed surface.
#include "gimmicks/StretchPlatformTask.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlatformScene.h"

#include <gtest/gtest.h>

namespace {
// Anchored at (200, 150); the trigger x -100 lies left of any player, 10000 right of every one.
std::string PlatformRecord(int p1, int p2, int triggerX = -100) {
    // The type id is 55, and the fourth field, given as 16 here and 99 in the build test, changes
    // none of the values checked.
    return MapRecord(200, 150, triggerX, 16, 55, p1, p2);
}
} // namespace

// P1 sets the length and the side: 0 and 4 give 8 segments unflipped, 1 gives 8 flipped, 2 gives
// 12 unflipped and 3 gives 12 flipped. P2 = 1 alone starts it extending. MaxWidth is 16 px a
// segment, 128 or 192. The solid box starts on the anchor cell, 200..216 by 150..166.
TEST(StretchPlatformTask, IsBuiltFromItsRecord) {
    struct Case {
        int p1, p2;
        int segments;
        uint8_t flip, extending;
    } cases[] = {{0, 1, 8, 0, 1}, {1, 0, 8, 1, 0}, {2, 2, 12, 0, 0}, {3, 1, 12, 1, 1}, {4, -1, 8, 0, 0}};
    for (const Case& c : cases) {
        PlatformScene scene({MapRecord(200, 150, 321, 99, 55, c.p1, c.p2)});
        auto* platform = scene.H.FindTask<StretchPlatformTask>();
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->TypeId, 55);
        EXPECT_EQ(platform->TaskTable, TableEnemyShot);
        EXPECT_EQ(platform->DrawLayer, 18);
        EXPECT_EQ(platform->Hp, 1);
        EXPECT_EQ(platform->Power, 2);
        EXPECT_EQ(platform->Segments, c.segments) << c.p1;
        EXPECT_EQ(platform->MaxWidth, 16 * c.segments) << c.p1;
        EXPECT_EQ(platform->Flip, c.flip) << c.p1;
        EXPECT_EQ(platform->Extending, c.extending) << c.p2;
        EXPECT_EQ(platform->TogglePhase, 60);
        EXPECT_EQ(platform->CyclePeriod, 180);
        EXPECT_EQ(platform->BaseX, 200);
        EXPECT_EQ(platform->TriggerX, 321);
        EXPECT_EQ(platform->PrevTipX, 0);
        EXPECT_EQ(platform->TipCollider, nullptr);
        EXPECT_EQ(platform->SrcX, 192);
        EXPECT_EQ(platform->SrcY, 32);
        EXPECT_EQ(platform->Width, 16);
        EXPECT_EQ(platform->Height, 16);
        EXPECT_EQ(platform->HitY, -8);
        EXPECT_EQ(platform->HitW, 16);
        EXPECT_EQ(platform->HitH, 32);
        ASSERT_EQ(platform->BoxIndex, 1);
        EXPECT_EQ(SolidBoxes[1].Left, 200);
        EXPECT_EQ(SolidBoxes[1].Top, 150);
        EXPECT_EQ(SolidBoxes[1].Right, 216);
        EXPECT_EQ(SolidBoxes[1].Bottom, 166);
        EXPECT_EQ(SolidBoxes[1].Kind, BoxSolid);
        EXPECT_EQ(SolidBoxes[1].Tag, 0);
    }
}

// The rider's centre is PosX + 16, and the trigger needs it strictly past 300, so 284 waits and
// 284.5 (centre 300.5) starts it. The frame that starts it does not grow it; the next one adds 3
// px.
TEST(StretchPlatformTask, StartsOnceThePlayersCentrePassesTheTriggerX) {
    PlatformScene scene({PlatformRecord(0, 1, 300)});
    auto* platform = scene.H.FindTask<StretchPlatformTask>();
    auto* rider = new RiderTask(284, 40, 32, 32, 2, false); // centre exactly at 300
    scene.H.RunFrames(20);
    EXPECT_EQ(platform->State, 0);
    EXPECT_EQ(platform->Width, 16);
    rider->PosX = 284.5;
    scene.H.RunFrames(1);
    EXPECT_EQ(platform->State, 1);
    EXPECT_EQ(platform->Width, 16);
    scene.H.RunFrames(1);
    EXPECT_EQ(platform->Width, 19);
}

// Frame k after the one that set it off: with P2 = 1 it grows for 59 frames and turns on the 60th; otherwise
// it stays at 16 pixels until the 60th and grows from there. The lights blink for the 39 frames before a turn.
TEST(StretchPlatformTask, GrowsAndShrinksThreePixelsAFrameTurningEvery180Frames) {
    struct Case {
        int p2;
        int k;
        int width;
        uint8_t extending;
        int blinkRow;
    } cases[] = {
        {1, 1, 19, 1, 4},    {1, 20, 76, 1, 4},   {1, 21, 79, 1, 4},  {1, 24, 88, 1, 12}, {1, 37, 127, 1, 12},
        {1, 38, 128, 1, 12}, {1, 54, 128, 1, 12}, {1, 59, 128, 1, 4}, {1, 60, 125, 0, 4}, {1, 96, 17, 0, 4},
        {1, 97, 16, 0, 4},   {1, 204, 16, 0, 12}, {1, 239, 16, 0, 4}, {1, 240, 19, 1, 4}, {0, 1, 16, 0, 4},
        {0, 59, 16, 0, 4},   {0, 60, 19, 1, 4},   {0, 96, 127, 1, 4}, {0, 97, 128, 1, 4}, {0, 240, 125, 0, 4},
        {2, 60, 19, 1, 4},
    };
    // The cases of each P2 are run cumulatively, c.k - ran frames at a time, so they must stay in
    // rising k. Worked: 16 + 3 * 37 = 127, then 128 is held as the cap. The turn at k 60 gives
    // 125, k 96 gives 125 - 3 * 36 = 17, and k 97 stops at 16 instead of going on to 14. The next
    // turn comes 180 frames later, at k 240. P2 = 2 runs like P2 = 0.
    for (int p2 : {1, 0, 2}) {
        PlatformScene scene({PlatformRecord(0, p2)});
        auto* platform = scene.H.FindTask<StretchPlatformTask>();
        scene.H.RunFrames(1);
        ASSERT_EQ(platform->State, 1);
        EXPECT_EQ(platform->Width, 16);
        int ran = 0;
        for (const Case& c : cases) {
            if (c.p2 != p2)
                continue;
            scene.H.RunFrames(c.k - ran);
            ran = c.k;
            EXPECT_EQ(platform->Width, c.width) << "P2 " << c.p2 << " frame " << c.k;
            EXPECT_EQ(platform->Extending, c.extending) << "P2 " << c.p2 << " frame " << c.k;
            EXPECT_EQ(platform->BlinkRow, c.blinkRow) << "P2 " << c.p2 << " frame " << c.k;
        }
    }
}

// The tip is at 200 + width unflipped and at 216 - width flipped, e.g. 216 - 46 = 170. Dx is the
// move of the box's left edge in the last frame: unflipped it stays at 200, so 0, and flipped it
// follows the tip at -3. At k 59 it is -2, because 16 + 3 * 58 = 190 and the cap of 192 leaves
// only 2 px. The collider sits 10 px inside the tip (216 to 206, 170 to 180), and HitX is ±(width
// - 10).
TEST(StretchPlatformTask, ItsBoxAndTipColliderFollowTheTip) {
    struct Case {
        int p1;
        int k;     // frames after the start
        int width; // then
        int tipX, boxLeft, boxRight, dx, colliderX, hitX;
    } cases[] = {
        {0, 0, 16, 216, 200, 216, 0, 206, 6},     {0, 10, 46, 246, 200, 246, 0, 236, 36},
        {1, 10, 46, 170, 170, 216, -3, 180, -36}, {2, 59, 192, 392, 200, 392, 0, 382, 182},
        {3, 59, 192, 24, 24, 216, -2, 34, -182},
    };
    for (const Case& c : cases) {
        PlatformScene scene({PlatformRecord(c.p1, 1)});
        auto* platform = scene.H.FindTask<StretchPlatformTask>();
        scene.H.RunFrames(1 + c.k);
        ASSERT_EQ(platform->Width, c.width) << c.p1;
        EXPECT_EQ(platform->TipX, c.tipX) << c.p1;
        EXPECT_EQ(platform->PrevTipX, c.tipX) << c.p1;
        const SolidBox& box = SolidBoxes[platform->BoxIndex];
        EXPECT_EQ(box.Left, c.boxLeft) << c.p1;
        EXPECT_EQ(box.Right, c.boxRight) << c.p1;
        EXPECT_EQ(box.Top, 150);
        EXPECT_EQ(box.Bottom, 166);
        EXPECT_EQ(box.Dx, c.dx) << c.p1;
        EXPECT_EQ(platform->HitX, c.hitX) << c.p1;
        OnlyCollisionTask* tip = platform->TipCollider;
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(scene.H.Tasks<OnlyCollisionTask>().size(), 1u);
        EXPECT_EQ(tip->TaskTable, TableEnemyShot);
        EXPECT_EQ(tip->HitShape, ShapeSegment);
        EXPECT_EQ(tip->Power, 2);
        EXPECT_EQ(tip->HurtMode, 0);
        EXPECT_EQ(tip->PosX, c.colliderX) << c.p1;
        EXPECT_EQ(tip->PosY, 135);
        EXPECT_EQ(tip->HitX, 0);
        EXPECT_EQ(tip->HitY, 0);
        EXPECT_EQ(tip->HitW, 0);
        // The collider is a vertical segment from y 135, 15 px above the box, down 46 px, and only
        // one is ever made.
        EXPECT_EQ(tip->HitH, 46);
    }
}

TEST(StretchPlatformTask, ItsHeadAndSpikesHurtThePlayerAsEnemyShots) {
    struct Case {
        const char* what;
        int p1;
        double x, y;
        int w, h;
        int otherType; // of the one record, or 0 for none
    } cases[] = {
        {"upper spike", 0, 202, 110, 8, 30, -1},
        {"lower spike", 0, 202, 176, 8, 20, -1},
        {"head", 0, 210, 150, 4, 4, 55},
        {"beside the head", 0, 230, 150, 8, 8, 0},
        {"flipped, upper spike", 1, 206, 110, 8, 30, -1},
        {"flipped, head", 1, 195, 150, 4, 4, 55},
    };
    for (const Case& c : cases) {
        // With the trigger at 10000 the platform never starts, so the head stays on the anchor
        // cell. Hits are cleared after the first frame, so only the second frame's contacts count.
        // The spikes report type -1, through the tip collider, and the head reports the platform's
        // 55.
        PlatformScene scene({PlatformRecord(c.p1, 1, 10000)});
        auto* rider = new RiderTask(c.x, c.y, c.w, c.h, 2, false);
        scene.H.RunFrames(1); // builds the tip collider and puts the head in place
        for (HitRecord& record : rider->Hits)
            record = HitRecord{};
        scene.H.RunFrames(1);
        if (c.otherType == 0) {
            EXPECT_EQ(rider->Hits[0].Kind, HitKindNone) << c.what;
            continue;
        }
        EXPECT_EQ(rider->Hits[0].Kind, HitKindEnemyShot) << c.what;
        EXPECT_EQ(rider->Hits[0].Power, 2) << c.what;
        EXPECT_EQ(rider->Hits[0].OtherType, c.otherType) << c.what;
        EXPECT_EQ(rider->Hits[1].Kind, HitKindNone) << c.what;
    }
}

// A rider standing across the carrying part is moved by exactly the tip's motion of the frame before.
TEST(StretchPlatformTask, CarriesARiderWithTheTipBeyondTheAnchorPart) {
    // The rider stands on the box top (118 + 32 = 150). Each frame's TakenX must equal the tip
    // step measured one frame earlier, counted only once the width is past 20 and from the second
    // frame on. The rider's y never changes.
    for (int p1 : {0, 1}) {
        PlatformScene scene({PlatformRecord(p1, 1)});
        auto* platform = scene.H.FindTask<StretchPlatformTask>();
        auto* rider = new RiderTask(p1 == 0 ? 204 : 180, 118, 32, 32, 0, true);
        int carried = 0;
        int tipStep = 0;
        for (int frame = 1; frame <= 300; ++frame) {
            int tipBefore = platform->TipX;
            bool carries = platform->Width > 20;
            scene.H.RunFrames(1);
            ASSERT_EQ(rider->TakenX, tipStep) << "P1 " << p1 << " frame " << frame;
            ASSERT_EQ(rider->TakenY, 0.0);
            tipStep = frame > 1 && platform->Width > 20 ? platform->TipX - tipBefore : 0;
            carried += carries ? 1 : 0;
        }
        EXPECT_GT(carried, 100);
        EXPECT_DOUBLE_EQ(rider->PosY, 118);
    }
}

// PushX and PushY are zeroed just before the measured frame, so only that frame's push is read.
// The width check, 16 + 3k, confirms how many frames have run. Only the case that reaches past the
// anchor part gets the tip's 3 px step.
TEST(StretchPlatformTask, ItsAnchorPartAndAPlatformShorterThan20PixelsCarryNothing) {
    struct Case {
        const char* what;
        double x;
        int w;
        int k; // frames after the start
        double pushX;
    } cases[] = {
        // Its first update knows no previous tip (0): a carry would throw the rider by the whole tip x.
        {"straddling the anchor's end on its first update", 190, 40, 0, 0},
        {"straddling the anchor's end at width 19", 190, 40, 1, 0},
        {"on the anchor part at width 46", 202, 16, 10, 0},
        {"reaching one pixel past the anchor part", 205, 16, 10, 3},
    };
    for (const Case& c : cases) {
        PlatformScene scene({PlatformRecord(0, 1)});
        auto* rider = new RiderTask(c.x, 150 - 32, c.w, 32, 0, true);
        rider->TakePush = false;
        scene.H.RunFrames(c.k);
        PushX = PushY = 0.0;
        scene.H.RunFrames(1);
        EXPECT_EQ(scene.H.FindTask<StretchPlatformTask>()->Width, 16 + 3 * c.k) << c.what;
        EXPECT_EQ(PushX, c.pushX) << c.what;
        EXPECT_EQ(PushY, 0.0) << c.what;
    }
}

// The block sheet is written before Start so that the scene loads it; BlockColour gives each sheet
// texel its own colour. Unflipped, the width of 128 puts the tip at 328 and the head 16 px before
// it at 312; flipped, the tip is at 216 - 128 = 88 and the head at 72.
TEST(StretchPlatformTask, DrawsRailBodyLightsHeadAndSpikes) {
    for (int p1 : {0, 1}) {
        PlatformScene scene({PlatformRecord(p1, 1)}, {"urobone"}, {}, false);
        WriteBlockSheet(scene.H, "urobone", 256, 64);
        scene.Start();
        scene.H.RunFrames(1 + 40); // grown to 128
        auto* platform = scene.H.FindTask<StretchPlatformTask>();
        ASSERT_EQ(platform->Width, 128);
        ASSERT_EQ(platform->BlinkRow, 4);
        if (p1 == 0) {
            ASSERT_EQ(platform->TipX, 328);
            EXPECT_EQ(scene.H.Pixel(250, 152), BlockColour(192, 32)); // body piece at 248
            EXPECT_EQ(scene.H.Pixel(250, 157), BlockColour(192, 4));  // its light strip
            EXPECT_EQ(scene.H.Pixel(330, 145), BlockColour(242, 3));  // head at 312
            EXPECT_EQ(scene.H.Pixel(313, 155), BlockColour(209, 9));  // head light
            EXPECT_EQ(scene.H.Pixel(313, 130), BlockColour(225, 36)); // upper spike
            EXPECT_EQ(scene.H.Pixel(313, 180), BlockColour(241, 46)); // lower spike
        } else {
            ASSERT_EQ(platform->TipX, 88);
            EXPECT_EQ(scene.H.Pixel(150, 152), BlockColour(192, 32)); // body piece at 136
            EXPECT_EQ(scene.H.Pixel(150, 157), BlockColour(192, 4));
            EXPECT_EQ(scene.H.Pixel(74, 145), BlockColour(253, 3));  // head at 72, mirrored
            EXPECT_EQ(scene.H.Pixel(89, 130), BlockColour(238, 36)); // upper spike at 88, mirrored
        }
        // The rail under the body at the anchor end.
        EXPECT_NE(scene.H.Pixel(p1 == 0 ? 200 : 215, 165), 0xFF000000u);
    }
}

TEST(StretchPlatformTask, ItsBodyPiecesAndLightsAre16PxWideOverTheRailWhichShowsOnlyThroughSeeThroughTexels) {
    // The coordinate sheet makes each texel's colour name its own position, so a probe shows which
    // source texel reached that pixel.
    PlatformScene scene({PlatformRecord(0, 1)}, {"urobone"}, {}, false);
    // See-through texels: the head's left column at row 9, and the rail right under it.
    WriteCoordinateSheet(scene.H, "urobone", 256, 256, {{224, 9}, {192, 17}});
    scene.Start();
    auto* backdrop = new Backdrop(40, 60, 80);
    scene.H.RunFrames(1 + 40); // grown to 128: tip at 328, head at 312, last body piece at 296
    auto* platform = scene.H.FindTask<StretchPlatformTask>();
    ASSERT_EQ(platform->TipX, 328);
    struct Probe {
        int X, Y;
        uint32_t Colour;
        const char* What;
    };
    // Worked: x 311 is 15 px into the body piece at 296, so column 192 + 15 = 207, and y 151 is
    // one row under the top at 150, so row 32 + 1 = 33. The light strip's rows 4 and 7 land on y
    // 156 and 159.
    const Probe probes[] = {
        {311, 151, SheetTexel(207, 33), "last body piece"},
        {296, 156, SheetTexel(192, 4), "its light strip"},
        {311, 159, SheetTexel(207, 7), "its light strip"},
        {312, 151, backdrop->Colour, "through the head and the rail"},
        {313, 151, SheetTexel(225, 9), "head"},
        {327, 155, SheetTexel(223, 9), "head light"},
        {328, 155, SheetTexel(240, 13), "head, right of its light"},
        {328, 156, SheetTexel(240, 14), "head, right of its light"},
    };
    // Pixel 312, 151 shows the backdrop because both texels that could cover it, the head's left
    // column and the rail under it, are see-through.
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), p.Colour) << p.What << " at " << p.X << "," << p.Y;
}
