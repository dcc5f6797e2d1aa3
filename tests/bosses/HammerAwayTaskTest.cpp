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

#include <numbers>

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
