#include "bosses/RaiwallGearWallTask.h"

#include "core/FrameState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "tests/bosses/RaiwallArena.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
std::array<int, 4> BoxRect(int index) {
    const SolidBox& b = SolidBoxes[index];
    return {b.Left, b.Top, b.Right, b.Bottom};
}
} // namespace

TEST(RaiwallGearWallTask, StandsInTheFloorWithItsBurningFaceTowardTheArena) {
    RaiwallArena arena;
    struct Case {
        int Side;
        double X;
        int HitX;
        std::array<int, 4> Low, Top;
    };
    const Case cases[] = {
        {0, 8064, 32, {8064, 368, 8096, 816}, {8064, 256, 8112, 368}},
        {1, 8528, 4, {8544, 368, 8576, 816}, {8528, 256, 8576, 368}},
    };
    for (const Case& c : cases) {
        int32_t signal = -1;
        double gearY = 0.0;
        auto* wall = new RaiwallGearWallTask(c.Side, &signal, &gearY);
        EXPECT_EQ(wall->TaskTable, TableEnemyShot);
        EXPECT_EQ(wall->DrawLayer, 19);
        EXPECT_EQ(wall->Power, 2);
        EXPECT_EQ(wall->Persistent, 0);
        EXPECT_DOUBLE_EQ(wall->PosX, c.X);
        EXPECT_DOUBLE_EQ(wall->PosY, 256);
        EXPECT_EQ(wall->HitShape, ShapeBox);
        EXPECT_EQ((std::array<int, 4>{wall->HitX, wall->HitY, wall->HitW, wall->HitH}),
                  (std::array<int, 4>{c.HitX, 112, 12, 560}));
        EXPECT_EQ(BoxRect(wall->LowBox), c.Low);
        EXPECT_EQ(BoxRect(wall->TopBox), c.Top);
        wall->DeadFlag = 1;
        int low = wall->LowBox, top = wall->TopBox;
        arena.Step();
        EXPECT_EQ(SolidBoxes[low].Kind, BoxFree) << "freed with the wall";
        EXPECT_EQ(SolidBoxes[top].Kind, BoxFree);
    }
}

TEST(RaiwallGearWallTask, RisesOnTheSignalFollowsTheRailAndSinksBurningWhenTheFightIsOver) {
    RaiwallArena arena;
    int32_t signal = -1;
    double gearY = 32.5;
    auto* wall = new RaiwallGearWallTask(0, &signal, &gearY);
    arena.Step(3);
    EXPECT_DOUBLE_EQ(wall->PosY, 256);

    signal = 1;
    arena.Step();
    EXPECT_EQ(wall->State, 1);
    EXPECT_DOUBLE_EQ(wall->PosY, 252);
    arena.Step(62);
    EXPECT_DOUBLE_EQ(wall->PosY, 4);
    EXPECT_EQ(signal, 1);
    arena.Step();
    EXPECT_DOUBLE_EQ(wall->PosY, 0);
    EXPECT_EQ(signal, 0) << "the wall reports that it has risen";
    EXPECT_EQ(wall->State, 0);
    EXPECT_EQ(BoxRect(wall->LowBox), (std::array<int, 4>{8064, 112, 8096, 672}));
    EXPECT_EQ(BoxRect(wall->TopBox), (std::array<int, 4>{8064, 0, 8112, 112}));

    // The boss's later writes of 0 change nothing.
    signal = 0;
    arena.Step(10);
    EXPECT_DOUBLE_EQ(wall->PosY, 0);
    EXPECT_EQ(wall->State, 0);

    BossFight = 1;
    signal = 2;
    arena.Step();
    EXPECT_EQ(wall->State, 2);
    EXPECT_DOUBLE_EQ(wall->PosY, 0) << "the rail's height when following began is the reference";
    gearY = 42.5;
    arena.Step();
    EXPECT_DOUBLE_EQ(wall->PosY, 10);
    gearY = 38.5;
    arena.Step();
    EXPECT_DOUBLE_EQ(wall->PosY, 6);
    EXPECT_EQ(BoxRect(wall->TopBox), (std::array<int, 4>{8064, 6, 8112, 118}));
    EXPECT_DOUBLE_EQ(SolidBoxes[wall->TopBox].Dy, -4.0) << "its motion is recorded for riders";
    EXPECT_TRUE(arena.H().Tasks<FireEffectTask>().empty());

    BossFight = 0;
    arena.Step();
    EXPECT_EQ(wall->State, 3);
    EXPECT_EQ(wall->Lit, 0);
    EXPECT_EQ(wall->HitShape, ShapeNone);
    // A flame every 16 pixels down the column from y 118 while above the view's bottom: 118, 134, ... 278.
    auto fires = arena.H().Tasks<FireEffectTask>();
    ASSERT_EQ(fires.size(), 11u);
    // Flames are centred on their point.
    EXPECT_EQ(int(fires.front()->PosX) + 16, 8064 + 8 + 32);
    EXPECT_EQ(int(fires.front()->PosY) + 16, 118 + 8);
    EXPECT_DOUBLE_EQ(wall->PosY, 6);
    arena.Step();
    EXPECT_DOUBLE_EQ(wall->PosY, 8) << "sinking 2 a frame";
    ASSERT_TRUE(arena.H().RunUntil([&] { return wall->PosY >= 192; }, 200));
    arena.Step(5);
    EXPECT_DOUBLE_EQ(wall->PosY, 192);
}

TEST(RaiwallGearWallTask, AWallWhoseBoxesFoundNoRoomStillBurns) {
    RaiwallArena arena;
    while (AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 0) > 0) {
    }
    int32_t signal = 1;
    double gearY = 0.0;
    auto* wall = new RaiwallGearWallTask(1, &signal, &gearY);
    EXPECT_EQ(wall->LowBox, -1);
    EXPECT_EQ(wall->TopBox, -1);
    arena.Step(70);
    EXPECT_DOUBLE_EQ(wall->PosY, 0) << "it rises all the same";
    EXPECT_EQ(wall->HitShape, ShapeBox);
    wall->DeadFlag = 1;
    arena.Step();
}

// The player rides the top block while standing on it from 8 pixels beyond either side: a player whose right
// edge is 8 pixels short of the block's left, or whose left edge is 8 pixels past its right, is left behind.
TEST(RaiwallGearWallTask, ItsTopBlockCarriesAPlayerStandingUpToEightPixelsBeyondEitherSide) {
    struct Case {
        int Side;
        double PlayerX;
        bool Carried;
    };
    const Case cases[] = {
        {0, 8064 - 8 - 32, false}, {0, 8064 - 7 - 32, true}, {0, 8112 + 7, true}, {0, 8112 + 8, false},
        {1, 8528 - 8 - 32, false}, {1, 8528 - 7 - 32, true}, {1, 8576 + 7, true}, {1, 8576 + 8, false},
    };
    for (const Case& c : cases) {
        RaiwallArena arena;
        int32_t signal = -1;
        double gearY = 0.0;
        auto* wall = new RaiwallGearWallTask(c.Side, &signal, &gearY);
        wall->PosY = 100;
        BossFight = 1;
        signal = 2;
        arena.Step();
        ASSERT_EQ(wall->State, 2);
        RaiwallArena::PutPlayer(c.PlayerX, 102 - 48);
        PlayerOnGround = 1;
        PushX = PushY = 0.0;
        gearY = 2.0;
        arena.Step();
        EXPECT_EQ(SolidBoxes[wall->TopBox].Top, 102);
        EXPECT_EQ(PushY, c.Carried ? 3.0 : 0.0) << c.Side << " " << c.PlayerX;
        EXPECT_EQ(PushX, 0.0);
        wall->DeadFlag = 1;
        arena.Step();
    }
}

// The wall's picture: a 48 x 16 cap and six body rows, each with the 8 x 8 light at 20, 4 stepping through its
// four pictures every 6 frames, then the 32-wide column rows down to 320 below the top, with the burning face
// beside the column's inner side (mirrored on the right wall) while it is lit.
TEST(RaiwallGearWallTask, DrawsItsCapBodyLightsColumnAndBurningFaceFromTheirPlacesOnTheSheet) {
    struct Spot {
        int X, Dy;       // X in the view, whose left edge is the left wall's; Dy below the wall's top
        uint32_t Colour; // 0: whatever the empty view shows there
    };
    struct Case {
        const char* Name;
        int Side;
        int Frame;
        uint8_t Lit;
        double Y;
        std::vector<Spot> Spots;
    };
    const Case cases[] = {
        {"left, light 2",
         0,
         12,
         1,
         0.0,
         {{0, 0, RaiwallColour(0, 160)},
          {47, 15, RaiwallColour(47, 175)},
          {48, 0, 0},
          {19, 4, RaiwallColour(19, 164)},
          {20, 4, RaiwallColour(16, 208)},
          {27, 11, RaiwallColour(23, 215)},
          {28, 11, RaiwallColour(28, 171)},
          {20, 3, RaiwallColour(20, 163)},
          {0, 16, RaiwallColour(0, 176)},
          {19, 20, RaiwallColour(19, 180)},
          {20, 20, RaiwallColour(16, 208)},
          {27, 107, RaiwallColour(23, 215)},
          {28, 107, RaiwallColour(28, 187)},
          {47, 111, RaiwallColour(47, 191)},
          {0, 112, RaiwallColour(0, 192)},
          {31, 127, RaiwallColour(31, 207)},
          {32, 112, RaiwallColour(32, 192)},
          {47, 143, RaiwallColour(47, 207)},
          {48, 143, 0}}},
        {"left, light 3, out",
         0,
         23,
         0,
         0.0,
         {{20, 4, RaiwallColour(24, 208)}, {32, 112, 0}, {31, 112, RaiwallColour(31, 192)}}},
        {"left, light 0 again", 0, 24, 1, 0.0, {{20, 20, RaiwallColour(0, 208)}}},
        {"left, raised: the column ends 320 below the top",
         0,
         0,
         1,
         -100.0,
         {{0, 319, RaiwallColour(0, 207)}, {32, 319, RaiwallColour(32, 207)}, {0, 320, 0}, {32, 320, 0}}},
        {"right",
         1,
         6,
         1,
         0.0,
         {{464, 0, RaiwallColour(0, 160)},
          {484, 4, RaiwallColour(8, 208)},
          {463, 112, 0},
          {464, 112, RaiwallColour(47, 192)},
          {479, 127, RaiwallColour(32, 207)},
          {480, 112, RaiwallColour(0, 192)},
          {511, 127, RaiwallColour(31, 207)}}},
        {"right, out", 1, 6, 0, 0.0, {{464, 112, 0}, {479, 127, 0}, {480, 112, RaiwallColour(0, 192)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RaiwallArena arena(AddRaiwallSheet);
        arena.Scene.WaitForFadeIn();
        const uint32_t empty = arena.H().Pixel(256, 150);
        int32_t signal = -1;
        double gearY = 0.0;
        auto* wall = new RaiwallGearWallTask(c.Side, &signal, &gearY);
        ASSERT_NE(wall->Graphic, 0);
        wall->PosY = c.Y;
        wall->Frame = c.Frame;
        wall->Lit = c.Lit;
        arena.Step();
        ASSERT_EQ(ScrollX, 8064);

        const int y = int(c.Y) - ScrollY;
        for (const Spot& s : c.Spots)
            EXPECT_EQ(arena.H().Pixel(s.X, y + s.Dy), s.Colour ? s.Colour : empty) << s.X << " " << s.Dy;
        wall->DeadFlag = 1;
        arena.Step();
    }
}

// The column keeps the sheet's clear texels: what lies behind shows through them (here a second wall 8 lower).
TEST(RaiwallGearWallTask, TheColumnShowsWhatLiesBehindThroughItsClearTexels) {
    RaiwallArena arena([](Harness& h) {
        AddRaiwallSheet(h);
        std::vector<uint32_t> pixels(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                pixels[size_t(y) * 256 + x] = x == 5 && y == 197 ? 0xFF000000u : RaiwallColour(x, y);
        WritePng(h.DataPath("graphics/raiwall.png").string(), 256, 256, pixels.data());
    });
    arena.Scene.WaitForFadeIn();
    int32_t signal = -1;
    double gearY = 0.0;
    auto* behind = new RaiwallGearWallTask(0, &signal, &gearY);
    auto* front = new RaiwallGearWallTask(0, &signal, &gearY);
    behind->PosY = 8;
    front->PosY = 0;
    arena.Step();
    // The front wall's first column row starts at y 112; its clear texel (5, 5) of the row shows the wall behind,
    // whose last body row (0, 176) covers y 104 to 119.
    EXPECT_EQ(arena.H().Pixel(5, 117), RaiwallColour(5, 176 + 13));
    EXPECT_EQ(arena.H().Pixel(6, 117), RaiwallColour(6, 197));
}
