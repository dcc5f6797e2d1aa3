// The second stage's events on fixture maps, through the real frame loop, with a stand-in player moved by hand.
#include "events/Event2_0Task.h"
#include "events/Event2_1Task.h"
#include "events/Event2_2Task.h"
#include "events/Event2_3Task.h"
#include "events/WaterPushTask.h"

#include "bosses/DredgerTask.h"
#include "bosses/UroboneTask.h"
#include "bosses/WingedWarriorTask.h"
#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "effects/SplashHorizontalTask.h"
#include "enemies/SwordTailGeneratorTask.h"
#include "enemies/SwordTailInWaterfallTask.h"
#include "gimmicks/WaterfallPlatformControlTask.h"
#include "tests/events/EventScene.h"
#include "tests/gimmicks/GimmickScene.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Stage2EventsTest, WarriorRoadLocksAtTheLineScrollsIntoTheArenaAndBringsTheWarriorInAwayFromThePlayer) {
    struct Case {
        double PlayerAtArena; // the stand-in's corner; its centre is 24 px right
        double WarriorX;
    };
    const Case cases[] = {{7041, 7304}, {7144, 7304}, {7144.5, 6968}};
    for (const Case& c : cases) {
        EventMap map;
        map.Width = 500;
        map.CameraX = 6800;
        map.StartRecords = {EventRecord(56)};
        EventScene scene(map);
        scene.PlacePlayer(7040, 100);
        scene.H.RunFrames(2);
        EXPECT_EQ(Current().ScrollLock, 0);
        scene.PlacePlayer(7041, 100);
        scene.H.RunFrames(1);
        EXPECT_EQ(Current().ScrollLock, LockLeft | LockDown);
        scene.H.RunFrames(27);
        EXPECT_EQ(ScrollX, 6908);
        EXPECT_TRUE(scene.H.Tasks<WingedWarriorTask>().empty());
        scene.PlacePlayer(c.PlayerAtArena, 100);
        scene.H.RunFrames(1);
        EXPECT_EQ(ScrollX, 6912);
        auto warriors = scene.H.Tasks<WingedWarriorTask>();
        ASSERT_EQ(warriors.size(), 1u);
        EXPECT_EQ(warriors[0]->PosX, c.WarriorX) << c.PlayerAtArena;
        scene.H.RunFrames(5);
        EXPECT_EQ(ScrollX, 6912) << "the fight holds the view";
        EXPECT_EQ(scene.H.Tasks<WingedWarriorTask>().size(), 1u);
    }
}

TEST(Stage2EventsTest, UroboneRoadRewritesLocksAndTheBottomBoundByPositionUntilThePlayerPassesTheArenaLine) {
    EventMap map;
    map.Width = 500;
    map.Height = 40;
    map.CameraX = 6000;
    map.StartRecords = {EventRecord(57)};
    EventScene scene(map);
    struct Case {
        double X;
        int Lock, MaxY;
    };
    // Walking back undoes the bounds: the table runs right, then left again.
    const Case cases[] = {{1000, LockDown, 640}, {2353, 0, 640},
                          {4385, 0, 400},        {5889, LockDown, 640},
                          {4385, 0, 400},        {4384, 0, 640},
                          {2353, 0, 640},        {2352, LockDown, 640},
                          {6224, LockDown, 640}, {6225, LockLeft | LockDown, 640}};
    for (const Case& c : cases) {
        scene.PlacePlayer(c.X, 100);
        scene.H.RunFrames(1);
        EXPECT_EQ(Current().ScrollLock, c.Lock) << c.X;
        EXPECT_EQ(ScrollMaxY, c.MaxY) << c.X;
    }
    // Past the line the bounds stay as they are and the view scrolls to the arena.
    scene.PlacePlayer(1000, 100);
    scene.H.RunFrames(35);
    EXPECT_TRUE(scene.H.Tasks<UroboneTask>().empty());
    scene.H.RunFrames(1);
    EXPECT_EQ(ScrollX, 6144);
    EXPECT_EQ(Current().ScrollLock, LockLeft | LockDown);
    auto urobones = scene.H.Tasks<UroboneTask>();
    ASSERT_EQ(urobones.size(), 1u);
    EXPECT_EQ(urobones[0]->PosX, 6144 + 512) << "in from the right edge of the view";
    scene.H.RunFrames(3);
    EXPECT_EQ(ScrollX, 6144);
    EXPECT_EQ(scene.H.Tasks<UroboneTask>().size(), 1u);
}

TEST(Stage2EventsTest, RiverLocksByStretchKeepsTheWaterTranslucentAndFadesTheMusicAtItsEnd) {
    EventMap map;
    map.Width = 500;
    map.Height = 30;
    map.CameraX = 7200;
    map.LayerCount = 4;
    map.StartRecords = {EventRecord(63)};
    EventScene scene(map);
    struct Case {
        double X, Y;
        int Lock;
    };
    const Case cases[] = {{100, 240, LockDown}, {100, 241, 0},       {1311, 200, LockDown},
                          {1312, 200, 0},       {1696, 200, LockUp}, {4575, 300, 0},
                          {4576, 300, LockUp},  {6256, 300, 0},      {7344, 300, 0}};
    for (const Case& c : cases) {
        scene.PlacePlayer(c.X, c.Y);
        scene.H.RunFrames(1);
        EXPECT_EQ(Current().ScrollLock, c.Lock) << c.X << ',' << c.Y;
        EXPECT_EQ(CameraMode, 4);
        EXPECT_EQ(Current().Layers[3].Alpha, 136);
    }
    EXPECT_EQ(scene.H.Tasks<WaterPushTask>().size(), 1u) << "the current is built once";

    // A splash where the player's feet cross the water line at 404, either way; resting on it makes none.
    struct Crossing {
        double Y;
        size_t Splashes;
    };
    const Crossing crossings[] = {{300, 0}, {356, 0}, {357, 1}, {357, 1}, {300, 2}, {300, 2}};
    for (const Crossing& c : crossings) {
        scene.PlacePlayer(3000, c.Y);
        scene.H.RunFrames(1);
        EXPECT_EQ(scene.H.Tasks<SplashHorizontalTask>().size(), c.Splashes) << c.Y;
    }
    for (SplashHorizontalTask* splash : scene.H.Tasks<SplashHorizontalTask>()) {
        EXPECT_EQ(splash->PosX, 3000);
        EXPECT_EQ(splash->PosY, 388);
        EXPECT_EQ(splash->Cells, 3);
    }
    EXPECT_EQ(MusicFadeStep, 0.0);

    MusicFadeLevel = 180;
    scene.PlacePlayer(7345, 300);
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, LockLeft);
    EXPECT_EQ(MusicFadeStep, -1.0) << "silence over 180 frames";
    scene.H.RunFrames(23);
    EXPECT_TRUE(scene.H.Tasks<DredgerTask>().empty());
    scene.H.RunFrames(1);
    EXPECT_EQ(ScrollX, 7296);
    EXPECT_EQ(scene.H.Tasks<DredgerTask>().size(), 1u);
    scene.H.RunFrames(2);
    EXPECT_EQ(ScrollX, 7296);
    EXPECT_EQ(scene.H.Tasks<DredgerTask>().size(), 1u);
}

TEST(Stage2EventsTest, CurrentPushesAStandingPlayerSidewaysAndAClingingPlayerDownByTheWaterTile) {
    struct Case {
        int Tile, State;
        uint8_t Flip;
        double PushX, PushY;
        int X = 160, Y = 100; // the player's corner
    };
    const Case cases[] = {
        {92, 0, 0, -0.8, 0},
        {172, 0, 0, 0.8, 0},
        {236, 0, 0, 0.8, 0},
        {108, 0, 0, -0.8, 0},
        {92, 1, 0, 0, 0.5},
        {172, 1, 1, 0, 0.5},
        {27, 1, 0, 0, 0.5},
        {27, 0, 0, 0, 0},
        {108, 1, 0, 0, 0},
        {92, 2, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {255, 1, 0, 0, 0},
        // Probe points on the last pixel of their cells: (191, 167) standing, (183, 143) clinging.
        {92, 0, 0, -0.8, 0, 167, 111},
        {92, 1, 0, 0, 0.5, 167, 111},
    };
    for (const Case& c : cases) {
        EventMap map;
        map.LayerCount = 4;
        map.StartRecords = {EventRecord(63)};
        // The probe cell: (24, 56) below a standing player's corner, (16 or 32, 32) for a clinging one.
        std::vector<uint8_t> water(40 * 18, 0);
        int probeX = c.State == 1 ? c.X + (c.Flip ? 32 : 16) : c.X + 24;
        int probeY = c.State == 1 ? c.Y + 32 : c.Y + 56;
        water[(probeY / 16) * 40 + probeX / 16] = uint8_t(c.Tile);
        map.LayerTiles[3] = water;
        EventScene scene(map);
        scene.PlacePlayer(c.X, c.Y, c.State);
        scene.Player->TakePush = false;
        PlayerFlip = c.Flip;
        // The current is built on the river's first frame; the player takes its first push on the second.
        scene.H.RunFrames(2);
        EXPECT_DOUBLE_EQ(scene.Player->TakenX, c.PushX) << c.Tile << " state " << c.State << " at " << c.X;
        EXPECT_DOUBLE_EQ(scene.Player->TakenY, c.PushY) << c.Tile << " state " << c.State;
    }
}

TEST(Stage2EventsTest, WaterfallBasinFramesTheClimbByRegionAndScrollsToTheLastScreen) {
    for (int stage : {23, 21}) {
        EventMap map;
        map.Stage = stage;
        map.Width = 160;
        map.Height = 60;
        map.LayerCount = 6;
        map.StartRecords = {EventRecord(68)};
        EventScene scene(map);
        WaterfallSpeed = 2.0;
        auto* basin = scene.H.FindTask<Event2_3Task>();
        ASSERT_NE(basin, nullptr);
        EXPECT_EQ(basin->PosY, 55 * 16);
        scene.PlacePlayer(100, 800);
        scene.H.RunFrames(2);
        EXPECT_EQ(WaterfallSpeed, stage == 23 ? 0.5 : 2.0);
        // The waterfall's fish only on the waterfall map: both every 520 frames, 260 apart.
        auto generators = scene.H.Tasks<SwordTailGeneratorTask>();
        ASSERT_EQ(generators.size(), stage == 23 ? 2u : 0u);
        for (size_t i = 0; i < generators.size(); ++i) {
            EXPECT_EQ(generators[i]->PosX, i == 0 ? 184 : 328);
            EXPECT_EQ(generators[i]->Phase, i == 0 ? 10 : 270);
            EXPECT_EQ(generators[i]->Period, 520);
            EXPECT_EQ(generators[i]->TopY, 424);
            EXPECT_EQ(generators[i]->BottomY, 2896);
        }
        // The basin's water line is at y 880, crossed at 884: a splash 12 px above the line.
        scene.PlacePlayer(100, 837);
        scene.H.RunFrames(1);
        auto splashes = scene.H.Tasks<SplashHorizontalTask>();
        ASSERT_EQ(splashes.size(), 1u);
        EXPECT_EQ(splashes[0]->PosY, 868);
        scene.PlacePlayer(100, 800);
        EXPECT_EQ(scene.H.Tasks<WaterfallPlatformControlTask>().size(), stage == 23 ? 1u : 0u);
        EXPECT_EQ(CameraMode, -3);
        EXPECT_EQ(Current().ScrollLock, LockRight);
        EXPECT_EQ(ScrollMaxY, 960);
        EXPECT_EQ(Current().Layers[4].ParallaxDivY, 2);
        // The surface strip turns through its four rows, four frames each.
        std::vector<int> rows;
        for (int n = 0; n < 18; ++n) {
            scene.H.RunFrames(1);
            rows.push_back(basin->SrcY);
        }
        EXPECT_EQ(rows, (std::vector<int>{0, 16, 16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48, 0, 0, 0, 0, 16}));
        // The first fish has set off down the waterfall (at phase 10), drawn in front of the logs (list 19), among
        // the splash drops (20); so does the second one, at phase 270.
        auto fish = scene.H.Tasks<SwordTailInWaterfallTask>();
        ASSERT_EQ(fish.size(), stage == 23 ? 1u : 0u);
        for (SwordTailInWaterfallTask* f : fish)
            EXPECT_EQ(f->DrawLayer, 20);
        if (stage == 23) {
            SwordTailGeneratorTask* second = generators[1];
            ASSERT_TRUE(scene.H.RunUntil([&] { return second->Frame == 271; }, 300));
            fish = scene.H.Tasks<SwordTailInWaterfallTask>();
            ASSERT_FALSE(fish.empty());
            for (SwordTailInWaterfallTask* f : fish)
                EXPECT_EQ(f->DrawLayer, 20);
        }

        struct Step {
            double X, Y;
            int State, Mode, Lock, MaxY;
        };
        const Step steps[] = {
            {300, 100, 1, 2, 0, 368},                                             // out at the top
            {200, 100, 0, -3, LockRight, 960},                                    // back down into the basin
            {300, 100, 1, 2, 0, 368},          {231, 100, 0, -3, LockRight, 960}, // the basin begins left of 256
            {232, 100, 0, -3, LockRight, 960},                                    // and the climb right of it
            {300, 100, 1, 2, 0, 368},          {1600, 100, 2, 0, 0, 576},         {1500, 100, 1, 2, 0, 368},
            {1700, 100, 2, 0, 0, 576},         {1793, 100, 3, 0, LockLeft, 576},
        };
        for (const Step& s : steps) {
            scene.PlacePlayer(s.X, s.Y);
            scene.H.RunFrames(2);
            EXPECT_EQ(basin->State, s.State) << s.X;
            EXPECT_EQ(CameraMode, s.Mode) << s.X;
            EXPECT_EQ(Current().ScrollLock, s.Lock) << s.X;
            EXPECT_EQ(ScrollMaxY, s.MaxY) << s.X;
        }
        ASSERT_TRUE(scene.H.RunUntil([&] { return basin->State == 4; }, 2000));
        EXPECT_EQ(ScrollX, (160 - 32) * 16);
    }
}

TEST(Stage2EventsTest, WaterfallBasinPaintsItsWaterOnlyWhileTheLineIsAboveTheBottomOfTheView) {
    EventMap map;
    map.Stage = 21;
    map.Width = 40;
    map.Height = 30; // the water line at y 400
    map.CameraY = 200;
    map.Graphics = {"splash"};
    map.WhiteSheets = {"splash"};
    map.StartRecords = {EventRecord(68)};
    EventScene scene(map);
    scene.PlacePlayer(100, 300);
    scene.H.RunFrames(2);
    EXPECT_EQ(scene.H.Pixel(100, 205), WhiteOverBlack(136)) << "the surface strip at screen y 200";
    EXPECT_EQ(scene.H.Pixel(511, 215), WhiteOverBlack(136));
    EXPECT_EQ(scene.H.Pixel(300, 280), WhiteOverBlack(136)) << "the body of water below it";
    EXPECT_EQ(scene.H.Pixel(300, 190), 0xFF000000u) << "above the line";
}

// Over black at alpha 136, with a sheet whose texels name their source: the surface strip shows the 32 x 16 cell of
// its animation row at (144, SrcY) every 32 px, and the body stretches the one tile at (176, 0), 32 px a texel
// across and 4.5 rows a texel down to the bottom of the screen.
TEST(Stage2EventsTest, WaterfallBasinRepeatsItsSurfaceCellAndStretchesOneWaterTileToTheBottomOfTheView) {
    EventMap map;
    map.Stage = 21;
    map.Width = 40;
    map.Height = 30; // the water line at y 400, screen y 200
    map.CameraY = 200;
    map.Graphics = {"splash"};
    map.StartRecords = {EventRecord(68)};
    map.MoreFiles = [](Harness& h) { WriteCoordinateSheet(h, "splash", 256, 256); };
    EventScene scene(map);
    scene.PlacePlayer(100, 300);
    scene.H.RunFrames(6);
    ASSERT_EQ(scene.H.FindTask<Event2_3Task>()->SrcY, 16);
    struct Spot {
        int X, Y;
        uint32_t Colour; // the texel drawn there
    };
    const Spot spots[] = {
        {0, 199, 0xFF000000u},   {0, 200, 0xFF4D0944u},  // (144, 16)
        {1, 200, 0xFF4D0944u},   {2, 200, 0xFF4E0944u},  // (145, 16), (146, 16)
        {31, 215, 0xFF5D1144u},  {32, 200, 0xFF4D0944u}, // (175, 31), the next copy's (144, 16)
        {511, 215, 0xFF5D1144u}, {0, 216, 0xFF5E0044u},  // (175, 31), the body's (176, 0)
        {63, 250, 0xFF5E0444u},  {64, 250, 0xFF5F0444u}, // (177, 7), (178, 7)
        {511, 287, 0xFF660844u},                         // (191, 15)
    };
    for (const Spot& s : spots)
        EXPECT_EQ(scene.H.Pixel(s.X, s.Y), s.Colour) << s.X << "," << s.Y;
}

// The current marks its probe point with a small white disc in a draw list that is never drawn: nothing shows.
TEST(Stage2EventsTest, CurrentsProbeMarkNeverShows) {
    EventMap map;
    map.LayerCount = 4;
    map.StartRecords = {EventRecord(63)};
    EventScene scene(map);
    for (int state : {0, 1}) {
        scene.PlacePlayer(160, 100, state);
        scene.H.RunFrames(2);
        ASSERT_EQ(scene.H.Tasks<WaterPushTask>().size(), 1u);
        // The probe: (184, 156) standing, (176, 132) clinging facing right.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                EXPECT_EQ(scene.H.Pixel(184 + dx, 156 + dy), 0xFF000000u) << state << ": " << dx << "," << dy;
                EXPECT_EQ(scene.H.Pixel(176 + dx, 132 + dy), 0xFF000000u) << state << ": " << dx << "," << dy;
            }
    }
}
