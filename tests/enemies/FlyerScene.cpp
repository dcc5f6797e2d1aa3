/*
 * Builds a headless test scene from text. WriteSheet saves each sprite sheet and records its name.
 * Start then writes a map file listing those names, turns the text rows into layer 0, starts the
 * map scene, waits for the fade-in to finish and places the player. WriteSheet must therefore come
 * before Start.
 */
#include "tests/enemies/FlyerScene.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "screens/BlackOutOffTask.h"
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

std::string LayerFromRows(const std::vector<std::string>& rows, int width, int height) {
    // The buffer is zero-filled with one byte a tile, row by row, so rows or columns the text
    // leaves out stay empty.
    std::string tiles(size_t(width) * size_t(height), '\0');
    for (int row = 0; row < height && row < int(rows.size()); ++row)
        for (int col = 0; col < width && col < int(rows[row].size()); ++col) {
            char c = rows[row][col];
            tiles[size_t(row) * width + col] = c == '#' ? char(16) : c == '5' ? char(5) : '\0';
        }
    return tiles;
}

HitRecord PlayerAttack(int attackId, int power) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = power;
    record.OtherType = attackId;
    return record;
}

void FlyerScene::Start(const std::vector<std::string>& rows, int width, int height) {
    std::string size = std::to_string(width) + "," + std::to_string(height);
    // The sheet count comes first, then each name with its own comma: sheets "a" and "b" give
    // "2,a,b,".
    std::string graphics = std::to_string(Sheets.size()) + ",";
    for (const std::string& name : Sheets)
        graphics += name + ",";
    H.WriteDataFile("map/flyer.txt", "21," + size + ",0,-1,\n1,flyer,0,0,64,64,\n" + graphics +
                                         "\n0,0,\n1,20,\nchips,flyer,20," + size + ",12,0,\n");
    H.WriteDataFile("map/flyer.lyr", LayerFromRows(rows, width, height));
    H.Start();
    H.StartMapScene("./map/flyer.txt", false); // no mapchip sheet: the tiles collide all the same
    ASSERT_TRUE(Current().Valid);
    // The scene fades in from black; the tests start once it is clear.
    ASSERT_TRUE(H.RunUntil([this] { return H.Tasks<BlackOutOffTask>().empty(); }, 120));
    PlacePlayer(240, 120);
}

void FlyerScene::WriteSheet(const std::string& name, const std::vector<SheetRect>& rects) {
    // Pixels start at 0, so everything outside the rectangles stays transparent. Rectangles must
    // lie inside 256 x 256, since the index is not checked.
    std::vector<uint32_t> pixels(256 * 256, 0u);
    for (const SheetRect& r : rects)
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x)
                pixels[size_t(y) * 256 + size_t(x)] = r.Colour;
    WritePng(H.DataPath("graphics/" + name + ".png").string(), 256, 256, pixels.data());
    Sheets.push_back(name);
}

void FlyerScene::PlacePlayer(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 16;
    PlayerHeight = 32;
    PlayerVelX = 0.0;
}
