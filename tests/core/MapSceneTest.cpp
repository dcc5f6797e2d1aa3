// Maps played through the real frame loop: layers on the composed surface, and records spawned on sight.
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "tests/core/MapFixture.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Camera at (240, 0), locked every way so that it stays there whatever the player does.
const char* ParallaxMap = "0,64,18,15,-1\n"
                          "1\nstart,240,0,0,0\n"
                          "0\n"
                          "0,0\n"
                          "2,20\n"
                          "chip,front,10,64,18,12,0\n"
                          "chip,back,12,64,18,6,0\n";

} // namespace

TEST(MapScene, LayersScrollByTheirParallaxAndAnimateOnTheComposedSurface) {
    Harness h;
    WriteChipSheetFile(h.DataPath("map/mapchips/chip.png").string());
    WriteChipSheetFile(h.DataPath("map/mapchips/stones.png").string());
    h.WriteDataFile("map/mapchips/chip.txt", "50,4,8\n");
    h.WriteDataFile("map/parallax.txt", ParallaxMap);
    std::string front(64 * 18, '\0'), back(64 * 18, '\0');
    front[15] = 50; // map x 240: the view's left edge
    front[16] = 60;
    for (int i = 0; i < 64 * 18; ++i)
        back[i] = char(100 + i % 64);
    h.WriteDataFile("map/front.lyr", front);
    h.WriteDataFile("map/back.lyr", back);
    h.Start();
    ASSERT_EQ(h.StartMapScene("./map/parallax.txt", true), 0);

    h.RunFrames(1);
    ASSERT_EQ(ScrollX, 240);
    ASSERT_EQ(Current().Layers[1].ScrollX, 120);
    struct Case {
        int frames; // more frames to run
        int code;   // of the animated tile
    } cases[] = {{0, 50}, {8, 51}, {8, 52}, {8, 53}, {8, 50}};
    for (const Case& c : cases) {
        h.RunFrames(c.frames);
        EXPECT_EQ(h.Pixel(0, 0), ChipColour(50 + int(TileAnimFrame / 8 % 4)));
        EXPECT_EQ(h.Pixel(0, 0), ChipColour(c.code)) << "tile animation frame " << TileAnimFrame;
        EXPECT_EQ(h.Pixel(16, 0), ChipColour(60));
        // The back layer moves at half speed: its column 7 (map x 112..127) stands at the left edge.
        EXPECT_EQ(h.Pixel(0, 20), ChipColour(107));
        EXPECT_EQ(h.Pixel(7, 20), ChipColour(107));
        EXPECT_EQ(h.Pixel(8, 20), ChipColour(108));
        EXPECT_EQ(h.Pixel(511, 287), ChipColour(100 + (120 + 511) / 16));
    }
}

namespace {
std::vector<int> Spawned;
void RecordSpawn(const MapObjectData& record) {
    Spawned.push_back(record.P1);
}
} // namespace

TEST(MapScene, RecordsInSightGoThroughTheFactoryOnce) {
    MapObjectBuilder saved = MapObjectBuilders[31 - FirstMapKind];
    MapObjectBuilders[31 - FirstMapKind] = RecordSpawn;
    Spawned.clear();
    Harness h;
    h.WriteDataFile("map/sight.txt",
                    "0,200,100,15,-1\n1\nstart,1000,500,0,0\n0\n1,6\n"
                    "0,0,10,10,31,1,0\n"       // a start record, far away: built at the start
                    "1100,600,10,10,31,2,0\n"  // in view
                    "1100,600,10,10,50,3,0\n"  // in view, a kind without a builder: marked, nothing built
                    "1100,600,10,10,-31,4,0\n" // in view, skipped: negative kind
                    "3000,600,10,10,31,5,0\n"  // out of sight
                    "927,520,10,10,31,6,0\n"   // right edge 63 pixels left of the view
                    "926,520,10,10,31,7,0\n"); // 64 pixels left
    h.Start();
    h.StartMapScene("./map/sight.txt", false);
    EXPECT_EQ(Spawned, (std::vector<int>{1}));
    h.RunFrames(3);
    EXPECT_EQ(Spawned, (std::vector<int>{1, 2, 6}));
    const MapData& map = Current();
    EXPECT_EQ(map.Objects[1].Spawned, 1);
    EXPECT_EQ(map.Objects[2].Spawned, 1);
    EXPECT_EQ(map.Objects[3].Spawned, 0);
    EXPECT_EQ(map.Objects[4].Spawned, 0);
    EXPECT_EQ(map.Objects[6].Spawned, 0);
    MapObjectBuilders[31 - FirstMapKind] = saved;
}
