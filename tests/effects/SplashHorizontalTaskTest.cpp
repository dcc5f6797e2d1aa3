// The flat splash strip on a water line: its ends and middle pieces and its six rows over 22 frames.
#include "effects/SplashHorizontalTask.h"

#include "core/TaskTables.h"
#include "tests/enemies/WaterfallScene.h"

#include <cstdlib>

using namespace WaterfallScene;

namespace {
// A sheet pixel drawn at alpha 160 over the black background.
bool Blended(uint32_t pixel, int srcX, int srcY) {
    uint32_t src = StageEnemyFixture::SheetPixel(srcX, srcY);
    for (int shift : {16, 8, 0}) {
        int want = int((src >> shift) & 255) * 160 / 255;
        if (std::abs(int((pixel >> shift) & 255) - want) > 2)
            return false;
    }
    return true;
}
} // namespace

TEST(SplashHorizontalTask, DrawsBothEndsAndTheMiddleAtAlpha160AndPlaysSixRowsIn22Frames) {
    Harness h;
    SceneSetup setup;
    setup.Graphics = {"splash"};
    Start(h, setup);
    auto* splash = new SplashHorizontalTask(100, 50, 99, 4);
    EXPECT_EQ(splash->TaskTable, TableGeneral);
    EXPECT_EQ(splash->DrawLayer, 8);
    EXPECT_EQ(splash->Cells, 4);
    h.RunFrames(1);
    struct Case {
        int ScreenX, SrcX;
    } cases[] = {{103, 67}, {119, 83}, {135, 83}, {151, 99}};
    for (const Case& c : cases)
        EXPECT_TRUE(Blended(h.Pixel(c.ScreenX, 55), c.SrcX, 5)) << c.ScreenX;
    EXPECT_EQ(h.Pixel(99, 55) & 0xFFFFFFu, 0u) << "nothing left of it";
    EXPECT_EQ(h.Pixel(164, 55) & 0xFFFFFFu, 0u) << "nothing right of it";

    std::vector<int> rows;
    while (!splash->DeadFlag && rows.size() < 30) {
        h.RunFrames(1);
        rows.push_back(splash->SrcY);
    }
    // Updates 2, 6, ... 22 move it on a row; the sixth step passes the last row.
    std::vector<int> expected = {0, 16, 16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48, 64, 64, 64, 64, 80, 80, 80, 80, 96};
    EXPECT_EQ(rows, expected);
}
