// Small maps for the enemy-shot tests: tile layers written by the test, started as the current scene.
#pragma once

#include "tests/harness/Harness.h"

#include <string>
#include <vector>

struct ShotMapLayer {
    std::string Tiles; // one byte per cell, row by row; missing bytes are empty
    int DrawList = 20;
};

// Writes "map/<name>.txt" (stage 31, which builds no score attack; camera at (0, 0), no objects) with the given layers,
// layer 0 first, and one layer file per layer; the mapchip sheets are left missing, so the layers draw nothing.
void WriteShotMap(Harness& h, const std::string& name, int width, int height, const std::vector<ShotMapLayer>& layers);

// A layer of the given size with nothing in it.
std::string EmptyTiles(int width, int height);
// Sets one cell of a layer made by EmptyTiles.
void SetCell(std::string& tiles, int width, int column, int row, int code);
