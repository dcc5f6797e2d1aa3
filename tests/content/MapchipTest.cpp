// The generated mapchip sheets against the maps that use them, read back from the data folder.
#include "core/MapData.h"
#include "core/SolidBox.h"
#include "tests/harness/Harness.h"
#include "tests/tools/GeneratedContent.h"
#include "tools/PixelArt.h"

#include <gtest/gtest.h>

#include <set>

using content::Image;

namespace {

Image LoadChip(const std::string& name) {
    Image image;
    EXPECT_TRUE(content_test::ReadPng(content_test::GeneratedData() / "map" / "mapchips" / (name + ".png"), image))
        << name;
    return image;
}

// Sheets are sixteen cells of 16 x 16 pixels per row, so a code picks column code % 16 and row
// code / 16. For example, 0x23 (35) is column 3, row 2, which puts its corner at (48, 32). The
// count is of pixels with alpha above 0, and pixels outside the image count as none. A code past
// the end of the sheet therefore gives 0, and a full cell gives 256.
int CellPixels(const Image& chip, int code) {
    const int x0 = (code % 16) * 16, y0 = (code / 16) * 16;
    int opaque = 0;
    for (int y = y0; y < y0 + 16; ++y) {
        for (int x = x0; x < x0 + 16; ++x) {
            opaque += chip.Contains(x, y) && chip.At(x, y).A > 0;
        }
    }
    return opaque;
}

// Resets SolidBoxCount and loads with the generated data folder as working folder, so the map's
// relative "./map/..." paths resolve. Result keeps the loader's return value, where 0 means
// loaded.
struct LoadedMap {
    std::unique_ptr<MapData> Map = std::make_unique<MapData>();
    int Result = 0;
    explicit LoadedMap(const char* path) {
        SolidBoxCount = 0;
        ScopedWorkingFolder folder(content_test::GeneratedData());
        Result = Map->Load(path);
    }
};

} // namespace

TEST(Mapchips, EveryCodeADrawnLayerUsesHasAPictureInItsSheetAnimationFramesIncluded) {
    for (const char* path : {"./map/map2.txt", "./map/ending.txt"}) {
        LoadedMap loaded(path);
        ASSERT_EQ(loaded.Result, 0) << path;
        const MapData& map = *loaded.Map;
        for (int i = 0; i < map.LayerCount; ++i) {
            const LayerData& layer = map.Layers[i];
            if (layer.DrawLayer == 0) {
                continue; // never drawn: the collision layers
            }
            // A sheet that fails to read records a failure but still returns its image, so the
            // checks below go on and report each missing code.
            const Image chip = LoadChip(layer.ChipName);
            std::set<int> codes;
            for (int c = 0; c < layer.Width * layer.Height; ++c) {
                codes.insert(layer.Tiles[c]);
            }
            // Code 0 is the empty cell and needs no picture; a drawn layer with only empty cells
            // fails below.
            codes.erase(0);
            ASSERT_FALSE(codes.empty()) << path << " layer " << i;
            for (int code : codes) {
                // Every frame from 0 to 63 is shown, so each code an animation steps through must
                // have a picture, not just the code stored in the map.
                for (unsigned frame = 0; frame < 64; ++frame) {
                    const int shown = layer.AnimatedCode(code, frame);
                    EXPECT_GT(CellPixels(chip, shown), 0)
                        << path << " layer " << i << " (" << layer.ChipName << ") code " << shown;
                }
            }
        }
    }
}

TEST(Mapchips, ArenaLanternsFlickerThroughTheLoadedAnimationTable) {
    LoadedMap loaded("./map/map2.txt");
    ASSERT_EQ(loaded.Result, 0);
    const LayerData& terrain = loaded.Map->Layers[2];
    EXPECT_STREQ(terrain.ChipName, "arena");
    // The lantern code 0x60 shows 0x61 from frame 8 and 0x63 at frame 31, and returns to itself at
    // frame 32.
    EXPECT_EQ(terrain.AnimatedCode(0x60, 0), 0x60);
    EXPECT_EQ(terrain.AnimatedCode(0x60, 8), 0x61);
    EXPECT_EQ(terrain.AnimatedCode(0x60, 31), 0x63);
    EXPECT_EQ(terrain.AnimatedCode(0x60, 32), 0x60);
    int lanterns = 0;
    for (int c = 0; c < terrain.Width * terrain.Height; ++c) {
        lanterns += terrain.Tiles[c] == 0x60;
    }
    EXPECT_GT(lanterns, 0);
}

TEST(Mapchips, HookTilesAndPlainRockHaveTheirPicturesInTheArenaSheet) {
    const Image arena = LoadChip("arena");
    for (int code : {16, 0x22, 0x23}) {
        EXPECT_GT(CellPixels(arena, code), 20) << code;
    }
    // Plain rock fills its whole cell: 16 x 16 = 256 opaque pixels.
    EXPECT_EQ(CellPixels(arena, 16), 256);
}

TEST(Mapchips, StonesSheetHoldsTheFrameAndTheEmblemsOfEachStoneKind) {
    const Image stones = LoadChip("stones");
    // The last kind starts at base 9. Its part 35 is code 44, which is column 12 and needs 13
    // cells (208 pixels) across. Its part 82 is code 91, in row 5, which needs 6 rows (96 pixels).
    ASSERT_GE(stones.Width, 208);
    ASSERT_GE(stones.Height, 96);
    for (int kind = 0; kind < 4; ++kind) {
        // Each stone kind sits three columns right of the one before.
        const int base = 3 * kind;
        // The nine parts of the frame fill their cells: a block has no holes.
        for (int part : {1, 2, 3, 17, 18, 19, 33, 34, 35}) {
            EXPECT_EQ(CellPixels(stones, base + part), 256) << "kind " << kind << " code " << base + part;
        }
        // Emblems: one cell, two high, two wide, two by two.
        for (int part : {48, 64, 80, 49, 50, 65, 66, 81, 82}) {
            EXPECT_GT(CellPixels(stones, base + part), 0) << "kind " << kind << " code " << base + part;
        }
    }
}

TEST(Mapchips, SheetsAreSixteenCellsWideAndKeepClearOfTheColourKeys) {
    for (const auto& entry : std::filesystem::directory_iterator(content_test::GeneratedData() / "map" / "mapchips")) {
        // Only the PNG files in the folder are sheets; anything else there is skipped.
        if (entry.path().extension() != ".png") {
            continue;
        }
        Image chip;
        ASSERT_TRUE(content_test::ReadPng(entry.path(), chip)) << entry.path();
        EXPECT_EQ(chip.Width, 256) << entry.path();
        EXPECT_EQ(chip.Height % 16, 0) << entry.path();
        for (const content::Rgba& p : chip.Pixels) {
            ASSERT_FALSE(content::UsesColourKey(p)) << entry.path();
        }
    }
}
