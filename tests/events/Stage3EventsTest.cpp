// The third stage's events and the scroll-lock switch on fixture maps, through the real frame loop, with a
// stand-in player moved by hand.
#include "events/ChangeScrollRockTask.h"
#include "events/Event3_0Task.h"
#include "events/Event3_1Task.h"
#include "events/FogTask.h"

#include "bosses/RaiwallGearTask.h"
#include "bosses/RollingHeadGateTask.h"
#include "core/Scroll.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/events/EventScene.h"
#include "tests/gimmicks/GimmickScene.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Stage3EventsTest, RailArenaSwapsTheBackgroundsAtOneCameraPositionInBothDirectionsAndScrollsIntoTheArena) {
    EventMap map;
    map.Width = 600;
    map.CameraX = 2719;
    map.LayerCount = 7;
    map.StartRecords = {EventRecord(70)};
    EventScene scene(map);
    MapData& m = Current();
    scene.PlacePlayer(2900, 100);
    scene.H.RunFrames(1);
    ASSERT_EQ(scene.H.Tasks<FogTask>().size(), 1u);
    ASSERT_EQ(scene.H.Tasks<RaiwallGearTask>().size(), 1u) << "the boss waits from the stage's start";
    struct Case {
        int CameraX, Near, Far;
    };
    const Case cases[] = {{2719, 255, 0}, {2720, 0, 255}, {2719, 255, 0}, {9000, 0, 255}};
    for (const Case& c : cases) {
        m.CameraX = c.CameraX;
        scene.H.RunFrames(1);
        for (int n : {3, 4, 5})
            EXPECT_EQ(m.Layers[n].Alpha, c.Near) << c.CameraX;
        EXPECT_EQ(m.Layers[6].Alpha, c.Far) << c.CameraX;
    }
    EXPECT_EQ(scene.H.Tasks<FogTask>().size(), 1u) << "built on the first frame only";
    EXPECT_EQ(scene.H.Tasks<RaiwallGearTask>().size(), 1u);

    m.CameraX = 7900;
    scene.PlacePlayer(8224, 100);
    scene.H.RunFrames(2);
    EXPECT_EQ(m.ScrollLock, 0);
    scene.PlacePlayer(8225, 100);
    scene.H.RunFrames(1);
    EXPECT_EQ(m.ScrollLock, LockLeft);
    scene.H.RunFrames(41);
    EXPECT_EQ(ScrollX, 8064);
    scene.H.RunFrames(2);
    EXPECT_EQ(ScrollX, 8064);
}

// The scroll into the arena runs 4 px a frame and stops after the first step that takes the view right of x 8063.
TEST(Stage3EventsTest, RailArenaScrollStopsOnTheFirstStepPastTheArenaLine) {
    struct Case {
        int StartX, RestX, Steps;
    };
    const Case cases[] = {{7900, 8064, 41}, {7903, 8067, 41}, {7904, 8064, 40}};
    for (const Case& c : cases) {
        EventMap map;
        map.Width = 600;
        map.CameraX = c.StartX;
        map.StartRecords = {EventRecord(70)};
        EventScene scene(map);
        scene.PlacePlayer(8225, 100);
        scene.H.RunFrames(2); // built, then locked
        std::vector<int> views;
        for (int n = 0; n < 45; ++n) {
            scene.H.RunFrames(1);
            if (views.empty() || views.back() != ScrollX)
                views.push_back(ScrollX);
        }
        EXPECT_EQ(views.back(), c.RestX) << c.StartX;
        EXPECT_EQ(int(views.size()), c.Steps) << c.StartX;
    }
}

TEST(Stage3EventsTest, FogKeepsItsScreenHeightFollowsTheCameraAtNineTwelfthsAndDrifts) {
    EventMap map;
    map.Width = 600;
    map.CameraX = 1000;
    map.CameraY = 64;
    map.Graphics = {"fog"};
    map.WhiteSheets = {"fog"};
    map.StartRecords = {EventRecord(70)};
    EventScene scene(map);
    scene.H.RunFrames(2);
    auto* fog = scene.H.FindTask<FogTask>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->FogOffset, 750);
    // One texture pixel every 4 frames, 1..64 round.
    int before = fog->SrcX;
    scene.H.RunFrames(8);
    EXPECT_EQ(fog->SrcX, before + 2);
    fog->SrcX = 63;
    fog->Frame = 0;
    scene.H.RunFrames(1);
    EXPECT_EQ(fog->SrcX, 64) << "64 is still shown";
    fog->Frame = 0;
    scene.H.RunFrames(1);
    EXPECT_EQ(fog->SrcX, 1);

    // The strip covers the whole width at screen y 158 to 301, whatever the vertical scroll.
    EXPECT_EQ(scene.H.Pixel(0, 158), 0xFFFFFFFFu);
    EXPECT_EQ(scene.H.Pixel(511, 287), 0xFFFFFFFFu);
    EXPECT_EQ(scene.H.Pixel(300, 157), 0xFF000000u);

    Current().CameraX = 4;
    scene.H.RunFrames(1);
    EXPECT_EQ(fog->FogOffset, 3);
    Current().CameraX = 0;
    scene.H.RunFrames(1);
    EXPECT_EQ(fog->FogOffset, 0);
}

TEST(Stage3EventsTest, RollingHeadRoadSteersTheBoundsThroughItsRegionsOnlyForward) {
    EventMap map;
    map.Width = 500;
    map.Height = 80;
    map.StartRecords = {EventRecord(75)};
    EventScene scene(map);
    MapData& m = Current();
    auto* road = scene.H.FindTask<Event3_1Task>();
    ASSERT_NE(road, nullptr);
    scene.H.RunFrames(1);
    auto gates = scene.H.Tasks<RollingHeadGateTask>();
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(gates[0]->PosY, 224.0);
    EXPECT_EQ(gates[0]->GateKind, 0);
    EXPECT_EQ(gates[1]->PosY, 240.0);
    EXPECT_EQ(gates[1]->GateKind, 1);

    struct Step {
        double X, Y; // the stand-in's corner; its centre is 24 px right
        int State, Mode, Lock;
        int MinX, MaxX; // 0: not checked
        int MaxY = 0;   // 0: not checked
    };
    const Step steps[] = {
        {700, 224, 0, -2, 0, 0, 8000}, // the upper region lies above y 224, the lower one below 272
        {700, 272, 0, -2, 0, 0, 8000},
        {700, 273, 0, -2, LockLeft, 0, 944},
        {700, 200, 0, -2, LockDown, 432, 8000},
        {700, 300, 0, -2, LockLeft, 0, 944},
        {600, 240, 0, -2, LockLeft, 0, 944}, // between the regions: a lock of 8 stays while the bound is 944
        {700, 200, 0, -2, LockDown, 432, 8000},
        {600, 240, 0, -2, 0, 0, 8000}, // the bound is back at the map's width: the lock clears
        {1817, 200, 1, -2, LockDown, 432, 8000},
        {1000, 300, 1, 0, 0, 1536, 0}, // the regions only move forward
        {3000, 600, 1, 0, LockUp, 1536, 0},
        {3929, 600, 2, 0, LockUp, 1536, 0},
        {4000, 600, 2, -2, 0, 3616, 0, 864},
        {4400, 600, 2, 0, 0, 3616, 0, 512},
        {6001, 600, 3, 0, LockLeft | LockUp | LockDown, 3616, 0},
    };
    for (const Step& s : steps) {
        scene.PlacePlayer(s.X, s.Y);
        scene.H.RunFrames(1);
        EXPECT_EQ(road->State, s.State) << s.X << ',' << s.Y;
        EXPECT_EQ(CameraMode, s.Mode) << s.X << ',' << s.Y;
        EXPECT_EQ(m.ScrollLock, s.Lock) << s.X << ',' << s.Y;
        if (s.MinX) {
            EXPECT_EQ(ScrollMinX, s.MinX) << s.X << ',' << s.Y;
        }
        if (s.MaxX) {
            EXPECT_EQ(ScrollMaxX, s.MaxX) << s.X << ',' << s.Y;
        }
        if (s.MaxY) {
            EXPECT_EQ(ScrollMaxY, s.MaxY) << s.X << ',' << s.Y;
        }
    }
    EXPECT_EQ(ScrollMaxY, 512);
    EXPECT_EQ(ScrollMinY, 224);
    m.CameraX = 5900;
    ASSERT_TRUE(scene.H.RunUntil([&] { return road->State == 4; }, 100));
    EXPECT_EQ(ScrollX, 5952);
}

TEST(Stage3EventsTest, ScrollLockSwitchWritesBySideWithinReachOnlyWhileInTheViewsHeight) {
    EventMap map;
    map.Width = 100;
    map.Height = 60;
    map.CameraY = 300;
    map.StartRecords = {MapRecord(800, 400, 16, 64, 33, 5, 10)};
    EventScene scene(map);
    auto* post = scene.H.FindTask<ChangeScrollRockTask>();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->TypeId, 33);
    struct Case {
        double X; // the stand-in is 48 wide: its centre is X + 24
        int Lock;
    };
    const Case cases[] = {
        {600, 3}, // centre 624: out of reach on the left, the last value stays
        {648, 3}, // centre 672: just out of reach
        {648.5, 5}, {775, 5},
        {880, 5},              // right edge 928: out of reach (half the player's width narrower), the last value stays
        {879, 10},             // right edge 927
        {855, 10},  {776, 10}, // centre 800, on the post: nothing written
        {777, 10},  {648.5, 5},
        {776, 5},
    };
    Current().ScrollLock = 3;
    for (const Case& c : cases) {
        scene.PlacePlayer(c.X, 420);
        scene.H.RunFrames(1);
        EXPECT_EQ(Current().ScrollLock, c.Lock) << c.X;
    }
    // Out of the view's height: nothing.
    ScrollY = 464; // the post's bottom is at 464
    Current().ScrollLock = 3;
    scene.PlacePlayer(700, 420);
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, 3);
    ScrollY = 463;
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, 5);
    ScrollY = 112; // the post's top (400) is the view's bottom edge
    Current().ScrollLock = 3;
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, 3);
    ScrollY = 113;
    scene.H.RunFrames(1);
    EXPECT_EQ(Current().ScrollLock, 5);
}

TEST(Stage3EventsTest, TheFogStripIsRepeatedEvery64PixelsFromItsOffsetAcrossTheScreen) {
    EventMap map;
    map.Width = 600;
    map.CameraX = 1000;
    map.Graphics = {"fog"};
    map.CoordinateSheets = {"fog"};
    map.StartRecords = {EventRecord(70)};
    EventScene scene(map);
    scene.H.RunFrames(2);
    auto* fog = scene.H.FindTask<FogTask>();
    ASSERT_NE(fog, nullptr);
    ASSERT_EQ(fog->FogOffset, 750);
    int src = fog->SrcX;
    // 750 px left: the copies start at -46, 18, 82, ... 466; each shows the 64 x 144 cell at (SrcX, 0).
    struct Probe {
        int X, Y, CellX, CellY;
    };
    const Probe probes[] = {{0, 158, 46, 0},    {17, 160, 63, 2},        {18, 160, 0, 2},
                            {100, 200, 18, 42}, {466, 301 - 14, 0, 129}, {511, 220, 45, 62}};
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), StageEnemyFixture::SheetPixel(src + p.CellX, p.CellY)) << p.X << ", " << p.Y;
    EXPECT_EQ(scene.H.Pixel(100, 157), 0xFF000000u);
}

// A wall of white tiles in one draw list and the fog, whose sheet has a row of see-through texels at y 10, in its
// own: the fog lies in front of the backgrounds in its own list and behind those of the list before it.
TEST(Stage3EventsTest, FogLiesBetweenTheNearAndTheFarBackgroundsAndShowsThemThroughItsHoles) {
    struct Case {
        int LayerList;
        bool FogInFront;
    };
    for (const Case c : {Case{24, true}, Case{23, false}}) {
        EventMap map;
        map.Width = 600;
        map.CameraX = 1000;
        map.LayerList = c.LayerList;
        map.WhiteChips = true;
        map.LayerTiles[0] = std::vector<uint8_t>(600 * 18, 16);
        map.Graphics = {"fog"};
        map.StartRecords = {EventRecord(70)};
        map.MoreFiles = [](Harness& h) {
            std::vector<std::pair<int, int>> holes;
            for (int x = 0; x < 256; ++x)
                holes.push_back({x, 10});
            WriteCoordinateSheet(h, "fog", 256, 256, holes);
        };
        EventScene scene(map);
        scene.H.RunFrames(2);
        auto* fog = scene.H.FindTask<FogTask>();
        ASSERT_NE(fog, nullptr);
        ASSERT_EQ(fog->FogOffset, 750);
        const uint32_t white = 0xFFFFFFFFu;
        EXPECT_EQ(scene.H.Pixel(100, 157), white) << c.LayerList;
        EXPECT_EQ(scene.H.Pixel(100, 168), white) << c.LayerList << ": the hole row";
        EXPECT_EQ(scene.H.Pixel(100, 200), c.FogInFront ? SheetTexel(fog->SrcX + 18, 42) : white) << c.LayerList;
        EXPECT_EQ(scene.H.Pixel(0, 287), c.FogInFront ? SheetTexel(fog->SrcX + 46, 129) : white) << c.LayerList;
    }
}
