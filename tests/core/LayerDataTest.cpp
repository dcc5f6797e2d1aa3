#include "core/LayerData.h"

#include "core/FrameState.h"
#include "core/SolidBox.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tests/core/FixtureFiles.h"
#include "tests/core/MapFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 4x3 layer whose cell (col, row) holds row * 4 + col + 1.
std::unique_ptr<LayerData> NumberedLayer() {
    auto layer = std::make_unique<LayerData>();
    layer->Width = 4;
    layer->Height = 3;
    for (int i = 0; i < 12; ++i)
        layer->Tiles[i] = uint8_t(i + 1);
    return layer;
}

int Cell(int col, int row) {
    return row * 4 + col + 1;
}

} // namespace

TEST(LayerTiles, EdgeCellsExtendOutwardUpTo1200Pixels) {
    auto layer = NumberedLayer();
    const int right = 64, bottom = 48; // the layer's size in pixels
    struct Case {
        int sx, sy;
        bool noExtension;
        int tile;
    } cases[] = {
        {0, 0, false, Cell(0, 0)},
        {63, 47, false, Cell(3, 2)},
        {-20, 20, false, Cell(0, 1)},
        {-20, 20, true, 0},
        {-1200, 20, false, Cell(0, 1)},
        {-1201, 20, false, 0},
        {right + 1200, 40, false, Cell(3, 2)},
        {right + 1201, 40, false, 0},
        {20, -1200, false, Cell(1, 0)},
        {20, -1201, false, 0},
        {40, bottom + 1200, false, Cell(2, 2)},
        {40, bottom + 1201, false, 0},
        {-1, -1, false, 0}, // beyond a corner, even with extension
        {right, bottom, false, 0},
        {INT32_MIN, 20, false, 0},
        {INT32_MAX, 20, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer->GetTile(c.sx, c.sy, false, c.noExtension), c.tile) << c.sx << "," << c.sy;
}

TEST(LayerTiles, ALayerHasCellsOnlyWhenBothSidesAreSetAndTheyFitTheArray) {
    struct Case {
        int width, height;
        bool cells;
    } cases[] = {
        {1, 1, true},
        {0, 3, false},
        {3, 0, false},
        {-1, 3, false},
        {LayerMaxTiles, 1, true},
        {LayerMaxTiles / 2, 3, false},
    };
    for (const Case& c : cases) {
        auto layer = std::make_unique<LayerData>();
        layer->Width = c.width;
        layer->Height = c.height;
        layer->Tiles[0] = 7;
        EXPECT_EQ(layer->HasCells(), c.cells) << c.width << "x" << c.height;
        // Without cells, nothing is read or written, not even through the edge extension.
        EXPECT_EQ(layer->GetTile(0, 0, false, false), c.cells ? 7 : 0) << c.width << "x" << c.height;
        layer->SetTile(0, 0, 9);
        EXPECT_EQ(layer->Tiles[0], c.cells ? 9 : 7) << c.width << "x" << c.height;
    }
}

TEST(LayerTiles, PositionsAreRelativeToTheLayersScroll) {
    auto layer = NumberedLayer();
    layer->ScrollX = 16;
    layer->ScrollY = 32;
    EXPECT_EQ(layer->GetTile(0, 0, false, true), Cell(1, 2));
    EXPECT_EQ(layer->GetTile(-16, -32, false, true), Cell(0, 0));
    layer->ScrollX = INT32_MAX;
    EXPECT_EQ(layer->GetTile(INT32_MAX, 0, false, false), 0);
}

TEST(LayerTiles, ASolidBoxAtThePointAnswersBeforeTheTile) {
    auto layer = NumberedLayer();
    layer->ScrollX = 16;
    SolidBoxCount = 0;
    for (int i = 0; i < 3; ++i)
        AddSolidBox(16, 0, 32, 16, BoxSolid, 0, 0);
    MoveSolidBox(1, 0, 0, 0, 0, false);
    MoveSolidBox(2, 0, 0, 0, 0, false);
    EXPECT_EQ(layer->GetTile(0, 0, true, false), -3);
    EXPECT_EQ(layer->GetTile(0, 0, false, false), Cell(1, 0));
    // The box test applies to the given point only, not to the edge cell it extends from.
    EXPECT_EQ(layer->GetTile(-150, 0, true, false), Cell(0, 0));
    SolidBoxCount = 0;
}

TEST(LayerTiles, SetTileWritesByIndexWithinTheLayer) {
    struct Case {
        int sx, sy, cell; // -1: nothing written
    } cases[] = {
        {20, 20, 5},  {8, -8, 0}, // 8 pixels above the layer: the division truncates toward zero into row 0
        {64, 0, 4},               // a column right of the layer lands in the next row
        {-20, 16, 3},             // one column left of row 1: -1 + 4
        {0, 48, -1},  {-20, 0, -1},
    };
    for (const Case& c : cases) {
        auto layer = NumberedLayer();
        layer->SetTile(c.sx, c.sy, 99);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(layer->Tiles[i], i == c.cell ? 99 : i + 1) << c.sx << "," << c.sy << " cell " << i;
    }
    auto empty = std::make_unique<LayerData>();
    empty->SetTile(0, 0, 5);
    EXPECT_EQ(empty->Tiles[0], 0);
}

TEST(LayerTiles, AnimatedTileStepsThroughItsFramesEveryPeriod) {
    LayerData layer;
    layer.Anim[3] = {20, 4, 8};
    layer.Anim[4] = {20, 2, 1}; // only the first matching entry counts
    layer.Anim[5] = {30, 0, 8};
    layer.Anim[6] = {31, 3, 0};
    struct Case {
        int tile;
        unsigned frame;
        int drawn;
    } cases[] = {
        {20, 0, 20},  {20, 7, 20}, {20, 8, 21},  {20, 23, 22}, {20, 31, 23},
        {20, 32, 20}, {21, 8, 21}, {30, 99, 30}, {31, 99, 31}, {20, 0xFFFFFFFFu, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer.AnimatedCode(c.tile, c.frame), c.drawn) << c.tile << " at " << c.frame;
}

class LayerDrawing : public ::testing::Test {
protected:
    TempDataFolder Folder;
    int Surface = 0;
    std::unique_ptr<LayerData> Layer = NumberedLayer();

    void SetUp() override {
        WriteChipSheet("chip");
        Layer->ChipGraphic = LoadImageFile("./map/mapchips/chip.png");
        ASSERT_GT(Layer->ChipGraphic, 0);
        Surface = CreateOffscreenImage(512, 288, 0);
        SetDrawTarget(Surface);
        ClearDrawTarget();
        TileAnimFrame = 0;
    }
    void TearDown() override {
        ReleaseHandle(Surface);
        TileAnimFrame = 0;
    }
    uint32_t Pixel(int x, int y) {
        int w = 0, h = 0;
        const uint32_t* pixels = HeadlessImagePixels(Surface, &w, &h);
        return pixels[y * w + x];
    }
};

TEST_F(LayerDrawing, AScrolledLayerDrawsItsFirstColumnPartlyOffScreen) {
    Layer->ScrollX = 8;
    Layer->Draw();
    EXPECT_EQ(Pixel(0, 0), ChipColour(Cell(0, 0)));
    EXPECT_EQ(Pixel(7, 0), ChipColour(Cell(0, 0)));
    EXPECT_EQ(Pixel(8, 0), ChipColour(Cell(1, 0)));
    EXPECT_EQ(Pixel(39, 47), ChipColour(Cell(2, 2)));
    EXPECT_EQ(Pixel(40, 47), ChipColour(Cell(3, 2)));
    // The edge rule repeats the last column to the right of the layer.
    EXPECT_EQ(Pixel(300, 20), ChipColour(Cell(3, 1)));
    // Nothing below the layer's corner.
    EXPECT_EQ(Pixel(300, 100), 0xFF000000u);
}

TEST_F(LayerDrawing, AnimatedTilesShowTheFrameOfTheTileAnimationCounter) {
    Layer->Anim[0] = {uint8_t(Cell(0, 0)), 4, 8};
    struct Case {
        int frame, code;
    } cases[] = {{0, Cell(0, 0)}, {8, Cell(0, 0) + 1}, {17, Cell(0, 0) + 2}, {31, Cell(0, 0) + 3}, {32, Cell(0, 0)}};
    for (const Case& c : cases) {
        TileAnimFrame = c.frame;
        Layer->Draw();
        EXPECT_EQ(Pixel(4, 4), ChipColour(c.code)) << c.frame;
        EXPECT_EQ(Pixel(20, 4), ChipColour(Cell(1, 0))) << c.frame;
    }
}

TEST_F(LayerDrawing, OutlinedLayerGetsAHalfAlphaBlackRimAndAPulsingGlow) {
    for (int i = 0; i < 12; ++i)
        Layer->Tiles[i] = 0;
    Layer->Tiles[5] = uint8_t(Cell(1, 1)); // one tile at (16, 16)
    Layer->Outlined = 1;
    DrawRectangle(0, 0, 512, 288, MakeColor(200, 200, 200), 1);
    Layer->Draw();
    EXPECT_EQ(Pixel(20, 20), ChipColour(Cell(1, 1)));
    EXPECT_EQ(Pixel(15, 20), 0xFF646464u); // 200 under black at alpha 127
    EXPECT_EQ(Pixel(32, 20), 0xFF646464u);
    EXPECT_EQ(Pixel(14, 20), 0xFFC8C8C8u);

    Layer->Glow = 1;
    TileAnimFrame = 52 + 26; // the glow falls back from 255 to 125 in the second half of its period
    Layer->Draw();
    uint32_t base = ChipColour(Cell(1, 1));
    uint32_t glowing = Pixel(20, 20);
    EXPECT_EQ(glowing & 0xFF, std::min(255u, (base & 0xFF) + ((base & 0xFF) * 125 + 127) / 255));
}

// Every visible cell shows the tile GetTile finds under it, animated as AnimatedCode says, wherever the layer
// stands: inside, partly off an edge, within and beyond the edge's reach, beyond a corner.
TEST_F(LayerDrawing, EveryCellShowsTheTileFoundUnderIt) {
    Layer->Anim[0] = {uint8_t(Cell(1, 1)), 3, 2};
    Layer->Anim[1] = {uint8_t(Cell(1, 1)), 2, 1}; // shadowed by the first entry
    Layer->Anim[2] = {uint8_t(Cell(3, 2)), 2, 4};
    struct Case {
        int scrollX, scrollY, frame;
    } cases[] = {
        {0, 0, 0}, {8, 4, 2}, {-300, -100, 5}, {-7, -300, 8}, {200, 200, 0}, {-20, -1220, 1},
        // A column or row of cells whose corner lies exactly at the reach, then one pixel beyond it.
        {-1200, 20, 4}, {-1201, 20, 4}, {768, 16, 9}, {769, 16, 9}, {-20, -1200, 3}, {-20, -1201, 3},
        {30, 976, 6}, {30, 977, 6},
    };
    for (const Case& c : cases) {
        Layer->ScrollX = c.scrollX;
        Layer->ScrollY = c.scrollY;
        TileAnimFrame = c.frame;
        ClearDrawTarget();
        Layer->Draw();
        // The grid of cells starts 16 to 31 pixels left of and above the screen; every pixel of a grid cell
        // shows the tile at the cell's own corner.
        const int left = -16 - c.scrollX % 16, top = -16 - c.scrollY % 16;
        for (int y = 0; y < 288; y += 5)
            for (int x = 0; x < 512; x += 3) {
                const int sx = (x - left) / 16 * 16 - 16, sy = (y - top) / 16 * 16 - 16;
                int t = Layer->GetTile(sx, sy, false, false);
                if (t > 0)
                    t = Layer->AnimatedCode(t, unsigned(c.frame));
                const uint32_t expected = t > 0 ? ChipColour(t) : 0xFF000000u;
                ASSERT_EQ(Pixel(x, y), expected) << "scroll " << c.scrollX << "," << c.scrollY << " at " << x << ","
                                                 << y;
            }
    }
}

// The rim is black whatever the texel's colour (a bright red one included), and the glow's pulse is dark again
// every 104 frames.
TEST_F(LayerDrawing, TheRimStaysBlackUnderBrightTexelsAndTheGlowRestartsEvery104Frames) {
    for (int i = 0; i < 12; ++i)
        Layer->Tiles[i] = 0;
    Layer->Tiles[5] = 200; // red 200 at (16, 16)
    Layer->Outlined = 1;
    Layer->Glow = 1;
    for (int frame : {0, 104, 208}) {
        DrawRectangle(0, 0, 512, 288, MakeColor(200, 200, 200), 1);
        TileAnimFrame = frame;
        Layer->Draw();
        EXPECT_EQ(Pixel(15, 20), 0xFF646464u) << frame; // 200 under black at alpha 127
        EXPECT_EQ(Pixel(20, 20), ChipColour(200)) << frame; // the glow adds nothing at the start of its pulse
    }
}
