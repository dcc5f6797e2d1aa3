// The ground fire and the fire pillar through the real frame loop: their timing, when they hurt, how the enemy
// shots' clearing ends them, and the pillar cut at the floor line.
#include "bosses/HammerFirePillarTask.h"
#include "bosses/HammerGroundFireTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/HammerArena.h"

#include <gtest/gtest.h>

namespace {
class HammerFiresTest : public ::testing::Test {
protected:
    HammerArena A;
};
} // namespace

TEST_F(HammerFiresTest, AGroundFireSpringsUpBurnsAndDiesDown) {
    auto* fire = new HammerGroundFireTask(2300, 240, 0);
    EXPECT_EQ(fire->TaskTable, TableEnemyShot);
    EXPECT_EQ(fire->DrawLayer, 9);
    EXPECT_EQ(fire->Power, 2);
    EXPECT_EQ(fire->HitShape, ShapeNone);
    struct Step {
        int Update; // 1-based count of updates
        int State, W, H, Shape;
    };
    const Step trace[] = {
        {1, 0, 48, 4, ShapeBox},    // delay 0: starts at once
        {11, 0, 48, 44, ShapeBox},  //
        {12, 1, 48, 48, ShapeBox},  // full height: burns
        {22, 1, 48, 48, ShapeBox},  //
        {23, 2, 48, 48, ShapeBox},  // frame 11 of the burn: dies down
        {24, 2, 42, 46, ShapeBox},  //
        {26, 2, 30, 42, ShapeNone}, // harmless from frame 3
        {30, 2, 6, 34, ShapeNone},  //
    };
    int done = 0;
    for (const Step& s : trace) {
        A.Step(s.Update - done);
        done = s.Update;
        EXPECT_EQ(fire->State, s.State) << s.Update;
        EXPECT_EQ(fire->FlameW, s.W) << s.Update;
        EXPECT_EQ(fire->FlameH, s.H) << s.Update;
        EXPECT_EQ(fire->HitShape, s.Shape) << s.Update;
        EXPECT_EQ(fire->PosX, 2300.0 - s.W / 2) << s.Update;
        EXPECT_EQ(fire->PosY, 240.0 - s.H) << s.Update;
        EXPECT_EQ(fire->DeadFlag, 0) << s.Update;
    }
    A.Step();
    EXPECT_EQ(fire->DeadFlag, 1) << "its width was below 7";
}

TEST_F(HammerFiresTest, AGroundFireWaitsForItsDelayAndFlickers) {
    auto* fire = new HammerGroundFireTask(2300, 240, 8);
    A.Step(8);
    EXPECT_EQ(fire->FlameH, 0);
    EXPECT_EQ(fire->HitShape, ShapeNone);
    A.Step();
    EXPECT_EQ(fire->FlameH, 4);
    EXPECT_EQ(fire->HitShape, ShapeBox);
    // The picture alternates every 3 frames of the state's count: frames 8 to 13 of the wait.
    const int srcX[] = {160, 208, 208, 208, 160, 160};
    EXPECT_EQ(fire->SrcX, srcX[0]);
    for (int i = 1; i < 6; ++i) {
        A.Step();
        EXPECT_EQ(fire->SrcX, srcX[i]) << i;
    }
}

TEST_F(HammerFiresTest, ClearedEnemyShotsPutAGroundFireOutHarmlessly) {
    struct Case {
        const char* Name;
        int Updates; // before the clearing
        int UpdatesToDie;
    };
    const Case cases[] = {
        {"still waiting", 2, 1}, // nothing to shrink: gone at once
        {"just started", 5, 2},  // 48 x 4: too short after one step
        {"burning", 20, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* fire = new HammerGroundFireTask(2300, 240, 4);
        A.Step(c.Updates);
        ClearEnemyShots = 1;
        int n = 0;
        while (!fire->DeadFlag && n < 20) {
            A.Step();
            ++n;
            EXPECT_EQ(fire->HitShape, ShapeNone);
            EXPECT_EQ(fire->State, 2);
        }
        EXPECT_EQ(n, c.UpdatesToDie);
        ClearEnemyShots = 0;
        A.Step();
    }
}

TEST_F(HammerFiresTest, APillarRisesInEighteenFramesBurnsUntilStoppedAndSinks) {
    int32_t stop = 0;
    auto* pillar = new HammerFirePillarTask(2300, 7, 9, 4, &stop);
    EXPECT_EQ(pillar->PosY, 256.0);
    EXPECT_EQ(pillar->TaskTable, TableEnemyShot);
    EXPECT_EQ(pillar->DrawLayer, 15);
    EXPECT_EQ(pillar->HitShape, ShapeNone);
    A.Step(4);
    EXPECT_EQ(pillar->PosY, 256.0);
    A.Step();
    EXPECT_EQ(pillar->HitShape, ShapeBox);
    EXPECT_EQ(pillar->PosY, 244.0);
    A.Step(16);
    EXPECT_EQ(pillar->State, 0);
    EXPECT_EQ(pillar->PosY, 256.0 - 12 * 17);
    A.Step();
    EXPECT_EQ(pillar->State, 1) << "18 frames after its delay";
    EXPECT_EQ(pillar->PosY, 48.0);
    A.Step(30);
    EXPECT_EQ(pillar->State, 1);
    EXPECT_EQ(pillar->PosY, 48.0);

    stop = 1;
    A.Step();
    EXPECT_EQ(pillar->State, 2);
    EXPECT_EQ(pillar->PosY, 48.0) << "it starts sinking the frame after";
    A.Step(11);
    EXPECT_EQ(pillar->PosY, 48.0 + 18 * 11);
    EXPECT_EQ(pillar->DeadFlag, 0);
    A.Step();
    EXPECT_EQ(pillar->DeadFlag, 1) << "past the floor line plus 16";
}

TEST_F(HammerFiresTest, APillarWithoutAStopFlagBurnsUntilTheShotsAreCleared) {
    auto* pillar = new HammerFirePillarTask(2300, 0, 0, 0, nullptr);
    A.Step(300);
    EXPECT_EQ(pillar->State, 1);
    EXPECT_EQ(pillar->HitShape, ShapeBox);
    ClearEnemyShots = 1;
    A.Step();
    EXPECT_EQ(pillar->State, 2);
    EXPECT_EQ(pillar->HitShape, ShapeNone);
    EXPECT_EQ(pillar->PosY, 48.0 + 18);
}

TEST_F(HammerFiresTest, NothingOfThePillarShowsBelowTheFloorLine) {
    // The smoke sheet is never loaded in the game; here it borrows the opaque fixture sheet to make the flames seen.
    SmokeSheet = Current().GetGraphic("hammer");
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    const int x = 2300, sx = x - HammerArena::CameraX;
    auto* pillar = new HammerFirePillarTask(x, 0, 0, 0, nullptr);
    A.Step(25);
    ASSERT_EQ(pillar->State, 1);
    for (int dx : {-30, -2, 2, 30}) {
        EXPECT_NE(A.H.Pixel(sx + dx, 239), 0xFF000000u) << dx;
        EXPECT_NE(A.H.Pixel(sx + dx, 60), 0xFF000000u) << dx;
        for (int y = 240; y < 288; ++y)
            ASSERT_EQ(A.H.Pixel(sx + dx, y), 0xFF000000u) << dx << "," << y;
    }
    EXPECT_EQ(A.H.Pixel(sx - 40, 100), 0xFF000000u) << "a column 64 pixels wide";
    EXPECT_EQ(A.H.Pixel(sx + 40, 100), 0xFF000000u);
    SmokeSheet = 0;
}

// In the game the smoke sheet is never loaded, and a frame without width has no glow border: the pillar burns
// unseen, with nothing on screen around its column.
TEST_F(HammerFiresTest, APillarDrawsNoGlowBorder) {
    ASSERT_EQ(SmokeSheet, 0);
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    const int x = 2300, sx = x - HammerArena::CameraX;
    auto* pillar = new HammerFirePillarTask(x, 0, 0, 0, nullptr);
    A.Step(25);
    ASSERT_EQ(pillar->State, 1);
    for (int y = 0; y < 288; ++y)
        for (int dx = -40; dx <= 40; ++dx)
            ASSERT_EQ(A.H.Pixel(sx + dx, y), 0xFF000000u) << dx << "," << y;
}
