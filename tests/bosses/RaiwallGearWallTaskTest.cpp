#include "bosses/RaiwallGearWallTask.h"

#include "core/FrameState.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "tests/bosses/RaiwallArena.h"

#include <gtest/gtest.h>

#include <array>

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
