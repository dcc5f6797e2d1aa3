/*
 * Checks the generated sprite sheets against the layouts the game draws from. Each layout's PNG is
 * read from the data folder and its rectangles are checked for bounds, content and overlap. Every
 * pixel is checked for clean transparency and colour keys. Several pictures must have the shape
 * their use needs: wrapping title bands, hit-flash silhouettes, feet on the cell's bottom row, the
 * search light's cone, uniform rope strips and pointers drawn only in their lower part.
 */
#include "tests/tools/GeneratedContent.h"

#include "tools/PixelArt.h"
#include "tools/SpriteSheets.h"

#include <gtest/gtest.h>

#include <cmath>

using content::Image;
using content::Rgba;
using content::SheetLayout;
using content::SpriteRect;
using content_test::GeneratedData;
using content_test::ReadPng;

namespace {

Image LoadSheet(const SheetLayout& layout) {
    Image image;
    // A failed read is recorded as a test failure, and the image is returned as it stands.
    EXPECT_TRUE(ReadPng(GeneratedData() / layout.File, image)) << layout.File;
    return image;
}

const SheetLayout* const Layouts[] = {&content::CommonLayout(), &content::EtcLayout()};

bool Overlap(const SpriteRect& a, const SpriteRect& b) {
    // Intervals are half-open, so rectangles that only share an edge, such as X 0 with W 16 next
    // to X 16, do not overlap.
    return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

bool Opaque(const Image& image, int x, int y) {
    return image.At(x, y).A > 0;
}

} // namespace

TEST(SpriteSheets, EveryRectangleTheGameDrawsLiesInsideItsSheetAndHoldsAPicture) {
    for (const SheetLayout* layout : Layouts) {
        const Image sheet = LoadSheet(*layout);
        ASSERT_EQ(sheet.Width, layout->Width) << layout->File;
        ASSERT_EQ(sheet.Height, layout->Height) << layout->File;
        for (const SpriteRect& rect : layout->Rects) {
            // Bounds are asserted before the scan so the opaque count never reads outside the
            // sheet.
            ASSERT_TRUE(rect.W > 0 && rect.H > 0 && rect.X >= 0 && rect.Y >= 0 && rect.X + rect.W <= sheet.Width &&
                        rect.Y + rect.H <= sheet.Height)
                << layout->File << " " << rect.Name;
            int opaque = 0;
            for (int y = rect.Y; y < rect.Y + rect.H; ++y) {
                for (int x = rect.X; x < rect.X + rect.W; ++x) {
                    opaque += Opaque(sheet, x, y);
                }
            }
            EXPECT_GT(opaque, 0) << layout->File << " " << rect.Name << " is empty";
        }
    }
}

TEST(SpriteSheets, RectanglesOfDifferentPicturesNeverOverlapExceptWhereTheTitleArtIsShared) {
    for (const SheetLayout* layout : Layouts) {
        for (size_t i = 0; i < layout->Rects.size(); ++i) {
            for (size_t j = i + 1; j < layout->Rects.size(); ++j) {
                const SpriteRect& a = layout->Rects[i];
                const SpriteRect& b = layout->Rects[j];
                // Any pair with a Shared rectangle may overlap; the loop below instead requires
                // each shared rectangle to overlap one of the title pictures.
                if (!a.Shared && !b.Shared) {
                    EXPECT_FALSE(Overlap(a, b)) << layout->File << ": " << a.Name << " and " << b.Name;
                }
            }
        }
    }
    // Every shared rectangle shows a picture of the title.
    for (const SpriteRect& shared : content::CommonLayout().Rects) {
        if (!shared.Shared) {
            continue;
        }
        bool onTitle = false;
        for (const char* title : {"logo", "logo overlay 0", "logo overlay 1", "bands", "bands overlay"}) {
            // Once one title picture overlaps, the || skips the remaining Find calls.
            onTitle = onTitle || Overlap(shared, content::CommonLayout().Find(title));
        }
        EXPECT_TRUE(onTitle) << shared.Name;
    }
}

TEST(SpriteSheets, TransparentPixelsHaveNoAlphaAndNoVisiblePixelIsEitherColourKey) {
    for (const SheetLayout* layout : Layouts) {
        const Image sheet = LoadSheet(*layout);
        for (int y = 0; y < sheet.Height; ++y) {
            for (int x = 0; x < sheet.Width; ++x) {
                const Rgba p = sheet.At(x, y);
                // Every pixel of the sheet is checked, not only those inside rectangles.
                ASSERT_FALSE(content::UsesColourKey(p)) << layout->File << " at " << x << "," << y;
                if (p.A == 0) {
                    // A zero-alpha pixel must also have zero colour channels.
                    ASSERT_EQ(p, Rgba{}) << layout->File << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(SpriteSheets, TitleBandsRepeatEvery32PixelsSoTheirScrollWraps) {
    const Image sheet = LoadSheet(content::CommonLayout());
    for (const char* name : {"bands", "bands overlay"}) {
        const SpriteRect& band = content::CommonLayout().Find(name);
        for (int y = band.Y; y < band.Y + band.H; ++y) {
            // The condition keeps x + 32 inside the band, so a band W pixels wide gets W - 32
            // comparisons per row.
            for (int x = band.X; x + 32 < band.X + band.W; ++x) {
                ASSERT_EQ(sheet.At(x, y), sheet.At(x + 32, y)) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST(SpriteSheets, HitFlashRowsAreWhiteSilhouettesOfThePlayerRows128PixelsHigher) {
    const Image sheet = LoadSheet(content::CommonLayout());
    // The flash area is rows 304 to 431 and columns 256 to 511. Each pixel must have the same
    // alpha as the pixel 128 rows up (rows 176 to 303), and every visible pixel must be white.
    for (int y = 304; y < 432; ++y) {
        for (int x = 256; x < 512; ++x) {
            const Rgba flash = sheet.At(x, y);
            ASSERT_EQ(flash.A, sheet.At(x, y - 128).A) << x << "," << y;
            if (flash.A > 0) {
                ASSERT_EQ(flash, (Rgba{255, 255, 255, flash.A})) << x << "," << y;
            }
        }
    }
}

TEST(SpriteSheets, WalkingPicturesStandOnTheCellsBottomRowWithinTheBodyBox) {
    // The player stands with its sprite's bottom on the floor; its body box is x 8..23 of the cell.
    const Image sheet = LoadSheet(content::CommonLayout());
    for (const char* row : {"walk", "walk powered"}) {
        for (int i = 0; i < 6; ++i) {
            const SpriteRect& cell = content::CommonLayout().Find(std::string(row) + " " + std::to_string(i));
            // Rows are scanned top to bottom, so lowest ends as the bottom row with an opaque
            // pixel in columns 8 to 23, or -1 if there is none.
            int lowest = -1;
            for (int y = 0; y < 32; ++y) {
                for (int x = 8; x < 24; ++x) {
                    if (Opaque(sheet, cell.X + x, cell.Y + y)) {
                        lowest = y;
                    }
                }
            }
            EXPECT_EQ(lowest, 31) << cell.Name;
        }
    }
}

TEST(SpriteSheets, SearchLightIsTheLeftHalfOfTheConeTheHookSearchUses) {
    // Top 48 rows a rectangle; below, a quarter disc of radius 48 about the right edge's middle (48, 48).
    const Image sheet = LoadSheet(content::CommonLayout());
    const SpriteRect& light = content::CommonLayout().Find("search light");
    for (int y = 0; y < light.H; ++y) {
        for (int x = 0; x < light.W; ++x) {
            // Pixel centres are measured from (48, 48). For example, (0, 48) is 47.5 away and
            // inside, while (0, 95) is about 67.2 away and must be transparent.
            const bool inside = y < 48 || std::hypot(x + 0.5 - 48, y + 0.5 - 48) < 48;
            ASSERT_EQ(Opaque(sheet, light.X + x, light.Y + y), inside) << x << "," << y;
        }
    }
}

TEST(SpriteSheets, RopeStripIsTheSameAllAlongSoAnyLengthLooksWhole) {
    // The rope is cut to its length from the top of the strip: every row must show the cord.
    const Image sheet = LoadSheet(content::CommonLayout());
    for (int j = 0; j < 4; ++j) {
        const SpriteRect& strip = content::CommonLayout().Find("rope " + std::to_string(j));
        for (int y = 0; y < strip.H; ++y) {
            int opaque = 0;
            for (int x = 0; x < strip.W; ++x) {
                opaque += Opaque(sheet, strip.X + x, strip.Y + y);
            }
            // Every row of each strip must have exactly 6 opaque pixels, so the strip can be cut
            // at any row and still show the cord.
            ASSERT_EQ(opaque, 6) << strip.Name << " row " << y;
        }
    }
}

TEST(SpriteSheets, PointersShowTheirPictureOnlyInTheLowerHalfThatStaysOnScreen) {
    const Image sheet = LoadSheet(content::CommonLayout());
    for (const char* name : {"pointer far", "pointer near"}) {
        const SpriteRect& pointer = content::CommonLayout().Find(name);
        int upper = 0, lower = 0;
        for (int y = 0; y < pointer.H; ++y) {
            for (int x = 0; x < pointer.W; ++x) {
                (y < 40 ? upper : lower) += Opaque(sheet, pointer.X + x, pointer.Y + y);
            }
        }
        EXPECT_EQ(upper, 0) << name;
        EXPECT_GT(lower, 100) << name;
    }
}
