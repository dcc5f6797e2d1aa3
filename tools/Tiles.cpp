/*
 * Paints the arena and stone tile sheets and packs pictures into 16 x 16 tile codes. Every sheet
 * is 256 pixels wide, so PutTile places code c at column c % 16 and row c / 16. TileAtlas cuts a
 * picture into 16-pixel cells: it returns 0 for an empty cell, reuses the code of an identical
 * earlier tile and skips reserved codes when it hands out new ones; Sheet then lays the stored
 * tiles out by code. BuildArenaChip and BuildStonesChip paint fixed tiles at codes taken from the
 * arena namespace or worked out per stone kind, and return each sheet with its name and an
 * animation text.
 */
#include "tools/Tiles.h"

#include "tools/Content.h"
#include "tools/Paint.h"
#include "tools/PixelArt.h"

#include <cmath>
#include <map>
#include <numbers>

namespace content {

namespace {

constexpr double Pi = std::numbers::pi;

void PutTile(Image& sheet, int code, const Image& tile) {
    // Code 37, for example, goes to x 80, y 32.
    BlitCopy(sheet, tile, (code % 16) * 16, (code / 16) * 16);
}

} // namespace

// ---- TileAtlas ---------------------------------------------------------------------------------------------------

TileAtlas::TileAtlas(std::set<int> reserved) : Reserved(std::move(reserved)) {}

uint8_t TileAtlas::Add(const Image& picture, int x, int y) {
    const Image tile = Crop(picture, x, y, 16, 16);
    // A cell whose every pixel has alpha 0 gets code 0 and is not stored.
    bool empty = true;
    for (const Rgba& p : tile.Pixels) {
        empty = empty && p.A == 0;
    }
    if (empty) {
        return 0;
    }
    // A cell with identical pixels reuses the earlier code, so repeated cells cost one tile; the
    // search is linear over all tiles stored so far.
    for (size_t i = 0; i < Tiles.size(); ++i) {
        if (Tiles[i].Pixels == tile.Pixels) {
            return uint8_t(Codes[i]);
        }
    }
    // New codes only count up and step over reserved ones, so Add never hands out a reserved code.
    while (Reserved.count(NextCode)) {
        ++NextCode;
    }
    // A code must fit the uint8_t that Add returns.
    if (NextCode > 255) {
        throw ContentError("a picture needs more than 255 distinct tiles");
    }
    Tiles.push_back(tile);
    Codes.push_back(NextCode);
    return uint8_t(NextCode++);
}

std::vector<uint8_t> TileAtlas::AddPicture(const Image& picture) {
    std::vector<uint8_t> cells;
    // Cells are listed row by row, left to right, one per 16 x 16 cell.
    for (int y = 0; y < picture.Height; y += 16) {
        for (int x = 0; x < picture.Width; x += 16) {
            cells.push_back(Add(picture, x, y));
        }
    }
    return cells;
}

Image TileAtlas::Sheet() const {
    int highest = 0;
    for (int code : Codes) {
        highest = std::max(highest, code);
    }
    // The sheet is tall enough for the highest code's row: highest code 37 needs 3 rows (48
    // pixels), and with no tiles it is one row.
    Image sheet(256, 16 * (highest / 16 + 1));
    for (size_t i = 0; i < Tiles.size(); ++i) {
        PutTile(sheet, Codes[i], Tiles[i]);
    }
    return sheet;
}

// ---- The arena's tiles ---------------------------------------------------------------------------------------

namespace {

const Rgba StoneColour{86, 92, 132, 255};
const Rgba StoneLight{126, 134, 176, 255};
const Rgba StoneDark{58, 60, 96, 255};
const Rgba Joint{46, 46, 76, 255};
const Rgba MossColour{60, 146, 98, 255};
const Rgba MossLight{124, 208, 120, 255};
const Rgba MossDark{36, 96, 76, 255};

// Bricks in courses of 8 rows, each course shifted by half a brick; the pattern repeats every 16 pixels, so any
// two rock tiles meet without a seam.
Rgba Brick(int x, int y, uint32_t seed) {
    const int course = y / 8;
    const int shift = course % 2 ? 8 : 0;
    // Mortar runs along the bottom row of each course and the right column of each brick; on
    // course 1 (y 8..15) the joint column is x 7, since 7 + 8 = 15.
    if (y % 8 == 7 || (x + shift) % 16 == 15) {
        return Joint;
    }
    // Each brick gets its own index, which gives it its own shade, with a finer per-pixel noise on
    // top.
    const int brick = ((x + shift) / 16) * 2 + course;
    Rgba c = Mix(StoneColour, StoneDark, Noise(brick, 0, seed) * 0.35 + Noise(x, y, seed + 1) * 0.15);
    // Each brick's top row and left column are lightened to give it a lit edge.
    if (y % 8 == 0 || (x + shift) % 16 == 0) {
        c = Mix(c, StoneLight, 0.5);
    }
    return c;
}

Image RockTile(int open, uint32_t seed) {
    using namespace arena;
    Image tile(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            Rgba c = Brick(x, y, seed);
            // A tile with no open side (open 0) is drawn darker than any tile with one.
            if (open == 0) {
                c = Scaled(c, 0.82);
            }
            // Open sides are shaded: two light columns on the left, two dark on the right, and the
            // bottom three rows darkened by 0.25, 0.5 and 0.75.
            if ((open & OpenLeft) && x <= 1) {
                c = Mix(c, StoneLight, x == 0 ? 0.6 : 0.3);
            }
            if ((open & OpenRight) && x >= 14) {
                c = Mix(c, StoneDark, x == 15 ? 0.8 : 0.4);
            }
            if ((open & OpenBelow) && y >= 13) {
                c = Mix(c, StoneDark, (y - 12) * 0.25);
            }
            tile.At(x, y) = c;
        }
    }
    if (open & OpenAbove) {
        // Moss over the top with a ragged lower edge; the same edge in every tile, so it runs on along a ledge.
        for (int x = 0; x < 16; ++x) {
            // Column depth is 3, plus 2 where x % 5 == 2, plus 1 where x % 7 == 4, minus 1 where x
            // % 3 == 0; x 0 is 2 rows deep, x 2 is 5 and x 4 is 4.
            const int depth = 3 + (x % 5 == 2 ? 2 : 0) + (x % 7 == 4 ? 1 : 0) + (x % 3 == 0 ? -1 : 0);
            for (int y = 0; y < depth; ++y) {
                tile.At(x, y) = y == 0 ? MossLight : y == depth - 1 ? MossDark : MossColour;
            }
            // Every fourth column (x 1, 5, 9, 13) gets a light pixel in row 1; at x 9, where the
            // moss is only 2 deep, this replaces the dark lowest pixel.
            if (x % 4 == 1) {
                tile.At(x, 1) = MossLight;
            }
        }
        // At an open corner, the top pixel is mid moss instead of the light colour.
        if (open & OpenLeft) {
            tile.At(0, 0) = MossColour;
        }
        if (open & OpenRight) {
            tile.At(15, 0) = MossColour;
        }
    }
    return tile;
}

// These are bricks with seed 3 and none of RockTile's edge shading or darkening.
Image PlainSolid() {
    Image tile(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            tile.At(x, y) = Brick(x, y, 3);
        }
    }
    return tile;
}

// A hook ring floating in the air: a glowing teal ring the rope can catch, with a faint halo.
Image HookRingTile() {
    Image tile(16, 16);
    // The ring is drawn from the outside in: a faint translucent halo, then the dark ring, then a
    // bright band inside it, with two white pixels as a glint.
    FillRing(tile, 8, 8, 5.2, 7.6, Rgba{120, 240, 255, 90});
    FillRing(tile, 8, 8, 2.6, 5.4, Rgba{40, 150, 180, 255});
    FillRing(tile, 8, 8, 3.2, 4.8, Rgba{140, 250, 255, 255});
    tile.At(6, 5) = Rgba{255, 255, 255, 255};
    tile.At(5, 6) = Rgba{255, 255, 255, 255};
    return tile;
}

// A ring on an iron arm hanging from the rock above.
Image HookBracketTile() {
    Image tile(16, 16);
    const Rgba iron{70, 74, 104, 255}, ironLight{130, 136, 170, 255};
    FillRect(tile, 5, 0, 6, 2, iron);
    FillRect(tile, 7, 2, 2, 4, iron);
    FillRect(tile, 7, 2, 1, 4, ironLight);
    FillRing(tile, 8, 10, 4.8, 6.8, Rgba{120, 240, 255, 90});
    FillRing(tile, 8, 10, 2.2, 4.8, Rgba{40, 150, 180, 255});
    FillRing(tile, 8, 10, 2.8, 4.2, Rgba{140, 250, 255, 255});
    tile.At(6, 7) = Rgba{255, 255, 255, 255};
    return tile;
}

Image GrassTile(int variant) {
    Image tile(16, 16);
    const Rgba blades[] = {{60, 146, 98, 255}, {90, 180, 104, 255}, {124, 208, 120, 255}};
    for (int i = 0; i < 7; ++i) {
        // Seven blades sit at noise-chosen columns. Their heights are 2 plus a noise-scaled share
        // of 3 rows (even variants) or 5 rows (odd variants), and only blades taller than 3 bend
        // their top pixel one column left or right.
        const int x = int(Noise(i, variant, 21) * 15);
        const int h = 2 + int(Noise(i, variant, 22) * (variant % 2 ? 5 : 3));
        const int lean = Noise(i, variant, 23) < 0.5 ? -1 : 1;
        for (int k = 0; k < h; ++k) {
            // Blade colours cycle through three greens, both along each blade and from one blade
            // to the next.
            tile.Set(x + (k >= h - 1 && h > 3 ? lean : 0), 15 - k, blades[(i + k) % 3]);
        }
    }
    return tile;
}

Image FlowerTile(int variant) {
    // The flowers are painted over the grass of variant + 2.
    Image tile = GrassTile(variant + 2);
    const Rgba petals = variant == 0 ? Rgba{250, 150, 200, 255} : Rgba{250, 230, 120, 255};
    for (int i = 0; i < 2; ++i) {
        // Two stems stand at x 4 + variant and 11 + variant with heads at y 9 and 11. Each head is
        // four petals round a pale centre, and each stem runs from below its head to the bottom
        // row.
        const int x = 4 + i * 7 + variant, top = 9 + i * 2;
        for (int y = top + 1; y < 16; ++y) {
            tile.At(x, y) = Rgba{70, 150, 90, 255};
        }
        tile.Set(x - 1, top, petals);
        tile.Set(x + 1, top, petals);
        tile.Set(x, top - 1, petals);
        tile.Set(x, top + 1, petals);
        tile.Set(x, top, Rgba{255, 250, 220, 255});
    }
    return tile;
}

// A lantern on a short post; the flame flickers over four frames and lights a halo.
Image LanternTile(int frame) {
    Image tile(16, 16);
    // The brightness table has four entries, so frame must be 0..3.
    const double glow[] = {1.0, 0.8, 0.95, 0.7};
    GlowDisc(tile, 8, 5, 7.5, Rgba{255, 200, 110, uint8_t(40 * glow[frame])});
    GlowDisc(tile, 8, 5, 5.5, Rgba{255, 210, 120, uint8_t(70 * glow[frame])});
    const Rgba wood{90, 60, 50, 255}, frameColour{60, 50, 60, 255};
    FillRect(tile, 7, 9, 2, 7, wood);
    FillRect(tile, 5, 1, 6, 8, frameColour);
    FillRect(tile, 6, 2, 4, 6, Scaled(Rgba{255, 190, 90, 255}, glow[frame]));
    // On odd frames the flame starts a row lower, so its height changes as it flickers.
    const int flameTop = frame % 2 ? 3 : 2;
    FillRect(tile, 7, flameTop, 2, 6 - flameTop, Scaled(Rgba{255, 250, 200, 255}, 0.7 + 0.3 * glow[frame]));
    // The cap across the top is drawn last, over the frame.
    FillRect(tile, 4, 0, 8, 1, frameColour);
    return tile;
}

Image MossTile(int variant) {
    Image tile(16, 16);
    for (int x = 0; x < 16; ++x) {
        // Strands hang from the top edge, each column's length chosen by noise and ending in a
        // light tip; variant 1 draws on a longer range (7 rows, against 4).
        const int length = int(Noise(x, variant, 31) * (variant ? 7 : 4));
        for (int y = 0; y < length; ++y) {
            tile.At(x, y) = y == length - 1 ? MossLight : MossColour;
        }
    }
    return tile;
}

} // namespace

ChipSheet BuildArenaChip() {
    using namespace arena;
    // 256 x 112 holds seven rows of 16 tiles, which is codes 0..111.
    Image sheet(256, 112);
    PutTile(sheet, Solid, PlainSolid());
    PutTile(sheet, HookRing, HookRingTile());
    PutTile(sheet, HookBracket, HookBracketTile());
    for (int open = 0; open < 16; ++open) {
        // There is one rock tile for each combination of the four open-side bits, at TerrainBase +
        // mask, all with seed 5; deep rock uses closed tiles with seeds 40 and up, so their brick
        // shading differs.
        PutTile(sheet, TerrainBase + open, RockTile(open, 5));
    }
    for (int v = 0; v < DeepRockVariants; ++v) {
        PutTile(sheet, DeepRock + v, RockTile(0, 40 + v));
    }
    for (int v = 0; v < GrassVariants; ++v) {
        PutTile(sheet, Grass + v, GrassTile(v));
    }
    PutTile(sheet, Flowers, FlowerTile(0));
    PutTile(sheet, Flowers + 1, FlowerTile(1));
    for (int f = 0; f < LanternFrames; ++f) {
        PutTile(sheet, Lantern + f, LanternTile(f));
    }
    PutTile(sheet, Moss, MossTile(0));
    PutTile(sheet, Moss + 1, MossTile(1));
    GuardColourKeys(sheet);
    // The animation text is one comment line and one "tile,frames,period" line for the lanterns.
    const std::string anim = "# tile, frames, period: the lanterns flicker\n" + std::to_string(Lantern) + "," +
                             std::to_string(LanternFrames) + "," + std::to_string(LanternPeriod) + "\n";
    return {"arena", sheet, anim};
}

// ---- Stones --------------------------------------------------------------------------------------------------

namespace {

struct StoneKind {
    Rgba Base;
    Rgba Glow;
};

// Kind 0 gives gems (blue), kind 1 never breaks (grey), kind 2 heals (violet), kind 3 gives time (green).
const StoneKind StoneKinds[4] = {
    {{99, 115, 156, 255}, {140, 220, 255, 255}},
    {{104, 104, 112, 255}, {200, 200, 210, 255}},
    {{132, 99, 132, 255}, {255, 150, 220, 255}},
    {{99, 156, 115, 255}, {170, 255, 170, 255}},
};

// A bevelled block 48 x 48 whose middle third repeats, cut into the nine parts of a frame.
Rgba NinePatchPixel(const StoneKind& kind, int x, int y) {
    // edge is the distance to the nearest border: 0 is the dark outline, 1..2 the bevel, 3 a
    // shaded ring, and anything further in is the face.
    const int edge = std::min(std::min(x, y), std::min(47 - x, 47 - y));
    if (edge == 0) {
        return Scaled(kind.Base, 0.45);
    }
    if (edge <= 2) {
        // Bevel pixels in the top and left bands are lit up to the diagonal from the bottom-left
        // to the top-right corner, and the rest of the bevel is shaded.
        const bool lit = (x <= 2 && x <= 47 - y) || (y <= 2 && y <= 47 - x);
        return lit ? Mix(kind.Base, Rgba{255, 255, 255, 255}, 0.35) : Scaled(kind.Base, 0.65);
    }
    // The face: a fine cross-hatch that repeats every 16 pixels.
    const int u = x % 16, v = y % 16;
    Rgba c = kind.Base;
    if ((u + v) % 8 == 0 || (u - v + 16) % 8 == 0) {
        c = Scaled(c, 0.88);
    }
    if (edge == 3) {
        c = Scaled(c, 0.8);
    }
    return c;
}

// Emblem shapes in coordinates -1..1 across the emblem's area.
bool EmblemInside(int kind, double u, double v) {
    switch (kind) {
    case 0: // a gem
        return std::abs(u) * 0.9 + std::abs(v) * 0.75 <= 0.75;
    case 1: // a seal: a ring with a cross
        return (std::hypot(u, v) <= 0.8 && std::hypot(u, v) >= 0.55) ||
               (std::abs(std::abs(u) - std::abs(v)) <= 0.18 && std::hypot(u, v) <= 0.6);
    case 2: { // a heart
        const double x = u * 1.15, y = -v * 1.15 + 0.15;
        const double a = x * x + y * y - 0.5;
        // This is the heart curve (x² + y² - 0.5)³ ≤ x² y³; v is flipped because image rows grow
        // downward.
        return a * a * a - x * x * y * y * y <= 0;
    }
    default: // an hourglass
        // The hourglass is widest near |v| 0.8, at the top and bottom, and narrowest across the
        // middle row.
        return std::abs(v) <= 0.8 && std::abs(u) <= std::abs(v) * 0.8 + 0.12;
    }
}

Image Emblem(int kind, int w, int h) {
    Image emblem(w, h);
    const StoneKind& k = StoneKinds[kind];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Scale comes from the shorter side, so shapes keep their proportions: a 32 x 16
            // emblem draws the 16-pixel shape centred with room on either side, and 32 x 32 draws
            // it twice as large.
            const double size = std::min(w, h) / 2.0;
            const double u = (x + 0.5 - w / 2.0) / size, v = (y + 0.5 - h / 2.0) / size;
            if (EmblemInside(kind, u, v)) {
                // A pixel counts as rim when a point 1.5 pixels away in any of four directions
                // falls outside the shape. Rim pixels get the full glow, and inner ones get the
                // glow mixed half-way to white.
                const bool rim = !EmblemInside(kind, u + 1.5 / size, v) || !EmblemInside(kind, u - 1.5 / size, v) ||
                                 !EmblemInside(kind, u, v + 1.5 / size) || !EmblemInside(kind, u, v - 1.5 / size);
                emblem.At(x, y) = rim ? k.Glow : Mix(k.Glow, Rgba{255, 255, 255, 255}, 0.5);
            }
        }
    }
    return emblem;
}

} // namespace

ChipSheet BuildStonesChip() {
    // 256 x 96 is six tile rows: the nine-patch parts fill rows 0..2 and the emblems rows 3..5.
    Image sheet(256, 96);
    for (int k = 0; k < 4; ++k) {
        // Each kind takes three columns. Kind k's nine parts are codes 3k + 1..3 on rows 0..2, so
        // kind 2 uses 7..9, 23..25 and 39..41.
        const int base = 3 * k;
        Image block(48, 48);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                block.At(x, y) = NinePatchPixel(StoneKinds[k], x, y);
            }
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                PutTile(sheet, base + 1 + col + 16 * row, Crop(block, col * 16, row * 16, 16, 16));
            }
        }
        // Emblems: one cell at base + 48; two cells high at base + 64 over base + 80; two wide at base + 49 and
        // base + 50; two by two at base + 65, 66 over 81, 82.
        BlitCopy(sheet, Emblem(k, 16, 16), (base % 16) * 16, 48);
        BlitCopy(sheet, Emblem(k, 16, 32), (base % 16) * 16, 64);
        BlitCopy(sheet, Emblem(k, 32, 16), (base % 16 + 1) * 16, 48);
        BlitCopy(sheet, Emblem(k, 32, 32), (base % 16 + 1) * 16, 64);
    }
    GuardColourKeys(sheet);
    return {"stones", sheet, ""};
}

} // namespace content
