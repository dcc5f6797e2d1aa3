// The foreground cover of a fixture map, faded by where the published player stands and drawn through the real
// frame loop.
#include "gimmicks/DummyWall2_2Task.h"

#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/gimmicks/GimmickScene.h"

#include <gtest/gtest.h>

namespace {
class DummyWall2_2TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        WritePlainSheet(h, "cover", 448, 160, 0xFFFFFFFFu);
        // The record's own rectangle does not matter: the cover always stands at (848, 288).
        h.WriteDataFile("map/cover.txt", GimmickMapText(21, 100, 40, 800, 200, {"cover"}, {"16,16,32,32,64,0,0"}));
        h.Start();
        ASSERT_TRUE(StartGimmickScene(h, "./map/cover.txt"));
        Cover = h.FindTask<DummyWall2_2Task>();
        ASSERT_NE(Cover, nullptr);
    }

    // The composed colour at a map point, which must lie on the screen.
    uint32_t PixelAt(int mapX, int mapY) const {
        const int x = mapX - ScrollX, y = mapY - ScrollY;
        EXPECT_TRUE(x >= 0 && x < 512 && y >= 0 && y < 288) << mapX << "," << mapY;
        return h.Pixel(x, y);
    }

    Harness h;
    DummyWall2_2Task* Cover = nullptr;
};
} // namespace

TEST_F(DummyWall2_2TaskTest, StandsAtItsFixedPlaceInFrontOfThePlayerFullyOpaque) {
    EXPECT_EQ(Cover->TypeId, 64);
    EXPECT_EQ(Cover->TaskTable, TableGeneral);
    EXPECT_EQ(Cover->DrawLayer, 6);
    EXPECT_EQ(Cover->PosX, 848.0);
    EXPECT_EQ(Cover->PosY, 288.0);
    EXPECT_EQ(Cover->AlphaMain, 255);
    EXPECT_EQ(Cover->AlphaCorner, 255);
}

TEST_F(DummyWall2_2TaskTest, FadesByTwelveAFrameByWhereThePlayerIs) {
    // The test point is (PlayerX + 24, PlayerY); the right-hand column spans x 1232..1296, its upper half (with
    // 32 px above the cover) y 256..352.
    struct Case {
        const char* What;
        double PlayerX, PlayerY;
        int MainStep, CornerStep;
    };
    const Case cases[] = {
        {"in the column's upper half", 1216, 300, +12, -12},
        {"in the column just below its upper half", 1216, 352, -12, -12},
        {"on the column's left edge", 1208, 300, -12, -12},
        {"a pixel into the column", 1209, 300, +12, -12},
        {"in the column 31 px above the cover", 1216, 257, +12, -12},
        {"in the column 32 px above the cover", 1216, 256, +12, +12},
        {"behind the main part", 900, 400, -12, -12},
        {"level with the cover's top", 900, 288, +12, +12},
        {"left of the cover", 800, 400, +12, +12},
        {"right of the cover", 1272, 400, +12, +12},
    };
    for (const Case& c : cases) {
        Cover->AlphaMain = Cover->AlphaCorner = 128;
        PlayerX = c.PlayerX;
        PlayerY = c.PlayerY;
        h.RunFrames(1);
        EXPECT_EQ(Cover->AlphaMain, 128 + c.MainStep) << c.What;
        EXPECT_EQ(Cover->AlphaCorner, 128 + c.CornerStep) << c.What;
    }
}

TEST_F(DummyWall2_2TaskTest, ClearsTheUpperSquareAloneInTwentyTwoFramesAndComesBack) {
    PlayerX = 1216;
    PlayerY = 300;
    for (int n = 1; n <= 22; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(Cover->AlphaCorner, std::max(0, 255 - 12 * n)) << "frame " << n;
        EXPECT_EQ(Cover->AlphaMain, 255);
        if (n == 10) {
            EXPECT_EQ(PixelAt(1264, 300), WhiteOverBlack(135)) << "the upper square";
            EXPECT_EQ(PixelAt(1264, 400), WhiteOverBlack(255)) << "the lower square";
            EXPECT_EQ(PixelAt(1200, 300), WhiteOverBlack(255)) << "the main part";
        }
    }
    EXPECT_EQ(PixelAt(1264, 300), WhiteOverBlack(0));

    PlayerX = 900; // behind the main part: everything fades
    PlayerY = 400;
    h.RunFrames(5);
    EXPECT_EQ(Cover->AlphaMain, 195);
    EXPECT_EQ(Cover->AlphaCorner, 0);
    EXPECT_EQ(PixelAt(1000, 350), WhiteOverBlack(195));
    EXPECT_EQ(PixelAt(1264, 408), WhiteOverBlack(195));

    PlayerY = 100; // above it: it comes back
    h.RunFrames(3);
    EXPECT_EQ(Cover->AlphaMain, 231);
    EXPECT_EQ(Cover->AlphaCorner, 36);
}

TEST(DummyWall2_2TaskDrawing, DrawsItsMainPartAndItsTwoSquaresFromTheirOwnTexelsWithSeeThroughTexels) {
    Harness h;
    WriteCoordinateSheet(h, "cover", 448, 160, {{10, 10}, {390, 10}, {390, 90}});
    h.WriteDataFile("map/cover.txt", GimmickMapText(21, 100, 40, 800, 200, {"cover"}, {"16,16,32,32,64,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/cover.txt"));
    auto* backdrop = new Backdrop(40, 60, 80);
    // The camera, 256 px left of and 128 px above the published player, shows the whole cover from (800, 160);
    // the player stands level with the cover's top, which leaves it opaque.
    PlayerX = 1056;
    PlayerY = 288;
    ASSERT_TRUE(h.RunUntil([] { return ScrollX == 800 && ScrollY == 160; }, 120));
    h.RunFrames(1);
    struct Probe {
        int DX, DY; // from the cover's corner at (848, 288); the sheet's red channel holds x modulo 256
        uint32_t Colour;
    };
    const Probe probes[] = {
        {5, 5, SheetTexel(5, 5)},       {383, 100, SheetTexel(383, 100)}, {384, 5, SheetTexel(384, 5)},
        {385, 6, SheetTexel(385, 6)},   {447, 79, SheetTexel(447, 79)},   {384, 80, SheetTexel(384, 80)},
        {385, 81, SheetTexel(385, 81)}, {447, 159, SheetTexel(447, 159)}, {10, 10, backdrop->Colour},
        {390, 10, backdrop->Colour},    {390, 90, backdrop->Colour},      {448, 100, backdrop->Colour},
    };
    for (const Probe& p : probes) {
        const int x = 848 + p.DX - ScrollX, y = 288 + p.DY - ScrollY;
        ASSERT_TRUE(x >= 0 && x < 512 && y >= 0 && y < 288) << p.DX << "," << p.DY;
        EXPECT_EQ(h.Pixel(x, y), p.Colour) << p.DX << "," << p.DY;
    }
}
