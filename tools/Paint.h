// Small drawing helpers for the pictures the tool paints itself (light cones, rings, bursts, tiles): shapes set
// whole pixels, and the noise is a hash of the position, so the same call always gives the same pixels.
#pragma once

#include "tools/Fonts.h"
#include "tools/Image.h"

#include <array>
#include <cstdint>
#include <string>

namespace content {

constexpr Rgba Clear{0, 0, 0, 0};

Rgba Mix(Rgba a, Rgba b, double t); // t 0 gives a, 1 gives b (alpha mixed too)
Rgba Scaled(Rgba c, double f);      // colour times f, clamped; alpha kept
Rgba WithAlpha(Rgba c, int alpha);

void FillRect(Image& image, int x, int y, int w, int h, Rgba colour);
// Pixels whose centre lies within `radius` of (cx, cy).
void FillDisc(Image& image, double cx, double cy, double radius, Rgba colour);
// Pixels whose centre lies between the two radii.
void FillRing(Image& image, double cx, double cy, double inner, double outer, Rgba colour);
// Like FillDisc, but mixes the colour over what is there by the colour's alpha (a glow), keeping the pixel's own
// alpha where that is higher.
void GlowDisc(Image& image, double cx, double cy, double radius, Rgba colour);
void DrawLine(Image& image, int x0, int y0, int x1, int y1, Rgba colour);
void FillEllipse(Image& image, double cx, double cy, double rx, double ry, Rgba colour);

// A value 0..1 from a position and a seed, the same every run.
double Noise(int x, int y, uint32_t seed);
// Smooth noise: the hash noise of a coarse grid, blended between its points.
double SmoothNoise(double x, double y, int cell, uint32_t seed);

// Text in the 8-pixel font's art: each glyph's 6 x 7 art at 8-pixel steps, rows 0..6 of the line.
using GlyphSet = std::array<GlyphArt, GlyphCount>;
void DrawGlyphText(Image& image, const GlyphSet& glyphs, const std::string& text, int x, int y, Rgba colour);
int GlyphTextWidth(const std::string& text); // 8 per character

} // namespace content
