// The six font sheets and their contact sheet, all built from the 8-pixel glyph art in assets/fonts/font8.txt.
//
// The art gives each of the 64 glyphs ('!' .. '`') as 7 rows of 6 columns ('X' ink, '.' empty), written under a
// line "glyph C". In the 8-pixel cell the art takes columns 1..6 and rows 0..6, which leaves room for the
// one-pixel outline of the edge sheet (the row above the glyph lands in the upper half of "font8_edge.png"). The
// 16 and 24 pixel glyphs are the same art scaled by Scale2x and Scale3x, which keeps edges crisp and rounds
// diagonals instead of blurring them, placed with a margin for their outline.
//
// Glyphs and outlines are white: the game tints them with its brightness setting (black outlines behind pop-up
// text, the stage title's white flash).
#pragma once

#include "tools/Image.h"

#include <array>
#include <string>
#include <vector>

namespace content {

constexpr int GlyphCount = 64; // codes 33 ('!') .. 96 ('`')
constexpr int FirstGlyph = 33;
constexpr int ArtWidth = 6;
constexpr int ArtHeight = 7;

using GlyphArt = std::array<std::array<bool, ArtWidth>, ArtHeight>;

// Parses the glyph art; throws ContentError naming the line for anything amiss (each glyph exactly once).
std::array<GlyphArt, GlyphCount> ParseGlyphArt(const std::string& text, const std::string& source);

struct FontSheets {
    Image Font8, Font8Edge, Font16, Font16Edge, Font24, Font24Edge;
};

FontSheets BuildFontSheets(const std::array<GlyphArt, GlyphCount>& glyphs);

// A picture of all six sheets and some text drawn the way the game draws it, for review.
Image BuildFontContactSheet(const FontSheets& sheets);

} // namespace content
