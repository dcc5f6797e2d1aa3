/*
 * Tests BuildStoneBlocks, which turns corner codes in a ground layer into stone blocks. The cells
 * of each block become 16 in the ground, the frame layer gets edge and corner codes, and a
 * complete block gets a centred emblem. Build makes three layers of one size, copies a ground grid
 * in, runs the builder and flattens all three layers back into grids for comparison. The cases
 * show that corner codes 15, 31, 47 and 63 give kinds 0 to 3, with each kind adding 3 to the frame
 * and emblem codes, that the emblem's shape follows the block's parity, and that walks from an
 * incomplete block stay within their rows.
 */
#include "core/MapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Grid = std::vector<int>;

// Holds the three layers after building, each in row-major order.
struct Built {
    Grid Ground, Frame, Emblem;
};

// Runs the stone builder over a ground layer of the given size and returns the three layers.
Built Build(int width, int height, const Grid& ground) {
    // make_unique value-initializes the array; the tests expect the unwritten frame and emblem
    // cells to read 0.
    auto layers = std::make_unique<LayerData[]>(3);
    for (int i = 0; i < 3; ++i) {
        layers[i].Width = width;
        layers[i].Height = height;
    }
    for (size_t i = 0; i < ground.size(); ++i)
        layers[0].Tiles[i] = uint8_t(ground[i]);
    // The ground is read and rewritten, while the frame and emblem layers receive the codes.
    BuildStoneBlocks(layers[0], layers[1], layers[2]);
    Built out;
    for (int i = 0; i < width * height; ++i) {
        out.Ground.push_back(layers[0].Tiles[i]);
        out.Frame.push_back(layers[1].Tiles[i]);
        out.Emblem.push_back(layers[2].Tiles[i]);
    }
    return out;
}

} // namespace

TEST(StoneBlockBuild, AThreeByThreeBlockOfKindOneGetsItsFrameAndEmblem) {
    // Corners of 31 mark a 3 × 3 block of kind 1 at columns and rows 1 to 3.
    Built b = Build(5, 4, {0, 0,  0, 0,  0, //
                           0, 31, 0, 31, 0, //
                           0, 0,  0, 0,  0, //
                           0, 31, 0, 31, 0});
    // These are kind 0's frame codes plus 3: a top row of 1 to 3, sides of 17 to 19 and a bottom
    // row of 33 to 35 become 4 to 6, 20 to 22 and 36 to 38.
    EXPECT_EQ(b.Frame, (Grid{0, 0,  0,  0,  0, //
                             0, 4,  5,  6,  0, //
                             0, 20, 21, 22, 0, //
                             0, 36, 37, 38, 0}));
    EXPECT_EQ(b.Ground, (Grid{0, 0,  0,  0,  0, //
                              0, 16, 16, 16, 0, //
                              0, 16, 16, 16, 0, //
                              0, 16, 16, 16, 0}));
    Grid emblem(20, 0);
    // A single-tile emblem sits at the block's centre: 48 plus 3.
    emblem[2 * 5 + 2] = 51;
    EXPECT_EQ(b.Emblem, emblem);
}

TEST(StoneBlockBuild, EmblemShapeFollowsTheParityOfTheBlock) {
    // Odd by odd gives one tile of 48 at the centre, an even width with an odd height gives the
    // pair 49, 50, an odd width with an even height gives 64 over 80, and even by even gives a 2 ×
    // 2 of 65, 66 over 81, 82.
    struct Case {
        int width, height;                       // of the block, placed at the top-left of a 6x5 layer, kind 0
        std::vector<std::pair<int, int>> emblem; // cell index, code
    } cases[] = {
        {3, 3, {{7, 48}}},
        {4, 2, {{1, 65}, {2, 66}, {7, 81}, {8, 82}}},
        {3, 2, {{1, 64}, {7, 80}}},
        {2, 3, {{6, 49}, {7, 50}}},
        {5, 5, {{14, 48}}},
        {2, 2, {{0, 65}, {1, 66}, {6, 81}, {7, 82}}},
        {6, 4, {{8, 65}, {9, 66}, {14, 81}, {15, 82}}},
    };
    for (const Case& c : cases) {
        Grid ground(30, 0);
        // For example, the 6 × 4 block's 2 × 2 emblem takes columns 2 and 3 of rows 1 and 2, which
        // are cells 8, 9, 14 and 15.
        int right = c.width - 1, bottom = c.height - 1;
        // Four corners of 15 make the block kind 0.
        ground[0] = ground[right] = ground[bottom * 6] = ground[bottom * 6 + right] = 15;
        Built b = Build(6, 5, ground);
        Grid emblem(30, 0);
        for (auto [cell, code] : c.emblem)
            emblem[cell] = code;
        EXPECT_EQ(b.Emblem, emblem) << c.width << "x" << c.height;
        EXPECT_EQ(b.Frame[0], 1);
        EXPECT_EQ(b.Frame[bottom * 6 + right], 35);
        int solid = 0;
        for (int v : b.Ground)
            solid += v == 16;
        // Only the block becomes 16, so a count equal to its area shows that nothing outside it
        // was filled.
        EXPECT_EQ(solid, c.width * c.height);
    }
}

TEST(StoneBlockBuild, BlocksAtTheLayerEdgesAndKindsTwoAndThree) {
    // A 2x2 block of kind 3 in the bottom-right corner and a 3x2 block of kind 2 beside it.
    Built b = Build(6, 3,
                    {0, 0, 0, 0, 0, 0,     //
                     47, 0, 47, 0, 63, 63, //
                     47, 0, 47, 0, 63, 63});
    // The 2 × 2 kind-3 block in the last column and row has only corner codes, 10 and 12 over 42
    // and 44.
    EXPECT_EQ(b.Frame, (Grid{0, 0, 0, 0, 0, 0,   //
                             7, 8, 9, 0, 10, 12, //
                             39, 40, 41, 0, 42, 44}));
    // The 3 × 2 kind-2 block gets the vertical pair 64 over 80, plus 6, in its middle column.
    EXPECT_EQ(b.Emblem[1 * 6 + 1], 6 + 64);
    EXPECT_EQ(b.Emblem[2 * 6 + 1], 6 + 80);
    // The 2 × 2 kind-3 block gets the full 2 × 2 emblem, plus 9.
    EXPECT_EQ(b.Emblem[1 * 6 + 4], 9 + 65);
    EXPECT_EQ(b.Emblem[1 * 6 + 5], 9 + 66);
    EXPECT_EQ(b.Emblem[2 * 6 + 4], 9 + 81);
    EXPECT_EQ(b.Emblem[2 * 6 + 5], 9 + 82);
}

TEST(StoneBlockBuild, IncompleteBlocksStayWithinTheirRowsAndGetNoEmblem) {
    struct Case {
        const char* what;
        int width, height;
        Grid ground, groundAfter, frameAfter;
    } cases[] = {
        {"a lone corner: the top row walk stops at the end of its row",
         4,
         2,
         {0, 15, 0, 0, //
          0, 0, 0, 0},
         {0, 16, 16, 16, //
          0, 0, 0, 0},
         {0, 1, 2, 2, //
          0, 0, 0, 0}},
        {"a corner in the last column",
         3,
         2,
         {0, 0, 15, //
          0, 0, 0},
         {0, 0, 16, //
          0, 0, 0},
         {0, 0, 1, //
          0, 0, 0}},
        {"a top row interrupted by a tile",
         5,
         2,
         {15, 0, 16, 15, 0, //
          0, 0, 0, 0, 0},
         {16, 16, 16, 16, 16, //
          0, 0, 0, 0, 0},
         {1, 2, 0, 1, 2, //
          0, 0, 0, 0, 0}},
        {"no bottom-right corner: the right column runs to the last row",
         3,
         3,
         {15, 0, 15, //
          0, 0, 0,   //
          0, 0, 0},
         {16, 16, 16, //
          0, 0, 16,   //
          0, 0, 16},
         {1, 2, 3,  //
          0, 0, 19, //
          0, 0, 19}},
        {"no bottom-left corner: the left edge fills its rows up to the right edge",
         3,
         3,
         {15, 0, 15, //
          0, 0, 0,   //
          0, 0, 15},
         {16, 16, 16, //
          16, 16, 16, //
          16, 16, 16},
         {1, 2, 3,    //
          17, 18, 19, //
          17, 18, 35}},
    };
    // In the interrupted row, the first corner's walk ends at the 16 in column 2, which keeps
    // frame 0, and the corner in column 3 starts its own walk.
    for (const Case& c : cases) {
        Built b = Build(c.width, c.height, c.ground);
        EXPECT_EQ(b.Ground, c.groundAfter) << c.what;
        EXPECT_EQ(b.Frame, c.frameAfter) << c.what;
        EXPECT_EQ(b.Emblem, Grid(c.ground.size(), 0)) << c.what;
    }
}

TEST(StoneBlockBuild, InteriorFillStopsAtTheEndOfItsRow) {
    // A left edge whose right edge was never written: the fill ends with the row, not in the next one.
    auto layers = std::make_unique<LayerData[]>(3);
    for (int i = 0; i < 3; ++i) {
        layers[i].Width = 3;
        layers[i].Height = 2;
    }
    // A ground of 16 with a frame of 17 already set marks a left edge, and no right edge follows
    // in its row.
    layers[0].Tiles[0] = 16;
    layers[1].Tiles[0] = 17;
    BuildStoneBlocks(layers[0], layers[1], layers[2]);
    // Cells 0 to 2 become 17, 18, 18, while cell 3, in the next row, stays 0 in both layers.
    EXPECT_EQ((Grid{layers[1].Tiles[0], layers[1].Tiles[1], layers[1].Tiles[2], layers[1].Tiles[3]}),
              (Grid{17, 18, 18, 0}));
    EXPECT_EQ(layers[0].Tiles[3], 0);
}

TEST(StoneBlockBuild, OrdinaryCodesWithTheLowBitsSetAreNotCorners) {
    // 79 shares the low four bits of 15, since 79 = 64 + 15, yet it is not one of the four corner
    // codes, so nothing changes.
    Built b = Build(3, 2, {79, 0, 79, 79, 0, 79});
    EXPECT_EQ(b.Ground, (Grid{79, 0, 79, 79, 0, 79}));
    EXPECT_EQ(b.Frame, Grid(6, 0));
}
