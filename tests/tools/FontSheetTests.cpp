/*
 * Loads the generated font sheets and checks their size, colours, glyph placement, outlines and
 * scaling against the 8-pixel art. Each sheet is an 8 by 8 grid of cells, and glyph index i holds
 * character code i + 33. The outlined 8-pixel sheet is twice as wide: its left half holds the cell
 * rows 0..7 and its right half the row above them, which Font3Ink maps to rows -8..-1. CellInk and
 * Font3Ink turn cell coordinates into sheet pixels and report no ink outside the cell. The
 * remaining tests derive what each sheet should hold from the plain sheets.
 */
#include "tests/tools/GeneratedContent.h"

#include "tools/Content.h"
#include "tools/Fonts.h"

#include <gtest/gtest.h>

#include <set>

using content::Image;
using content::Rgba;
using content_test::GeneratedData;
using content_test::ReadPng;

namespace {

struct SheetCase {
    const char* File;
    int Width;
    int Height;
    int Cell;
};

// The 8-pixel edge sheet is the only one wider than eight cells, which is how the tests below tell
// it apart.
const SheetCase Sheets[] = {
    {"font8.png", 64, 64, 8},          {"font8_edge.png", 128, 64, 8}, {"font16.png", 128, 128, 16},
    {"font16_edge.png", 128, 128, 16}, {"font24.png", 192, 192, 24},   {"font24_edge.png", 192, 192, 24},
};

Image LoadSheet(const std::string& file) {
    Image image;
    EXPECT_TRUE(ReadPng(GeneratedData() / "graphics" / file, image)) << file;
    return image;
}

bool Inked(const Image& image, int x, int y) {
    // The Contains check comes first, so At is only called on pixels inside the image; anything
    // outside counts as no ink.
    return image.Contains(x, y) && image.At(x, y).A != 0;
}

// Ink of glyph `index` of a square-cell sheet, in cell coordinates.
bool CellInk(const Image& sheet, int cell, int index, int x, int y) {
    if (x < 0 || y < 0 || x >= cell || y >= cell) {
        return false;
    }
    // Cells are laid out row by row, eight per row: index 10 in a 16-pixel sheet starts at column
    // 2 and row 1, that is, at pixel (32, 16).
    return Inked(sheet, (index % 8) * cell + x, (index / 8) * cell + y);
}

// The outlined 8-pixel font in cell coordinates: rows 0..7 from the left (lower) half, rows -8..-1 from the right
// (upper) half, as the game draws it.
bool Font3Ink(const Image& sheet, int index, int x, int y) {
    if (x < 0 || x >= 8 || y < -8 || y >= 8) {
        return false;
    }
    const int left = y < 0 ? 64 : 0;
    // For example, index 10 at x 2 and y -3 reads pixel (64 + 16 + 2, 8 + 5) = (82, 13) in the
    // right half.
    return Inked(sheet, left + (index % 8) * 8 + x, (index / 8) * 8 + (y < 0 ? y + 8 : y));
}

// Tests the full 3x3 block including the centre; callers that want only the neighbours exclude the
// centre themselves.
template <typename Ink> bool NextToInk(Ink ink, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (ink(x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(FontSheets, HaveTheGridOfEightByEightCellsOfTheirSize) {
    for (const auto& c : Sheets) {
        const Image sheet = LoadSheet(c.File);
        EXPECT_EQ(sheet.Width, c.Width) << c.File;
        EXPECT_EQ(sheet.Height, c.Height) << c.File;
    }
}

TEST(FontSheets, AreWhiteInkOnFullyTransparentPixelsAndNeverTheColourKeys) {
    for (const auto& c : Sheets) {
        const Image sheet = LoadSheet(c.File);
        for (const Rgba& p : sheet.Pixels) {
            ASSERT_TRUE(p.A == 0 || p.A == 255) << c.File;
            if (p.A == 255) {
                ASSERT_EQ(p, (Rgba{255, 255, 255, 255})) << c.File;
            }
        }
    }
}

TEST(FontSheets, EveryCharacterFrom33To96HasInkInItsOwnCell) {
    for (const auto& c : Sheets) {
        const Image sheet = LoadSheet(c.File);
        // Only font8_edge.png matches this, and only it has rows above the cell.
        const bool font3 = c.Width == 128 && c.Cell == 8;
        for (int i = 0; i < content::GlyphCount; ++i) {
            bool any = false;
            // The loops stop at the first inked pixel; only the outlined sheet starts scanning at
            // row -8.
            for (int y = font3 ? -8 : 0; y < c.Cell && !any; ++y) {
                for (int x = 0; x < c.Cell && !any; ++x) {
                    any = font3 ? Font3Ink(sheet, i, x, y) : CellInk(sheet, c.Cell, i, x, y);
                }
            }
            EXPECT_TRUE(any) << c.File << " has no glyph for code " << i + 33;
        }
    }
}

TEST(FontSheets, PlainGlyphsLeaveRoomInTheirCellForTheOutline) {
    // The 8-pixel outline may use the row above the cell (the upper half of the edge sheet), the others may not.
    struct Case {
        const char* File;
        int Cell, MinX, MaxX, MinY, MaxY;
    };
    // The one-pixel margins leave room for the outline inside the cell; font8 may ink row 0
    // because its outline can use row -1 in the upper half.
    const Case cases[] = {
        {"font8.png", 8, 1, 6, 0, 6}, {"font16.png", 16, 1, 14, 1, 14}, {"font24.png", 24, 1, 22, 1, 22}};
    for (const auto& c : cases) {
        const Image sheet = LoadSheet(c.File);
        for (int i = 0; i < content::GlyphCount; ++i) {
            for (int y = 0; y < c.Cell; ++y) {
                for (int x = 0; x < c.Cell; ++x) {
                    if (CellInk(sheet, c.Cell, i, x, y)) {
                        EXPECT_TRUE(x >= c.MinX && x <= c.MaxX && y >= c.MinY && y <= c.MaxY)
                            << c.File << " code " << i + 33 << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(FontSheets, EdgeSheetsHoldExactlyTheOutlineAroundEachGlyph) {
    struct Case {
        const char* Plain;
        const char* Edge;
        int Cell;
    };
    const Case cases[] = {{"font8.png", "font8_edge.png", 8},
                          {"font16.png", "font16_edge.png", 16},
                          {"font24.png", "font24_edge.png", 24}};
    for (const auto& c : cases) {
        const Image plain = LoadSheet(c.Plain);
        const Image edge = LoadSheet(c.Edge);
        const bool font3 = c.Cell == 8;
        for (int i = 0; i < content::GlyphCount; ++i) {
            auto ink = [&](int x, int y) { return CellInk(plain, c.Cell, i, x, y); };
            for (int y = font3 ? -8 : 0; y < c.Cell; ++y) {
                for (int x = 0; x < c.Cell; ++x) {
                    // The outline is every pixel without ink that touches ink, diagonals included;
                    // ink outside the cell is false, so for the 8-pixel sheet only row -1 of the
                    // upper half can be set.
                    const bool expected = !ink(x, y) && NextToInk(ink, x, y);
                    const bool actual = font3 ? Font3Ink(edge, i, x, y) : CellInk(edge, c.Cell, i, x, y);
                    ASSERT_EQ(actual, expected) << c.Edge << " code " << i + 33 << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(FontSheets, GlyphsSitInTheCellOfTheirCharacterCode) {
    const Image font8 = LoadSheet("font8.png");
    struct Case {
        char Code;
        int MinY, MaxY;
    };
    // Characters whose ink lies only in some rows give away a shifted or transposed grid.
    const Case cases[] = {{'_', 6, 6}, {'.', 5, 6}, {'-', 3, 3}, {'`', 0, 1}, {'=', 2, 4}, {',', 4, 6}, {'^', 0, 2}};
    for (const auto& c : cases) {
        int minY = 99, maxY = -1;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (CellInk(font8, 8, c.Code - 33, x, y)) {
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        EXPECT_EQ(minY, c.MinY) << c.Code;
        EXPECT_EQ(maxY, c.MaxY) << c.Code;
    }
    // Every glyph's 8x8 pattern goes into a set; a size below the glyph count means two cells hold
    // the same art, such as a duplicated or blank cell.
    std::set<std::vector<bool>> distinct;
    for (int i = 0; i < content::GlyphCount; ++i) {
        std::vector<bool> bits;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bits.push_back(CellInk(font8, 8, i, x, y));
            }
        }
        distinct.insert(bits);
    }
    EXPECT_EQ(distinct.size(), size_t(content::GlyphCount));
}

TEST(FontSheets, LargeGlyphsAreCrispScalingsOfTheEightPixelArt) {
    // Scale2x changes at most one pixel of each 2x2 block and Scale3x never changes a block's centre, so the art
    // shows through exactly; a smoothing or shifted scaler would not.
    const Image font8 = LoadSheet("font8.png");
    const Image font16 = LoadSheet("font16.png");
    const Image font24 = LoadSheet("font24.png");
    for (int i = 0; i < content::GlyphCount; ++i) {
        for (int ay = 0; ay < content::ArtHeight; ++ay) {
            for (int ax = 0; ax < content::ArtWidth; ++ax) {
                // The art sits one column into the 8-pixel cell; in font16 that offset doubles to
                // two, and a one-row margin is added. Art pixel (0, 0) reads font8 (1, 0), the
                // font16 block at (2..3, 1..2) and the font24 centre at (4, 2).
                const bool art = CellInk(font8, 8, i, ax + 1, ay);
                int count = 0;
                for (int k = 0; k < 4; ++k) {
                    count += CellInk(font16, 16, i, 2 + 2 * ax + k % 2, 1 + 2 * ay + k / 2) ? 1 : 0;
                }
                EXPECT_EQ(count >= 3, art) << "font16 code " << i + 33;
                // With at most one pixel of the block changed, the count can only be 0, 1, 3 or 4.
                EXPECT_NE(count, 2) << "font16 code " << i + 33;
                EXPECT_EQ(CellInk(font24, 24, i, 3 + 3 * ax + 1, 1 + 3 * ay + 1), art) << "font24 code " << i + 33;
            }
        }
    }
}

TEST(FontSheets, ContactSheetIsWrittenForReviewOutsideTheGameFolders) {
    Image review;
    ASSERT_TRUE(ReadPng(GeneratedData() / "review" / "fonts.png", review));
    EXPECT_GT(review.Width, 0);
}

TEST(FontArt, AMissingOrMalformedGlyphIsReportedWithItsLine) {
    struct Case {
        std::string Text;
        std::string Expected;
    };
    const Case cases[] = {
        {"glyph A\nXX\n", "art:2: a row has 6 columns"},
        {"glyph a\n", "art:1: no such glyph"},
        {"glyph !\n......\n", "needs 7 rows"},
        {"", "glyph '!' is missing"},
    };
    for (const auto& c : cases) {
        try {
            // A valid text would return normally and fall through to the failure below; "art" is
            // the name that prefixes each line-numbered message.
            content::ParseGlyphArt(c.Text, "art");
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const content::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos) << error.what();
        }
    }
}
