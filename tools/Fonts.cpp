/*
 * Turns the 6x7 glyph art text into 64 glyphs and builds a plain sheet and an outline sheet at 8,
 * 16 and 24 pixels, plus a review picture. ParseGlyphArt fills fixed arrays, which BuildFontSheets
 * turns into masks. For 16 and 24 pixels it first scales them with Scale2x or Scale3x. PlaceInCell
 * then positions each glyph in its cell, Outline derives the edge, and Stamp copies both onto
 * sheets laid out as 8x8 grids, glyph i at column i%8, row i/8. The review picture reuses those
 * sheets through DrawText and Blit, mimicking how the game tints glyphs.
 */
#include "tools/Fonts.h"

#include "tools/Content.h"
#include "tools/PngWriter.h"

#include <sstream>

namespace content {

namespace {

// Every stamped pixel is this opaque white, so Blit's tint multiply alone decides the drawn
// colour.
constexpr Rgba Ink{255, 255, 255, 255};

using Mask = std::vector<std::vector<bool>>; // [y][x]

// Copies the fixed-size art into a vector mask so the scalers can work on any size.
Mask ArtMask(const GlyphArt& art) {
    Mask mask(ArtHeight, std::vector<bool>(ArtWidth));
    for (int y = 0; y < ArtHeight; ++y) {
        for (int x = 0; x < ArtWidth; ++x) {
            mask[y][x] = art[y][x];
        }
    }
    return mask;
}

// Anything outside the mask reads as empty, so glyph pixels on the border compare against empty
// neighbours.
bool MaskAt(const Mask& m, int x, int y) {
    return y >= 0 && y < int(m.size()) && x >= 0 && x < int(m[0].size()) && m[y][x];
}

// Scale2x (AdvMAME2x): each pixel becomes 2x2; a corner takes a neighbour's value where two neighbours agree and
// the opposite ones differ, which turns staircases into clean diagonals.
Mask Scale2x(const Mask& m) {
    // e0..e3 are the top-left, top-right, bottom-left and bottom-right quarters of pixel e. Take
    // an empty e with ink to its left (d) and above (b), and f and hh empty. e0 becomes d, which
    // is ink, while e1, e2 and e3 stay empty. The inner corner of the step gains one quarter,
    // which turns the staircase into a diagonal.
    const int h = int(m.size()), w = int(m[0].size());
    Mask out(h * 2, std::vector<bool>(w * 2));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool e = m[y][x];
            const bool b = MaskAt(m, x, y - 1), d = MaskAt(m, x - 1, y), f = MaskAt(m, x + 1, y),
                       hh = MaskAt(m, x, y + 1);
            bool e0 = e, e1 = e, e2 = e, e3 = e;
            // When the neighbours above and below match, or left and right match, the pixel lies
            // on a straight run or is isolated, and all four quarters keep e.
            if (b != hh && d != f) {
                e0 = d == b ? d : e;
                e1 = b == f ? f : e;
                e2 = d == hh ? d : e;
                e3 = hh == f ? f : e;
            }
            out[2 * y][2 * x] = e0;
            out[2 * y][2 * x + 1] = e1;
            out[2 * y + 1][2 * x] = e2;
            out[2 * y + 1][2 * x + 1] = e3;
        }
    }
    return out;
}

// Scale3x (AdvMAME3x), the same idea for a factor of three.
Mask Scale3x(const Mask& m) {
    const int h = int(m.size()), w = int(m[0].size());
    Mask out(h * 3, std::vector<bool>(w * 3));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // a..i are the 3x3 neighbourhood around e in reading order. r holds the nine output
            // pixels in the same order.
            const bool a = MaskAt(m, x - 1, y - 1), b = MaskAt(m, x, y - 1), c = MaskAt(m, x + 1, y - 1);
            const bool d = MaskAt(m, x - 1, y), e = m[y][x], f = MaskAt(m, x + 1, y);
            const bool g = MaskAt(m, x - 1, y + 1), hh = MaskAt(m, x, y + 1), i = MaskAt(m, x + 1, y + 1);
            bool r[9] = {e, e, e, e, e, e, e, e, e};
            if (b != hh && d != f) {
                r[0] = d == b ? d : e;
                r[1] = (d == b && e != c) || (b == f && e != a) ? b : e;
                r[2] = b == f ? f : e;
                r[3] = (d == b && e != g) || (d == hh && e != a) ? d : e;
                r[4] = e;
                r[5] = (b == f && e != i) || (hh == f && e != c) ? f : e;
                r[6] = d == hh ? d : e;
                r[7] = (d == hh && e != i) || (hh == f && e != g) ? hh : e;
                r[8] = hh == f ? f : e;
            }
            // k/3 is the output row and k%3 the column within the 3x3 block.
            for (int k = 0; k < 9; ++k) {
                out[3 * y + k / 3][3 * x + k % 3] = r[k];
            }
        }
    }
    return out;
}

// Ink of one glyph in cell coordinates (cell x 0..size-1, y from `top` on; `top` may be negative for the row of
// outline above an 8-pixel glyph).
struct CellMask {
    int Size = 0;
    int Top = 0;
    // Size + 1 rows; row index 0 stands for cell row -1, which At handles by subtracting Top.
    Mask Pixels; // rows Top .. Size-1
    bool At(int x, int y) const { return MaskAt(Pixels, x, y - Top); }
};

// Top is always -1 here whatever `top` is passed. Nothing is bounds-checked, so callers need left
// + width <= size and top + height <= size. For 8 pixels, left 1 and top 0 put the art at columns
// 1..6 and rows 0..6. For 24 pixels, the 18x21 Scale3x result at left 3 and top 1 covers columns
// 3..20 and rows 1..21.
CellMask PlaceInCell(const Mask& glyph, int size, int left, int top) {
    CellMask cell;
    cell.Size = size;
    cell.Top = -1;
    cell.Pixels.assign(size + 1, std::vector<bool>(size));
    for (int y = 0; y < int(glyph.size()); ++y) {
        for (int x = 0; x < int(glyph[0].size()); ++x) {
            if (glyph[y][x]) {
                // The +1 maps cell row top + y to Pixels row top + y + 1, because Pixels row 0 is
                // cell row -1.
                cell.Pixels[top + y + 1][left + x] = true;
            }
        }
    }
    return cell;
}

// Every empty pixel next to the ink (diagonals included) becomes outline.
CellMask Outline(const CellMask& ink) {
    // Starts from a copy only to get the same shape; every pixel is then overwritten. Outline
    // pixels are never ink pixels, and columns outside 0..Size-1 are never set. A glyph therefore
    // needs a free column and row around it to get a complete outline.
    CellMask edge = ink;
    for (int y = ink.Top; y < ink.Size; ++y) {
        for (int x = 0; x < ink.Size; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = ink.At(x + dx, y + dy);
                }
            }
            edge.Pixels[y - ink.Top][x] = near && !ink.At(x, y);
        }
    }
    return edge;
}

// Only set pixels are written, as Ink at originY + y + shiftY; nothing is cleared, so stamping
// adds onto what the sheet already holds.
void Stamp(Image& sheet, const CellMask& cell, int originX, int originY, int fromRow, int toRow, int shiftY) {
    for (int y = fromRow; y <= toRow; ++y) {
        for (int x = 0; x < cell.Size; ++x) {
            if (cell.At(x, y)) {
                sheet.At(originX + x, originY + y + shiftY) = Ink;
            }
        }
    }
}

struct SizedFont {
    int Size;
    int Left; // where the scaled art starts in the cell
    int Top;
};

// Both sheets are 8x8 cells of font.Size. Any size other than 16 goes through Scale3x. Only rows
// 0..Size-1 are stamped, which drops cell row -1 of the outline; with top 1 the outline's first
// row falls on row 0 and is kept.
void BuildPair(const std::array<GlyphArt, GlyphCount>& glyphs, const SizedFont& font, Image& plain, Image& edge) {
    plain = Image(font.Size * 8, font.Size * 8);
    edge = Image(font.Size * 8, font.Size * 8);
    for (int i = 0; i < GlyphCount; ++i) {
        const Mask art = ArtMask(glyphs[i]);
        const Mask scaled = font.Size == 16 ? Scale2x(art) : Scale3x(art);
        const CellMask ink = PlaceInCell(scaled, font.Size, font.Left, font.Top);
        const CellMask outline = Outline(ink);
        // For 'A' (code 65), i is 32, which gives column 0 and row 4. At 16 pixels that is ox 0
        // and oy 64.
        const int ox = (i % 8) * font.Size, oy = (i / 8) * font.Size;
        Stamp(plain, ink, ox, oy, 0, font.Size - 1, 0);
        Stamp(edge, outline, ox, oy, 0, font.Size - 1, 0);
    }
}

} // namespace

// Line-by-line state machine. number is the 1-based line used in errors, current is the glyph
// index (-1 before the first header), and row counts the art rows read for the current glyph.
std::array<GlyphArt, GlyphCount> ParseGlyphArt(const std::string& text, const std::string& source) {
    std::array<GlyphArt, GlyphCount> glyphs{};
    std::array<bool, GlyphCount> seen{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int current = -1;
    int row = 0;
    auto fail = [&](const std::string& what) {
        throw ContentError(source + ":" + std::to_string(number) + ": " + what);
    };
    // Runs at the next header and at the end, so each glyph must have exactly ArtHeight rows.
    auto finishGlyph = [&] {
        if (current >= 0 && row != ArtHeight) {
            fail("glyph '" + std::string(1, char(current + FirstGlyph)) + "' needs " + std::to_string(ArtHeight) +
                 " rows");
        }
    };
    while (std::getline(lines, line)) {
        ++number;
        // Only trailing carriage returns and spaces are stripped, so CRLF files parse, but leading
        // spaces still fail the width check.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // rfind at position 0 is a prefix test. "glyph A" is 7 characters with the glyph at index
        // 6, and 'A' gives 65 - 33 = 32.
        if (line.rfind("glyph ", 0) == 0) {
            finishGlyph();
            if (line.size() != 7) {
                fail("expected \"glyph C\" with one character");
            }
            // The uint8_t cast makes bytes above 127 large positive numbers, which the range check
            // then rejects.
            current = int(uint8_t(line[6])) - FirstGlyph;
            if (current < 0 || current >= GlyphCount) {
                fail("no such glyph in the character set: " + line.substr(6));
            }
            if (seen[current]) {
                fail("glyph '" + line.substr(6) + "' given twice");
            }
            seen[current] = true;
            row = 0;
            continue;
        }
        if (current < 0) {
            fail("art before the first \"glyph\" line");
        }
        // Too many rows fail here at once; too few are caught by finishGlyph.
        if (row >= ArtHeight) {
            fail("too many rows");
        }
        if (int(line.size()) != ArtWidth) {
            fail("a row has " + std::to_string(ArtWidth) + " columns of 'X' or '.'");
        }
        for (int x = 0; x < ArtWidth; ++x) {
            if (line[x] != 'X' && line[x] != '.') {
                fail("a row has " + std::to_string(ArtWidth) + " columns of 'X' or '.'");
            }
            glyphs[current][row][x] = line[x] == 'X';
        }
        ++row;
    }
    finishGlyph();
    // All 64 glyphs are required. This error names no line, since a missing glyph has none.
    for (int i = 0; i < GlyphCount; ++i) {
        if (!seen[i]) {
            throw ContentError(source + ": glyph '" + std::string(1, char(i + FirstGlyph)) + "' is missing");
        }
    }
    return glyphs;
}

FontSheets BuildFontSheets(const std::array<GlyphArt, GlyphCount>& glyphs) {
    FontSheets sheets;
    sheets.Font8 = Image(64, 64);
    sheets.Font8Edge = Image(128, 64);
    for (int i = 0; i < GlyphCount; ++i) {
        const CellMask ink = PlaceInCell(ArtMask(glyphs[i]), 8, 1, 0);
        const CellMask outline = Outline(ink);
        const int ox = (i % 8) * 8, oy = (i / 8) * 8;
        Stamp(sheets.Font8, ink, ox, oy, 0, 7, 0);
        Stamp(sheets.Font8Edge, outline, ox, oy, 0, 7, 0);        // lower half: drawn at the text's y
        // Only cell row -1 is copied, and the shift of 8 puts it at oy + 7, the cell's bottom row
        // in the right half. DrawText draws that half at y - 8, so the row appears at text row y -
        // 1.
        Stamp(sheets.Font8Edge, outline, ox + 64, oy, -1, -1, 8); // upper half: drawn 8 pixels higher
    }
    // Scale2x turns 6x7 into 12x14, which left 2 and top 1 place at columns 2..13 and rows 1..14,
    // leaving margin on all sides.
    BuildPair(glyphs, {16, 2, 1}, sheets.Font16, sheets.Font16Edge);
    BuildPair(glyphs, {24, 3, 1}, sheets.Font24, sheets.Font24Edge);
    return sheets;
}

namespace {

void Fill(Image& image, int x, int y, int w, int h, Rgba colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            image.Set(i, j, colour);
        }
    }
}

// 4-pixel squares of two greys, so the sheets' transparent pixels stay visible behind them.
void Checker(Image& image, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const bool dark = ((i / 4) + (j / 4)) % 2 == 0;
            image.Set(x + i, y + j, dark ? Rgba{44, 46, 58, 255} : Rgba{58, 60, 74, 255});
        }
    }
}

// Copies a source rectangle with its alpha and a brightness multiply, as the game draws a glyph.
void Blit(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy, Rgba tint) {
    // Pixels with alpha 0 are skipped. Any other alpha is drawn fully opaque, with each channel
    // scaled by tint / 255. A white glyph with tint {255, 0, 0} comes out red; with a black tint
    // it comes out black.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const Rgba p = src.At(sx + i, sy + j);
            if (p.A == 0) {
                continue;
            }
            dst.Set(dx + i, dy + j,
                    {uint8_t(p.R * tint.R / 255), uint8_t(p.G * tint.G / 255), uint8_t(p.B * tint.B / 255), 255});
        }
    }
}

// The game's string drawing: one cell per character, font 3 in two halves.
void DrawText(Image& dst, const Image& sheet, int size, bool twoHalves, const std::string& text, int x, int y,
              Rgba tint) {
    // A character outside '!'..'`' draws nothing but still takes its cell, because the position
    // comes from i. A space therefore leaves a gap, and lowercase letters leave gaps too.
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = uint8_t(text[i]);
        if (c < FirstGlyph || c >= FirstGlyph + GlyphCount) {
            continue;
        }
        const int sx = ((c - FirstGlyph) % 8) * size, sy = ((c - FirstGlyph) / 8) * size;
        const int at = x + int(i) * size;
        Blit(dst, sheet, sx, sy, size, size, at, y, tint);
        if (twoHalves) {
            // The right half starts 64 pixels over, which only matches the 128-wide 8-pixel edge
            // sheet.
            Blit(dst, sheet, sx + 64, sy, size, size, at, y - 8, tint);
        }
    }
}

// Nearest-neighbour enlargement, keeping pixels sharp for review.
Image ScaleUp(const Image& image, int factor) {
    Image out(image.Width * factor, image.Height * factor);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            out.At(x, y) = image.At(x / factor, y / factor);
        }
    }
    return out;
}

} // namespace

Image BuildFontContactSheet(const FontSheets& s) {
    constexpr Rgba White{255, 255, 255, 255};
    constexpr Rgba Label{200, 204, 220, 255};
    constexpr Rgba Black{0, 0, 0, 255};
    Image page(560, 640, {24, 26, 36, 255});
    struct Entry {
        const Image* Sheet;
        const char* Name;
        int X, Y;
    };
    const Entry entries[] = {
        {&s.Font8, "FONT8.PNG", 8, 16},     {&s.Font8Edge, "FONT8_EDGE.PNG", 88, 16},
        {&s.Font16, "FONT16.PNG", 232, 16}, {&s.Font16Edge, "FONT16_EDGE.PNG", 376, 16},
        {&s.Font24, "FONT24.PNG", 8, 168},  {&s.Font24Edge, "FONT24_EDGE.PNG", 216, 168},
    };
    for (const Entry& e : entries) {
        // Each label is drawn in the 8-pixel font 12 pixels above its sheet.
        DrawText(page, s.Font8, 8, false, e.Name, e.X, e.Y - 12, Label);
        Checker(page, e.X, e.Y, e.Sheet->Width, e.Sheet->Height);
        Blit(page, *e.Sheet, 0, 0, e.Sheet->Width, e.Sheet->Height, e.X, e.Y, White);
    }
    // Text as the game shows it: plain glyphs, then the outline sheet tinted black at the same place.
    const int panelY = 376;
    Fill(page, 8, panelY, 544, 256, {86, 132, 196, 255});
    // Plain glyphs in white, then the edge sheet tinted black. Outline pixels never coincide with
    // ink pixels, so the two layers do not overwrite each other.
    auto outlined = [&](const Image& plain, const Image& edge, int size, bool halves, const std::string& text, int x,
                        int y) {
        DrawText(page, plain, size, false, text, x, y, White);
        DrawText(page, edge, size, halves, text, x, y, Black);
    };
    outlined(s.Font16, s.Font16Edge, 16, false, "READY", 24, panelY + 12);
    outlined(s.Font16, s.Font16Edge, 16, false, "CONGRATULATIONS!", 136, panelY + 12);
    DrawText(page, s.Font16, 16, false, "OPTION SETTINGS", 24, panelY + 36, White);
    DrawText(page, s.Font16, 16, false, "YOU ARE DEAD", 296, panelY + 36, White);
    DrawText(page, s.Font8, 8, false, "START GAME", 24, panelY + 64, White);
    DrawText(page, s.Font8, 8, false, "RESTORE DEFAULT SETTINGS", 24, panelY + 80, White);
    DrawText(page, s.Font8, 8, false, "HI-SCORE 00123456  VER.1.01", 24, panelY + 96, White);
    DrawText(page, s.Font8, 8, false, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", 24, panelY + 112, White);
    DrawText(page, s.Font8, 8, false, "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`", 24, panelY + 128, White);
    outlined(s.Font8, s.Font8Edge, 8, true, "1000000", 24, panelY + 152);
    DrawText(page, s.Font8, 8, false, "+2048", 104, panelY + 152, {231, 231, 231, 255});
    // Light grey glyphs with a red outline, a tinted edge over a tinted plain sheet.
    DrawText(page, s.Font8Edge, 8, true, "+2048", 104, panelY + 152, {255, 0, 0, 255});
    outlined(s.Font24, s.Font24Edge, 24, false, "MORVA 180", 24, panelY + 176);
    DrawText(page, s.Font24Edge, 24, false, "STAGE 1", 264, panelY + 176, White);
    DrawText(page, s.Font16, 16, false, "EDEN'S BORDER", 24, panelY + 216, White);
    DrawText(page, s.Font16Edge, 16, false, "WIRED FOREST", 264, panelY + 216, White);
    // The 560x640 page comes out as 1120x1280.
    return ScaleUp(page, 2);
}

void AddFontJobs(const std::filesystem::path& assets, JobList& jobs) {
    const std::filesystem::path source = assets / "fonts" / "font8.txt";
    // source is captured by value, and the file is read only when the job runs on a worker thread.
    // A ContentError from reading or parsing becomes this job's error, and none of the seven files
    // is written. Messages name only the file name, not the full path.
    jobs.push_back({"fonts", [source] {
                        const FontSheets sheets =
                            BuildFontSheets(ParseGlyphArt(ReadTextSource(source), source.filename().string()));
                        return std::vector<OutputFile>{
                            {"graphics/font8.png", EncodePng(sheets.Font8)},
                            {"graphics/font8_edge.png", EncodePng(sheets.Font8Edge)},
                            {"graphics/font16.png", EncodePng(sheets.Font16)},
                            {"graphics/font16_edge.png", EncodePng(sheets.Font16Edge)},
                            {"graphics/font24.png", EncodePng(sheets.Font24)},
                            {"graphics/font24_edge.png", EncodePng(sheets.Font24Edge)},
                            {"review/fonts.png", EncodePng(BuildFontContactSheet(sheets))},
                        };
                    }});
}

} // namespace content
