// The two sprite sheets of the score attack: "graphics/common.png", which every screen draws from, and
// "graphics/etc.png", the map graphic of the butterflies and the ending's door.
//
// Every rectangle the game draws from them is listed once, in the layouts below. The painters put each picture
// into its rectangle by name, the contact sheet labels them, and the tests check each one against the written
// sheet, so a rectangle that moves in the game moves here in one place.
//
// Some rectangles of the common sheet overlap: the gems of broken stone blocks and the stone debris lie inside
// the title's logo and bands. Neither occurs in the score attack, so the title's pictures stand there and those
// rectangles are marked `Shared`: nothing is painted for them, and they show what the title left.
#pragma once

#include "tools/Content.h"
#include "tools/Image.h"
#include "tools/Paint.h"

#include <string>
#include <vector>

namespace content {

struct SpriteRect {
    std::string Name;
    int X = 0, Y = 0, W = 0, H = 0;
    bool Shared = false;
};

struct SheetLayout {
    std::string File; // relative to the data folder
    int Width = 0, Height = 0;
    std::vector<SpriteRect> Rects;
    const SpriteRect& Find(const std::string& name) const; // throws ContentError for an unknown name
};

const SheetLayout& CommonLayout();
const SheetLayout& EtcLayout();

struct SpriteSheets {
    Image Common;
    Image Etc;
};

// Builds both sheets from the art sources in assets/sprites and the 8-pixel font art.
SpriteSheets BuildSpriteSheets(const std::filesystem::path& assets);

// Every rectangle of both sheets, enlarged and labelled, for review.
Image BuildSpriteContactSheet(const SpriteSheets& sheets, const GlyphSet& glyphs);

} // namespace content
