#include "effects/SplashWaterfallTask.h"

#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "tests/enemies/WaterfallScene.h"

#include <gtest/gtest.h>

namespace {
class SplashWaterfallTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};
} // namespace

TEST_F(SplashWaterfallTaskTest, DropsFasterAndFasterThroughFourCellsInNineteenFrames) {
    auto* splash = new SplashWaterfallTask(40, 80, 12);
    EXPECT_EQ(splash->TaskTable, TableGeneral);
    EXPECT_EQ(splash->DrawLayer, 12);
    const int cellOfFrame[19] = {0, 0, 0, 0, 64, 64, 64, 64, 64, 128, 128, 128, 128, 128, 192, 192, 192, 192, 192};
    double y = 80.0, vy = 0.0;
    for (int n = 0; n < 19; ++n) {
        splash->Update();
        ASSERT_FALSE(splash->DeadFlag) << n;
        EXPECT_EQ(splash->SrcY, cellOfFrame[n]) << n;
        y += vy;
        vy += 0.2;
        EXPECT_DOUBLE_EQ(splash->PosY, y) << n;
    }
    splash->Update();
    EXPECT_TRUE(splash->DeadFlag);
}

namespace {
// A sheet pixel drawn at alpha 200 over the black background (each channel times 200/255, rounded).
uint32_t BlendedAt200(int srcX, int srcY) {
    uint32_t src = StageEnemyFixture::SheetPixel(srcX, srcY);
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        uint32_t x = ((src >> shift) & 255) * 200 + 128;
        out |= ((x + (x >> 8)) >> 8) << shift;
    }
    return out;
}
} // namespace

TEST(SplashWaterfallTaskDrawing, DrawsItsCellAtAlpha200WhereItHasFallenToInTheView) {
    Harness h;
    WaterfallScene::SceneSetup setup;
    setup.WidthTiles = 64;
    setup.HeightTiles = 36;
    setup.CameraX = 160;
    setup.CameraY = 96;
    setup.Graphics = {"splash"};
    WaterfallScene::Start(h, setup);
    // One see-through texel in the first cell: the sheet's clear parts must leave the picture behind alone.
    int sheetW = 0, sheetH = 0;
    const_cast<uint32_t*>(HeadlessImagePixels(Current().GetGraphic("splash"), &sheetW, &sheetH))[10 * sheetW + 10] =
        0x00FFFFFFu;
    auto* splash = new SplashWaterfallTask(300, 200, 12);
    struct Case {
        int Frames;           // frames run so far
        int ScreenX, ScreenY; // a pixel on screen
        int SrcX, SrcY;       // the sheet pixel it shows, SrcX -1: nothing drawn
    };
    // After n updates it has fallen 0.1 n (n - 1) pixels; from the fifth update on it shows the second row.
    const Case cases[] = {
        {1, 140, 104, 0, 0},  {1, 203, 167, 63, 63}, {1, 139, 104, -1, 0}, {1, 204, 104, -1, 0},   {1, 140, 103, -1, 0},
        {1, 140, 168, -1, 0}, {1, 150, 114, -1, 0},  {6, 140, 107, 0, 64}, {6, 203, 170, 63, 127}, {6, 140, 106, -1, 0},
    };
    int ran = 0;
    for (const Case& c : cases) {
        h.RunFrames(c.Frames - ran);
        ran = c.Frames;
        uint32_t expected = c.SrcX < 0 ? 0xFF000000u : BlendedAt200(c.SrcX, c.SrcY);
        EXPECT_EQ(h.Pixel(c.ScreenX, c.ScreenY), expected)
            << "frame " << c.Frames << " at " << c.ScreenX << ", " << c.ScreenY;
    }
    EXPECT_EQ(int(splash->PosY), 203);
}
