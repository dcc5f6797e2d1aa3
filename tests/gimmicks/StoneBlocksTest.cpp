// Breaking stone blocks on a small map driven through the real frame loop.
#include "gimmicks/StoneBlocks.h"
#include "core/MapData.h"
#include "effects/QuakeTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "player/ItemGemTask.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
constexpr int MapW = 40, MapH = 18; // wider than the view, so that it can scroll

// Layer 0 of the fixture: a floor on the last row, a 3x2 block of stone kind 0 (corner code 15) at columns
// 10..12, rows 5..6, a 3x3 block of kind 1 (corner code 31) at columns 20..22, rows 5..7, a plain solid tile at
// (5, 5) and a row of hook tiles (code 0x22) under the kind-0 block that pieces fall through.
std::string GroundLayer() {
    std::string tiles(MapW * MapH, '\0');
    auto set = [&](int col, int row, int code) { tiles[size_t(row) * MapW + col] = char(code); };
    for (int col = 0; col < MapW; ++col)
        set(col, MapH - 1, 16);
    for (int col : {10, 12})
        for (int row : {5, 6})
            set(col, row, 15);
    for (int col : {20, 22})
        for (int row : {5, 7})
            set(col, row, 31);
    set(5, 5, 16);
    for (int col = 6; col < 17; ++col)
        set(col, 12, 0x22);
    return tiles;
}

class StoneBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.WriteDataFile("map/stones.txt", "11,40,18,0,-1,\n"
                                          "1,stones,0,0,64,64,\n"
                                          "0,\n"
                                          "0,0,\n"
                                          "1,20,\n"
                                          "chips,ground,20,40,18,12,0,\n");
        h.WriteDataFile("map/ground.lyr", GroundLayer());
        h.Start();
        h.StartMapScene("./map/stones.txt", false);
        ASSERT_TRUE(Current().Valid);
        ASSERT_EQ(Current().CameraX, 0);
    }

    static int Ground(int col, int row) { return Current().Layers[0].Tiles[row * MapW + col]; }
    static int Frame(int col, int row) { return Current().Layers[Current().LayerCount].Tiles[row * MapW + col]; }
    static int Emblem(int col, int row) { return Current().Layers[Current().LayerCount + 1].Tiles[row * MapW + col]; }

    Harness h;
};
} // namespace

TEST_F(StoneBlocksTest, BreakingABlockClearsItFromTheThreeLayersDropsItsGemOnceAndThrowsAPiecePerCell) {
    const int frames[2][3] = {{1, 2, 3}, {33, 34, 35}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            ASSERT_EQ(Ground(10 + col, 5 + row), 16);
            ASSERT_EQ(Frame(10 + col, 5 + row), frames[row][col]);
        }
    ASSERT_EQ(Emblem(11, 5), 64);
    ASSERT_EQ(Emblem(11, 6), 80);

    EXPECT_TRUE(BreakStoneAt(11 * 16 + 3, 6 * 16 + 5, 12, 3));

    for (int row = 5; row <= 6; ++row)
        for (int col = 10; col <= 12; ++col) {
            EXPECT_EQ(Ground(col, row), 0) << col << "," << row;
            EXPECT_EQ(Frame(col, row), 0) << col << "," << row;
            EXPECT_EQ(Emblem(col, row), 0) << col << "," << row;
        }
    EXPECT_EQ(Ground(9, 5), 0);
    EXPECT_EQ(Ground(10, 17), 16);
    EXPECT_EQ(Ground(5, 5), 16);

    auto gems = h.Tasks<ItemGemTask>();
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->GemKind, 26);
    // The block's origin is the probe point (179, 101) moved to the corner cell in whole cells: (163, 85).
    EXPECT_EQ(gems[0]->PosX, 163.0 + 24);
    EXPECT_EQ(gems[0]->PosY, 85.0 + 16);

    auto pieces = h.Tasks<StonePieceTask>();
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0]->PosX, 163.0 + 8);
    EXPECT_EQ(pieces[0]->PosY, 85.0 + 8);
    for (StonePieceTask* piece : pieces) {
        EXPECT_EQ(piece->Kind, 26);
        EXPECT_EQ(piece->TaskTable, TablePlayerAttack) << "a downward break throws hostile pieces";
        EXPECT_GT(piece->VelY, 0.0);
    }

    EXPECT_FALSE(BreakStoneAt(11 * 16 + 3, 6 * 16 + 5, 12, 3)) << "the block is gone";
    EXPECT_EQ(h.Tasks<ItemGemTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<StonePieceTask>().size(), 6u);
}

TEST_F(StoneBlocksTest, AnyPointOfABlockFindsTheWholeBlockWithItsOriginMovedInWholeCells) {
    for (int row = 5; row <= 6; ++row)
        for (int col = 10; col <= 12; ++col) {
            int dx = (col - 10) * 7, dy = (row - 5) * 15; // where in its cell the point lies
            int ox = -1, oy = -1, w = -1, hgt = -1;
            ASSERT_EQ(Current().FindStone(col * 16 + dx, row * 16 + dy, &ox, &oy, &w, &hgt), 26) << col << "," << row;
            EXPECT_EQ(ox, 160 + dx);
            EXPECT_EQ(oy, 80 + dy);
            EXPECT_EQ(w, 3);
            EXPECT_EQ(hgt, 2);
            h.StartMapScene("./map/stones.txt", false); // the block back for the next cell
        }
}

TEST_F(StoneBlocksTest, BreaksByMapPositionWhereverTheViewStands) {
    Current().ScrollToInMap(100, 0);
    ASSERT_EQ(Current().CameraX, 100);
    ASSERT_EQ(Current().Layers[0].ScrollX, 100);
    EXPECT_TRUE(BreakStoneAt(179, 101, 10, 1));
    EXPECT_EQ(Ground(10, 5), 0);
    EXPECT_EQ(Frame(12, 6), 0);
    EXPECT_EQ(Emblem(11, 6), 0);
    auto gems = h.Tasks<ItemGemTask>();
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->PosX, 163.0 + 24);
    EXPECT_EQ(gems[0]->PosY, 85.0 + 16);
}

TEST_F(StoneBlocksTest, BlocksOfKindOneAndPlainSolidTilesDoNotBreak) {
    struct Case {
        int X, Y;
    };
    const Case cases[] = {{21 * 16 + 8, 6 * 16 + 8}, {20 * 16, 5 * 16}, {5 * 16 + 8, 5 * 16 + 8}, {0, 0}, {-40, 100}};
    for (const Case& c : cases) {
        EXPECT_FALSE(BreakStoneAt(c.X, c.Y, 10, 0)) << c.X << "," << c.Y;
    }
    EXPECT_EQ(Ground(21, 6), 16);
    EXPECT_EQ(Frame(21, 6), 21);
    EXPECT_EQ(Frame(20, 5), 4);
    EXPECT_TRUE(h.Tasks<ItemGemTask>().empty());
    EXPECT_TRUE(h.Tasks<StonePieceTask>().empty());
}

TEST_F(StoneBlocksTest, ProbeBelowAHitEnemyBreaksTheBlockInItsFirstFrameAndQuakesOnce) {
    // As a stone-breaking hit builds it for a task whose top edge is at y 79 and centre at x 176: it probes
    // (172, 81), in the block's left column, and (180, 81) in its middle one.
    new StoneBreakTask(176 - 4, 79 + 1, 8, 1, 0, 1);
    h.RunFrames(1);
    EXPECT_EQ(Ground(11, 5), 0);
    EXPECT_EQ(h.Tasks<ItemGemTask>().size(), 1u);
    auto quakes = h.Tasks<QuakeTask>();
    ASSERT_EQ(quakes.size(), 1u) << "the second probe point found the block already gone";
    EXPECT_EQ(quakes[0]->QuakeFrames, 12);
    EXPECT_EQ(quakes[0]->QuakeAmplitude, 2);
    EXPECT_EQ(h.Tasks<StoneBreakTask>().size(), 1u);
    h.RunFrames(1);
    ASSERT_EQ(h.Tasks<StoneBreakTask>().size(), 1u);
    EXPECT_TRUE(h.Tasks<StoneBreakTask>()[0]->DeadFlag) << "it probes in two updates";
    h.RunFrames(1);
    EXPECT_TRUE(h.Tasks<StoneBreakTask>().empty());
    EXPECT_EQ(h.Tasks<QuakeTask>().size(), 1u);
    EXPECT_EQ(h.Tasks<ItemGemTask>().size(), 1u);
}

TEST_F(StoneBlocksTest, HarmlessPiecesFallThroughOtherTilesAndSmokeWhereTheyLandOnSolidGround) {
    ASSERT_TRUE(BreakStoneAt(170, 90, 99, 0)); // an attack id that breaks nothing sideways: spread 4
    std::vector<double> landedAt;
    for (int frame = 0; frame < 200 && !h.Tasks<StonePieceTask>().empty(); ++frame) {
        h.RunFrames(1);
        for (StonePieceTask* piece : h.Tasks<StonePieceTask>()) {
            EXPECT_EQ(piece->TaskTable, TableGeneral);
            if (piece->DeadFlag)
                landedAt.push_back(piece->PosY);
        }
    }
    ASSERT_EQ(landedAt.size(), 6u);
    for (double y : landedAt) {
        EXPECT_GE(y, 17 * 16.0) << "it passes the hook tiles of row 12";
        EXPECT_LT(y, 18 * 16.0);
    }
    EXPECT_FALSE(h.Tasks<SmallSmokeEffectTask>().empty());
}
