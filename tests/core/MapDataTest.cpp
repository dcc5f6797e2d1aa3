/*
 * Drives MapData through Load, LoadFromMemory and Unload against files written into a temporary
 * data folder, and checks the parsed fields, result codes, clamped ranges and the release of
 * images and solid boxes. Each MapLoad test gets a fresh TempDataFolder and MapData, and SetUp
 * zeroes the global SolidBoxCount so boxes from one test don't count in the next.
 * WriteFullMapFiles lays down FullMap with every picture and layer file it names. Cases then
 * delete single files or feed text from memory to reach each failure path and limit. ImageAlive is
 * how the tests see whether an image handle was released.
 */
#include "core/MapData.h"

#include "core/MapText.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/core/MapFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests read a false result as the handle's image having been released.
bool ImageAlive(int handle) {
    int w = 0, h = 0;
    return HeadlessImagePixels(handle, &w, &h) != nullptr;
}

// Read in order: stage, width, height, scroll lock, music; the sub-map count and its records, the
// first of which supplies the camera position; the graphic count and names; the start and view
// object counts, then seven-field objects; and the layer count with the stones' draw list, then
// layer records of mapchip, file, draw list, width, height, parallax and outline flag. The CRLF
// line ends are read as part of the text.
const char* FullMap = "# a map with everything\r\n"
                      "11,40,20,4,3\r\n"
                      "2\r\n"
                      "map3,16,32,100,200\r\n"
                      "ending,1,2,3,4\r\n"
                      "2\r\n"
                      "door\r\n"
                      "enemy4\r\n"
                      "1,2\r\n"
                      "10,20,30,40,31,1,2\r\n"
                      "100,0,16,16,50,0,0\r\n"
                      "200,0,16,16,48,5,-6\r\n"
                      "2,20\r\n"
                      "chip,ground,15,40,20,12,0\r\n"
                      "sky,back,25,30,10,6,1\r\n";

// A one-pixel picture is enough for an image load to succeed; its colour is never checked.
void WriteTinyPng(const std::string& path) {
    uint32_t pixel = 0xFFFF0000u;
    WritePng(path, 1, 1, &pixel);
}

// The layer files match their layer sizes: 40x20 gives 800 bytes for ground and 30x10 gives 300
// for back. stones.png is needed for the two stone layers that every map gets.
void WriteFullMapFiles() {
    WriteDataFile("./map/full.txt", FullMap);
    WriteTinyPng("./graphics/door.png");
    WriteTinyPng("./graphics/enemy4.png");
    WriteTinyPng("./map/mapchips/chip.png");
    WriteTinyPng("./map/mapchips/sky.png");
    WriteTinyPng("./map/mapchips/stones.png");
    WriteLayerFile("ground", std::vector<uint8_t>(800, 16));
    WriteLayerFile("back", std::vector<uint8_t>(300, 2));
}

// SolidBoxCount is a global, so it is reset here: Unload(false) keeps boxes and some tests count
// them.
class MapLoad : public ::testing::Test {
protected:
    TempDataFolder Folder;
    MapData Map;
    void SetUp() override { SolidBoxCount = 0; }
};

} // namespace

TEST_F(MapLoad, ReadsEveryFieldOfTheMapText) {
    WriteFullMapFiles();
    ASSERT_EQ(Map.Load("./map/full.txt"), 0);
    EXPECT_EQ(Map.Valid, 1);
    EXPECT_STREQ(Map.Path, "./map/full.txt");
    EXPECT_EQ(Map.StageValue, 11);
    EXPECT_EQ(Map.Width, 40);
    EXPECT_EQ(Map.Height, 20);
    EXPECT_EQ(Map.ScrollLock, 4);
    EXPECT_EQ(Map.MusicId, 3);

    ASSERT_EQ(Map.SubMapCount, 2);
    EXPECT_STREQ(Map.SubMaps[0].Path, "./map/map3.txt");
    EXPECT_STREQ(Map.SubMapPath(1), "./map/ending.txt");
    // Indices outside 0..SubMapCount-1 give null instead of reading past the list.
    EXPECT_EQ(Map.SubMapPath(2), nullptr);
    EXPECT_EQ(Map.SubMapPath(-1), nullptr);
    EXPECT_EQ(Map.SubMaps[1].PlayerDY, 4);
    // The camera takes the first sub-map's two numbers, 16 and 32.
    EXPECT_EQ(Map.CameraX, 16);
    EXPECT_EQ(Map.CameraY, 32);

    ASSERT_EQ(Map.GraphicCount, 2);
    EXPECT_STREQ(Map.Graphics[1].Name, "enemy4");
    EXPECT_GT(Map.GetGraphic("door"), 0);
    EXPECT_EQ(Map.GetGraphic("enemy4"), Map.Graphics[1].Graphic);
    // The lookup is case-sensitive, and an unknown name gives 0.
    EXPECT_EQ(Map.GetGraphic("Door"), 0);
    EXPECT_EQ(Map.GetGraphic("traps"), 0);

    ASSERT_EQ(Map.StartObjectCount, 1);
    ASSERT_EQ(Map.ViewObjectCount, 2);
    const MapObjectData& first = Map.Objects[0];
    EXPECT_EQ(first.X, 10);
    EXPECT_EQ(first.Y, 20);
    EXPECT_EQ(first.W, 30);
    EXPECT_EQ(first.H, 40);
    EXPECT_EQ(first.Kind, 31);
    EXPECT_EQ(first.P1, 1);
    EXPECT_EQ(first.P2, 2);
    // P2 keeps its sign, and no record is spawned by loading.
    EXPECT_EQ(Map.Objects[2].P2, -6);
    EXPECT_EQ(Map.Objects[2].Spawned, 0);

    ASSERT_EQ(Map.LayerCount, 2);
    const LayerData& ground = Map.Layers[0];
    EXPECT_STREQ(ground.ChipName, "chip");
    EXPECT_STREQ(ground.FileName, "ground");
    EXPECT_EQ(ground.DrawLayer, 15);
    EXPECT_EQ(ground.Width, 40);
    EXPECT_EQ(ground.Height, 20);
    EXPECT_EQ(ground.Parallax, 12);
    EXPECT_EQ(ground.Outlined, 0);
    EXPECT_EQ(ground.Tiles[799], 16);
    // The buffer reaches past the 800 cells the file filled, and that part reads 0.
    EXPECT_EQ(ground.Tiles[800], 0);
    const LayerData& sky = Map.Layers[1];
    EXPECT_EQ(sky.Parallax, 6);
    EXPECT_EQ(sky.Outlined, 1);
    EXPECT_EQ(sky.Tiles[0], 2);

    // Indices 2 and 3 are the stone layers that follow the map's own two. They copy layer 0's size
    // and parallax, use the stones sheet with the file name "none", and draw in the list from the
    // "2,20" line (20) and the one below it (19).
    for (int i = 2; i < 4; ++i) {
        const LayerData& stone = Map.Layers[i];
        EXPECT_STREQ(stone.ChipName, "stones");
        EXPECT_STREQ(stone.FileName, "none");
        EXPECT_EQ(stone.Width, 40);
        EXPECT_EQ(stone.Height, 20);
        EXPECT_EQ(stone.Parallax, 12);
    }
    EXPECT_EQ(Map.Layers[2].DrawLayer, 20);
    EXPECT_EQ(Map.Layers[3].DrawLayer, 19);
    EXPECT_EQ(Map.Layers[2].Outlined, 0);
    EXPECT_EQ(Map.Layers[3].Outlined, 1);
    EXPECT_EQ(Map.Layers[3].Glow, 1);
    EXPECT_GT(Map.Layers[2].ChipGraphic, 0);
    // Both stone layers share one loaded sheet.
    EXPECT_EQ(Map.Layers[3].ChipGraphic, Map.Layers[2].ChipGraphic);
    Map.Unload(true);
}

TEST_F(MapLoad, ResultIsTheFirstFailureInLoadOrder) {
    struct Case {
        const char* missing[2];
        int result;
    } cases[] = {
        {{nullptr, nullptr}, 0},
        {{"./graphics/enemy4.png", nullptr}, -4},
        {{"./map/mapchips/sky.png", nullptr}, -5},
        {{"./map/mapchips/stones.png", nullptr}, -5},
        {{"./map/back.lyr", nullptr}, -7},
        {{"./map/back.lyr", "./graphics/door.png"}, -4},
        {{"./map/back.lyr", "./map/mapchips/chip.png"}, -5},
        {{"./map/mapchips/chip.txt", nullptr}, 0},
    };
    for (const Case& c : cases) {
        WriteFullMapFiles();
        for (const char* path : c.missing)
            if (path)
                std::filesystem::remove(path);
        EXPECT_EQ(Map.Load("./map/full.txt"), c.result) << c.missing[0];
        // A failed picture or layer file still leaves the map Valid.
        EXPECT_EQ(Map.Valid, 1);
        Map.Unload(true);
    }
}

// A missing file, a path too long to hold, any path with "..", even one that leads back into
// ./map, and null all give -1. Each case first loads full.txt, so the test also shows that the
// failure empties the old map.
TEST_F(MapLoad, MissingFilesAndBadPathsLeaveTheSlotEmpty) {
    WriteFullMapFiles();
    std::string longPath = "./map/" + std::string(100, 'a') + ".txt";
    WriteDataFile(longPath, FullMap);
    WriteDataFile("../outside.txt", FullMap);
    const char* paths[] = {"./map/absent.txt", longPath.c_str(), "../outside.txt", "./map/../map/full.txt", nullptr};
    for (const char* path : paths) {
        ASSERT_EQ(Map.Load("./map/full.txt"), 0);
        EXPECT_EQ(Map.Load(path), -1) << (path ? path : "null");
        EXPECT_EQ(Map.Valid, 0);
        EXPECT_EQ(Map.Layers, nullptr);
        EXPECT_EQ(Map.SubMapCount, 0);
    }
    std::filesystem::remove("../outside.txt");
}

TEST_F(MapLoad, LoadingIntoALoadedSlotReleasesTheOldMapAndKeepsTheSolidBoxes) {
    WriteFullMapFiles();
    ASSERT_EQ(Map.Load("./map/full.txt"), 0);
    int door = Map.GetGraphic("door");
    int chip = Map.Layers[0].ChipGraphic;
    ASSERT_TRUE(ImageAlive(door));
    // The box is added before the reload, so it must survive it.
    ASSERT_EQ(AddSolidBox(0, 0, 16, 16, BoxSolid, 0, 0), 1);
    WriteDataFile("./map/small.txt", GroundMapText(4, 4));
    EXPECT_EQ(Map.Load("./map/small.txt"), 0);
    // Handles taken from the first map no longer have pixels after the second load.
    EXPECT_FALSE(ImageAlive(door));
    EXPECT_FALSE(ImageAlive(chip));
    EXPECT_EQ(SolidBoxCount, 1);
    EXPECT_EQ(Map.LayerCount, 1);
    EXPECT_EQ(Map.GraphicCount, 0);
}

TEST_F(MapLoad, LoadingFromItsOwnSubMapListWorks) {
    WriteFullMapFiles();
    WriteDataFile("./map/map3.txt", GroundMapText(4, 4));
    ASSERT_EQ(Map.Load("./map/full.txt"), 0);
    // The path lies in the list that the load frees first.
    EXPECT_EQ(Map.Load(Map.SubMapPath(0)), 0);
    // Path and Width come from map3.txt, so the argument was read intact even though its list is
    // freed during the load.
    EXPECT_STREQ(Map.Path, "./map/map3.txt");
    EXPECT_EQ(Map.Width, 4);
}

TEST_F(MapLoad, UnloadEmptiesTheSlotOnceAndIsHarmlessWhenEmpty) {
    WriteFullMapFiles();
    ASSERT_EQ(Map.Load("./map/full.txt"), 0);
    int sky = Map.Layers[1].ChipGraphic;
    AddSolidBox(0, 0, 16, 16, BoxSolid, 0, 0);
    // Unload(false) frees the images and lists and zeroes the camera, but keeps the solid boxes.
    Map.Unload(false);
    EXPECT_EQ(SolidBoxCount, 1);
    EXPECT_FALSE(ImageAlive(sky));
    EXPECT_EQ(Map.Valid, 0);
    EXPECT_EQ(Map.LayerCount, 0);
    EXPECT_EQ(Map.GraphicCount, 0);
    EXPECT_EQ(Map.StartObjectCount + Map.ViewObjectCount, 0);
    EXPECT_EQ(Map.CameraX, 0);
    EXPECT_EQ(Map.CameraY, 0);
    // Size, locks, music, stage and path stay.
    EXPECT_EQ(Map.Width, 40);
    EXPECT_EQ(Map.ScrollLock, 4);
    EXPECT_EQ(Map.MusicId, 3);
    EXPECT_EQ(Map.StageValue, 11);
    EXPECT_STREQ(Map.Path, "./map/full.txt");
    Map.Unload(true);
    // A second Unload(true) on an already empty slot must do nothing.
    Map.Unload(true);
    EXPECT_EQ(SolidBoxCount, 0);
    // With no layers at all, both lookups give null. Compare the cut map below, where the stone
    // layers still exist.
    EXPECT_EQ(Map.LayerOrNull(0), nullptr);
    EXPECT_EQ(Map.StoneLayerOrNull(0), nullptr);
}

TEST_F(MapLoad, LayersWithTheSameMapchipShareOneSheetAndAnimTable) {
    WriteTinyPng("./map/mapchips/chip.png");
    WriteDataFile("./map/mapchips/chip.txt", "20,4,8\n");
    WriteDataFile("./map/two.txt", "0,4,4,0,0\n1\nstart,0,0,0,0\n0\n0,0\n2,20\n"
                                   "chip,a,15,4,4,12,0\nchip,b,16,4,4,12,0\n");
    // Both layers name chip, so its sheet and chip.txt table are loaded once and shared. The
    // result is -7 because a.lyr and b.lyr are never written, yet the layers keep their sheet.
    ASSERT_EQ(Map.Load("./map/two.txt"), -7);
    int sheet = Map.Layers[0].ChipGraphic;
    EXPECT_GT(sheet, 0);
    EXPECT_EQ(Map.Layers[1].ChipGraphic, sheet);
    EXPECT_EQ(Map.Layers[1].Anim[0].Tile, 20);
    EXPECT_EQ(Map.Layers[1].Anim[0].Period, 8);
    Map.Unload(true);
    // The one unload frees the shared sheet.
    EXPECT_FALSE(ImageAlive(sheet));
}

TEST_F(MapLoad, AMapCutShortReadsZerosAndEmptyNames) {
    // The stage, the width and half a sub-map.
    Map.LoadFromMemory("./map/cut.txt", "11,40,20,0,2\n1\nstart,8", 22);
    EXPECT_EQ(Map.Valid, 1);
    EXPECT_EQ(Map.Width, 40);
    EXPECT_EQ(Map.SubMapCount, 1);
    EXPECT_EQ(Map.CameraX, 8);
    // Fields the text never reaches read as zero.
    EXPECT_EQ(Map.CameraY, 0);
    EXPECT_EQ(Map.GraphicCount, 0);
    EXPECT_EQ(Map.LayerCount, 0);
    // Without a layer 0 the stone layers have nothing to copy: they are empty and draw nowhere.
    ASSERT_NE(Map.StoneLayerOrNull(1), nullptr);
    EXPECT_EQ(Map.StoneLayerOrNull(0)->Width, 0);
    EXPECT_EQ(Map.StoneLayerOrNull(0)->Parallax, 12);
    // A negative x gives 0 straight away, even on a layer with no cells.
    EXPECT_EQ(Map.StoneLayerOrNull(0)->GetTile(-20, 8, false, false), 0);
    EXPECT_EQ(Map.LayerOrNull(0), nullptr);
    EmptyDrawLists();
    Map.DrawRegistLayers();
    for (int list = 0; list < DrawListCount; ++list)
        EXPECT_EQ(DrawCounts[list], 0);

    const char* text = "1,2";
    Map.LoadFromMemory("./map/cut.txt", text, 3);
    EXPECT_EQ(Map.StageValue, 1);
    EXPECT_EQ(Map.Width, 2);
    EXPECT_EQ(Map.Height, 0);
    EXPECT_EQ(Map.MusicId, 0);
    EXPECT_EQ(Map.SubMapCount, 0);
    // Null text with length 0 still gives a valid, empty map.
    Map.LoadFromMemory("./map/cut.txt", nullptr, 0);
    EXPECT_EQ(Map.Valid, 1);
}

TEST_F(MapLoad, CountsAreHeldToOneByteAndMatchTheirLists) {
    std::string text = "0,4,4,0,0\n300\n";
    Map.LoadFromMemory("./map/c.txt", text.data(), text.size());
    // 300 is held to 255, not wrapped to 44. Every one of the 255 records is filled, and past the
    // end of the text each name is empty, which gives "./map/.txt".
    ASSERT_EQ(Map.SubMapCount, 255);
    EXPECT_STREQ(Map.SubMaps[254].Path, "./map/.txt");
    text = "0,4,4,0,0\n-1\n-5\n-1,999\n-3,0\n";
    Map.LoadFromMemory("./map/c.txt", text.data(), text.size());
    // Negative counts become 0 and 999 becomes 255. The view list still gets its 255 zeroed
    // records.
    EXPECT_EQ(Map.SubMapCount, 0);
    EXPECT_EQ(Map.GraphicCount, 0);
    EXPECT_EQ(Map.StartObjectCount, 0);
    EXPECT_EQ(Map.ViewObjectCount, 255);
    EXPECT_EQ(Map.Objects[254].Kind, 0);
    EXPECT_EQ(Map.LayerCount, 0);
}

TEST_F(MapLoad, NumbersAndDrawListsAreHeldWithinTheirRanges) {
    std::string text = "0,99999999999,-99999999999,260,0\n1\ns,-99999999999,5,0,0\n0\n0,1\n"
                       "99999999999,0,99999999999,1,50,-99999999999,2\n"
                       "3,0\nc,f,40,4,4,99999999999,0\nc,f,-3,4,4,12,1\nc,f,28,4,4,12,2\n";
    Map.LoadFromMemory("./map/n.txt", text.data(), text.size());
    // Numbers beyond MapNumberLimit are clamped to plus or minus that limit instead of
    // overflowing.
    EXPECT_EQ(Map.Width, MapNumberLimit);
    EXPECT_EQ(Map.Height, -MapNumberLimit);
    EXPECT_EQ(Map.ScrollLock, 4); // a byte: 260 mod 256
    EXPECT_EQ(Map.CameraX, -MapNumberLimit);
    EXPECT_EQ(Map.Objects[0].X, MapNumberLimit);
    EXPECT_EQ(Map.Objects[0].W, MapNumberLimit);
    EXPECT_EQ(Map.Objects[0].P1, -MapNumberLimit);
    // Draw lists are held within 0..28: 40 becomes 28 and -3 becomes 0.
    EXPECT_EQ(Map.Layers[0].DrawLayer, 28);
    EXPECT_EQ(Map.Layers[0].Parallax, MapNumberLimit);
    EXPECT_EQ(Map.Layers[1].DrawLayer, 0);
    EXPECT_EQ(Map.Layers[1].Outlined, 1);
    // An outline flag of 2 reads as 0.
    EXPECT_EQ(Map.Layers[2].Outlined, 0);
    // A stone draw list of 0 would put the emblem layer in list -1.
    EXPECT_EQ(Map.Layers[3].DrawLayer, 1);
    EXPECT_EQ(Map.Layers[4].DrawLayer, 0);
}

// A layer keeps its width and drops rows until width times height fits 34560 cells. So 200x200
// keeps 172 rows (200*172=34400, and 173 rows would go over), and 34560x5 keeps 1. A width that
// alone exceeds the limit, or a size not above zero, gives a 0x0 layer. The stone layers copy
// whatever size was kept.
TEST_F(MapLoad, LayerSizesThatCannotBeHeldGiveEmptyOrShortenedLayers) {
    struct Case {
        int width, height, keptWidth, keptHeight;
    } cases[] = {
        {40, 20, 40, 20}, {192, 180, 192, 180}, {200, 200, 200, 172}, {34560, 5, 34560, 1}, {0, 10, 0, 0},
        {10, 0, 0, 0},    {-100, -100, 0, 0},   {40000, 1, 0, 0},     {-5, 10, 0, 0},       {1, 99999, 1, 34560},
    };
    for (const Case& c : cases) {
        std::string text = "0,4,4,0,0\n0\n0\n0,0\n1,20\nchip,g,15," + std::to_string(c.width) + "," +
                           std::to_string(c.height) + ",12,0\n";
        Map.LoadFromMemory("./map/s.txt", text.data(), text.size());
        EXPECT_EQ(Map.Layers[0].Width, c.keptWidth) << c.width << "x" << c.height;
        EXPECT_EQ(Map.Layers[0].Height, c.keptHeight) << c.width << "x" << c.height;
        EXPECT_EQ(Map.Layers[1].Width, c.keptWidth);
        EXPECT_EQ(Map.Layers[2].Height, c.keptHeight);
        // Every layer answers at once, even one without cells.
        EXPECT_EQ(Map.Layers[0].GetTile(-20, 4, false, false), 0);
        EXPECT_EQ(Map.Layers[0].GetTile(4, -20, false, false), 0);
    }
}

TEST_F(MapLoad, LayerFileFillsRowsAndReadsAtMost34560Bytes) {
    WriteTinyPng("./map/mapchips/chip.png");
    WriteTinyPng("./map/mapchips/stones.png");
    std::vector<uint8_t> bytes(40000, 7);
    // The 192x180 layer holds exactly LayerMaxTiles cells, so this 9 is its last cell, and the
    // bytes past it are never read.
    bytes[LayerMaxTiles - 1] = 9;
    WriteLayerFile("ground", bytes);
    WriteDataFile("./map/big.txt", GroundMapText(192, 180));
    ASSERT_EQ(Map.Load("./map/big.txt"), 0);
    EXPECT_EQ(Map.Layers[0].Tiles[LayerMaxTiles - 1], 9);
    // At 16 pixels a cell this is column 191, row 179, and 179*192+191 = 34559, the last index.
    EXPECT_EQ(Map.Layers[0].GetTile(191 * 16, 179 * 16, false, true), 9);

    // Three bytes fill only the first three cells of row 0, and every other cell reads 0.
    WriteLayerFile("ground", {1, 2, 3});
    WriteDataFile("./map/short.txt", GroundMapText(4, 4));
    ASSERT_EQ(Map.Load("./map/short.txt"), 0);
    // x 32 is column 2, the third byte.
    EXPECT_EQ(Map.Layers[0].GetTile(32, 0, false, true), 3);
    EXPECT_EQ(Map.Layers[0].GetTile(48, 0, false, true), 0);
    EXPECT_EQ(Map.Layers[0].GetTile(0, 16, false, true), 0);
}

TEST_F(MapLoad, NamesOutsideTheDataFolderAreNeverOpened) {
    WriteTinyPng("./map/mapchips/chip.png");
    WriteTinyPng("./map/mapchips/stones.png");
    WriteTinyPng("./graphics/g.png");
    WriteLayerFile("ground", std::vector<uint8_t>(16, 16));
    // c:ground.lyr exists, so its -7 case shows that the name itself is refused, not that the file
    // is missing.
    WriteLayerFile("c:ground", std::vector<uint8_t>(16, 16));
    // The same files, reachable only by climbing out of the data folder and back in.
    std::string up = "../" + Folder.Path().filename().string();
    // With "./map/" and ".txt" this makes a 73-character path, which the last case shows still
    // fits.
    std::string name63(63, 'n');
    WriteDataFile("./map/" + name63 + ".txt", GroundMapText(4, 4));
    struct Case {
        std::string text;
        int result;
    } cases[] = {
        {"0,4,4,0,0\n1\n../map/x,0,0,0,0\n1\n" + up + "/graphics/g\n0,0\n0,20\n", -4},
        {"0,4,4,0,0\n0\n1\n/etc/hostname\n0,0\n0,20\n", -4},
        {"0,4,4,0,0\n0\n0\n0,0\n1,20\n" + up + "/map/mapchips/chip,ground,15,4,4,12,0\n", -5},
        {"0,4,4,0,0\n0\n0\n0,0\n1,20\nchip,../map/ground,15,4,4,12,0\n", -7},
        {"0,4,4,0,0\n0\n0\n0,0\n1,20\nchip,c:ground,15,4,4,12,0\n", -7},
        {"0,4,4,0,0\n1\n" + name63 + ",0,0,0,0\n0\n0,0\n1,20\nchip,ground,15,4,4,12,0\n", 0},
    };
    for (const Case& c : cases) {
        // Every refused name still leaves the map Valid.
        EXPECT_EQ(Map.LoadFromMemory("./map/x.txt", c.text.data(), c.text.size()), c.result) << c.text;
        EXPECT_EQ(Map.Valid, 1);
    }
    // The 63-character name forms a path that fits and loads.
    ASSERT_EQ(Map.SubMapCount, 1);
    EXPECT_EQ(Map.Load(Map.SubMapPath(0)), 0);
    std::string text = "0,4,4,0,0\n1\n../map/x,0,0,0,0\n";
    Map.LoadFromMemory("./map/x.txt", text.data(), text.size());
    // A sub-map name containing ".." is stored as an empty path, and loading that path gives -1.
    EXPECT_STREQ(Map.SubMapPath(0), "");
    EXPECT_EQ(Map.Load(Map.SubMapPath(0)), -1);
}

TEST_F(MapLoad, LayersAreFiledForDrawingInOrderBehindTheTasks) {
    WriteFullMapFiles();
    ASSERT_EQ(Map.Load("./map/full.txt"), 0);
    EmptyDrawLists();
    Map.DrawRegistLayers();
    // Each layer is filed into the draw list its DrawLayer names.
    EXPECT_EQ(DrawCounts[15], 1);
    EXPECT_EQ(DrawLists[15][0], &Map.Layers[0]);
    EXPECT_EQ(DrawLists[25][0], &Map.Layers[1]);
    EXPECT_EQ(DrawLists[20][0], &Map.Layers[2]);
    EXPECT_EQ(DrawLists[19][0], &Map.Layers[3]);
    EXPECT_EQ(Map.LayerOrNull(1), &Map.Layers[1]);
    // LayerOrNull covers only the map's own two layers. StoneLayerOrNull counts from the first
    // stone layer, so stone 1 is Layers[3].
    EXPECT_EQ(Map.LayerOrNull(2), nullptr);
    EXPECT_EQ(Map.StoneLayerOrNull(1), &Map.Layers[3]);
    // The draw lists are global, so they are emptied again before other tests run.
    EmptyDrawLists();
}

// Every picture a map loads is one its prefetch decoded ahead: its graphics, each mapchip once, and the stone
// layers' sheet, also when a layer of the map names that sheet itself.
TEST_F(MapLoad, APrefetchedMapTakesEveryPictureItLoadsFromThePrefetch) {
    WriteFullMapFiles();
    WriteDataFile("./map/shared.txt", "0,4,4,0,0\n1\nstart,0,0,0,0\n1\ndoor\n1,0\n1,2,3,4,5,6,7\n3,20\n"
                                      "chip,a,15,4,4,12,0\nstones,b,16,4,4,12,0\nchip,c,17,4,4,12,0\n");
    struct Case {
        const char* Path;
        int64_t Pictures;
    } cases[] = {{"./map/full.txt", 5}, {"./map/shared.txt", 3}};
    for (const Case& c : cases) {
        const int64_t before = HeadlessPrefetchedImageLoads();
        PrefetchMapImages(c.Path);
        Map.Load(c.Path);
        EXPECT_EQ(HeadlessPrefetchedImageLoads() - before, c.Pictures) << c.Path;
        // Nothing is left over for a second load of the same map.
        Map.Load(c.Path);
        EXPECT_EQ(HeadlessPrefetchedImageLoads() - before, c.Pictures) << c.Path;
        Map.Unload(true);
    }
    // Prefetch is also called with a missing map and with null, and nothing is checked beyond
    // their returning.
    PrefetchMapImages("./map/none.txt");
    PrefetchMapImages(nullptr);
}
