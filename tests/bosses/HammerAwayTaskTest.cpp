// The thrown hammer: its arc, its landing and the solid block it becomes once the player is clear.
#include "bosses/HammerAwayTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/QuakeTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "tests/bosses/HammerArena.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
class HammerAwayTaskTest : public ::testing::Test {
protected:
    HammerArena A;
};
} // namespace

TEST_F(HammerAwayTaskTest, FliesTurningAndLandsLyingAtItsTarget) {
    auto* hammer = new HammerAwayTask(2300, 100, 2500, 240);
    EXPECT_EQ(hammer->TaskTable, TableGeneral);
    EXPECT_EQ(hammer->DrawLayer, 18);
    EXPECT_EQ(hammer->Graphic, Current().GetGraphic("hammer"));
    EXPECT_EQ(hammer->VelY, -6.0);
    EXPECT_GT(hammer->VelX, 0.0);
    A.Step();
    EXPECT_DOUBLE_EQ(hammer->HammerAngle, std::numbers::pi / 150);
    EXPECT_EQ(hammer->PosY, 94.0);
    EXPECT_DOUBLE_EQ(hammer->VelY, -5.8);

    int frames = 1;
    while (hammer->State == 0 && frames < 300) {
        A.Step();
        ++frames;
        if (hammer->State == 0) {
            EXPECT_LE(hammer->HammerAngle, std::numbers::pi / 2);
            EXPECT_LE(hammer->PosY, 199.0);
        }
    }
    EXPECT_EQ(hammer->State, 2) << "landed, and the player is far: the block is laid at once";
    EXPECT_EQ(hammer->PosX, 2500.0 - 72);
    EXPECT_EQ(hammer->PosY, 200.0);
    EXPECT_EQ(hammer->VelX, 0.0);
    EXPECT_EQ(hammer->HammerAngle, std::numbers::pi / 2);
    ASSERT_GT(hammer->BoxIndex, 0);
    const SolidBox& box = SolidBoxes[hammer->BoxIndex];
    EXPECT_EQ(box.Left, 2428 + 48);
    EXPECT_EQ(box.Top, 160);
    EXPECT_EQ(box.Right, 2428 + 96);
    EXPECT_EQ(box.Bottom, 240);
    EXPECT_EQ(box.Kind, BoxSolid);
    EXPECT_EQ(Alive<SmallSmokeEffectTask>(A.H).size(), 7u);
    auto quakes = A.H.Tasks<QuakeTask>();
    ASSERT_EQ(quakes.size(), 1u);
    EXPECT_EQ(quakes[0]->Persistent, 0);
}

TEST_F(HammerAwayTaskTest, LandsWhenItsCentrePassesY199WhateverItsX) {
    // Thrown short, it still lands on its target.
    auto* hammer = new HammerAwayTask(2300, 190, 2600, 0);
    hammer->VelX = 0.0;
    hammer->VelY = 9.5;
    A.Step();
    EXPECT_EQ(hammer->State, 2) << "at 199.5, so it lands (and lays its block, the player being far)";
    EXPECT_EQ(hammer->PosX, 2600.0 - 72);
    EXPECT_EQ(hammer->PosY, 200.0);
}

TEST_F(HammerAwayTaskTest, WaitsWithoutABoxWhileThePlayerStandsWhereTheHeadLies) {
    HammerArena::PlacePlayer(2476 + 10, 168); // centre (2502, 200): inside the head's rectangle
    auto* hammer = new HammerAwayTask(2300, 190, 2500, 0);
    hammer->VelX = 0.0;
    hammer->VelY = 10.0;
    A.Step(30);
    EXPECT_EQ(hammer->State, 1);
    EXPECT_EQ(hammer->BoxIndex, -1);
    HammerArena::PlacePlayer(2515, 168); // centre x 2531: still within 8 pixels of the head's right edge
    A.Step();
    EXPECT_EQ(hammer->BoxIndex, -1);
    HammerArena::PlacePlayer(2516, 168); // 8 pixels off: clear
    A.Step();
    EXPECT_EQ(hammer->State, 2);
    ASSERT_GT(hammer->BoxIndex, 0);
    EXPECT_EQ(SolidBoxes[hammer->BoxIndex].Left, 2476);
    EXPECT_EQ(SolidBoxes[hammer->BoxIndex].Top, 160);
}

// Thrown from (2300, 100) at 2500 it rises at 6 and falls back under gravity 0.2 on an arc timed for 200 pixels
// of drop, lands on its 75th frame and lies there drawn turned a quarter (the head to the right), with seven puffs
// of smoke along the head and a quake of 20 frames.
TEST_F(HammerAwayTaskTest, ItsArcItsLyingPictureItsSmokeAndItsQuake) {
    auto* hammer = new HammerAwayTask(2300, 100, 2500, 240);
    struct Point {
        int Frame;
        double X, Y;
    };
    const Point arc[] = {{1, 2301.739, 94.0},  {30, 2352.182, 7.0},   {31, 2353.921, 7.0},
                         {60, 2404.363, 94.0}, {74, 2428.715, 196.2}, {75, 2428.0, 200.0}};
    int frame = 0;
    for (const Point& p : arc) {
        A.Step(p.Frame - frame);
        frame = p.Frame;
        EXPECT_NEAR(hammer->PosX, p.X, 0.001) << p.Frame;
        EXPECT_NEAR(hammer->PosY, p.Y, 1e-9) << p.Frame;
    }
    EXPECT_EQ(hammer->State, 2);

    // Screen (220..411, 160..239): the sheet's x runs down the screen, its y from right to left.
    struct Spot {
        int X, Y, SourceX, SourceY;
    };
    const Spot spots[] = {{230, 160, 336, 373}, {410, 239, 415, 193}, {300, 200, 376, 303}};
    for (const Spot& s : spots)
        EXPECT_EQ(A.H.Pixel(s.X, s.Y), HammerSheetColour(s.SourceX, s.SourceY)) << s.X << " " << s.Y;
    EXPECT_EQ(A.H.Pixel(412, 200), 0xFF000000u);
    EXPECT_EQ(A.H.Pixel(300, 240), 0xFF000000u);

    struct Puff {
        int X10, Y10, Vy10;
        bool operator==(const Puff&) const = default;
    };
    std::vector<Puff> puffs;
    for (SmallSmokeEffectTask* smoke : A.H.Tasks<SmallSmokeEffectTask>())
        puffs.push_back({int(std::lround(smoke->PosX * 10)), int(std::lround(smoke->PosY * 10)),
                         int(std::lround(smoke->VelY * 10))});
    const std::vector<Puff> expected = {{24680, 2314, -6}, {24760, 2313, -7}, {24840, 2315, -5}, {24920, 2318, -2},
                                        {25000, 2318, -2}, {25080, 2313, -7}, {25160, 2315, -5}};
    EXPECT_EQ(puffs, expected);

    int shaking = 0;
    while (!A.H.Tasks<QuakeTask>().empty() && shaking < 100 && A.Step())
        ++shaking;
    EXPECT_EQ(shaking, 21) << "20 frames of shaking after the landing's own, then the sweep";
}
