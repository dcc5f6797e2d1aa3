// Blocks from holes through the real frame loop: fading in, pausing, travelling their legs to exact targets,
// fading out and dying; their box, withheld while the player stands inside; the rider they carry.
#include "gimmicks/BlockFromHoleTask.h"

#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlatformScene.h"

#include <gtest/gtest.h>

namespace {
// A block built between frames, as its generator would on a path of up to two legs.
BlockFromHoleTask* BuildBlock(int x, int y, int w, int h, int dx1, int dy1, int dx2 = 0, int dy2 = 0) {
    const int32_t legDX[3] = {dx1, dx2, 0}, legDY[3] = {dy1, dy2, 0};
    return new BlockFromHoleTask(x, y, w, h, 1.5, legDX, legDY);
}

// The scene holds nothing else; a rider far away keeps the player's body out of the block.
struct BlockScene : PlatformScene {
    BlockScene() : PlatformScene({}) { Rider = new RiderTask(480, 0, 16, 16, 2, false); }
    RiderTask* Rider;
};
} // namespace

TEST(BlockFromHoleTask, FadesInPausesTravelsItsLegPausesFadesOutAndDies) {
    BlockScene scene;
    BlockFromHoleTask* block = BuildBlock(300, 160, 48, 16, -208, 0);
    EXPECT_EQ(block->TaskTable, TableGeneral);
    EXPECT_EQ(block->DrawLayer, 18);
    EXPECT_EQ(block->TypeId, -1);
    EXPECT_EQ(block->SrcX, 0);
    EXPECT_EQ(block->SrcY, 48);
    EXPECT_EQ(block->BoxIndex, -1);
    struct Step {
        int update; // updates run so far
        int state, alpha;
        double x, velX;
        bool box;
    } steps[] = {
        {1, 0, 8, 300, 0, false},
        {25, 0, 200, 300, 0, false},
        {26, 0, 208, 300, 0, true}, // solid once above alpha 200
        {32, 1, 255, 300, 0, true},
        {51, 1, 255, 300, 0, true},
        {52, 2, 255, 298.5, -1.5, true}, // 20 frames of pause
        {189, 2, 255, 300 - 138 * 1.5, -1.5, true},
        {190, 3, 255, 92, 0, true}, // set exactly on the target
        {209, 3, 255, 92, 0, true},
        {210, 3, 249, 92, 0, true},
        {241, 3, 63, 92, 0, true},
        {242, 3, 57, 92, 0, false}, // passable below alpha 60
        {252, 3, 0, 92, 0, false},
    };
    int ran = 0;
    for (const Step& s : steps) {
        scene.H.RunFrames(s.update - ran);
        ran = s.update;
        EXPECT_EQ(block->State, s.state) << "update " << s.update;
        EXPECT_EQ(block->Alpha, s.alpha) << "update " << s.update;
        EXPECT_EQ(block->PosX, s.x) << "update " << s.update;
        EXPECT_EQ(block->PosY, 160) << "update " << s.update;
        EXPECT_EQ(block->VelX, s.velX) << "update " << s.update;
        EXPECT_EQ(block->BoxIndex > 0, s.box) << "update " << s.update;
        EXPECT_EQ(block->DeadFlag, 0) << "update " << s.update;
        if (s.box) {
            const SolidBox& box = SolidBoxes[block->BoxIndex];
            EXPECT_EQ(box.Kind, BoxSolid);
            EXPECT_EQ(box.Tag, 1);
            EXPECT_EQ(box.Left, int(block->PosX)) << "update " << s.update;
            EXPECT_EQ(box.Top, 160);
            EXPECT_EQ(box.Right, int(block->PosX) + 48);
            EXPECT_EQ(box.Bottom, 176);
        }
    }
    EXPECT_EQ(SolidBoxes[1].Kind, BoxFree);
    scene.H.RunFrames(1);
    EXPECT_EQ(block->DeadFlag, 1);
    scene.H.RunFrames(1);
    EXPECT_TRUE(scene.H.Tasks<BlockFromHoleTask>().empty());
}

TEST(BlockFromHoleTask, EndsEachLegExactlyOnItsTarget) {
    struct Case {
        int dx1, dy1, dx2, dy2;
        int legsDone; // legs travelled when it starts fading out
    } cases[] = {{0, 128, 144, 0, 2}, {0, -288, 0, 0, 1}, {272, 0, 0, 0, 1}, {0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        BlockScene scene;
        BlockFromHoleTask* block = BuildBlock(200, 140, 32, 16, c.dx1, c.dy1, c.dx2, c.dy2);
        ASSERT_TRUE(scene.H.RunUntil([&] { return block->State == 3; }, 600));
        EXPECT_EQ(block->Leg, c.legsDone);
        EXPECT_EQ(block->PosX, 200 + c.dx1 + c.dx2);
        EXPECT_EQ(block->PosY, 140 + c.dy1 + c.dy2);
        EXPECT_EQ(block->LegStartX, 200 + c.dx1 * (c.legsDone - 1));
        EXPECT_EQ(block->LegStartY, 140 + c.dy1 * (c.legsDone - 1));
        scene.H.RunFrames(30);
        EXPECT_EQ(block->PosX, 200 + c.dx1 + c.dx2);
        EXPECT_EQ(block->PosY, 140 + c.dy1 + c.dy2);
    }
}

TEST(BlockFromHoleTask, ALegOfExactlyWholeStepsStopsOneFrameAfterReachingItsTarget) {
    struct Case {
        int DX, DY; // two steps of 1.5 each way
    };
    for (const Case& c : {Case{0, 3}, Case{0, -3}, Case{3, 0}, Case{-3, 0}}) {
        BlockScene scene;
        BlockFromHoleTask* block = BuildBlock(200, 140, 32, 16, 0, 0, 0, 0);
        block->LegDX[0] = c.DX;
        block->LegDY[0] = c.DY;
        scene.H.RunFrames(52);
        EXPECT_EQ(block->PosX, 200 + c.DX / 2.0) << c.DX << "," << c.DY;
        EXPECT_EQ(block->PosY, 140 + c.DY / 2.0) << c.DX << "," << c.DY;
        scene.H.RunFrames(1);
        EXPECT_EQ(block->PosX, 200 + c.DX) << c.DX << "," << c.DY;
        EXPECT_EQ(block->PosY, 140 + c.DY) << c.DX << "," << c.DY;
        EXPECT_EQ(block->State, 2) << c.DX << "," << c.DY;
        scene.H.RunFrames(1);
        EXPECT_EQ(block->PosX, 200 + c.DX) << c.DX << "," << c.DY;
        EXPECT_EQ(block->PosY, 140 + c.DY) << c.DX << "," << c.DY;
        EXPECT_EQ(block->State, 3) << c.DX << "," << c.DY;
    }
}

// The box appears only once the player's body, less 8 pixels on every side, is out of the block.
TEST(BlockFromHoleTask, AppearingAroundThePlayerItStaysPassableUntilThePlayerHasLeft) {
    struct Case {
        const char* what;
        double x, y; // of the rider's 32 x 32 body; the block is (200, 140) 48 x 16
        bool solid;
    } cases[] = {
        {"inside", 208, 130, false},
        {"feet 9 px into it", 208, 117, false},
        {"feet 8 px into it", 208, 116, true},
        {"overlapping by 8 px from the left", 176, 140, true},
        {"overlapping by 9 px from the left", 177, 140, false},
    };
    for (const Case& c : cases) {
        BlockScene scene;
        scene.Rider->PosX = c.x;
        scene.Rider->PosY = c.y;
        scene.Rider->Width = scene.Rider->Height = 32;
        scene.Rider->Publish();
        BlockFromHoleTask* block = BuildBlock(200, 140, 48, 16, 0, 0);
        scene.H.RunFrames(40);
        EXPECT_EQ(block->BoxIndex > 0, c.solid) << c.what;
        scene.Rider->PosX = 400;
        scene.Rider->Publish();
        scene.H.RunFrames(1);
        EXPECT_GT(block->BoxIndex, 0) << c.what;
    }
}

TEST(BlockFromHoleTask, CarriesItsRiderByTheBoxMotionOfEachFrame) {
    BlockScene scene;
    RiderTask* rider = scene.Rider;
    rider->PosX = 210;
    rider->PosY = 140 - 32;
    rider->Width = rider->Height = 32;
    rider->RiderState = 0;
    rider->OnGround = 1;
    rider->Publish();
    BlockFromHoleTask* block = BuildBlock(200, 140, 64, 16, 0, 128, 144, 0);
    double boxDx = 0, boxDy = 0;
    bool hadBox = false;
    int frames = 0;
    while (block->State != 3 && frames < 600) {
        scene.H.RunFrames(1);
        ++frames;
        // The rider takes the push of the frame before: the motion of a box that existed then.
        EXPECT_EQ(rider->TakenX, hadBox ? boxDx : 0.0) << "frame " << frames;
        EXPECT_EQ(rider->TakenY, hadBox ? boxDy + (boxDy > 0 ? 1 : 0) : 0.0) << "frame " << frames;
        hadBox = block->BoxIndex > 0;
        if (hadBox) {
            boxDx = SolidBoxes[block->BoxIndex].Dx;
            boxDy = SolidBoxes[block->BoxIndex].Dy;
        }
    }
    scene.H.RunFrames(1);
    EXPECT_EQ(rider->PosX, 210 + 144);
    EXPECT_EQ(rider->PosY + 32, 140 + 128);
}

TEST(BlockFromHoleTask, AFreshBoxCarriesNothingInTheFrameItIsAdded) {
    BlockScene scene;
    RiderTask* rider = scene.Rider;
    rider->PosX = 210;
    rider->PosY = 120; // inside the block, but standing on its top as far as the carrying rule goes
    rider->Width = rider->Height = 32;
    rider->RiderState = 5;
    rider->OnGround = 1;
    rider->TakePush = false;
    rider->Publish();
    BlockFromHoleTask* block = BuildBlock(200, 140, 64, 16, 208, 0);
    scene.H.RunFrames(60); // travelling, no box: the player's body is inside it
    ASSERT_EQ(block->State, 2);
    ASSERT_EQ(block->BoxIndex, -1);
    EXPECT_EQ(PushX, 0.0);
    rider->PosY = 116; // feet 8 px deep: the body less its margin is clear, and a running player still rides
    rider->Publish();
    scene.H.RunFrames(1);
    ASSERT_GT(block->BoxIndex, 0);
    EXPECT_EQ(PushX, 0.0);
    scene.H.RunFrames(1);
    EXPECT_EQ(PushX, SolidBoxes[block->BoxIndex].Dx);
    EXPECT_GT(PushX, 0.0);
}

TEST(BlockFromHoleTask, DrawsItsTileOverEveryCellAtItsAlpha) {
    PlatformScene scene({}, {"traps"}, {}, false);
    WriteBlockSheet(scene.H, "traps", 192, 176);
    scene.Start();
    new RiderTask(480, 0, 16, 16, 2, false);
    BuildBlock(100, 100, 48, 32, 0, 0);
    scene.H.RunFrames(32);
    for (int dy : {0, 15, 16, 31})
        for (int dx : {0, 15, 16, 47})
            EXPECT_EQ(scene.H.Pixel(100 + dx, 100 + dy), BlockColour(dx % 16, 48 + dy % 16)) << dx << "," << dy;
    EXPECT_EQ(scene.H.Pixel(148, 100), 0xFF000000u);
    EXPECT_EQ(scene.H.Pixel(100, 132), 0xFF000000u);
    scene.H.RunFrames(76 - 32); // its fourth frame of fading: alpha 255 - 4 * 6
    uint32_t full = BlockColour(0, 48);
    uint32_t faded = scene.H.Pixel(100, 100);
    EXPECT_LT(faded & 0xFFu, full & 0xFFu);
    EXPECT_GT(faded & 0xFFu, (full & 0xFFu) * 200 / 255);
}

TEST(BlockFromHoleTask, ABlockReachingPastTheViewKeepsItsCellsOnItsOwnGridAndItsSeeThroughTexels) {
    PlatformScene scene({}, {"traps"}, {}, false);
    WriteCoordinateSheet(scene.H, "traps", 256, 256, {{3, 51}});
    scene.Start();
    new RiderTask(480, 0, 16, 16, 2, false);
    auto* backdrop = new Backdrop(40, 60, 80);
    // 1600 px wide from x -1000: its cells start 8 px left of the view's edge.
    BuildBlock(-1000, 100, 1600, 32, 0, 0);
    scene.H.RunFrames(32); // faded in
    struct Probe {
        int X, Y;
        uint32_t Colour;
    };
    const Probe probes[] = {
        {0, 101, SheetTexel(8, 49)},   {7, 101, SheetTexel(15, 49)},  {8, 101, SheetTexel(0, 49)},
        {11, 103, backdrop->Colour},   {27, 103, backdrop->Colour},   {503, 115, SheetTexel(15, 63)},
        {511, 131, SheetTexel(7, 63)}, {255, 116, SheetTexel(7, 48)}, {100, 132, backdrop->Colour},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;
}
