// The flat splash strip on a water line: its ends and middle pieces and its six rows over 22 frames.
#include "effects/SplashHorizontalTask.h"

#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "tests/enemies/WaterfallScene.h"

#include <cstdlib>

using namespace WaterfallScene;

namespace {
// A sheet pixel drawn at alpha 160 over the black background (each channel times 160/255, rounded).
uint32_t Blended(int srcX, int srcY) {
    uint32_t src = StageEnemyFixture::SheetPixel(srcX, srcY);
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        uint32_t x = ((src >> shift) & 255) * 160 + 128;
        out |= ((x + (x >> 8)) >> 8) << shift;
    }
    return out;
}
} // namespace

TEST(SplashHorizontalTask, DrawsBothEndsAndTheMiddleAtAlpha160AndPlaysSixRowsIn22Frames) {
    Harness h;
    SceneSetup setup;
    setup.Graphics = {"splash"};
    Start(h, setup);
    // One see-through texel in each piece: the sheet's clear parts must leave the picture behind alone.
    int sheetW = 0, sheetH = 0;
    uint32_t* sheet = const_cast<uint32_t*>(HeadlessImagePixels(Current().GetGraphic("splash"), &sheetW, &sheetH));
    for (int srcX : {70, 85, 100})
        sheet[8 * sheetW + srcX] = 0x00FFFFFFu;
    auto* splash = new SplashHorizontalTask(100, 50, 99, 4);
    EXPECT_EQ(splash->TaskTable, TableGeneral);
    EXPECT_EQ(splash->DrawLayer, 8);
    EXPECT_EQ(splash->Cells, 4);
    h.RunFrames(1);
    // Left end at 100 from (64, 0), middle pieces at 116 and 132 from (80, 0), right end at 148 from (96, 0).
    struct Case {
        int ScreenX, ScreenY, SrcX, SrcY; // SrcX -1: nothing drawn
    } cases[] = {{100, 50, 64, 0}, {103, 55, 67, 5},  {115, 65, 79, 15}, {116, 50, 80, 0}, {119, 55, 83, 5},
                 {135, 55, 83, 5}, {147, 65, 95, 15}, {148, 50, 96, 0},  {151, 55, 99, 5}, {163, 65, 111, 15},
                 {99, 55, -1, 0},  {164, 55, -1, 0},  {103, 66, -1, 0},  {151, 66, -1, 0}, {151, 49, -1, 0},
                 {106, 58, -1, 0}, {121, 58, -1, 0},  {137, 58, -1, 0},  {152, 58, -1, 0}};
    for (const Case& c : cases) {
        uint32_t expected = c.SrcX < 0 ? 0xFF000000u : Blended(c.SrcX, c.SrcY);
        EXPECT_EQ(h.Pixel(c.ScreenX, c.ScreenY), expected) << c.ScreenX << ", " << c.ScreenY;
    }

    std::vector<int> rows;
    while (!splash->DeadFlag && rows.size() < 30) {
        h.RunFrames(1);
        rows.push_back(splash->SrcY);
    }
    // Updates 2, 6, ... 22 move it on a row; the sixth step passes the last row.
    std::vector<int> expected = {0, 16, 16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48, 64, 64, 64, 64, 80, 80, 80, 80, 96};
    EXPECT_EQ(rows, expected);
}
