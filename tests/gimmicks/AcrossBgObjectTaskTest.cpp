// Background strips drifting, wrapping, drawing and crossing a kept map switch through the real frame loop.
#include "gimmicks/AcrossBgObjectTask.h"

#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/gimmicks/GimmickScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Black = 0xFF000000u;

// Starts a map whose start record is a cloud setter and runs the frame that builds the strips; they come back
// in building order: band 1 is 0..3, band 2 4..11, band 3 12..15, band 4 16..20.
std::vector<AcrossBgObjectTask*> StartSky(Harness& h, const std::string& cloudRecord) {
    WritePlainSheet(h, "cloud", 200, 144, White);
    h.WriteDataFile("map/sky.txt", GimmickMapText(21, 100, 60, 0, 0, {"cloud"}, {cloudRecord}));
    h.Start();
    EXPECT_TRUE(StartGimmickScene(h, "./map/sky.txt"));
    h.RunFrames(1);
    auto strips = h.Tasks<AcrossBgObjectTask>();
    EXPECT_EQ(strips.size(), 21u);
    return strips;
}
} // namespace

TEST(AcrossBgObjectTaskTest, BandsDriftAtTheirRatesWhateverTheCameraDoes) {
    Harness h;
    auto strips = StartSky(h, "0,0,16,16,30,1,0");
    ASSERT_EQ(strips.size(), 21u);
    struct Case {
        int Strip;
        double Speed;
    };
    const Case cases[] = {{0, -0.4}, {4, -0.2}, {12, -0.1}, {16, -0.05}};
    double start[4];
    for (int i = 0; i < 4; ++i)
        start[i] = strips[size_t(cases[i].Strip)]->PosX;
    // The camera follows the published player far to the right and down.
    PlayerX = 1200;
    PlayerY = 600;
    h.RunFrames(60);
    EXPECT_GT(ScrollX, 500);
    EXPECT_GT(ScrollY, 300);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(strips[size_t(cases[i].Strip)]->PosX, start[i] + 60 * cases[i].Speed, 1e-9) << "strip " << i;
}

TEST(AcrossBgObjectTaskTest, StripsStayOnTheScreenOrFollowTheCamerasYByTheirFlag) {
    struct Case {
        const char* Record;
        bool Follows;
    };
    for (const Case& c : {Case{"0,0,16,16,30,0,0", false}, Case{"0,0,16,16,30,1,0", true}}) {
        Harness h;
        auto strips = StartSky(h, c.Record);
        ASSERT_EQ(strips.size(), 21u);
        PlayerX = 1200;
        PlayerY = 228; // the camera settles 100 px down
        h.RunFrames(40);
        ASSERT_EQ(ScrollY, 100);
        ASSERT_GT(ScrollX, 500);
        // Band 4's first strip: x int(PosX)..+143 on the screen and rows 144..159 of the screen or of the map,
        // where nothing else is drawn.
        const AcrossBgObjectTask& strip = *strips[16];
        const int x = int(strip.PosX) + 10;
        const int row = 150 - (c.Follows ? ScrollY : 0);
        EXPECT_EQ(h.Pixel(x, row), White) << c.Record;
        EXPECT_EQ(h.Pixel(int(strip.PosX) + 144, row), Black) << "the gap after it";
        if (c.Follows) {
            EXPECT_EQ(h.Pixel(x, 150), Black) << c.Record;
        }
    }
}

TEST(AcrossBgObjectTaskTest, LeftMovingStripsReEnterAt512AndOnlyBandsWithJitterTakeANewHeight) {
    Harness h;
    auto strips = StartSky(h, "0,0,16,16,30,0,0");
    ASSERT_EQ(strips.size(), 21u);
    struct Case {
        int Strip;
        double SetX, X; // x set before a frame, x after it
        int YJitter;
        bool Wraps;
    };
    const Case cases[] = {
        {0, -144.5, 511.6, 4, true},     // band 1, past its bound
        {1, -144.0, -144.4, 4, false},   // band 1, on its bound: not yet
        {5, -96.5, 511.8, 2, true},      // band 2
        {12, -290.25, 511.9, 0, true},   // band 3 keeps its height
        {16, -224.125, 511.95, 0, true}, // band 4 keeps its height
    };
    for (const Case& c : cases) {
        AcrossBgObjectTask& strip = *strips[size_t(c.Strip)];
        std::set<double> heights;
        for (int wrap = 0; wrap < 12; ++wrap) {
            const double y = strip.PosY;
            strip.PosX = c.SetX;
            h.RunFrames(1);
            EXPECT_NEAR(strip.PosX, c.X, 1e-9) << "strip " << c.Strip;
            if (c.YJitter == 0 || !c.Wraps) {
                EXPECT_EQ(strip.PosY, y) << "strip " << c.Strip;
            }
            EXPECT_LE(std::fabs(strip.PosY - strip.BaseY), c.YJitter) << "strip " << c.Strip;
            heights.insert(strip.PosY);
        }
        if (c.YJitter > 0 && c.Wraps) {
            EXPECT_GT(heights.size(), 1u) << "strip " << c.Strip << " takes a new height at each wrap";
        }
    }
}

TEST(AcrossBgObjectTaskTest, RightMovingStripReEntersAtMinusItsBound) {
    Harness h;
    h.WriteDataFile("map/sky.txt", GimmickMapText(21, 40, 30, 0, 0, {}, {}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/sky.txt"));
    auto* strip = new AcrossBgObjectTask(598, 50, 0, 0, 32, 16, 0, 20, 1.0, 600, "cloud", 0, 0, 0, 0);
    const double expected[4] = {599, 600, 601, -599};
    for (double x : expected) {
        h.RunFrames(1);
        EXPECT_EQ(strip->PosX, x);
        EXPECT_EQ(strip->PosY, 50.0);
    }
}

TEST(AcrossBgObjectTaskTest, CarriedIntoANewMapAStripMovesOnlyVerticallyByItsFlagAndDrawsWithTheNewMapsCloud) {
    struct Case {
        const char* Record;
        bool Follows;
    };
    for (const Case& c : {Case{"0,0,16,16,30,0,1", false}, Case{"0,0,16,16,30,1,1", true}}) {
        Harness h;
        auto strips = StartSky(h, c.Record);
        ASSERT_EQ(strips.size(), 21u);
        h.RunFrames(1);
        ASSERT_EQ(ScrollX, 0);
        ASSERT_EQ(ScrollY, 0);
        const double x = strips[16]->PosX, y = strips[16]->PosY, baseY = strips[16]->BaseY;

        // The next map starts with its camera at (64, 160): the kept tasks are shifted by that much. Its own
        // "cloud" sheet is red.
        WritePlainSheet(h, "cloud", 200, 144, Red);
        h.WriteDataFile("map/next.txt", GimmickMapText(31, 100, 60, 64, 160, {"cloud"}, {}));
        h.StartMapScene("./map/next.txt", true);
        EXPECT_EQ(strips[16]->PosX, x + -0.05) << "the frame that ended the first map";
        EXPECT_EQ(strips[16]->PosY, y + (c.Follows ? 160 : 0));
        EXPECT_EQ(strips[16]->BaseY, baseY);

        h.RunFrames(1);
        const int screenY = int(strips[16]->PosY) - (c.Follows ? ScrollY : 0) + 6;
        ASSERT_TRUE(screenY >= 0 && screenY < 288) << screenY;
        EXPECT_EQ(h.Pixel(int(strips[16]->PosX) + 10, screenY), Red) << c.Record;

        // Band 4 has no jitter: wrapping, it keeps the height it was shifted to.
        strips[16]->PosX = -224.125;
        h.RunFrames(1);
        EXPECT_NEAR(strips[16]->PosX, 511.95, 1e-9);
        EXPECT_EQ(strips[16]->PosY, y + (c.Follows ? 160 : 0)) << c.Record;
    }
}

TEST(AcrossBgObjectTaskTest, AStripIsDrawnAtItsTruncatedPositionWithItsSeeThroughTexels) {
    Harness h;
    WriteCoordinateSheet(h, "cloud", 256, 256, {{3, 99}});
    h.WriteDataFile("map/sky.txt", GimmickMapText(21, 100, 60, 0, 0, {"cloud"}, {"0,0,16,16,30,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/sky.txt"));
    auto* backdrop = new Backdrop(40, 60, 80);
    h.RunFrames(1);
    auto strips = h.Tasks<AcrossBgObjectTask>();
    ASSERT_EQ(strips.size(), 21u);
    AcrossBgObjectTask* strip = strips[13]; // band 3 at x 200, y 120: (0, 96), 200 x 24
    for (int n = 0; n < 12; ++n) {
        h.RunFrames(1);
        const int x = int(strip->PosX);
        EXPECT_EQ(h.Pixel(x + 5, 122), SheetTexel(5, 98)) << strip->PosX;
        EXPECT_EQ(h.Pixel(x + 150, 143), SheetTexel(150, 119)) << strip->PosX;
        EXPECT_EQ(h.Pixel(x + 3, 123), backdrop->Colour) << strip->PosX;
    }
}
