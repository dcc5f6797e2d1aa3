// The exploding block through the real frame loop: what lights it, its fuse and animation, its burst into an
// explosion and 16 bullets with the way left open, its box when it goes, and its picture.
#include "gimmicks/ExplodeBlockTask.h"

#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/ExplodeEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "tests/gimmicks/PlatformScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The block stands at (200, 120): L 200, T 120, R 248, B 184.
std::vector<std::string> BlockRecord(int variant = 0) {
    // Whatever the record's other fields say, the block measures 48 x 64 at (200, 120). The
    // variant goes in the sixth field.
    return {MapRecord(200, 120, 7, 9, 71, variant, 3)};
}
} // namespace

TEST(ExplodeBlockTask, IsBuiltFromItsRecordAsASolid48By64Block) {
    PlatformScene scene(BlockRecord(2));
    auto* block = scene.H.FindTask<ExplodeBlockTask>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->TypeId, 71);
    EXPECT_EQ(block->TaskTable, TableTouchable);
    EXPECT_EQ(block->DrawLayer, 18);
    EXPECT_EQ(block->Width, 48);
    EXPECT_EQ(block->Height, 64);
    EXPECT_EQ(block->SrcX, 0);
    EXPECT_EQ(block->SrcY, 80);
    // The hit area reaches 24 px past the block on every side: 48 + 48 = 96 and 64 + 48 = 112.
    EXPECT_EQ(block->HitX, -24);
    EXPECT_EQ(block->HitY, -24);
    EXPECT_EQ(block->HitW, 96);
    EXPECT_EQ(block->HitH, 112);
    EXPECT_EQ(block->Variant, 2);
    EXPECT_EQ(block->Fuse, 0);
    // The block's solid box takes slot 1 as it is built, before any frame runs.
    ASSERT_EQ(block->BoxIndex, 1);
    const SolidBox& box = SolidBoxes[1];
    EXPECT_EQ(box.Left, 200);
    EXPECT_EQ(box.Top, 120);
    EXPECT_EQ(box.Right, 248);
    EXPECT_EQ(box.Bottom, 184);
    EXPECT_EQ(box.Kind, BoxSolid);
    EXPECT_EQ(box.Tag, 1);
}

TEST(ExplodeBlockTask, IsLitByAPlayerStandingOnItClingingToItHangingUnderItOrHoldingIt) {
    struct Case {
        const char* what;
        double x, y;
        int state;
        bool onGround;
        int handX, handY;
        bool lit;
    } cases[] = {
        {"standing on it", 208, 88, 0, true, 0, 0, true},
        {"standing 12 px over its left edge", 180, 88, 0, true, 0, 0, false},
        {"standing 13 px over its left edge", 181, 88, 0, true, 0, 0, true},
        {"running with its feet 10 px deep", 208, 98, 6, true, 0, 0, true},
        {"in the air just above it", 208, 88, 0, false, 0, 0, false},
        {"clinging to its side", 168, 130, 1, false, 0, 0, true},
        {"clinging above its top", 168, 80, 1, false, 0, 0, false},
        // Clinging, the body's centre (16 px below its top) must lie strictly between the block's top and bottom.
        {"clinging, centre on its top", 168, 104, 1, false, 0, 0, false},
        {"clinging, centre a pixel below its top", 168, 105, 1, false, 0, 0, true},
        {"clinging, centre a pixel above its bottom", 168, 167, 1, false, 0, 0, true},
        {"clinging, centre on its bottom", 168, 168, 1, false, 0, 0, false},
        {"clinging out of reach", 100, 130, 1, false, 0, 0, false},
        {"hanging under it", 208, 180, 3, false, 0, 0, true},
        {"hanging too low", 208, 184, 3, false, 0, 0, false},
        {"holding it", 160, 140, 10, false, 196, 150, true},
        {"reaching past it", 160, 140, 10, false, 192, 150, false},
    };
    for (const Case& c : cases) {
        PlatformScene scene(BlockRecord());
        auto* rider = new RiderTask(c.x, c.y, 32, 32, c.state, c.onGround);
        rider->TakePush = false;
        rider->HandX = c.handX;
        rider->HandY = c.handY;
        // The rider's fields are set before Publish, and the test publishes again after each move.
        rider->Publish();
        scene.H.RunFrames(1);
        auto* block = scene.H.FindTask<ExplodeBlockTask>();
        EXPECT_EQ(block->State, c.lit ? 1 : 0) << c.what;
        EXPECT_EQ(block->Fuse, c.lit ? 1 : 0) << c.what;
        // Lighting starts the fuse at 1 with a flash of 235, and it registers no hit.
        EXPECT_EQ(block->FlashAlpha, c.lit ? 235 : 0) << c.what;
        EXPECT_EQ(block->Hits[0].Kind, HitKindNone) << c.what;
    }
}

TEST(ExplodeBlockTask, BurnsItsFuseFor50FramesAnimatesAndBurstsOnThe30thFrameAfter) {
    PlatformScene scene(BlockRecord());
    auto* block = scene.H.FindTask<ExplodeBlockTask>();
    auto* rider = new RiderTask(208, 88, 32, 32, 0, true);
    rider->TakePush = false;
    scene.H.RunFrames(1);
    ASSERT_EQ(block->State, 1);
    rider->PosX = 420; // off it: the fuse burns on alone
    rider->Publish();
    struct Step {
        int frame; // since the one that lit it
        int state, fuse, srcX, flash;
    } steps[] = {
        {1, 1, 1, 0, 215}, {4, 1, 1, 0, 155}, {5, 1, 1, 48, 135}, {10, 1, 2, 96, 35}, {15, 1, 2, 48, 0},
        {20, 1, 3, 0, 0},  {49, 1, 5, 48, 0}, {50, 2, 6, 0, 0},   {51, 2, 6, 0, 0},   {52, 2, 6, 48, 0},
        {54, 2, 6, 96, 0}, {56, 2, 6, 48, 0}, {58, 2, 6, 0, 0},   {79, 2, 6, 96, 0},
    };
    int ran = 0;
    for (const Step& s : steps) {
        scene.H.RunFrames(s.frame - ran);
        ran = s.frame;
        EXPECT_EQ(block->State, s.state) << "frame " << s.frame;
        EXPECT_EQ(block->Fuse, s.fuse) << "frame " << s.frame;
        EXPECT_EQ(block->SrcX, s.srcX) << "frame " << s.frame;
        EXPECT_EQ(block->FlashAlpha, s.flash) << "frame " << s.frame;
        EXPECT_EQ(block->DeadFlag, 0) << "frame " << s.frame;
        EXPECT_EQ(SolidBoxes[1].Kind, BoxSolid) << "frame " << s.frame;
    }
    // No bullet exists before the burst frame, and the box stays solid throughout the loop above.
    EXPECT_TRUE(scene.H.Tasks<EnemyBulletTask>().empty());
    scene.H.RunFrames(1);
    EXPECT_EQ(block->DeadFlag, 1);
    EXPECT_EQ(block->BoxIndex, -1);
    EXPECT_EQ(SolidBoxes[1].Kind, BoxFree);
    auto explosions = scene.H.Tasks<ExplodeEffectTask>();
    ASSERT_EQ(explosions.size(), 1u);
    // The explosion stands at the block's centre, (200 + 24, 120 + 32), on the block's own draw
    // layer.
    EXPECT_EQ(explosions[0]->PosX, 224);
    EXPECT_EQ(explosions[0]->PosY, 152);
    EXPECT_EQ(explosions[0]->DrawLayer, 18);
    EXPECT_EQ(explosions[0]->ExplodeKind, 0);
}

// Eight bullets from the points of a circle of radius 16 about the centre (224, 152), eight from the midpoints
// between them, pi/8 apart clockwise from straight up; all of them survive their first step, as the block is
// no longer solid.
TEST(ExplodeBlockTask, BurstsIntoSixteenBulletsPiOver8ApartFromACircleAroundItsCentre) {
    PlatformScene scene(BlockRecord());
    auto* block = scene.H.FindTask<ExplodeBlockTask>();
    // Setting state 2 with Frame 30 skips the fuse, and the burst comes on the very next frame.
    block->State = 2;
    block->Frame = 30;
    scene.H.RunFrames(1);
    auto bullets = scene.H.Tasks<EnemyBulletTask>();
    ASSERT_EQ(bullets.size(), 16u);
    struct Expected {
        int x, y;
        uint8_t flip;
    } expected[16] = {
        {224, 136, 0}, {229, 138, 1}, {235, 141, 0}, {237, 146, 1}, {240, 152, 0}, {238, 157, 1},
        {235, 163, 0}, {230, 165, 1}, {224, 168, 0}, {219, 166, 1}, {213, 163, 0}, {211, 158, 1},
        {208, 152, 0}, {210, 147, 1}, {213, 141, 0}, {218, 139, 1},
    };
    const double pi = 3.141592653589793;
    for (int i = 0; i < 16; ++i) {
        const EnemyBulletTask* b = bullets[i];
        // Bullet i leaves at i·pi/8 clockwise from straight up with speed 3, which gives VelX = 3
        // sin and VelY = −3 cos.
        const double angle = i * pi / 8;
        EXPECT_EQ(b->Kind, 0) << i;
        // Bullets at even indices have Flip 0 and those at odd indices have Flip 1.
        EXPECT_EQ(b->Flip, expected[i].flip) << i;
        EXPECT_EQ(b->DeadFlag, 0) << i;
        EXPECT_NEAR(b->VelX, 3 * std::sin(angle), 1e-9) << i;
        EXPECT_NEAR(b->VelY, -3 * std::cos(angle), 1e-9) << i;
        // They took their first step in the frame they were fired.
        EXPECT_NEAR(b->PosX - b->VelX, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(b->PosY - b->VelY, expected[i].y, 1e-9) << i;
    }
    // The spawn points are whole pixels. The axis points lie exactly 16 px from the centre, but
    // the diagonal ones land on (±11, ±11), so their distance is hypot(11, 11) rather than 16.
    for (int i = 0; i < 16; i += 2)
        EXPECT_DOUBLE_EQ(std::hypot(expected[i].x - 224, expected[i].y - 152), i % 4 == 0 ? 16 : std::hypot(11, 11));
}

TEST(ExplodeBlockTask, GivesUpItsBoxWhenItIsDeleted) {
    PlatformScene scene(BlockRecord());
    auto* block = scene.H.FindTask<ExplodeBlockTask>();
    scene.H.RunFrames(1);
    ASSERT_EQ(SolidBoxes[1].Kind, BoxSolid);
    // Deleting the block without a burst still frees its box.
    block->DeadFlag = 1;
    scene.H.RunFrames(1);
    EXPECT_TRUE(scene.H.Tasks<ExplodeBlockTask>().empty());
    EXPECT_EQ(SolidBoxes[1].Kind, BoxFree);
}

TEST(ExplodeBlockTask, DrawsItsBodyBaseAndFuseGauge) {
    for (int variant : {0, 1}) {
        // The scene is started only after the sheet is written, so the block draws from the test
        // sheet.
        PlatformScene scene(BlockRecord(variant), {"traps"}, {}, false);
        WriteBlockSheet(scene.H, "traps", 192, 176);
        scene.Start();
        auto* block = scene.H.FindTask<ExplodeBlockTask>();
        scene.H.RunFrames(1);
        // Screen (200, 120) maps to texel (0, 80) and (247, 167) to (47, 127), a 48 x 48 body.
        EXPECT_EQ(scene.H.Pixel(200, 120), BlockColour(0, 80));
        EXPECT_EQ(scene.H.Pixel(247, 167), BlockColour(47, 127));
        EXPECT_EQ(scene.H.Pixel(208, 130), BlockColour(144, 130)); // the gauge's frame
        // The base row below the body reads 16 texel rows lower for variant 1 than for variant 0.
        // Only variant 1 draws at y 186, below the box's bottom at 184.
        EXPECT_EQ(scene.H.Pixel(200, 170), BlockColour(0, variant == 0 ? 130 : 146));
        EXPECT_EQ(scene.H.Pixel(200, 186), variant == 0 ? 0xFF000000u : BlockColour(0, 162));
        // Lit by hand, three steps burnt: the strips fill the gauge from the bottom.
        block->State = 1;
        block->Fuse = 3;
        block->Frame = 1;
        scene.H.RunFrames(1);
        // The strips read 48 texel rows above the gauge frame's own rows, for example screen y 163
        // to texel 115. With Fuse 3 they reach from y 163 up to 149, and at 148 the frame's texel
        // shows.
        EXPECT_EQ(scene.H.Pixel(208, 120 + 43), BlockColour(144, 115));
        EXPECT_EQ(scene.H.Pixel(208, 120 + 29), BlockColour(144, 101));
        EXPECT_EQ(scene.H.Pixel(208, 120 + 28), BlockColour(144, 128 + 20)); // no fourth strip
    }
}
