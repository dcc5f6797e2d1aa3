// Turning lasers: growth, travel, the turn toward the player, shrinking and leaving, through the real frame loop.
#include "bosses/TurnLaserTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "screens/BlackOutOffTask.h"
#include "tests/core/TestTasks.h"
#include "tests/enemies/ShotMap.h"
#include "tests/harness/Harness.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

namespace {
constexpr int MapW = 40, MapH = 24;

class TurnLaserTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteShotMap(h, "arena", MapW, MapH, {{EmptyTiles(MapW, MapH), 20}});
        h.Start();
        h.StartMapScene("./map/arena.txt", false);
        ASSERT_TRUE(Current().Valid);
        // The player's published body: x 200..231, y 100..163, so its turning line is y 132 and its centre x 216.
        PlayerX = 200;
        PlayerY = 100;
        PlayerWidth = 32;
        PlayerHeight = 64;
    }

    std::vector<TurnLaserTask*> Lasers() const { return h.Tasks<TurnLaserTask>(); }

    Harness h;
};
} // namespace

TEST_F(TurnLaserTaskTest, BeamIsLaidAlongItsAxisAndAGoingBackOneEndsAtItsPoint) {
    struct Case {
        int Direction;
        double Speed;
        int Layer;
        double PosX, PosY;
        int SrcX, SrcY, HitW, HitH, DrawLayer;
    };
    const Case cases[] = {
        {2, 4.0, 9, 100.0, 50.0, 208, 224, 4, 0, 9},   // the Urobone's falling laser
        {1, -5.0, 9, 84.0, 50.0, 144, 240, 0, 4, 9},   // its laser to the left: laid back by its start length
        {0, -4.0, 1, 100.0, 34.0, 208, 224, 4, 0, 2},  // a rising beam; never drawn behind list 2
        {3, 4.0, 14, 100.0, 50.0, 144, 240, 0, 4, 14}, // running right
    };
    for (const Case& c : cases) {
        auto* beam = new TurnLaserTask(100, 50, 16, 48, c.Speed, c.Direction, 0, c.Layer);
        EXPECT_EQ(beam->PosX, c.PosX) << c.Direction;
        EXPECT_EQ(beam->PosY, c.PosY) << c.Direction;
        EXPECT_EQ(beam->SrcX, c.SrcX);
        EXPECT_EQ(beam->SrcBase, c.SrcX);
        EXPECT_EQ(beam->SrcY, c.SrcY);
        EXPECT_EQ(beam->HitW, c.HitW);
        EXPECT_EQ(beam->HitH, c.HitH);
        EXPECT_EQ(beam->HitShape, ShapeBox);
        EXPECT_EQ(beam->DrawLayer, c.DrawLayer);
        EXPECT_EQ(beam->TaskTable, TableEnemyShot);
        EXPECT_EQ(beam->Power, 2);
        EXPECT_EQ(beam->BeamLength, 16.0);
        beam->DeadFlag = 1;
    }
}

TEST_F(TurnLaserTaskTest, BeamGrowsFromItsOriginToFullLengthThenTravelsOnWhole) {
    auto* beam = new TurnLaserTask(100, 20, 16, 48, 4.0, 0, 0, 9);
    for (int n = 1; n <= 8; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(beam->BeamLength, 16.0 + 4 * n) << n;
        EXPECT_EQ(beam->PosY, 20.0) << "the origin stays while it grows";
    }
    for (int n = 1; n <= 5; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(beam->BeamLength, 48.0);
        EXPECT_EQ(beam->PosY, 20.0 + 4 * n);
    }
    EXPECT_EQ(beam->HitX, -2);
    EXPECT_EQ(beam->HitY, 4);
    EXPECT_EQ(beam->HitW, 4);
    EXPECT_EQ(beam->HitH, 40);
}

TEST_F(TurnLaserTaskTest, GoingBackBeamKeepsItsFarEndWhileGrowingThenTravelsAtFullLength) {
    auto* beam = new TurnLaserTask(300, 60, 16, 48, -5.0, 1, 0, 9);
    for (int n = 1; n <= 6; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(beam->BeamLength, 16.0 + 5 * n) << n;
        EXPECT_EQ(beam->PosX + beam->BeamLength, 300.0) << n;
    }
    h.RunFrames(1);
    EXPECT_EQ(beam->BeamLength, 48.0) << "capped at its full length";
    double x = beam->PosX;
    for (int n = 1; n <= 4; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(beam->PosX, x - 5 * n);
        EXPECT_EQ(beam->BeamLength, 48.0);
    }
    EXPECT_EQ(beam->HitX, 4);
    EXPECT_EQ(beam->HitY, -2);
    EXPECT_EQ(beam->HitW, 40);
    EXPECT_EQ(beam->HitH, 4);
}

TEST_F(TurnLaserTaskTest, FallingBeamTurnsAcrossTowardThePlayerWhenItsFrontPassesThePlayersLine) {
    auto* beam = new TurnLaserTask(100, 0, 16, 48, 4.0, 2, 0, 9);
    // Full at frame 8, then its front runs 48, 52, ... and is past 132 at the start of frame 31.
    h.RunFrames(30);
    ASSERT_EQ(Lasers().size(), 1u);
    h.RunFrames(1);
    auto lasers = Lasers();
    ASSERT_EQ(lasers.size(), 2u);
    TurnLaserTask* across = lasers[1];
    EXPECT_EQ(beam->State, 1);
    EXPECT_EQ(beam->Retracting, 1);
    EXPECT_EQ(across->Direction, 1);
    EXPECT_EQ(across->BeamSpeed, 4.0) << "the player is to the right";
    EXPECT_EQ(across->PosX, 100.0);
    EXPECT_EQ(across->PosY, 136.0);
    EXPECT_EQ(across->DrawLayer, 8);
    EXPECT_EQ(across->BeamLength, 12.0) << "filed behind it, it grew in the same frame";
    // The old beam shrinks into the corner: its front stays at 136 while its tail catches up.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(beam->PosY + beam->BeamLength, 136.0) << n;
        h.RunFrames(1);
    }
    EXPECT_FALSE(beam->DeadFlag);
    h.RunFrames(1);
    EXPECT_TRUE(beam->DeadFlag) << "44 px gone at 4 a frame";
}

TEST_F(TurnLaserTaskTest, TurnedBeamRunsIntoThePlayerAndNeverTurnsAgain) {
    auto* player = new ShapeTask(TablePlayer, 200, 100, ShapeBox, 0, 0, 32, 64);
    new TurnLaserTask(100, 0, 16, 48, 4.0, 2, 0, 9);
    h.RunFrames(31);
    bool hurt = false;
    for (int n = 0; n < 80; ++n) {
        player->Hits[0] = HitRecord{};
        h.RunFrames(1);
        hurt = hurt || (player->Hits[0].Kind == HitKindEnemyShot && player->Hits[0].Power == 2);
        EXPECT_LE(Lasers().size(), 2u) << n;
    }
    EXPECT_TRUE(hurt);
    auto lasers = Lasers();
    ASSERT_EQ(lasers.size(), 1u);
    EXPECT_GT(lasers[0]->PosX, 216.0) << "long past the player's centre";
    EXPECT_EQ(lasers[0]->State, 0);
    player->DeadFlag = 1;
}

TEST_F(TurnLaserTaskTest, BeamRunningLeftTurnsDownOrUpTowardThePlayer) {
    struct Case {
        double PlayerY;
        double Speed;
    };
    const Case cases[] = {{100.0, 4.0}, {-10.0, -4.0}};
    for (const Case& c : cases) {
        PlayerY = c.PlayerY;
        auto* beam = new TurnLaserTask(480, 60, 16, 48, -4.0, 3, 0, 9);
        // Full at frame 8 with its front at 448, it reaches the centre 216 after 58 more frames.
        ASSERT_TRUE(h.RunUntil([&] { return Lasers().size() == 2; }, 80));
        auto lasers = Lasers();
        TurnLaserTask* down = lasers[1];
        EXPECT_EQ(beam->State, 2);
        EXPECT_EQ(down->Direction, 0);
        EXPECT_EQ(down->BeamSpeed, c.Speed);
        EXPECT_EQ(int(down->PosX), int(beam->PosX));
        EXPECT_LT(beam->PosX, 216.0);
        EXPECT_GE(beam->PosX, 212.0);
        ClearEnemyShots = 1;
        h.RunFrames(20);
        ClearEnemyShots = 0;
        ASSERT_TRUE(Lasers().empty());
    }
}

TEST_F(TurnLaserTaskTest, TurningBeamWaitsUntilFullThenTurnsAtOnceForAPlayerAlreadyPassed) {
    new TurnLaserTask(100, 200, 16, 48, 4.0, 2, 0, 9); // its front starts below the player's line
    h.RunFrames(8);
    EXPECT_EQ(Lasers().size(), 1u) << "still growing";
    h.RunFrames(1);
    EXPECT_EQ(Lasers().size(), 2u);
}

TEST_F(TurnLaserTaskTest, GlowOfATurnedBeamPulsesEveryThreeFramesUntilTheBeamIsFull) {
    auto* beam = new TurnLaserTask(100, 100, 8, 48, 4.0, 1, 1, 8);
    const int radii[9] = {9, 9, 9, 12, 12, 12, 9, 9, 9};
    for (int n = 0; n < 9; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(beam->GlowRadius, radii[n]) << n;
        EXPECT_EQ(beam->Glow, 1);
    }
    h.RunFrames(1);
    EXPECT_EQ(beam->BeamLength, 48.0);
    EXPECT_EQ(beam->Glow, 0);
}

TEST_F(TurnLaserTaskTest, GlowSitsOnTheFixedEndOfTheBeam) {
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120)) << "the fade-in";
    new TurnLaserTask(300, 100, 8, 48, -4.0, 1, 1, 8);
    h.RunFrames(1);
    // Additive white at 160 twice in the middle, once in the ring between radius 6 and 9.
    EXPECT_EQ(h.Pixel(300, 100), 0xFFFFFFFFu);
    EXPECT_EQ(h.Pixel(308, 100), 0xFFA0A0A0u);
    EXPECT_EQ(h.Pixel(292, 100), 0xFFA0A0A0u);
    EXPECT_EQ(h.Pixel(288, 100), 0xFF000000u) << "no glow at the moving end";
}

TEST_F(TurnLaserTaskTest, ClearedShotsMakeABeamShrinkAwayHarmlessly) {
    auto* beam = new TurnLaserTask(100, 20, 48, 48, 4.0, 0, 0, 9);
    h.RunFrames(2);
    ClearEnemyShots = 1;
    for (int n = 1; n <= 11; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(beam->BeamLength, 48.0 - 4 * n) << n;
        EXPECT_EQ(beam->HitShape, ShapeNone);
        EXPECT_FALSE(beam->DeadFlag);
    }
    h.RunFrames(1);
    EXPECT_TRUE(beam->DeadFlag);
}

TEST_F(TurnLaserTaskTest, BeamLeavesPastTheFarSideOfTheViewOrWithItsFarEndBehindIt) {
    struct Case {
        int X, Y;
        double Speed;
        int Direction;
        int Frames; // the frame on which it leaves
    };
    const Case cases[] = {
        {548, 100, 4.0, 1, 4},  // full from the start: origin 552, 556, 560, then 564 past 560
        {549, 100, 4.0, 1, 3},  // origin 553, 557, then 561 past 560
        {101, 325, 4.0, 0, 3},  // origin 329, 333, then 337 past 336
        {-20, 100, -4.0, 1, 8}, // full from the start: its far end is at -20 - 4n, below -48 on the eighth
        {100, 324, 4.0, 0, 4},  // origin 328, 332, 336, then 340 past 336
    };
    for (const Case& c : cases) {
        auto* beam = new TurnLaserTask(c.X, c.Y, 48, 48, c.Speed, c.Direction, 0, 9);
        for (int n = 1; n < c.Frames; ++n) {
            h.RunFrames(1);
            ASSERT_FALSE(beam->DeadFlag) << c.X << " frame " << n;
        }
        h.RunFrames(1);
        EXPECT_TRUE(beam->DeadFlag) << c.X;
    }
}

// A beam is its two 4-pixel end caps and the 1-pixel middle strip of its picture stretched between them, 16 wide
// across its axis and centred on it; the picture steps 16 along the sheet every 3 frames.
TEST(TurnLaserDrawTest, ABeamIsItsEndCapsWithTheMiddleStripStretchedBetween) {
    struct Spot {
        int X, Y;
        uint32_t Colour; // 0: the empty view
    };
    struct Case {
        int Direction, Frame;
        std::vector<Spot> Spots;
    };
    // Both beams start at (100, 50), 48 long, and stand still.
    const Case cases[] = {
        {0,
         0,
         {{92, 50, CommonSheetColour(208, 226)},
          {107, 53, CommonSheetColour(223, 229)},
          {108, 50, 0},
          {91, 50, 0},
          {92, 54, CommonSheetColour(208, 240)},
          {107, 93, CommonSheetColour(223, 240)},
          {92, 94, CommonSheetColour(208, 250)},
          {107, 97, CommonSheetColour(223, 253)},
          {92, 98, 0},
          {100, 49, 0}}},
        {0, 3, {{92, 50, CommonSheetColour(224, 226)}, {92, 60, CommonSheetColour(224, 240)}}},
        {1,
         0,
         {{100, 42, CommonSheetColour(144, 240)},
          {103, 57, CommonSheetColour(147, 255)},
          {104, 42, CommonSheetColour(152, 240)},
          {143, 57, CommonSheetColour(152, 255)},
          {144, 42, CommonSheetColour(156, 240)},
          {147, 57, CommonSheetColour(159, 255)},
          {148, 50, 0},
          {99, 50, 0},
          {100, 41, 0},
          {100, 58, 0}}},
        {1, 6, {{100, 42, CommonSheetColour(176, 240)}, {120, 50, CommonSheetColour(184, 248)}}},
    };
    for (const Case& c : cases) {
        ScoreAttackScene scene;
        ASSERT_TRUE(scene.WaitForFadeIn());
        const uint32_t empty = scene.H.Pixel(300, 200);
        auto* beam = new TurnLaserTask(100, 50, 48, 48, 0.0, c.Direction, 0, 9);
        beam->Frame = c.Frame;
        scene.Step();
        ASSERT_EQ(beam->BeamLength, 48.0);
        for (const Spot& s : c.Spots)
            EXPECT_EQ(scene.H.Pixel(s.X, s.Y), s.Colour ? s.Colour : empty)
                << c.Direction << " " << c.Frame << ": " << s.X << " " << s.Y;
    }
}
