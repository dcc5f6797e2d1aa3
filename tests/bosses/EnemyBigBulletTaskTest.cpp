// Big bullets and their beam shadow, driven through the real frame loop on a small map.
#include "bosses/EnemyBigBulletTask.h"
#include "bosses/LineShadowTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"
#include "screens/BlackOutOffTask.h"
#include "tests/enemies/ShotMap.h"
#include "tests/harness/Harness.h"
#include "tests/platform/Pixels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int MapW = 40, MapH = 18;

class EnemyBigBulletTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A solid wall at column 20 (x 320..335) and a floor.
        std::string ground = EmptyTiles(MapW, MapH);
        for (int row = 0; row < MapH; ++row)
            SetCell(ground, MapW, 20, row, 16);
        for (int col = 0; col < MapW; ++col)
            SetCell(ground, MapW, col, MapH - 1, 16);
        WriteShotMap(h, "arena", MapW, MapH, {{ground, 20}});
        h.Start();
        h.StartMapScene("./map/arena.txt", false);
        ASSERT_TRUE(Current().Valid);
    }

    bool InTables(Character* task) const {
        for (int table = 0; table < TaskTableCount; ++table)
            for (int slot = 0; slot < TaskCounts[table]; ++slot)
                if (TaskTables[table][slot] == task)
                    return true;
        return false;
    }

    Harness h;
};
} // namespace

TEST_F(EnemyBigBulletTaskTest, ShotByAngleFliesFromStraightUpClockwiseInTheLookOfItsKind) {
    struct Case {
        double Angle;
        int Kind;
        double VelX, VelY;
        int SrcY;
    };
    const double s = 3.5;
    const Case cases[] = {
        {0.0, 1, 0.0, -s, 160},
        {Pi / 2, 1, s, 0.0, 160},
        {-Pi / 2, 0, -s, 0.0, 128},
        {Pi, 0, 0.0, s, 128},
        {Pi / 6, 1, s / 2, -s * std::sqrt(3.0) / 2, 160},
    };
    for (const Case& c : cases) {
        auto* shot = new EnemyBigBulletTask(100, 100, s, c.Kind, 0.5, 1.5, c.Angle);
        EXPECT_NEAR(shot->VelX, c.VelX, 1e-12) << c.Angle;
        EXPECT_NEAR(shot->VelY, c.VelY, 1e-12) << c.Angle;
        EXPECT_EQ(shot->SrcY, c.SrcY);
        EXPECT_EQ(shot->Kind, c.Kind);
        EXPECT_EQ(shot->TrailLength, 12);
        EXPECT_EQ(shot->TaskTable, TableEnemyShot);
        EXPECT_EQ(shot->DrawLayer, 13);
        EXPECT_EQ(shot->Power, 2);
        EXPECT_EQ(shot->HitShape, ShapeCircle);
        EXPECT_EQ(shot->HitW, 5) << "11 x 0.5, rounded down";
        EXPECT_EQ(shot->Shadow, nullptr);
    }
}

TEST_F(EnemyBigBulletTaskTest, AimedShotFliesAtItsTargetAndStraightDownAtItsOwnPosition) {
    struct Case {
        int TargetX, TargetY;
        double VelX, VelY;
    };
    const Case cases[] = {{103, 104, 1.8, 2.4}, {100, 100, 0.0, 3.0}, {40, 100, -3.0, 0.0}};
    for (const Case& c : cases) {
        auto* shot = new EnemyBigBulletTask(100, 100, c.TargetX, c.TargetY, 3.0, 7, 1.0, 1.5);
        EXPECT_DOUBLE_EQ(shot->VelX, c.VelX);
        EXPECT_DOUBLE_EQ(shot->VelY, c.VelY);
        EXPECT_EQ(shot->Kind, 0);
        EXPECT_EQ(shot->SrcY, 128);
        EXPECT_EQ(shot->TrailLength, 15);
        EXPECT_EQ(shot->HitW, 11);
        EXPECT_EQ(shot->DrawLayer, 13);
        EXPECT_EQ(shot->TaskTable, TableEnemyShot);
    }
}

TEST_F(EnemyBigBulletTaskTest, AimedShotFlyingLevelOrPlumbIsTurnedAsTheQuadrantOnItsPositiveSide) {
    // Aimed shots fly exactly level or plumb when the target lies so; a zero component counts as positive.
    struct Case {
        int TargetX, TargetY;
        double DrawAngle;
    };
    const Case cases[] = {
        {200, 100, 3 * Pi / 2}, // level to the right
        {0, 100, 0.0},          // level to the left
        {100, 200, 3 * Pi / 2}, // straight down
        {100, 0, Pi},           // straight up
    };
    for (const Case& c : cases) {
        auto* shot = new EnemyBigBulletTask(100, 100, c.TargetX, c.TargetY, 2.0, 0, 1.0, 1.0);
        h.RunFrames(1);
        EXPECT_DOUBLE_EQ(shot->DrawAngle, c.DrawAngle) << c.TargetX << "," << c.TargetY;
        ASSERT_NE(shot->Shadow, nullptr);
        EXPECT_EQ(shot->Shadow->DrawLayer, 14) << "just behind the shot";
        shot->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(EnemyBigBulletTaskTest, GrowsATenthAFrameToItsTargetScaleAndItsHitRadiusFollows) {
    struct Case {
        double Start, Target;
        int Radii[11];
    };
    // Ten additions of 0.1 to 0.5 pass 1.0 a hair below it, so that frame's radius is 10.
    const Case cases[] = {
        {0.5, 1.5, {6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 16}},
        {1.0, 1.5, {12, 13, 14, 15, 16, 16, 16, 16, 16, 16, 16}},
    };
    for (const Case& c : cases) {
        auto* shot = new EnemyBigBulletTask(100, 60, 1.0, 1, c.Start, c.Target, Pi);
        for (int n = 0; n < 11; ++n) {
            h.RunFrames(1);
            EXPECT_EQ(shot->HitW, c.Radii[n]) << c.Start << " frame " << n;
        }
        EXPECT_EQ(shot->Scale, c.Target);
        shot->DeadFlag = 1;
    }
}

TEST_F(EnemyBigBulletTaskTest, SpinsThroughEightFramesAndIsTurnedByTheQuadrantOfItsFlight) {
    struct Case {
        double Angle;
        double DrawAngle;
    };
    const Case cases[] = {
        {-Pi / 4, Pi / 2},        // up and left
        {Pi / 4, Pi},             // up and right
        {0.0, Pi},                // straight up counts as right
        {3 * Pi / 4, 3 * Pi / 2}, // down and right
        {Pi, 3 * Pi / 2},         // straight down counts as right
        {-3 * Pi / 4, 0.0},       // down and left
    };
    for (const Case& c : cases) {
        auto* shot = new EnemyBigBulletTask(256, 144, 0.5, 0, 1.0, 1.0, c.Angle);
        if (std::fabs(shot->VelX) < 1e-9)
            shot->VelX = 0.0; // the sine of pi is not quite 0; the quadrant test reads the sign
        const int srcX[18] = {0, 0, 32, 32, 64, 64, 96, 96, 128, 128, 160, 160, 192, 192, 224, 224, 0, 0};
        for (int n = 0; n < 18; ++n) {
            h.RunFrames(1);
            EXPECT_EQ(shot->SrcX, srcX[n]) << n;
        }
        EXPECT_DOUBLE_EQ(shot->DrawAngle, c.DrawAngle) << c.Angle;
        shot->DeadFlag = 1;
    }
}

TEST_F(EnemyBigBulletTaskTest, LeavesWithItsBeamOnTheSameFrameOffTheViewOrWhenShotsAreCleared) {
    struct Case {
        int X, Y;
        double Angle;
        bool Clear;
        int Frames; // the frame on which it dies
    };
    const Case cases[] = {
        {570, 100, Pi / 2, false, 3},  // 577 is past 576
        {-58, 100, -Pi / 2, false, 3}, // -65 is past -64
        {-57, 100, -Pi / 2, false, 4}, // -64 itself is still in
        {200, -60, 0.0, false, 3},     // -67 is past -64
        {200, 346, Pi, false, 3},      // 353 is past 352
        {200, 100, Pi, true, 2},
    };
    for (const Case& c : cases) {
        auto* shot = new EnemyBigBulletTask(c.X, c.Y, 3.5, 0, 0.5, 1.5, c.Angle);
        for (int n = 1; n < c.Frames; ++n) {
            h.RunFrames(1);
            ASSERT_FALSE(shot->DeadFlag) << c.X << "," << c.Y << " frame " << n;
        }
        LineShadowTask* beam = shot->Shadow;
        ASSERT_NE(beam, nullptr);
        if (c.Clear)
            ClearEnemyShots = 1;
        h.RunFrames(1);
        EXPECT_TRUE(shot->DeadFlag);
        EXPECT_TRUE(beam->DeadFlag);
        h.RunFrames(1);
        EXPECT_FALSE(InTables(shot));
        EXPECT_FALSE(InTables(beam));
        ClearEnemyShots = 0;
    }
}

TEST_F(EnemyBigBulletTaskTest, NewBeamLiesCollapsedOnItsFirstSegmentAndStretchesOutBehind) {
    auto* shot = new EnemyBigBulletTask(100, 100, 3.5, 1, 0.5, 1.5, Pi / 2);
    h.RunFrames(1);
    // Scale 0.6 at x 103.5: the segment across a flight to the right is upright, 2 x 8.4 px long.
    LineShadowTask* beam = shot->Shadow;
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->TaskTable, TableGeneral);
    EXPECT_EQ(beam->DrawLayer, 14);
    EXPECT_EQ(beam->TrailLength, 12);
    EXPECT_EQ(beam->Color, MakeColor(24, 155, 0));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(beam->X1[i], 103.0) << i;
        EXPECT_EQ(beam->Y1[i], 91.0) << i;
        EXPECT_EQ(beam->X2[i], 103.0) << i;
        EXPECT_EQ(beam->Y2[i], 107.0) << i;
    }
    h.RunFrames(1);
    // Scale 0.7 at x 107: the newest entry moves on, the rest keep the first segment.
    EXPECT_EQ(beam->X1[0], 107.0);
    EXPECT_EQ(beam->Y1[0], 90.0);
    EXPECT_EQ(beam->X2[0], 107.0);
    EXPECT_EQ(beam->Y2[0], 109.0);
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(beam->X1[i], 103.0) << i;
        EXPECT_EQ(beam->Y2[i], 107.0) << i;
    }
    EXPECT_EQ(h.Tasks<LineShadowTask>().size(), 1u) << "one beam for the whole flight";
}

TEST_F(EnemyBigBulletTaskTest, BlueShotDragsABlueBeamAcrossAFallingFlight) {
    auto* shot = new EnemyBigBulletTask(200, 100, 200, 200, 3.0, 0, 1.0, 1.5);
    h.RunFrames(1);
    ASSERT_NE(shot->Shadow, nullptr);
    EXPECT_EQ(shot->Shadow->Color, MakeColor(0, 24, 155));
    EXPECT_EQ(shot->Shadow->TrailLength, 15);
    // Scale 1.1, falling: the segment lies level, from x + 15.4 to x - 15.4.
    EXPECT_NEAR(shot->BeamA.X, 215.4, 1e-9);
    EXPECT_NEAR(shot->BeamB.X, 184.6, 1e-9);
    EXPECT_NEAR(shot->BeamA.Y, 103.0, 1e-9);
}

TEST_F(EnemyBigBulletTaskTest, PassesThroughSolidTilesAndSolidBoxes) {
    ASSERT_GT(AddSolidBox(200, 90, 240, 110, BoxSolid, 0, 0), 0);
    auto* shot = new EnemyBigBulletTask(150, 100, 4.0, 0, 1.0, 1.0, Pi / 2);
    h.RunFrames(60);
    EXPECT_FALSE(shot->DeadFlag);
    EXPECT_DOUBLE_EQ(shot->PosX, 390.0);
}

TEST_F(EnemyBigBulletTaskTest, ShotEndedByAnotherTaskTakesItsBeamAlong) {
    auto* shot = new EnemyBigBulletTask(150, 100, 2.0, 0, 1.0, 1.5, Pi);
    h.RunFrames(3);
    LineShadowTask* beam = shot->Shadow;
    ASSERT_NE(beam, nullptr);
    shot->DeadFlag = 1; // as an owner would that ends its shots itself
    h.RunFrames(1);
    EXPECT_FALSE(InTables(shot));
    EXPECT_FALSE(InTables(beam));
}

TEST_F(EnemyBigBulletTaskTest, MapSwitchThatKeepsTasksTakesShotAndBeamTogether) {
    new EnemyBigBulletTask(150, 100, 2.0, 0, 1.0, 1.5, Pi);
    new EnemyBigBulletTask(250, 100, 2.0, 1, 0.5, 1.5, 0.0);
    h.RunFrames(3);
    EXPECT_EQ(h.Tasks<LineShadowTask>().size(), 2u);
    h.StartMapScene("./map/arena.txt", true);
    h.RunFrames(2);
    EXPECT_TRUE(h.Tasks<EnemyBigBulletTask>().empty());
    EXPECT_TRUE(h.Tasks<LineShadowTask>().empty());
}

TEST_F(EnemyBigBulletTaskTest, BeamTrailIsCutTo16AndFadesWithAgeAndALengthOfOneDrawsNothing) {
    auto* longest = new LineShadowTask(0, 0, 0, 10, 40, 14, 0, 24, 155);
    EXPECT_EQ(longest->TrailLength, 16);
    longest->DeadFlag = 1;

    struct Case {
        int Length;
        uint32_t Newest, Older; // pixels inside the newest and the second quadrilateral
    };
    // Additive on black at 255 and at 255 - 255 / (3 + 1) = 192: blue 155 and 155 x 192 / 255 rounded.
    const Case cases[] = {{1, 0xFF000000u, 0xFF000000u}, {3, 0xFF00189Bu, 0xFF001275u}};
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120)) << "the fade-in";
    for (const Case& c : cases) {
        auto* beam = new LineShadowTask(100, 100, 0, 20, c.Length, 14, 0, 24, 155);
        h.RunFrames(1);
        beam->PosX = 120;
        h.RunFrames(1);
        beam->PosX = 140;
        h.RunFrames(1);
        EXPECT_EQ(h.Pixel(130, 110), c.Newest) << c.Length;
        EXPECT_EQ(h.Pixel(110, 110), c.Older) << c.Length;
        EXPECT_EQ(h.Pixel(150, 110), 0xFF000000u) << c.Length;
        beam->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(EnemyBigBulletTaskTest, BeamHandsEveryCornerOfItsSegmentBackOneEntryAFrame) {
    auto* beam = new LineShadowTask(100, 50, 10, 20, 4, 14, 0, 24, 155);
    // The owner moves the segment before each frame: by (10, 1) and one pixel longer each way.
    for (int n = 1; n <= 3; ++n) {
        beam->PosX = 100 + 10 * n;
        beam->PosY = 50 + n;
        beam->Width = 10 + n;
        beam->Height = 20 + n;
        h.RunFrames(1);
    }
    const struct {
        double X1, Y1, X2, Y2;
    } entries[4] = {{130, 53, 143, 76}, {120, 52, 132, 74}, {110, 51, 121, 72}, {100, 50, 110, 70}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(beam->X1[i], entries[i].X1) << i;
        EXPECT_EQ(beam->Y1[i], entries[i].Y1) << i;
        EXPECT_EQ(beam->X2[i], entries[i].X2) << i;
        EXPECT_EQ(beam->Y2[i], entries[i].Y2) << i;
    }
    beam->DeadFlag = 1;
}

namespace {
// Draws single tasks straight into a small target filled with blue, so that see-through pixels show.
class BigBulletDrawTest : public PixelTest {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
        UseTarget(64, 48);
        Fill(Blue);
    }
    void TearDown() override {
        DeleteAllTasks();
        PixelTest::TearDown();
    }
    static constexpr uint32_t Blue = 0xFF0000FFu;
};

// Texel (x, y) of the fixture sheet names its point; the big bullet's first cell (0, 128) has a see-through
// top-left corner of 4 x 4, and nothing else on the sheet is drawn (the halo cell is see-through).
uint32_t SheetTexel(int x, int y) {
    bool bulletRow = y >= 128 && y < 160;
    if (!bulletRow || (x < 4 && y < 132))
        return 0;
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u;
}
} // namespace

TEST_F(BigBulletDrawTest, BulletDrawsItsWholeCellCentredOnItsPointAndLetsItsSeeThroughTexelsShow) {
    std::vector<uint32_t> texels(256 * 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            texels[size_t(y) * 256 + x] = SheetTexel(x, y);
    int sheet = MakeImage(256, 192, texels);
    auto* shot = new EnemyBigBulletTask(32, 24, 0.0, 0, 1.0, 1.0, 0.0);
    shot->Graphic = sheet;
    shot->Draw();
    // Row 24 of the target shows row 144 of the cell: x 16..47 from texel 0..31, nothing either side.
    EXPECT_EQ(At(15, 24), Blue);
    for (int x = 16; x < 48; ++x)
        EXPECT_EQ(At(x, 24), SheetTexel(x - 16, 144)) << x;
    EXPECT_EQ(At(48, 24), Blue);
    // Column 32 from top to bottom: rows 8..39 of the target, texel column 16.
    EXPECT_EQ(At(32, 7), Blue);
    EXPECT_EQ(At(32, 8), SheetTexel(16, 128));
    EXPECT_EQ(At(32, 39), SheetTexel(16, 159));
    EXPECT_EQ(At(32, 40), Blue);
    // The see-through corner.
    EXPECT_EQ(At(16, 8), Blue);
    EXPECT_EQ(At(19, 11), Blue);
    EXPECT_EQ(At(20, 11), SheetTexel(4, 131));
    EXPECT_EQ(At(16, 12), SheetTexel(0, 132));
    ReleaseHandle(sheet);
}

TEST_F(BigBulletDrawTest, EveryQuadOfATwelveLongBeamIsFainterByItsAge) {
    UseTarget(128, 8);
    Fill(0xFF000000u);
    auto* beam = new LineShadowTask(0, 0, 0, 8, 12, 14, 0, 24, 155);
    // Entry i stands at x 5 + 10 i, so quad i fills x 5 + 10 i .. 15 + 10 i.
    for (int i = 0; i < 12; ++i) {
        beam->X1[i] = beam->X2[i] = 5 + 10 * i;
        beam->Y1[i] = 0;
        beam->Y2[i] = 8;
    }
    beam->Draw();
    // Additive at 255 - 255 i / 13 over black: blue 155 and green 24 scaled down with every step of age.
    const uint32_t quads[11] = {0xFF00189Bu, 0xFF00168Fu, 0xFF001483u, 0xFF001378u, 0xFF00116Cu, 0xFF000F5Fu,
                                0xFF000D54u, 0xFF000B48u, 0xFF00093Cu, 0xFF000730u, 0xFF000624u};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(At(10 + 10 * i, 4), quads[i]) << i;
    EXPECT_EQ(At(2, 4), 0xFF000000u);
    EXPECT_EQ(At(120, 4), 0xFF000000u);
}

TEST_F(BigBulletDrawTest, BeamQuadJoinsTheNewerSegmentToTheOlderOne) {
    UseTarget(16, 16);
    Fill(0xFF000000u);
    auto* beam = new LineShadowTask(0, 0, 0, 0, 2, 14, 0, 24, 155);
    // Newer segment (1, 1)-(2, 10), older (14, 5)-(10, 14): the quad runs round (1,1), (14,5), (10,14), (2,10).
    beam->X1[0] = 1;
    beam->Y1[0] = 1;
    beam->X2[0] = 2;
    beam->Y2[0] = 10;
    beam->X1[1] = 14;
    beam->Y1[1] = 5;
    beam->X2[1] = 10;
    beam->Y2[1] = 14;
    beam->Draw();
    EXPECT_EQ(Mask(), "................\n"
                      ".##.............\n"
                      ".#####..........\n"
                      ".########.......\n"
                      ".###########....\n"
                      ".#############..\n"
                      "..###########...\n"
                      "..###########...\n"
                      "..##########....\n"
                      "..##########....\n"
                      "...#########....\n"
                      ".....######.....\n"
                      ".......####.....\n"
                      ".........#......\n"
                      "................\n"
                      "................\n");
}
