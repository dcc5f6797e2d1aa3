// The generated ending map, loaded with the game's own loader and started the way the countdown starts it.
#include "core/MapData.h"
#include "core/SolidBox.h"
#include "screens/TovikEndingDoorTask.h"
#include "tests/harness/Harness.h"
#include "tests/tools/GeneratedContent.h"

#include <gtest/gtest.h>

namespace {

class EndingMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SolidBoxCount = 0;
        ScopedWorkingFolder folder(content_test::GeneratedData());
        Map = new MapData;
        LoadResult = Map->Load("./map/ending.txt");
        Arena = new MapData;
        ArenaResult = Arena->Load("./map/map2.txt");
    }
    static void TearDownTestSuite() {
        delete Map;
        delete Arena;
        Map = Arena = nullptr;
    }
    static MapData* Map;
    static MapData* Arena;
    static int LoadResult, ArenaResult;

    int Ground(int col, int row) const {
        const LayerData& l = Map->Layers[0];
        return l.Tiles[size_t(row) * l.Width + col];
    }
};

MapData* EndingMap::Map = nullptr;
MapData* EndingMap::Arena = nullptr;
int EndingMap::LoadResult = 0;
int EndingMap::ArenaResult = 0;

} // namespace

TEST_F(EndingMap, LoadsAsTheEndingWithTheDoorsSheetAndItsTwoScenes) {
    ASSERT_EQ(LoadResult, 0);
    EXPECT_EQ(Map->StageValue, 22);
    EXPECT_EQ(Map->Width, 32); // one screen: the ending's texts are fixed to the screen
    EXPECT_EQ(Map->Height, 18);
    EXPECT_GT(Map->GetGraphic("etc"), 0);
    ASSERT_GE(Map->LayerCount, 3);
    // The door draws at list 18: both scenes lie behind it.
    EXPECT_GT(Map->Layers[1].DrawLayer, 18);
    EXPECT_GT(Map->Layers[2].DrawLayer, 18);
    EXPECT_LE(Map->Layers[1].DrawLayer, 28);
    EXPECT_LE(Map->Layers[2].DrawLayer, 28);
    ASSERT_GE(Map->SubMapCount, 1);
    EXPECT_EQ(Map->SubMaps[0].CameraX, 0);
    EXPECT_EQ(Map->SubMaps[0].CameraY, 0);
    EXPECT_EQ(Map->SubMaps[0].PlayerDX, -32); // the scripted player walks in from off screen
    EXPECT_EQ(Map->SubMaps[0].PlayerDY, 192);
}

TEST_F(EndingMap, ScoreAttackMapLeadsToItWithItsOwnStart) {
    ASSERT_EQ(ArenaResult, 0);
    ASSERT_GE(Arena->SubMapCount, 2);
    EXPECT_STREQ(Arena->SubMaps[1].Path, "./map/ending.txt");
    EXPECT_EQ(Arena->SubMaps[1].CameraX, 0);
    EXPECT_EQ(Arena->SubMaps[1].CameraY, 0);
    EXPECT_EQ(Arena->SubMaps[1].PlayerDX, -32);
    EXPECT_EQ(Arena->SubMaps[1].PlayerDY, 192);
}

TEST_F(EndingMap, ScriptedPlayerWalksOnTheFloorFromOffScreenLeftToTheDoorAndBack) {
    ASSERT_EQ(LoadResult, 0);
    // It starts at (-32, 192), stands with its feet at y 224, walks to x 352 at most and leaves to x -32: the
    // body's rows (12..13) are open everywhere it goes, the floor row is rock, and column 0 carries the floor
    // (and the open air above it) outward to the left.
    for (int col = 0; col < 32; ++col) {
        for (int row = 0; row < 14; ++row) {
            EXPECT_EQ(Ground(col, row), 0) << col << "," << row;
        }
        EXPECT_EQ(Ground(col, 14), 16) << col;
    }
    const LayerData& ground = Map->Layers[0];
    EXPECT_EQ(ground.GetTile(-40, 14 * 16, false, false), 16);
    EXPECT_EQ(ground.GetTile(-40, 13 * 16, false, false), 0);
}

TEST_F(EndingMap, DoorStandsOnTheFloorWhereTheEndingBuildsItAndTheSceneBehindStartsHidden) {
    Harness h;
    ASSERT_TRUE(h.LinkGeneratedData());
    h.Start();
    ASSERT_EQ(h.StartMapScene("./map/ending.txt", false), 0);
    h.RunFrames(2);
    TovikEndingDoorTask* door = h.FindTask<TovikEndingDoorTask>();
    ASSERT_NE(door, nullptr);
    const MapData& map = Current();
    const LayerData& ground = map.Layers[0];
    const int left = int(door->PosX), top = int(door->PosY), right = left + door->Width, bottom = top + door->Height;
    EXPECT_EQ(bottom % 16, 0);
    for (int x = left; x < right; ++x) {
        for (int y = top; y < bottom; ++y) {
            ASSERT_EQ(ground.GetTile(x - map.CameraX, y - map.CameraY, false, true), 0) << x << "," << y;
        }
        ASSERT_EQ(ground.GetTile(x - map.CameraX, bottom - map.CameraY, false, true), 16) << x;
    }
    // The door is on screen where the ending's camera stands.
    EXPECT_GE(left - map.CameraX, 0);
    EXPECT_LE(right - map.CameraX, 512);
    EXPECT_EQ(map.Layers[2].Alpha, 0);
    EXPECT_EQ(map.Layers[1].Alpha, 255);
    h.Quit();
}
