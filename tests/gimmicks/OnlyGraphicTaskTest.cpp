// Static scenery placed by a fixture map and drawn through the real frame loop.
#include "gimmicks/OnlyGraphicTask.h"

#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/gimmicks/GimmickScene.h"

#include <gtest/gtest.h>

namespace {
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Black = 0xFF000000u;

// A 296 x 512 "heli" sheet, blue but for a white strip in its last 32 rows: the only part scenery shows.
void WriteHeliSheet(const Harness& h) {
    std::vector<uint32_t> pixels(296 * 512, 0xFF0000FFu);
    // Index 296 * 480 is the first texel of row 480, so rows 480 to 511 turn white: the 32-row
    // strip that look 0 takes from SrcY 480 with Height 32.
    for (size_t i = 296 * 480; i < pixels.size(); ++i)
        pixels[i] = White;
    WritePng(h.DataPath("graphics/heli.png").string(), 296, 512, pixels.data());
}
} // namespace

TEST(OnlyGraphicTaskTest, LookZeroShowsTheHelicopterStripAtItsPositionMinusTheScrollAndOtherLooksNothing) {
    Harness h;
    WriteHeliSheet(h);
    h.WriteDataFile("map/scenery.txt",
                    GimmickMapText(21, 60, 40, 0, 0, {"heli"}, {"200,100,8,8,38,0,0", "200,200,8,8,38,3,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/scenery.txt"));

    auto scenery = h.Tasks<OnlyGraphicTask>();
    ASSERT_EQ(scenery.size(), 2u);
    for (OnlyGraphicTask* task : scenery) {
        // Look 0 is the strip; any other look, here 3, is expected to get layer 0, zero size and
        // no graphic.
        const bool strip = task->Look == 0;
        EXPECT_EQ(task->TypeId, 38);
        EXPECT_EQ(task->TaskTable, TableGeneral);
        EXPECT_EQ(task->DrawLayer, strip ? 6 : 0);
        EXPECT_EQ(task->SrcX, 0);
        EXPECT_EQ(task->SrcY, strip ? 480 : 0);
        EXPECT_EQ(task->Width, strip ? 296 : 0);
        EXPECT_EQ(task->Height, strip ? 32 : 0);
        EXPECT_EQ(task->Graphic != 0, strip);
    }

    struct Case {
        double PlayerX, PlayerY; // the camera follows the published player
    };
    for (const Case& c : {Case{0, 0}, Case{400, 200}}) {
        PlayerX = c.PlayerX;
        PlayerY = c.PlayerY;
        h.RunFrames(40);
        // Pixels are found from the current ScrollX/ScrollY, so the checks hold wherever the
        // camera has got to after the 40 frames.
        const int x = 200 - ScrollX, y = 100 - ScrollY;
        EXPECT_EQ(h.Pixel(x, y), White) << "scroll " << ScrollX << "," << ScrollY;
        // (x + 295, y + 31) is the strip's last texel; the three checks below look one pixel past
        // its left, right and bottom edges.
        EXPECT_EQ(h.Pixel(x + 295, y + 31), White);
        EXPECT_EQ(h.Pixel(x - 1, y), Black);
        EXPECT_EQ(h.Pixel(x + 296, y), Black);
        EXPECT_EQ(h.Pixel(x, y + 32), Black);
        // y + 100 is where the look-3 record at map y 200 would appear under the same scroll.
        EXPECT_EQ(h.Pixel(x, y + 100), Black) << "look 3 draws nothing";
    }
    EXPECT_GT(ScrollX, 0);
    EXPECT_GT(ScrollY, 0);
}
