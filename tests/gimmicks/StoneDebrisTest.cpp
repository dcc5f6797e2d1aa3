/*
 * Tests the stone debris spawner and the piece task on their own, with no map or frame loop: each
 * test spawns pieces straight into the global task tables, calls Update by hand where it needs to,
 * and then reads the pieces' positions, velocities, tables and looks, and the effects they leave.
 * Reset empties every task table and zeroes the scroll before and after each test, so tasks and
 * counts never carry over from one test to the next. Pieces are read by index, so the tests depend
 * on the spawner filling slots column by column, with the rows inside each column.
 */
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "gimmicks/StoneBlocks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {
class StoneDebrisTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // Resetting here as well keeps the global tables empty for whatever test runs next.
    void TearDown() override { Reset(); }
    // Also called between the cases of a loop, so that each case's pieces start again from slot 0.
    static void Reset() {
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
    }
};

// Scans every table because hostile pieces go to TablePlayerAttack and harmless ones to
// TableGeneral; tables are scanned in order and slots within them, so spawn order is kept.
std::vector<StonePieceTask*> Pieces() {
    std::vector<StonePieceTask*> found;
    for (int table = 0; table < TaskTableCount; ++table)
        for (int slot = 0; slot < TaskCounts[table]; ++slot)
            if (auto* piece = dynamic_cast<StonePieceTask*>(TaskTables[table][slot]))
                found.push_back(piece);
    return found;
}

// Counts in one table only: an effect that lands in another table is not seen.
template <class T> int Count(int table) {
    int n = 0;
    for (int slot = 0; slot < TaskCounts[table]; ++slot)
        n += dynamic_cast<T*>(TaskTables[table][slot]) != nullptr;
    return n;
}
} // namespace

// A 3x2 block at (160, 80): each piece sits at the centre of its cell, origin + 16 * cell + 8, so
// x 168, 184, 200 and y 88, 104. Spread 4 makes them harmless, with no hit shape.
TEST_F(StoneDebrisTest, HarmlessPiecesSpreadFromTheCentreLineLowerRowsFasterAllUpward) {
    SpawnStoneDebris(160, 80, 3, 2, 26, 4);
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 6u);
    struct Expected {
        double X, Y, VelX, VelY;
    };
    // Column by column: (0,0), (0,1), (1,0), (1,1), (2,0), (2,1).
    const Expected expected[] = {{168, 88, -0.8, -2.0}, {168, 104, -1.6, -1.2}, {184, 88, 0.0, -2.0},
                                 {184, 104, 0.0, -1.2}, {200, 88, 0.8, -2.0},   {200, 104, 1.6, -1.2}};
    for (size_t n = 0; n < pieces.size(); ++n) {
        EXPECT_EQ(pieces[n]->PosX, expected[n].X) << n;
        EXPECT_EQ(pieces[n]->PosY, expected[n].Y) << n;
        EXPECT_NEAR(pieces[n]->VelX, expected[n].VelX, 1e-12) << n;
        EXPECT_NEAR(pieces[n]->VelY, expected[n].VelY, 1e-12) << n;
        EXPECT_EQ(pieces[n]->TaskTable, TableGeneral) << n;
        EXPECT_EQ(pieces[n]->HitShape, ShapeNone) << n;
        EXPECT_EQ(pieces[n]->DrawLayer, 18) << n;
    }
}

// For a 2x2 block at the origin, pieces[3] is column 1, row 1. Each expected velocity is that
// piece's base plus the push of its spread.
TEST_F(StoneDebrisTest, EachSpreadPushesThePiecesItsWayAndOnlySpread4IsHarmless) {
    struct Case {
        int Spread;
        double VelX, VelY; // of the lower-right piece of a 2x2 block: base (0.8, -1.2)
        bool Hostile;
    };
    const Case cases[] = {
        {0, 0.8 - 6.0, -1.2, true},
        {1, 0.8 + 6.0, -1.2, true},
        {2, 0.8 - 2.5, -1.2 - 6.5, true},
        {3, 0.8 + 2.5, -1.2 - 6.5, true},
        {6, 0.8 * 1, -1.2 + 10.0, true},
        {4, 0.8, -1.2, false},
        {5, 0.8, -1.2, true}, // any other spread moves nothing, but the pieces still hit
    };
    for (const Case& c : cases) {
        Reset();
        SpawnStoneDebris(0, 0, 2, 2, 27, c.Spread);
        auto pieces = Pieces();
        ASSERT_EQ(pieces.size(), 4u);
        StonePieceTask* lowerRight = pieces[3];
        EXPECT_NEAR(lowerRight->VelX, c.VelX, 1e-12) << c.Spread;
        EXPECT_NEAR(lowerRight->VelY, c.VelY, 1e-12) << c.Spread;
        EXPECT_EQ(lowerRight->TaskTable, c.Hostile ? TablePlayerAttack : TableGeneral) << c.Spread;
    }
}

// Worked for column 0: j = 2 gives -0.8 * 3 * 2 = -4.8, and j = 3 gives -0.8 * 4 * 3 = -9.6,
// clamped to -6. For j = 0 the y speed is (0 - 56) * 0.05 + 10 = 7.2, so every row falls.
TEST_F(StoneDebrisTest, DownwardSpreadScalesBySideByRowAndClampsAtSix) {
    SpawnStoneDebris(0, 0, 3, 4, 28, 6);
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 12u);
    // Column 0, rows 0..3: base vx -0.8 (j + 1), times j, clamped to -6..6.
    const double vx[4] = {0.0, -1.6, -4.8, -6.0};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(pieces[j]->VelX, vx[j], 1e-12) << j;
        EXPECT_NEAR(pieces[j]->VelY, (16 * j - 32 - 24) * 0.05 + 10.0, 1e-12) << j;
        EXPECT_GT(pieces[j]->VelY, 0.0) << j;
    }
    // pieces[11] is column 2, row 3, the mirror of pieces[3], clamped to +6.
    EXPECT_NEAR(pieces[11]->VelX, 6.0, 1e-12);
}

TEST_F(StoneDebrisTest, PiecesTakeTheLookOfTheirBlocksKind) {
    struct Case {
        int Kind, SrcX, R, G, B;
    };
    const Case cases[] = {{26, 48, 99, 115, 156}, {27, 112, 132, 99, 132}, {28, 144, 99, 156, 115}};
    for (const Case& c : cases) {
        // Built directly with its fourth argument 1, which makes it a hostile piece: Power 2, a
        // circle hit of width 10, drawn on layer 13.
        auto* piece = new StonePieceTask(100, 100, c.Kind, 1, 0.0, 0.0);
        EXPECT_EQ(piece->TypeId, 15);
        EXPECT_EQ(piece->Graphic, CommonSheet);
        EXPECT_EQ(piece->SrcX, c.SrcX);
        EXPECT_EQ(piece->SrcY, 32);
        EXPECT_EQ(piece->Width, 32);
        EXPECT_EQ(piece->Height, 32);
        EXPECT_EQ(piece->TintR, c.R);
        EXPECT_EQ(piece->TintG, c.G);
        EXPECT_EQ(piece->TintB, c.B);
        EXPECT_EQ(piece->Power, 2);
        EXPECT_EQ(piece->HitShape, ShapeCircle);
        EXPECT_EQ(piece->HitW, 10);
        EXPECT_EQ(piece->DrawLayer, 13);
        // Only the range is checked, so which quarter turn a piece gets is left open.
        double quarterTurns = piece->Angle / (std::numbers::pi / 2);
        EXPECT_DOUBLE_EQ(quarterTurns, std::round(quarterTurns));
        EXPECT_GE(quarterTurns, 0.0);
        EXPECT_LE(quarterTurns, 3.0);
    }
}

TEST_F(StoneDebrisTest, HostilePieceLeavesAFadingTrailInItsColourEverySecondFrame) {
    // Five updates emit trails on updates 0, 2 and 4. The trail in slot 0 is the first one, made
    // at the spawn point before the piece moved.
    auto* piece = new StonePieceTask(100, 100, 26, 1, 1.0, -3.0);
    for (int n = 0; n < 5; ++n)
        piece->Update();
    ASSERT_EQ(Count<ShrinkGraphicEffectTask>(TableGeneral), 3); // frames 0, 2, 4
    auto* trail = dynamic_cast<ShrinkGraphicEffectTask*>(TaskTables[TableGeneral][0]);
    EXPECT_EQ(trail->PosX, 100.0);
    EXPECT_EQ(trail->PosY, 100.0);
    EXPECT_EQ(trail->SrcX, 112);
    EXPECT_EQ(trail->SrcY, 0);
    EXPECT_EQ(trail->Width, 32);
    EXPECT_EQ(trail->DrawLayer, 18);
    EXPECT_DOUBLE_EQ(trail->ShrinkStep, 0.1);
    EXPECT_EQ(trail->ShrinkAngle, piece->Angle);
    EXPECT_EQ(trail->Flip, piece->Flip);
    EXPECT_EQ(trail->TintR, 99);
    EXPECT_EQ(trail->TintG, 115);
    EXPECT_EQ(trail->TintB, 156);
    // Seen from its first frame on: a trail that starts at alpha 0 would die unseen on its first update.
    EXPECT_EQ(trail->ShrinkBlend, 2);
    EXPECT_EQ(trail->ShrinkAlpha, 160);
    int updates = 0;
    while (!trail->DeadFlag && updates < 100) {
        trail->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 11); // its scale runs out first, on its eleventh update
}

TEST_F(StoneDebrisTest, HarmlessPieceBlinksAndFallsUnderGravityUpToSix) {
    // A fourth argument of 0 makes a harmless piece: its layer switches between 18 and 0 every two
    // updates. Its x speed is multiplied by 0.98 from the third update on, and its y speed climbs
    // from 5 and stops at 6.
    auto* piece = new StonePieceTask(100, 100, 26, 0, 2.0, 5.0);
    const int layers[] = {18, 18, 0, 0, 18, 18};
    double vx = 2.0;
    for (int n = 0; n < 6; ++n) {
        piece->Update();
        EXPECT_EQ(piece->DrawLayer, layers[n]) << n;
        if (n >= 2)
            vx *= 0.98;
    }
    EXPECT_DOUBLE_EQ(piece->VelY, 6.0);
    EXPECT_DOUBLE_EQ(piece->VelX, vx);
    EXPECT_EQ(Count<ShrinkGraphicEffectTask>(TableGeneral), 0);
}

TEST_F(StoneDebrisTest, HostilePieceThatHitsAnEnemyBurnsOut) {
    // A hostile piece holding an enemy hit dies on that update and leaves fire in place of the
    // trail it would otherwise emit on update 0.
    auto* piece = new StonePieceTask(100, 100, 28, 1, 0.0, 0.0);
    piece->Hits[0] = {HitKindEnemy, 1, 0, 40, 0.0, 0.0};
    piece->Update();
    EXPECT_TRUE(piece->DeadFlag);
    EXPECT_EQ(Count<FireEffectTask>(TableGeneral), 1);
    EXPECT_EQ(Count<ShrinkGraphicEffectTask>(TableGeneral), 0);
}

TEST_F(StoneDebrisTest, PieceThatLeavesTheViewEndsWithoutAnEffect) {
    struct Case {
        int X, Y;
        double Vx, Vy;
    };
    // Each case starts just outside one edge of the view at scroll (0, 0), moving further out, so
    // one update is enough to end it. Smoke is only looked for in TableEffect.
    const Case cases[] = {{-47, 100, -2.0, -0.4}, {559, 100, 2.0, -0.4}, {100, -79, 0.0, -1.5}, {100, 367, 0.0, 0.7}};
    for (const Case& c : cases) {
        Reset();
        auto* piece = new StonePieceTask(c.X, c.Y, 26, 0, c.Vx, c.Vy);
        piece->Update();
        EXPECT_TRUE(piece->DeadFlag) << c.X << "," << c.Y;
        EXPECT_EQ(Count<SmallSmokeEffectTask>(TableEffect), 0);
    }
}
