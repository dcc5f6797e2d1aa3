// Every kind of map object on one score-attack map, played with random input through the real entry point:
// the stage enemies, gimmicks and events meet the player, its attacks, the butterflies and each other in ways
// no single fixture arranges. Nothing may crash or trip a sanitizer, and the objects must really be built.
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/TaskTables.h"
#include "tests/core/MapFixture.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

constexpr int Width = 140, Height = 30; // tiles
constexpr int GroundRow = 26;
constexpr int FramesPerSeed = 3000;

// A flat floor with a few ledges, and one record of every kind the factory knows, spread along it.
std::string SoakMapText() {
    std::ostringstream text;
    text << "11," << Width << ',' << Height << ",0,-1\n1\nstart,0,128,0,0\n0\n";
    text << (LastMapKind - FirstMapKind + 1) << ",0\n";
    for (int kind = FirstMapKind; kind <= LastMapKind; ++kind) {
        int x = 96 + 40 * (kind - FirstMapKind);
        text << x << ',' << GroundRow * 16 - 64 << ",64,48," << kind << ',' << kind % 2 << ",1\n";
    }
    text << "1,20\nchip,ground,15," << Width << ',' << Height << ",12,0\n";
    return text.str();
}

std::string SoakGround() {
    std::string tiles(size_t(Width) * Height, '\0');
    for (int y = GroundRow; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            tiles[size_t(y) * Width + x] = 16;
    for (int x = 20; x < 30; ++x)
        tiles[size_t(GroundRow - 5) * Width + x] = 16;
    for (int x = 60; x < 66; ++x)
        tiles[size_t(GroundRow - 8) * Width + x] = 16;
    return tiles;
}

class StageObjectsSoak : public testing::TestWithParam<int> {};

TEST_P(StageObjectsSoak, EveryKindOfMapObjectSurvivesRandomPlay) {
    Harness h;
    ASSERT_TRUE(h.LinkGeneratedData()) << "the data folder has not been generated";
    h.WriteDataFile("map/soak.txt", SoakMapText());
    h.WriteDataFile("map/ground.lyr", SoakGround());
    WriteChipSheetFile(h.DataPath("map/mapchips/chip.png").string());
    h.Start();
    ASSERT_EQ(h.StartMapScene("./map/soak.txt", false), 0);
    ASSERT_TRUE(Current().Valid);
    int built = 0;
    for (int table = 0; table < TaskTableCount; ++table)
        built += TaskCounts[table];
    EXPECT_GT(built, 40) << "the start records were built";

    std::mt19937 pick{uint32_t(GetParam())};
    int hold = 0;
    for (int frame = 0; frame < FramesPerSeed; ++frame) {
        if (hold-- <= 0) {
            hold = int(pick() % 30);
            for (int key : {200, 203, 205, 208, 44})
                h.HoldKey(key, pick() % 100 < 35);
        }
        if (h.RunFrames(1) == 0)
            break;
        // A death or a menu leaves the map: play it again from its start.
        if (GameMode == ModeTitle || (SceneFrame > 600 && Frozen && Paused)) {
            h.ReleaseAllKeys();
            h.StartMapScene("./map/soak.txt", false);
        }
    }
    h.Quit();
}

INSTANTIATE_TEST_SUITE_P(Seeds, StageObjectsSoak, testing::Range(1, 4));

} // namespace
