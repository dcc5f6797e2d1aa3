// Palette-indexed pixel art written as text, and the picture operations the sprite and tile generators share.
//
// An art source holds palettes and pictures:
//
//   palette NAME [: BASE]      a palette; with a base it starts as a copy of that one
//   C R G B [A]                one entry of the current palette: character C is that colour (alpha 255 if left out)
//   art NAME                   a picture; its rows follow, one text line each, all of the same width
//
// '.' is always transparent and cannot be given a colour. A blank line or the next keyword ends a picture;
// lines starting with '#' are comments. The same picture can be rendered with any palette that gives all of its
// characters a colour, which is how the sheets make their "powered" and "flash" looks.
#pragma once

#include "tools/Image.h"

#include <map>
#include <string>
#include <vector>

namespace content {

struct IndexedArt {
    int Width = 0;
    int Height = 0;
    std::vector<char> Cells; // row by row
    char At(int x, int y) const { return Cells[size_t(y) * Width + x]; }
};

using Palette = std::map<char, Rgba>;

struct ArtBook {
    std::map<std::string, Palette> Palettes;
    std::map<std::string, IndexedArt> Arts;

    // Throw ContentError naming what is missing.
    const IndexedArt& Art(const std::string& name) const;
    const Palette& Colours(const std::string& name) const;
    Image Render(const std::string& art, const std::string& palette) const;
};

// Parses one art source; `source` names it in error messages.
ArtBook ParseArtBook(const std::string& text, const std::string& source);

// Renders indexed art; a character the palette lacks throws ContentError.
Image RenderArt(const IndexedArt& art, const Palette& palette, const std::string& what);

// Picture operations. Nothing here ever writes outside the destination.
void BlitOver(Image& dst, const Image& src, int dx, int dy);                               // src over dst, by alpha
void BlitCopy(Image& dst, const Image& src, int dx, int dy);                               // replaces, alpha included
void BlitRect(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy); // replaces
Image Crop(const Image& src, int x, int y, int w, int h);
Image MirrorX(const Image& src);
Image RotateQuarter(const Image& src, int quarters); // clockwise
// Rotates about the picture's centre by `radians` (clockwise on screen) into a w x h picture, keeping edges crisp:
// the picture is enlarged with Scale2x three times, sampled rotated, and brought back by taking the middle pixel
// of each 8 x 8 block.
Image RotateSmooth(const Image& src, double radians, int w, int h);
// Every pixel with any alpha becomes `colour` (alpha kept when keepAlpha, else colour's).
Image Silhouette(const Image& src, Rgba colour, bool keepAlpha = true);
// Adds a one-pixel ring of `colour` around the opaque pixels (diagonals too when `diagonal`).
Image Outlined(const Image& src, Rgba colour, bool diagonal);
// Scale2x on a colour picture (exact colour comparison).
Image Scale2x(const Image& src);
Image ScaleNearest(const Image& src, int factor);

// Colour keys: a transparent pixel has alpha 0 and any pixel with alpha above 0 is nudged off pure black
// (0,0,0) and pure green (0,255,0), either of which the game may treat as transparent.
void GuardColourKeys(Image& image);
bool UsesColourKey(const Rgba& pixel);

} // namespace content
