/*
 * Pixel drawing and procedural noise on Image. The shape fills walk a bounding box one pixel past
 * the shape, test each pixel centre (x + 0.5, y + 0.5) against the shape and write through
 * Image::Set; FillDisc is FillRing with an inner radius below zero. GlowDisc blends into existing
 * pixels instead of overwriting them. Noise hashes integer coordinates to 0..1, and SmoothNoise
 * interpolates it across a grid of `cell` pixels.
 */
#include "tools/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace content {

Rgba Mix(Rgba a, Rgba b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Each channel rounds u + (v - u) * t to the nearest integer: 0 and 255 mixed at t 0.5 give
    // 127.5, rounded to 128.
    auto m = [t](int u, int v) { return uint8_t(std::lround(u + (v - u) * t)); };
    return {m(a.R, b.R), m(a.G, b.G), m(a.B, b.B), m(a.A, b.A)};
}

Rgba Scaled(Rgba c, double f) {
    // Clamped after rounding, so a factor above 1 saturates: 200 times 1.5 gives 300, kept as 255.
    auto s = [f](int v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
    return {s(c.R), s(c.G), s(c.B), c.A};
}

Rgba WithAlpha(Rgba c, int alpha) {
    c.A = uint8_t(std::clamp(alpha, 0, 255));
    return c;
}

// A zero or negative width or height draws nothing, since the loops never start.
void FillRect(Image& image, int x, int y, int w, int h, Rgba colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            image.Set(i, j, colour);
        }
    }
}

void FillDisc(Image& image, double cx, double cy, double radius, Rgba colour) {
    // An inner radius of -1 lets `d > inner` pass at distance 0, so the centre pixel is included.
    FillRing(image, cx, cy, -1.0, radius, colour);
}

void FillRing(Image& image, double cx, double cy, double inner, double outer, Rgba colour) {
    // The box reaches one pixel past the outer radius on each side, so no pixel whose centre
    // qualifies is left out after flooring and ceiling.
    const int x0 = int(std::floor(cx - outer - 1)), x1 = int(std::ceil(cx + outer + 1));
    const int y0 = int(std::floor(cy - outer - 1)), y1 = int(std::ceil(cy + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The inner edge is exclusive and the outer inclusive, so a ring whose inner radius
            // equals another's outer radius does not overlap it.
            if (d <= outer && d > inner) {
                image.Set(x, y, colour);
            }
        }
    }
}

void GlowDisc(Image& image, double cx, double cy, double radius, Rgba colour) {
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Checked with Contains, because At is used below to read and write the pixel
            // directly.
            if (!image.Contains(x, y) || std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius) {
                continue;
            }
            Rgba& p = image.At(x, y);
            // A fully transparent pixel takes the glow colour as it is, alpha included, rather
            // than being mixed toward its invisible RGB.
            if (p.A == 0) {
                p = colour;
                continue;
            }
            const uint8_t alpha = std::max(p.A, colour.A);
            // RGB moves toward the glow by the glow's alpha: alpha 64 over an opaque pixel mixes
            // about 25%, and the alpha stays 255 as the larger of the two.
            p = WithAlpha(Mix(p, colour, colour.A / 255.0), alpha);
        }
    }
}

void FillEllipse(Image& image, double cx, double cy, double rx, double ry, Rgba colour) {
    const int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
    const int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                image.Set(x, y, colour);
            }
        }
    }
}

// Bresenham's integer line: both ends are drawn, err tracks the error with dy kept negative, and
// one step may move in x, y or both, so the pixels are 8-connected.
void DrawLine(Image& image, int x0, int y0, int x1, int y1, Rgba colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        image.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Unsigned arithmetic wraps modulo 2^32; the low 24 bits divided by 2^24 give a value in [0, 1),
// never 1.
double Noise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

double SmoothNoise(double x, double y, int cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // Smoothstep 3t^2 - 2t^3 gives a zero slope at grid points: t 0.5 stays 0.5, t 0.25 becomes
    // 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed);
    const double c = Noise(ix, iy + 1, seed), d = Noise(ix + 1, iy + 1, seed);
    // Bilinear blend: the top edge a..b and the bottom edge c..d by sx, then between those two by
    // sy.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

void DrawGlyphText(Image& image, const GlyphSet& glyphs, const std::string& text, int x, int y, Rgba colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes are read unsigned, so characters above 127 fall past the range instead of going
        // negative; a skipped character still takes its 8-pixel slot.
        const int index = int(uint8_t(text[i])) - FirstGlyph;
        if (index < 0 || index >= GlyphCount) {
            continue;
        }
        for (int gy = 0; gy < ArtHeight; ++gy) {
            for (int gx = 0; gx < ArtWidth; ++gx) {
                if (glyphs[index][gy][gx]) {
                    // The art starts one pixel into its 8-pixel cell.
                    image.Set(x + int(i) * 8 + 1 + gx, y + gy, colour);
                }
            }
        }
    }
}

int GlyphTextWidth(const std::string& text) {
    return int(text.size()) * 8;
}

} // namespace content
