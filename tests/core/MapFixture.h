// Map files written by the tests into a temporary data folder, and the pieces they are made of.
#pragma once

#include "core/LayerData.h"

#include <cstdint>
#include <string>
#include <vector>

// Creates the folders on the way.
void WriteDataFile(const std::string& path, const std::string& bytes);
void WriteLayerFile(const std::string& name, const std::vector<uint8_t>& tiles); // "./map/<name>.lyr"

// The colour of cell t of the sheets below: never black, so the colour key leaves it opaque.
uint32_t ChipColour(int t);
// A 256x256 sheet whose 16x16 cell t is filled with ChipColour(t), at "./map/mapchips/<name>.png" or at a
// path of its own.
void WriteChipSheet(const std::string& name);
void WriteChipSheetFile(const std::string& path);

// A map text: stage 11, the given size, one sub-map "start" at camera (0, 0), no graphics or objects, and
// one layer "ground" with mapchip "chip", draw list 15, parallax 12. The stone layers draw at 20 and 19.
std::string GroundMapText(int width, int height);
