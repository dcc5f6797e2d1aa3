// An RGBA picture in memory, the common currency of every image generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

struct Rgba {
    uint8_t R = 0, G = 0, B = 0, A = 0;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<Rgba> Pixels; // row by row, top first

    Image() = default;
    Image(int width, int height, Rgba fill = {}) : Width(width), Height(height), Pixels(size_t(width) * height, fill) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    Rgba& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
    const Rgba& At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
    void Set(int x, int y, Rgba colour) {
        if (Contains(x, y)) {
            At(x, y) = colour;
        }
    }
};

} // namespace content
