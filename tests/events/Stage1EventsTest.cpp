// The first stage's events on fixture maps, through the real frame loop, with a stand-in player moved by hand.
#include "events/CarrierTakeOffTask.h"
#include "events/Event1_0Task.h"
#include "events/Event1_1Task.h"
#include "events/Event1_2Task.h"
#include "events/Event1_3Task.h"
#include "events/ShutBlockTask.h"

#include "bosses/HammerLordTask.h"
#include "bosses/SiliusBladerTask.h"
#include "core/FrameState.h"
#include "core/Scroll.h"
#include "tests/events/EventScene.h"
#include "tests/gimmicks/GimmickScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

TEST(Stage1EventsTest, ClimbShutsTheWayAtOnceShowsTheBlocksFromTheLeftAndLiftsTheView) {
    EventMap map;
    map.Width = 32;
    map.Height = 300;
    map.CameraY = 4000;
    map.LayerCount = 3;
    map.StartRecords = {EventRecord(37)};
    EventScene scene(map);
    scene.PlacePlayer(100, 100);
    MapData& m = Current();

    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, LockDown);
    auto blocks = scene.H.Tasks<ShutBlockTask>();
    ASSERT_EQ(blocks.size(), 8u);
    scene.H.RunFrames(1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(blocks[i]->PosX, 56 + 16 * i);
        EXPECT_EQ(blocks[i]->PosY, 232);
        EXPECT_EQ(m.Layers[0].Tiles[14 * 32 + 3 + i], 16) << "solid at once, column " << 3 + i;
    }
    EXPECT_EQ(m.Layers[0].Tiles[14 * 32 + 2], 0);
    EXPECT_EQ(m.Layers[0].Tiles[14 * 32 + 11], 0);
    // One block more shows every frame, from the left.
    int shown = int(std::count_if(blocks.begin(), blocks.end(), [](auto* b) { return b->DrawLayer == 19; }));
    EXPECT_EQ(shown, blocks[0]->Frame);

    // The view climbs 3 px a frame, pinned to the left edge, and the backgrounds brighten with it.
    int before = ScrollY;
    scene.H.RunFrames(10);
    EXPECT_EQ(ScrollY, before - 30);
    EXPECT_EQ(ScrollX, 0);
    uint8_t bright = uint8_t(~((ScrollY + 3) / 16));
    EXPECT_EQ(m.Layers[1].BrightR, bright);
    EXPECT_EQ(m.Layers[2].BrightB, bright);

    // Each block spins half a turn over 20 frames and rests at its own size.
    ShutBlockTask* first = blocks[0];
    ASSERT_TRUE(scene.H.RunUntil([&] { return first->Frame == 20; }, 40));
    EXPECT_EQ(first->State, 1);
    EXPECT_EQ(first->Alpha, 247);
    scene.H.RunFrames(1);
    EXPECT_EQ(first->State, 2);
    EXPECT_EQ(first->Scale, 1.0);
    EXPECT_EQ(first->Angle, 0.0);
    EXPECT_EQ(blocks[7]->State, 1) << "the last block started seven frames later";
}

// The blocks over a white ground drawn behind them, with the common sheet's texels naming their source and a
// see-through hole at texel (210, 50) of the block's tile.
TEST(Stage1EventsTest, ShutBlocksSpinInShrinkingOverTheWallAndRestAsTheCommonTile) {
    EventMap map;
    map.Width = 32;
    map.LayerList = 21;
    map.WhiteChips = true;
    map.StartRecords = {EventRecord(37)};
    map.MoreFiles = [](Harness& h) { WriteCoordinateSheet(h, "common", 256, 256, {{210, 50}}); };
    EventScene scene(map);
    scene.PlacePlayer(100, 100);
    struct Spot {
        int X, Y;
        uint32_t Colour;
    };
    // Ten frames into its spin the first block is a quarter turn round at 1.5 times its size, 24 px square about
    // (56, 232), at alpha 130 over the white wall.
    scene.H.RunFrames(11);
    const Spot spinning[] = {{43, 232, 0xFF000000u}, {44, 232, 0xFF6E1841u}, {56, 219, 0xFF000000u},
                             {56, 220, 0xFF721D41u}, {56, 243, 0xFF6A1D41u}, {56, 244, 0xFF000000u},
                             {56, 232, 0xFFEB9ABEu}};
    for (const Spot& s : spinning)
        EXPECT_EQ(scene.H.Pixel(s.X, s.Y), s.Colour) << s.X << "," << s.Y;

    scene.H.RunFrames(20);
    const Spot resting[] = {
        {48, 224, SheetTexel(208, 48)},  {63, 239, SheetTexel(223, 63)},
        {64, 224, SheetTexel(208, 48)},  {50, 226, 0xFFFFFFFFu}, // the hole shows the wall
        {47, 224, 0xFF000000u},          {48, 240, 0xFF000000u},
        {175, 239, SheetTexel(223, 63)}, {176, 239, 0xFF000000u},
    };
    for (const Spot& s : resting)
        EXPECT_EQ(scene.H.Pixel(s.X, s.Y), s.Colour) << s.X << "," << s.Y;
}

// The climb starts once the player is above y 160, and from then on the view is pinned to the map's left edge.
TEST(Stage1EventsTest, ClimbStartsAboveY160AndPinsTheViewToTheLeftEdge) {
    EventMap map;
    map.Width = 40;
    map.Height = 300;
    map.CameraX = 96;
    map.CameraY = 4000;
    map.StartRecords = {EventRecord(37)};
    EventScene scene(map);
    scene.PlacePlayer(300, 160);
    scene.H.RunFrames(3);
    EXPECT_EQ(Current().ScrollLock, 0);
    EXPECT_TRUE(scene.H.Tasks<ShutBlockTask>().empty());
    EXPECT_EQ(ScrollX, 96);
    scene.PlacePlayer(300, 159.5);
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, LockDown);
    EXPECT_EQ(ScrollX, 96) << "the climb begins next frame";
    scene.H.RunFrames(1);
    EXPECT_EQ(ScrollX, 0);
    EXPECT_EQ(ScrollY, 3997);
}

TEST(Stage1EventsTest, ClimbWaitsWhileAnyScrollLockIsSet) {
    EventMap map;
    map.Width = 32;
    map.Height = 300;
    map.CameraY = 4000;
    map.StartRecords = {EventRecord(37)};
    EventScene scene(map);
    scene.PlacePlayer(100, 100);
    Current().ScrollLock = LockRight;
    scene.H.RunFrames(5);
    EXPECT_TRUE(scene.H.Tasks<ShutBlockTask>().empty());
    EXPECT_EQ(Current().ScrollLock, LockRight);
    EXPECT_EQ(Current().CameraY, 4000);
}

TEST(Stage1EventsTest, ChaseScrollsRightUntilTheHelicopterLineAndStops) {
    EventMap map;
    map.Width = 500;
    map.CameraX = 6000;
    map.StartRecords = {EventRecord(40)};
    EventScene scene(map);
    scene.PlacePlayer(6208, 100); // the chase starts only right of x 6208
    scene.H.RunFrames(3);
    EXPECT_EQ(Current().ScrollLock, 0);
    EXPECT_EQ(ScrollX, 6000) << "no camera task moves it in this scene";

    scene.PlacePlayer(6209, 100);
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, LockLeft);
    scene.H.RunFrames(35);
    EXPECT_EQ(ScrollX, 6140);
    EXPECT_NE(CameraMode, 3);
    scene.H.RunFrames(1);
    EXPECT_EQ(ScrollX, 6144);
    EXPECT_EQ(CameraMode, 3);
    auto helicopters = scene.H.Tasks<SiliusBladerTask>();
    ASSERT_EQ(helicopters.size(), 1u) << "in at the right edge of the view";
    EXPECT_EQ(helicopters[0]->PosX, 6144 + 512 + 212);
    EXPECT_EQ(helicopters[0]->PosY, 104) << "from the top of the map";
    scene.H.RunFrames(5);
    EXPECT_EQ(ScrollX, 6144) << "the helicopter takes over";
    EXPECT_EQ(scene.H.Tasks<SiliusBladerTask>().size(), 1u);
}

TEST(Stage1EventsTest, TowerBoundsTheViewByRegionLaunchesTheCarriersOnceAndScrollsIntoTheArena) {
    EventMap map;
    map.Stage = 12;
    map.Width = 200;
    map.Height = 200;
    map.CameraX = 528;
    map.LayerCount = 5;
    map.StartRecords = {EventRecord(41)};
    EventScene scene(map);
    MapData& m = Current();
    EXPECT_EQ(m.Layers[3].ParallaxDivY, 2);
    EXPECT_EQ(m.Layers[4].ParallaxDivY, 2);
    EXPECT_EQ(m.Layers[2].ParallaxDivY, 1);

    // Nothing starts while the generators are off.
    GeneratorsEnabled = 0;
    scene.PlacePlayer(600, 2900);
    scene.H.RunFrames(2);
    EXPECT_EQ(m.ScrollLock, 0);
    GeneratorsEnabled = 1;
    scene.PlacePlayer(600, 2880); // the climb starts only below y 2880
    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, 0);
    scene.PlacePlayer(600, 2900);
    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, LockLeft);
    scene.PlacePlayer(600, 1664); // the carriers wait for a player above y 1664
    scene.H.RunFrames(1);
    EXPECT_TRUE(scene.H.Tasks<CarrierTakeOffTask>().empty());

    struct Case {
        double X, Y;
        int Lock;
        int MinX, MaxX;
    };
    const Case regions[] = {
        {600, 1400, LockLeft, 0, 1040},     // low: the camera is held left
        {600, 1500, LockLeft, 0, 1040},     // the lock is already at 8
        {600, 1000, 0, 528, 200 * 16},      // the middle of the tower
        {2100, 200, LockDown, 0, 200 * 16}, // the top, short of the arena
        {2016, 200, 0, 528, 200 * 16},      // the top begins right of x 2016
        {2100, 272, 0, 528, 200 * 16},      // and above y 272
        {2100, 271, LockDown, 0, 200 * 16}, //
        {1500, 200, 0, 528, 200 * 16},      // walking back frees the view
    };
    for (const Case& c : regions) {
        ScrollMinX = 0;
        scene.PlacePlayer(c.X, c.Y);
        scene.H.RunFrames(1);
        EXPECT_EQ(m.ScrollLock, c.Lock) << c.X << ',' << c.Y;
        EXPECT_EQ(ScrollMaxX, c.MaxX) << c.X << ',' << c.Y;
        if (c.MinX) {
            EXPECT_EQ(ScrollMinX, c.MinX) << c.X << ',' << c.Y;
        }
    }
    ASSERT_EQ(m.CameraX, 528);
    m.ScrollLock = 0;
    scene.PlacePlayer(600, 1400);
    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, 0) << "a camera at its left bound of 528 is not locked";
    m.ScrollLock = LockDown;
    m.CameraX = 527;
    scene.PlacePlayer(600, 1400);
    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, LockDown | LockLeft) << "the left lock is added to a lower one";

    // The carriers took off once, the first time the player was above y 1664.
    auto carriers = scene.H.Tasks<CarrierTakeOffTask>();
    ASSERT_EQ(carriers.size(), 9u);
    const int expectedX[9] = {604, 660, 716, 636, 692, 748, 604, 660, 716};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(carriers[i]->Index, i);
        EXPECT_NEAR(carriers[i]->PosX, expectedX[i], 1e-9 + 3 * carriers[i]->Frame);
    }
    scene.PlacePlayer(600, 1000);
    scene.H.RunFrames(1);
    EXPECT_EQ(scene.H.Tasks<CarrierTakeOffTask>().size(), 9u);

    // Top right: both locks, then the view runs right into the arena.
    scene.PlacePlayer(2200, 200);
    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, LockLeft | LockDown);
    EXPECT_TRUE(scene.H.Tasks<HammerLordTask>().empty()) << "built on entering the arena's state, next frame";
    int before = m.CameraX;
    scene.H.RunFrames(10);
    EXPECT_EQ(m.CameraX, before + 40);
    EXPECT_EQ(ScrollX, m.CameraX);
    EXPECT_EQ(scene.H.Tasks<HammerLordTask>().size(), 1u) << "built once";
}

TEST(Stage1EventsTest, TowerAndLastMapEventsActOnlyOnTheirOwnStage) {
    for (int kind : {41, 44}) {
        EventMap map;
        map.Stage = 11;
        map.Width = 400;
        map.Height = 200;
        map.StartRecords = {EventRecord(kind)};
        EventScene scene(map);
        Current().ScrollLock = LockRight;
        int mode = CameraMode;
        scene.PlacePlayer(2000, 2900);
        scene.H.RunFrames(70);
        EXPECT_EQ(Current().ScrollLock, LockRight) << kind;
        EXPECT_EQ(CameraMode, mode) << kind;
        EXPECT_TRUE(scene.H.Tasks<CarrierTakeOffTask>().empty());
    }
}

TEST(Stage1EventsTest, LastMapFreesTheViewAfterASecondThenFramesThePlayerByRegion) {
    EventMap map;
    map.Stage = 13;
    map.Width = 400;
    map.Height = 40;
    map.StartRecords = {EventRecord(44)};
    EventScene scene(map);
    Current().ScrollLock = LockRight;
    scene.PlacePlayer(2000, 400);
    scene.H.RunFrames(60);
    EXPECT_EQ(Current().ScrollLock, LockRight);
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, 0);

    struct Case {
        double X, Y;
        int Mode;
    };
    const Case cases[] = {{2000, 400, 3}, {2000, 288, 2}, {2000, 289, 3},
                          {1024, 400, 2}, {1025, 400, 3}, {4960, 400, 2}};
    for (const Case& c : cases) {
        scene.PlacePlayer(c.X, c.Y);
        scene.H.RunFrames(1);
        EXPECT_EQ(CameraMode, c.Mode) << c.X << ',' << c.Y;
    }
    // Any lock stops the framing.
    Current().ScrollLock = LockUp;
    scene.PlacePlayer(2000, 400);
    scene.H.RunFrames(1);
    EXPECT_EQ(CameraMode, 2);
}

TEST(Stage1EventsTest, TakeOffCarrierClimbsSteadilyThenPeelsAwayDarkeningAndDiesAboveTheView) {
    EventMap map;
    map.Stage = 12;
    map.Width = 100;
    map.Height = 200;
    EventScene scene(map);
    auto* left = new CarrierTakeOffTask(604, 1792, 1);
    auto* right = new CarrierTakeOffTask(748, 1864, 5);
    EXPECT_GE(left->PosY, 1793);
    EXPECT_LE(left->PosY, 1800);
    scene.H.RunFrames(1);
    EXPECT_EQ(left->VelY, -3.0);
    EXPECT_EQ(left->VelX, 0.0);
    ASSERT_TRUE(scene.H.RunUntil([&] { return right->PosY < 1536; }, 200));
    scene.H.RunFrames(2);
    EXPECT_LT(left->VelX, 0.0) << "left of the middle drifts left";
    EXPECT_GT(right->VelX, 0.0);
    EXPECT_LT(left->VelY, -3.0);
    EXPECT_EQ(left->Dark, 64);
    scene.H.RunFrames(40);
    EXPECT_EQ(left->VelX, -3.0);
    EXPECT_EQ(left->VelY, -6.0);
    EXPECT_TRUE(left->DrawRegistered);
    ScrollY = 2000; // above the view: gone once 64 px above it
    ASSERT_TRUE(scene.H.RunUntil([&] { return scene.H.Tasks<CarrierTakeOffTask>().empty(); }, 200));
}

// Each carrier starts a random few pixels off its row (below it for odd indices, above for even ones), turns its
// rotor through seven rows two frames apart, darkens by 2 a frame from y 1624 down to a silhouette of brightness 64,
// and is drawn as that silhouette under its half-transparent lit picture, 24 x 32.
TEST(Stage1EventsTest, TakeOffCarrierStartsOffItsRowTurnsItsRotorAndDarkensIntoItsSilhouette) {
    EventMap map;
    map.Stage = 12;
    map.Width = 100;
    map.Height = 200;
    map.CameraX = 400;
    map.CameraY = 1500;
    map.Graphics = {"enemy3"};
    map.CoordinateSheets = {"enemy3"};
    EventScene scene(map);
    auto* carrier = new CarrierTakeOffTask(604, 1792, 1);
    auto* above = new CarrierTakeOffTask(640, 1792, 2);
    auto* below = new CarrierTakeOffTask(748, 1864, 5);
    EXPECT_EQ(carrier->PosY, 1792 + 8.0);
    EXPECT_EQ(above->PosY, 1792 - 13.0);
    EXPECT_EQ(below->PosY, 1864 + 5.0);

    std::vector<int> rotor, dark;
    for (int n = 0; n < 100 && carrier->Dark < 64; ++n) {
        scene.H.RunFrames(1);
        if (n < 8)
            rotor.push_back(carrier->RotorRow);
        if (carrier->PosY < 1630)
            dark.push_back(carrier->Dark);
    }
    EXPECT_EQ(rotor, (std::vector<int>{128, 130, 132, 134, 136, 138, 140, 128}));
    std::vector<int> darkening{0, 0};
    for (int d = 2; d <= 64; d += 2)
        darkening.push_back(d);
    EXPECT_EQ(dark, darkening);

    const int x = int(carrier->PosX) - ScrollX, y = int(carrier->PosY) - ScrollY;
    ASSERT_EQ(carrier->RotorRow, 138);
    struct Spot {
        int Dx, Dy;
        uint32_t Colour;
    };
    // Observed blends of the silhouette (brightness 64) and the lit picture (alpha 128); rows 0 and 1 are the rotor.
    const Spot spots[] = {{3, 0, 0xFFA07234u},  {23, 0, 0xFFB17234u}, {24, 0, 0xFF000000u},
                          {3, 10, 0xFF7D6128u}, {3, 31, 0xFF7D6E28u}, {3, 32, 0xFF000000u}};
    for (const Spot& s : spots)
        EXPECT_EQ(scene.H.Pixel(x + s.Dx, y + s.Dy), s.Colour) << s.Dx << " " << s.Dy;
}

// The same carrier over a white wall drawn behind it, on a sheet with see-through texels down column 221 (the
// silhouette's rotor, x 5) and column 201 (the lit rotor, x 9) of every rotor row: each layer of the picture keeps
// its colour key, so the wall shows through what each draw leaves out.
TEST(Stage1EventsTest, TakeOffCarrierKeepsTheColourKeyOfEachLayerOfItsPicture) {
    EventMap map;
    map.Stage = 12;
    map.Width = 100;
    map.Height = 200;
    map.CameraX = 400;
    map.CameraY = 1500;
    map.LayerList = 24;
    map.WhiteChips = true;
    map.LayerTiles[0] = std::vector<uint8_t>(100 * 200, 16);
    map.Graphics = {"enemy3"};
    map.MoreFiles = [](Harness& h) {
        std::vector<std::pair<int, int>> holes;
        for (int y = 128; y < 142; ++y) {
            holes.push_back({221, y});
            holes.push_back({201, y});
        }
        WriteCoordinateSheet(h, "enemy3", 256, 256, holes);
    };
    EventScene scene(map);
    auto* carrier = new CarrierTakeOffTask(604, 1792, 1);
    for (int n = 0; n < 100 && carrier->Dark < 64; ++n)
        scene.H.RunFrames(1);
    ASSERT_EQ(carrier->RotorRow, 138);
    const int x = int(carrier->PosX) - ScrollX, y = int(carrier->PosY) - ScrollY;
    ASSERT_EQ(x, 203);
    ASSERT_EQ(y, 29);
    struct Spot {
        int Dx, Dy;
        uint32_t Colour;
    };
    const Spot spots[] = {
        {5, 0, 0xFFA27268u},  {5, 1, 0xFFA27368u},  // the body's silhouette through the dark rotor's hole
        {9, 0, 0xFF815A50u},  {9, 1, 0xFF815A50u},  // the wall under the lit rotor's hole, half covered
        {5, 2, 0xFF7E5C50u},  {13, 2, 0xFF835C50u}, // the body: silhouette (216, 146) under the lit (192, 146)
        {21, 2, 0xFF885C50u}, {24, 0, 0xFFFFFFFFu}, {-1, 10, 0xFFFFFFFFu},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(scene.H.Pixel(x + s.Dx, y + s.Dy), s.Colour) << s.Dx << " " << s.Dy;
}
