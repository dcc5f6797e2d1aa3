// Shared by the painters of the two sprite sheets (tools/SpriteSheets.h); not used elsewhere.
#pragma once

#include "tools/Paint.h"
#include "tools/PixelArt.h"
#include "tools/SpriteSheets.h"

namespace content {

// Places a picture into the named rectangle; the picture must have the rectangle's size exactly.
void Put(Image& sheet, const SheetLayout& layout, const std::string& name, const Image& picture);

void PaintCommonSheet(Image& sheet, const ArtBook& art, const GlyphSet& glyphs);
void PaintEtcSheet(Image& sheet, const ArtBook& art);

// A dark outline drawn around the opaque pixels of the art, the look every sprite shares.
constexpr Rgba Ink{30, 22, 40, 255};

} // namespace content
