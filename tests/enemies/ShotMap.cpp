/*
 * Builds small test maps on disk through the harness: a text description naming each layer, plus
 * one raw layer file per layer. EmptyTiles and SetCell prepare the layer bytes, one byte a cell,
 * row by row.
 */
#include "tests/enemies/ShotMap.h"

#include <sstream>

void WriteShotMap(Harness& h, const std::string& name, int width, int height, const std::vector<ShotMapLayer>& layers) {
    std::ostringstream text;
    text << "31," << width << ',' << height << ",0,-1,\n";
    text << "1," << name << ",0,0,64,64,\n";
    text << "0,\n0,0,\n";
    text << layers.size() << ",22,\n";
    for (size_t i = 0; i < layers.size(); ++i) {
        std::string file = name + "_" + std::to_string(i);
        text << "chips," << file << ',' << layers[i].DrawList << ',' << width << ',' << height << ",12,0,\n";
        h.WriteDataFile("map/" + file + ".lyr", layers[i].Tiles);
    }
    h.WriteDataFile("map/" + name + ".txt", text.str());
}

std::string EmptyTiles(int width, int height) {
    return std::string(size_t(width) * size_t(height), '\0');
}

void SetCell(std::string& tiles, int width, int column, int row, int code) {
    // A cell's byte sits at row * width + column, so column 3, row 2 of a 10-wide layer is byte
    // 23; the cell must lie inside the layer.
    tiles[size_t(row) * size_t(width) + size_t(column)] = char(code);
}
