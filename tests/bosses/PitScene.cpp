/*
 * Builds the pit fixture on disk and starts it: the constructor writes each layer file and a map
 * text that names the stage, size, view, sheets and those layers, then starts the harness, opens
 * that map and holds the view. TileAt and SetTileAt index the current map's layers by pixel point.
 */
#include "tests/bosses/PitScene.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <sstream>

namespace {
constexpr int MapW = 406, MapH = 32;

std::string PitGround() {
    // One byte per tile, row by row; every tile not set below stays zero.
    std::string tiles(size_t(MapW) * MapH, '\0');
    auto set = [&](int column, int row) { tiles[size_t(row) * MapW + size_t(column)] = char(16); };
    // Columns 384..391 on rows 14 and 15 cover pixels x 6144..6271 at y 224 and 240.
    for (int column = 384; column < 392; ++column) {
        set(column, 14);
        set(column, 15);
    }
    // Row FloorY / 16 = 464 / 16 = 29, across every column.
    for (int column = 0; column < MapW; ++column)
        set(column, PitScene::FloorY / 16);
    return tiles;
}
} // namespace

PitScene::PitScene(int stage, int viewX, const std::vector<std::string>& sheets) {
    std::ostringstream text;
    text << stage << ',' << MapW << ',' << MapH << ",0,-1,\n";
    text << "1,pit," << viewX << ',' << ViewY << ",64,64,\n";
    text << sheets.size() << ",\n";
    for (const std::string& sheet : sheets) {
        text << sheet << ",\n";
        StageEnemyFixture::WriteCoordinateSheet(H, sheet);
    }
    text << "0,0,\n";
    text << "3,22,\n";
    const std::string empty(size_t(MapW) * MapH, '\0');
    // Only layer 0 gets ground; the other two are the same size and all zero.
    for (int i = 0; i < 3; ++i) {
        const std::string file = "pit_" + std::to_string(i);
        text << "chips," << file << ',' << 20 - i << ',' << MapW << ',' << MapH << ",12,0,\n";
        H.WriteDataFile("map/" + file + ".lyr", i == 0 ? PitGround() : empty);
    }
    H.WriteDataFile("map/pit.txt", text.str());
    H.Start();
    H.StartMapScene("./map/pit.txt", false);
    // Called after StartMapScene, since HoldView reads the map it opened.
    HoldView(viewX);
}

void PitScene::HoldView(int x) {
    ScrollMinX = x;
    ScrollMaxX = x + 512;
    ScrollMinY = ViewY;
    ScrollMaxY = ViewY + 288;
    Current().ScrollTo(x, ViewY, ScrollMinX, ScrollMinY, ScrollMaxX, ScrollMaxY);
    // The camera's resulting position is copied into the shared scroll values.
    ScrollX = Current().CameraX;
    ScrollY = Current().CameraY;
}

int PitScene::TileAt(int layer, int x, int y) {
    const LayerData* tiles = Current().LayerOrNull(layer);
    // A pixel point maps to a tile by dividing by 16: (6150, 230) gives row 14, column 384.
    return tiles->Tiles[(y / 16) * tiles->Width + x / 16];
}

void PitScene::SetTileAt(int layer, int x, int y, int code) {
    LayerData* tiles = Current().LayerOrNull(layer);
    tiles->Tiles[(y / 16) * tiles->Width + x / 16] = uint8_t(code);
}

void PitScene::PlacePlayer(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 48;
}
