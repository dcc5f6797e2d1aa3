// Fixture maps for the gimmick tests: a map text with a graphics list and object records, and plain-colour
// sheets for it, written into a harness's data folder.
#pragma once

#include "core/MapData.h"
#include "platform/Platform.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageStartTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/harness/Harness.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A map without layers: stage value, size in tiles, one sub-map "start" with its camera position, the graphics
// list and the start records ("X,Y,W,H,Kind,P1,P2").
inline std::string GimmickMapText(int stage, int width, int height, int cameraX, int cameraY,
                                  const std::vector<std::string>& graphics,
                                  const std::vector<std::string>& startObjects,
                                  const std::vector<std::string>& viewObjects = {}) {
    std::ostringstream text;
    text << stage << ',' << width << ',' << height << ",0,-1\n1\nstart," << cameraX << ',' << cameraY << ",0,0\n";
    text << graphics.size() << '\n';
    for (const std::string& name : graphics)
        text << name << '\n';
    text << startObjects.size() << ',' << viewObjects.size() << '\n';
    for (const std::string& line : startObjects)
        text << line << '\n';
    for (const std::string& line : viewObjects)
        text << line << '\n';
    text << "0,20\n";
    return text.str();
}

// Starts the map as a retry would, without the stage start (no score attack, no ending) and without the
// black-out that fades a fresh start in, so that the composed picture shows the scene itself from the first
// frame. True when the map loaded.
inline bool StartGimmickScene(Harness& h, const std::string& mapPath) {
    h.StartMapScene(mapPath, false);
    for (StageStartTask* start : h.Tasks<StageStartTask>())
        start->DeadFlag = 1;
    for (BlackOutOffTask* fade : h.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
    return Current().Valid != 0;
}

// "./graphics/<name>.png" of one colour, never black so the colour key leaves it opaque.
inline void WritePlainSheet(const Harness& h, const std::string& name, int width, int height, uint32_t colour) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), colour);
    WritePng(h.DataPath("graphics/" + name + ".png").string(), width, height, pixels.data());
}

// The composed picture's colour of a white sheet drawn at an alpha over the black of a cleared surface.
inline uint32_t WhiteOverBlack(int alpha) {
    return 0xFF000000u | uint32_t(alpha) * 0x010101u;
}

// The colour of a coordinate sheet's texel (x, y): red x, green y, blue 0x80, so that a drawn pixel names the
// source texel it came from.
inline uint32_t SheetTexel(int x, int y) {
    return 0xFF000080u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8;
}

// "./graphics/<name>.png" whose every texel is its SheetTexel (at most 256 x 256, never black), but for the
// holes: black texels, which the colour key makes see-through where a draw honours it.
inline void WriteCoordinateSheet(const Harness& h, const std::string& name, int width, int height,
                                 const std::vector<std::pair<int, int>>& holes = {}) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = SheetTexel(x, y);
    for (auto [x, y] : holes)
        pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u;
    WritePng(h.DataPath("graphics/" + name + ".png").string(), width, height, pixels.data());
}

// One colour over the whole surface behind everything else (draw layer 28), so that see-through texels show it.
class Backdrop : public Character {
public:
    Backdrop(int r, int g, int b)
        : Character(-1, 0, 0), Colour(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b)) {
        CharRegist(TableEffect);
        DrawLayer = 28;
    }
    void Update() override { DrawRegist(); }
    void Draw() override {
        DrawRectangle(0, 0, 512, 288, MakeColor(Colour >> 16 & 0xFF, Colour >> 8 & 0xFF, Colour & 0xFF), 1);
    }

    const uint32_t Colour; // as the composed picture shows it
};

// A texel drawn under subtractive blending at parameter p over a pixel, as the compositor rounds it.
inline uint32_t Subtracted(uint32_t pixel, uint32_t texel, uint32_t p) {
    auto div255 = [](uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const uint32_t d = pixel >> shift & 0xFF, s = texel >> shift & 0xFF, taken = div255(s * p);
        out |= (d > taken ? d - taken : 0) << shift;
    }
    return out;
}
