// The bridge tree on fixture maps: upright elsewhere, carried by a kept switch into the map of stage value 22,
// falling there into a bridge that the real player walks across.
#include "gimmicks/BridgeTreeTask.h"

#include "core/Input.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "effects/QuakeTask.h"
#include "player/TovikPlayerTask.h"
#include "tests/gimmicks/GimmickScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Black = 0xFF000000u;

// Keeps the camera where it is: it aims at the published player, 256 px right of and 128 px below its corner.
void HoldCamera(int scrollX, int scrollY) {
    PlayerX = scrollX + 256;
    PlayerY = scrollY + 128;
}

void ExpectBox(int index, int left, int top, int right, int bottom) {
    ASSERT_GE(index, 1);
    const SolidBox& box = SolidBoxes[index];
    EXPECT_EQ(box.Left, left);
    EXPECT_EQ(box.Top, top);
    EXPECT_EQ(box.Right, right);
    EXPECT_EQ(box.Bottom, bottom);
    EXPECT_EQ(box.Kind, BoxSolid);
    EXPECT_EQ(box.Tag, 1);
}
} // namespace

TEST(BridgeTreeTaskTest, StandsUprightAndPersistentOnAnyOtherMap) {
    Harness h;
    WritePlainSheet(h, "urobone", 240, 256, White);
    h.WriteDataFile("map/forest.txt", GimmickMapText(21, 60, 30, 0, 0, {"urobone"}, {"300,270,48,48,62,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/forest.txt"));
    auto* tree = h.FindTask<BridgeTreeTask>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->TypeId, 62);
    EXPECT_EQ(tree->TaskTable, TableGeneral);
    EXPECT_EQ(tree->DrawLayer, 22);
    EXPECT_EQ(tree->GraphicStage, 21);
    EXPECT_EQ(BridgeTreeCount, 1);

    HoldCamera(0, 0);
    h.RunFrames(30);
    EXPECT_EQ(tree->Persistent, 1);
    EXPECT_EQ(tree->Fallen, 0);
    EXPECT_EQ(tree->Angle, 0.0);
    EXPECT_EQ(tree->State, 0);
    EXPECT_EQ(tree->PosX, 300.0);
    EXPECT_EQ(tree->PosY, 270.0);
    EXPECT_EQ(tree->BoxIndex, -1);
    EXPECT_EQ(SolidBoxCount, 0);
    // The trunk rises from the foot, 48 px wide about x 300.
    EXPECT_EQ(h.Pixel(300, 170), White);
    EXPECT_EQ(h.Pixel(276, 170), White);
    EXPECT_EQ(h.Pixel(323, 170), White);
    EXPECT_EQ(h.Pixel(275, 170), Black);
    EXPECT_EQ(h.Pixel(324, 170), Black);
    EXPECT_EQ(h.Pixel(300, 10), White) << "320 px up the trunk";

    // A transition that deletes the tasks takes the tree with it; the map then builds a new one.
    h.StartMapScene("./map/forest.txt", false);
    EXPECT_EQ(BridgeTreeCount, 1);
    EXPECT_EQ(h.Tasks<BridgeTreeTask>().size(), 1u);
}

TEST(BridgeTreeTaskTest, PlacedOnTheBridgeMapItLiesThereFallenAndASecondTreeDiesAtOnce) {
    Harness h;
    h.WriteDataFile("map/bridge.txt",
                    GimmickMapText(22, 100, 30, 0, 0, {}, {"100,100,48,48,62,0,0", "900,50,8,8,62,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/bridge.txt"));
    auto trees = h.Tasks<BridgeTreeTask>();
    ASSERT_EQ(trees.size(), 2u);
    BridgeTreeTask* bridge = trees[0];
    EXPECT_EQ(bridge->DeadFlag, 0);
    EXPECT_EQ(bridge->PosX, 584.0);
    EXPECT_EQ(bridge->PosY, 216.0);
    EXPECT_EQ(bridge->Fallen, 1);
    EXPECT_EQ(bridge->Angle, Pi / 2);
    EXPECT_EQ(bridge->Persistent, 0);
    EXPECT_EQ(trees[1]->DeadFlag, 1);
    EXPECT_EQ(BridgeTreeCount, 2);

    h.RunFrames(1);
    EXPECT_EQ(BridgeTreeCount, 1);
    EXPECT_EQ(h.Tasks<BridgeTreeTask>().size(), 1u);
    ExpectBox(bridge->BoxIndex, 576, 192, 928, 240);
    EXPECT_EQ(SolidBoxes[bridge->BoxIndex].Dx, 0.0) << "a box that appears carries nothing along";
    EXPECT_EQ(SolidBoxes[bridge->BoxIndex].Dy, 0.0) << "a box that appears carries nothing along";
    h.RunFrames(5);
    ExpectBox(bridge->BoxIndex, 576, 192, 928, 240);
    EXPECT_EQ(SolidBoxes[bridge->BoxIndex].Dx, 0.0);
    EXPECT_TRUE(h.Tasks<QuakeTask>().empty()) << "a tree that lies there from the start makes no quake";
}

TEST(BridgeTreeTaskTest, CarriedTreeFallsFromWhereTheSwitchPutItAndEndsAsABridgeWithTheNewMapsSheet) {
    struct Case {
        int X, Y; // on the first map, whose camera stands 144 px left of the next map's
    };
    // From 30 px short of its rest it slows to its last steps below a pixel a frame before it gets there.
    for (const Case& c : {Case{400, 100}, Case{100, 150}, Case{700, 260}, Case{410, 120}}) {
        Harness h;
        WritePlainSheet(h, "urobone", 240, 256, White);
        const std::string record = std::to_string(c.X) + "," + std::to_string(c.Y) + ",48,48,62,0,0";
        h.WriteDataFile("map/forest.txt", GimmickMapText(21, 100, 30, 256, 0, {"urobone"}, {record}));
        // The next map places a tree of its own, which finds the carried one alive.
        h.WriteDataFile("map/bridge.txt", GimmickMapText(22, 100, 30, 400, 0, {"urobone"}, {"100,100,48,48,62,0,0"}));
        h.Start();
        ASSERT_TRUE(StartGimmickScene(h, "./map/forest.txt"));
        HoldCamera(256, 0);
        h.RunFrames(3);
        auto* tree = h.FindTask<BridgeTreeTask>();
        ASSERT_NE(tree, nullptr);

        WritePlainSheet(h, "urobone", 240, 256, Red);
        h.StartMapScene("./map/bridge.txt", true);
        HoldCamera(400, 0);
        ASSERT_EQ(h.Tasks<BridgeTreeTask>().size(), 2u);
        double x = c.X + 144, y = c.Y;
        EXPECT_EQ(tree->PosX, x);
        EXPECT_EQ(tree->PosY, y);

        h.RunFrames(1); // the fall begins
        EXPECT_EQ(tree->State, 1);
        EXPECT_EQ(BridgeTreeCount, 1) << "the new map's own tree died at once";
        double vx = std::sqrt(2 * std::fabs(584 - x) * 0.2), vy = 0.0, angle = 0.0;
        const double a = 2 * (216 - y) / 2500;
        EXPECT_DOUBLE_EQ(tree->VelX, vx);
        for (int n = 1; n <= 50; ++n) {
            angle = std::min(angle + Pi / 100, Pi / 2);
            x += vx;
            y += vy;
            vx = vx > 0 ? vx - 0.2 : 0.0;
            vy += a;
            x = std::min(x, 584.0);
            h.RunFrames(1);
            ASSERT_DOUBLE_EQ(tree->PosX, x) << c.X << " frame " << n;
            ASSERT_DOUBLE_EQ(tree->PosY, y) << c.X << " frame " << n;
            ASSERT_DOUBLE_EQ(tree->Angle, angle) << c.X << " frame " << n;
            EXPECT_EQ(tree->Fallen, 0);
            if (n < 50) {
                ASSERT_EQ(tree->BoxIndex, -1) << "frame " << n;
            }
        }
        // Past 89.5 degrees, a frame before it lands, the tree holds its box where it is.
        ExpectBox(tree->BoxIndex, int(x) - 8, int(y) - 24, int(x) + 344, int(y) + 24);
        EXPECT_EQ(SolidBoxes[tree->BoxIndex].Dx, 0.0) << "a box that appears carries nothing along";
        EXPECT_EQ(SolidBoxes[tree->BoxIndex].Dy, 0.0) << "a box that appears carries nothing along";
        EXPECT_TRUE(h.Tasks<QuakeTask>().empty());

        h.RunFrames(1);
        EXPECT_EQ(tree->PosX, 584.0);
        EXPECT_EQ(tree->PosY, 216.0);
        EXPECT_EQ(tree->Angle, Pi / 2);
        EXPECT_EQ(tree->Fallen, 1);
        ExpectBox(tree->BoxIndex, 576, 192, 928, 240);
        EXPECT_EQ(SolidBoxes[tree->BoxIndex].Dx, 576.0 - (int(x) - 8));
        EXPECT_EQ(SolidBoxes[tree->BoxIndex].Dy, 192.0 - (int(y) - 24));
        auto quakes = h.Tasks<QuakeTask>();
        ASSERT_EQ(quakes.size(), 1u);
        EXPECT_EQ(quakes[0]->QuakeFrames, 60);
        EXPECT_EQ(quakes[0]->QuakeAmplitude, 4);
        EXPECT_EQ(quakes[0]->Persistent, 0);

        h.RunFrames(1);
        EXPECT_EQ(tree->Persistent, 0) << "a bridge stays with its map";
        EXPECT_EQ(tree->GraphicStage, 22);
        // Lying to the right, the trunk spans y 192..239 from x 560 to 927 (the screen starts at x 400).
        EXPECT_EQ(h.Pixel(300, 216), Red);
        EXPECT_EQ(h.Pixel(300, 192), Red);
        EXPECT_EQ(h.Pixel(300, 239), Red);
        EXPECT_EQ(h.Pixel(300, 240), Black);
        EXPECT_EQ(h.Pixel(300, 191), Black);
    }
}

TEST(BridgeTreeTaskTest, TheRealPlayerLandsOnTheBridgeAndWalksAcrossIt) {
    Harness h;
    h.WriteDataFile("map/bridge.txt", GimmickMapText(22, 100, 40, 400, 0, {}, {"0,0,48,48,62,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/bridge.txt"));
    auto* player = new TovikPlayerTask(nullptr, nullptr);
    player->PosX = 640;
    player->PosY = 100;
    // Its body box (x + 8, y + 8, 16 x 24) stands on the bridge's top at y 192.
    h.RunFrames(60);
    ASSERT_EQ(player->PosY, 160.0);

    h.SetInputWord(InputRight);
    double lastX = player->PosX;
    while (player->PosX + 8 < 920) {
        ASSERT_TRUE(h.RunFrames(1) == 1);
        ASSERT_EQ(player->PosY, 160.0) << "at x " << player->PosX;
        ASSERT_GT(player->PosX, lastX) << "it walks on";
        lastX = player->PosX;
    }
    h.RunFrames(40);
    EXPECT_GT(player->PosY, 200.0) << "past the bridge's end it falls";
}

// Every piece keeps its sheet's see-through texels: with the trunk piece's left 8 columns black, the standing
// tree at x 300 shows the backdrop over x 276..283 all the way up, its own texels from x 284 on.
TEST(BridgeTreeTaskTest, TheTrunkKeepsItsSheetsSeeThroughTexels) {
    Harness h;
    std::vector<std::pair<int, int>> holes;
    for (int y = 96; y < 112; ++y)
        for (int x = 192; x < 200; ++x)
            holes.push_back({x, y});
    WriteCoordinateSheet(h, "urobone", 240, 256, holes);
    h.WriteDataFile("map/forest.txt", GimmickMapText(21, 60, 30, 0, 0, {"urobone"}, {"300,270,48,48,62,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/forest.txt"));
    new Backdrop(200, 200, 200);
    const uint32_t grey = 0xFFC8C8C8u;
    HoldCamera(0, 0);
    h.RunFrames(1);
    // Trunk piece i (1..20) is centred 16 i px above the foot: y 170 is row 100 of piece 6, y 31 row 105 of 15.
    struct Probe {
        int X, Y;
        uint32_t Colour;
    } probes[] = {{275, 170, grey},
                  {276, 170, grey},
                  {283, 170, grey},
                  {284, 170, SheetTexel(200, 100)},
                  {323, 170, SheetTexel(239, 100)},
                  {324, 170, grey},
                  {276, 31, grey},
                  {284, 31, SheetTexel(200, 105)}};
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;
}
