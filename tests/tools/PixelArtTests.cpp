/*
 * Tests the pixel-art tools. An art book of palettes and character grids is parsed and a picture
 * rendered in a named palette. Malformed sources must fail with the file and line. The tests also
 * check quarter-turn rotation and the guard that keeps pixels off the colour keys.
 */
#include "tools/Content.h"
#include "tools/PixelArt.h"

#include <gtest/gtest.h>

using content::ArtBook;
using content::ContentError;
using content::Image;
using content::Rgba;

TEST(PixelArt, RendersAPictureInEachPaletteWithInheritedColoursAndDotsTransparent) {
    // Palette "other" derives from base: it overrides 'a' and inherits 'b'. A colour given with
    // three numbers comes out opaque, with alpha 255.
    const ArtBook book = content::ParseArtBook("# a test\n"
                                               "palette base\n"
                                               "a 10 20 30\n"
                                               "b 40 50 60 128\n"
                                               "palette other : base\n"
                                               "a 200 0 0\n"
                                               "art pic\n"
                                               "ab.\n"
                                               ".ba\n",
                                               "test.txt");
    const Image base = book.Render("pic", "base");
    ASSERT_EQ(base.Width, 3);
    ASSERT_EQ(base.Height, 2);
    EXPECT_EQ(base.At(0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(base.At(1, 0), (Rgba{40, 50, 60, 128}));
    // A '.' renders as Rgba{}, all channels zero.
    EXPECT_EQ(base.At(2, 0), Rgba{});
    const Image other = book.Render("pic", "other");
    // At takes the column first, so (2, 1) is the second row's 'a', which is red in "other".
    EXPECT_EQ(other.At(2, 1), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(other.At(1, 1), (Rgba{40, 50, 60, 128}));
}

TEST(PixelArt, RejectsMalformedSourcesNamingTheLine) {
    struct Case {
        const char* Text;
        const char* Expect; // part of the message
    };
    // Each message must contain Expect. Cases such as a three-number colour, rows of different
    // widths or an empty art row must name the file and the line that holds the mistake.
    const Case cases[] = {
        {"palette p\na 1 2\n", "test.txt:2:"},
        {"palette p\na 1 2 300\n", "test.txt:2:"},
        {"palette p\n. 1 2 3\n", "'.' is transparent"},
        {"palette p : nothing\n", "base palette"},
        {"art a\nxx\nxxx\n", "test.txt:3:"},
        {"art a\n\n", "test.txt:2:"},
        {"art a\nx\nart a\nx\n", "given twice"},
        {"hello\n", "test.txt:1:"},
    };
    for (const Case& c : cases) {
        try {
            content::ParseArtBook(c.Text, "test.txt");
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expect), std::string::npos) << error.what();
        }
    }
}

TEST(PixelArt, RenderingACharacterThePaletteLacksFails) {
    // The art uses 'b', which palette p does not define, so rendering fails; an unknown palette or
    // picture name fails as well.
    const ArtBook book = content::ParseArtBook("palette p\na 1 2 3\nart pic\nab\n", "test.txt");
    EXPECT_THROW(book.Render("pic", "p"), ContentError);
    EXPECT_THROW(book.Render("pic", "missing"), ContentError);
    EXPECT_THROW(book.Render("missing", "p"), ContentError);
}

TEST(PixelArt, QuarterTurnsAreClockwiseAndLossless) {
    Image image(2, 1);
    image.At(0, 0) = {1, 0, 0, 255};
    image.At(1, 0) = {2, 0, 0, 255};
    // One clockwise quarter turn makes the 2 x 1 image 1 x 2, and four turns must restore the
    // original pixels exactly.
    const Image turned = content::RotateQuarter(image, 1);
    ASSERT_EQ(turned.Width, 1);
    ASSERT_EQ(turned.Height, 2);
    EXPECT_EQ(turned.At(0, 0).R, 1); // the left end goes to the top
    EXPECT_EQ(turned.At(0, 1).R, 2);
    EXPECT_EQ(content::RotateQuarter(image, 4).Pixels, image.Pixels);
}

TEST(PixelArt, ColourKeysAreNudgedAwayAndTransparentPixelsCleared) {
    Image image(4, 1);
    image.At(0, 0) = {0, 0, 0, 255};
    image.At(1, 0) = {0, 255, 0, 10};
    image.At(2, 0) = {7, 8, 9, 0};
    image.At(3, 0) = {1, 2, 3, 255};
    // After guarding, no pixel may match a colour key. The zero-alpha pixel must become all zero,
    // and the ordinary colour (1, 2, 3) must stay as it was.
    content::GuardColourKeys(image);
    for (const Rgba& p : image.Pixels) {
        EXPECT_FALSE(content::UsesColourKey(p));
    }
    EXPECT_EQ(image.At(2, 0), Rgba{});
    EXPECT_EQ(image.At(3, 0), (Rgba{1, 2, 3, 255}));
}
