/*
 * Writes the map, layer and chip-sheet files that the tests read, creating missing folders and
 * failing the calling test when a write goes wrong.
 */
#include "tests/core/MapFixture.h"

#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

void WriteDataFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // An ASSERT in a void helper returns only from this helper, so the caller carries on after a
    // failed write.
    ASSERT_TRUE(out.good()) << path;
}

void WriteLayerFile(const std::string& name, const std::vector<uint8_t>& tiles) {
    WriteDataFile("./map/" + name + ".lyr", std::string(tiles.begin(), tiles.end()));
}

uint32_t ChipColour(int t) {
    // The top byte is fixed, bits 16..23 hold t's low byte, and the lowest byte is 200 minus t's
    // low seven bits, so codes 0..255 each get their own colour.
    return 0xFF000000u | uint32_t(t & 255) << 16 | 0x6400u | uint32_t(200 - (t & 127));
}

void WriteChipSheetFile(const std::string& path) {
    std::vector<uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels[size_t(y) * 256 + x] = ChipColour(y / 16 * 16 + x / 16);
    WritePng(path, 256, 256, pixels.data());
}

void WriteChipSheet(const std::string& name) {
    WriteChipSheetFile("./map/mapchips/" + name + ".png");
}

std::string GroundMapText(int width, int height) {
    std::string size = std::to_string(width) + "," + std::to_string(height);
    return "11," + size + ",0,1\n1\nstart,0,0,0,0\n0\n0,0\n1,20\nchip,ground,15," + size + ",12,0\n";
}
