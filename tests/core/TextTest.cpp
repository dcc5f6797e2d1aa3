/*
 * Checks text drawing pixel by pixel. Each test writes font sheets in which every cell is one
 * solid colour naming its character, font and half, then starts the game headless on them. A probe
 * task draws the text for one frame over a black box, and the test compares surface pixels with
 * the colours the glyphs should bring. DrawNumber, DrawNumberCentered, DrawStringCentered,
 * DrawStringW and DrawString8 are checked for placement, padding, clamping, spacing and missing
 * glyphs. A second fixture calls LoadFonts alone on the headless platform to check its loading
 * order, the code for the first failing sheet, which handles it releases, and the attempt budget
 * all sheets share.
 */
#include "core/Text.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Cell size in pixels for each font, by font number; FontFiles names each font's sheet in the same
// order.
constexpr int FontCells[FontCount] = {8, 16, 16, 8, 24, 24};
const char* const FontFiles[FontCount] = {"graphics/font8.png",      "graphics/font16.png", "graphics/font16_edge.png",
                                          "graphics/font8_edge.png", "graphics/font24.png", "graphics/font24_edge.png"};
constexpr uint32_t Black = 0xFF000000u;
constexpr const char* AccentedText = "A\u00E9B"; // four bytes, three characters

// Every cell of a fixture sheet is one solid colour that names its glyph, font and half, so a pixel of the
// surface tells which source rectangle was drawn there.
uint32_t GlyphColour(int code, int font, bool upperHalf) {
    // Puts the code in bits 16 to 23 and font * 16, plus 8 for the upper half, plus 4 in bits 8 to
    // 15, with full alpha. For example, 'A' (65) in font 0, lower half, gives 0xFF410480.
    return 0xFF000000u | uint32_t(code) << 16 | uint32_t(font * 16 + (upperHalf ? 8 : 0) + 4) << 8 | 0x80u;
}

void WriteFontSheet(int font, const std::string& folder = "") {
    // Lays out an 8 by 8 grid of d-pixel cells holding codes 33 to 96 in rows of eight. 'A' (65)
    // is cell 32: row 4, column 0. Codes below 33 or above 96 have no cell. Font 3 gets a second
    // grid to the right for the upper halves, so its sheet is 128 by 64 while font 0's is 64 by
    // 64.
    int d = FontCells[font];
    int halves = font == 3 ? 2 : 1;
    int width = 8 * d * halves, height = 8 * d;
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int half = x / (8 * d);
            int code = 33 + (x % (8 * d)) / d + y / d * 8;
            pixels[size_t(y) * width + x] = GlyphColour(code, font, half == 1);
        }
    // The path is the folder prefix followed by the sheet's relative path, so an empty folder
    // gives the relative path alone.
    WritePng(folder + FontFiles[font], width, height, pixels.data());
}

// Draws whatever the test gives it on top of everything else in the frame, over a black box of its own, so
// that the composed surface shows the text alone.
class TextProbeTask : public Character {
public:
    // Filed in the general table and drawn in list 1, the last list drawn, so the box and the text
    // cover everything else in the frame.
    TextProbeTask() : Character(-1, 0, 0) {
        CharRegist(TableGeneral);
        DrawLayer = 1;
    }
    // Registers for drawing in both updates, so the probe shows whether or not the world is
    // frozen.
    void Update() override { DrawRegist(); }
    void FrozenUpdate() override { DrawRegist(); }
    void Draw() override {
        SetBlendMode(BlendNone, 0);
        SetBrightness(255, 255, 255);
        // Blackens the whole 512 by 288 surface first, so every pixel the text leaves alone reads
        // Black.
        DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 0), 1);
        if (DrawText)
            DrawText();
    }
    std::function<void()> DrawText;
};

// The real game started headless on fixture font sheets; each test draws through a probe task and reads the
// composed surface after the frame.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheets must be in the data folder before Start, since the checks below expect
        // start-up to have loaded them.
        for (int font = 0; font < FontCount; ++font)
            WriteFontSheet(font, Game.DataPath().string() + "/");
        Game.Start();
        for (int font = 0; font < FontCount; ++font)
            ASSERT_GT(FontSheets[font], 0) << "font " << font << " loaded at start-up";
        // Its constructor files it in a table, so the running game updates and draws it from the
        // first frame on.
        Probe = new TextProbeTask();
    }

    // Runs one frame with the probe drawing `draw`.
    void Show(std::function<void()> draw) {
        // The function runs inside the probe's Draw during RunFrames, so lambdas capturing test
        // locals by reference are used before Show returns.
        Probe->DrawText = std::move(draw);
        Game.RunFrames(1);
    }
    uint32_t Pixel(int x, int y) const { return Game.Pixel(x, y); }
    // The part of the rectangle on the surface holds one colour, and nothing else.
    void ExpectRect(int x, int y, int w, int h, uint32_t colour, const std::string& what) const {
        // Clips the rectangle to the surface, so text that is only partly on screen, such as text
        // at x -8, is checked only where it shows. It stops at the first wrong pixel, giving one
        // failure per rectangle.
        for (int py = std::max(y, 0); py < std::min(y + h, 288); ++py)
            for (int px = std::max(x, 0); px < std::min(x + w, 512); ++px)
                if (Pixel(px, py) != colour) {
                    ADD_FAILURE() << what << ": pixel (" << px << ", " << py << ") is " << std::hex << Pixel(px, py)
                                  << ", not " << colour;
                    return;
                }
    }
    // A string of font 0 cells, one 8x8 cell per character; a blank expects the cleared surface.
    void ExpectFont0(const std::string& shown, int x, int y, const std::string& what) const {
        for (size_t i = 0; i < shown.size(); ++i) {
            char c = shown[i];
            uint32_t colour = c == ' ' ? Black : GlyphColour(c, 0, false);
            ExpectRect(x + 8 * int(i), y, 8, 8, colour, what + " position " + std::to_string(i));
        }
        // The columns just left and right of the text must be black, which catches text drawn one
        // place off.
        ExpectRect(x - 1, y, 1, 8, Black, what + " left of the text");
        ExpectRect(x + 8 * int(shown.size()), y, 1, 8, Black, what + " right of the text");
    }

    Harness Game;
    TextProbeTask* Probe = nullptr;
};

TEST_F(TextTest, DrawNumberPadsLeadingZerosAndKeepsTheLastDigit) {
    struct Case {
        int value, digits;
        char pad;
        const char* shown;
    };
    // The value is right-aligned in `digits` places, and the pad character fills the places in
    // front of it. A zero value keeps its last digit even with blank padding.
    const Case cases[] = {
        {0, 8, '0', "00000000"},  {0, 8, ' ', "       0"},
        {100, 3, ' ', "100"},     {5, 3, '0', "005"},
        {1234, 6, ' ', "  1234"}, {9, 1, ' ', "9"},
        {1002, 4, ' ', "1002"},   {2147483647, 12, ' ', "  2147483647"},
    };
    for (const auto& c : cases) {
        Show([&] { DrawNumber(c.value, c.digits, 40, 100, c.pad); });
        ExpectFont0(c.shown, 40, 100, std::to_string(c.value) + " in " + std::to_string(c.digits));
    }
}

TEST_F(TextTest, DrawNumberClampsValuesTheDigitsCannotShow) {
    struct Case {
        int value, digits;
        const char* shown;
    };
    // Values too big for the places show as all nines, and negative values show as 0.
    const Case cases[] = {{123456789, 8, "99999999"}, {-5, 4, "   0"}, {1000, 3, "999"}};
    for (const auto& c : cases) {
        Show([&] { DrawNumber(c.value, c.digits, 40, 100, ' '); });
        ExpectFont0(c.shown, 40, 100, std::to_string(c.value));
    }
}

TEST_F(TextTest, DrawNumberCenteredStartsHalfWayLessFourPixelsPerDigit) {
    struct Case {
        int value, x1, x2;
        int x;
        const char* shown;
    };
    // x is the midpoint less 4 per digit, with truncating division. For example, (100 + 201) / 2 =
    // 150, less 8, gives 142. An x1 past x2 works the same way. For 10 between 0 and 0, x is -8,
    // leaving only the 0 on the surface.
    const Case cases[] = {
        {100, 0, 512, 244, "100"},   {5, 0, 512, 252, "5"}, {42, 100, 201, 142, "42"},
        {999, 300, 100, 188, "999"}, {10, 0, 0, -8, "10"},
    };
    for (const auto& c : cases) {
        Show([&] { DrawNumberCentered(c.value, c.x1, c.x2, 60); });
        ExpectFont0(c.shown, c.x, 60, std::to_string(c.value));
    }
}

TEST_F(TextTest, DrawStringCenteredTruncatesEachHalving) {
    struct Case {
        const char* text;
        int x1, x2, font, spacing;
        int x; // where the first character lands
    };
    const Case cases[] = {
        {"AB", 0, 512, 1, 2, 239},    // 256 - 36/2 + 1
        {"ABC", 10, 101, 0, -3, 47},  // 10 + 45 - 15/2 + (-3)/2 = 10 + 45 - 7 - 1
        {"ABC", 300, 100, 4, 1, 163}, // 300 - 100 - 75/2 + 0
        {"A", 0, 511, 3, 0, 251},     // 255 - 4
        {"XYZ", 0, 512, 5, 3, 217},   // 256 - 81/2 + 3/2 = 256 - 40 + 1
    };
    // Each case's x follows x1 + (x2 - x1) / 2 - n * (d + spacing) / 2 + spacing / 2, where n is
    // the length and every division truncates toward zero, so -3 / 2 gives -1.
    for (const auto& c : cases) {
        Show([&] { EXPECT_TRUE(DrawStringCentered(c.text, c.x1, c.x2, 150, c.font, c.spacing)); });
        int d = FontCells[c.font];
        int step = d + c.spacing;
        // Only the top-left pixel of each cell is checked, because with negative spacing a later
        // cell overlaps the earlier one's right side. In font 3 only the lower half starts at row
        // 150.
        for (int i = 0; c.text[i]; ++i)
            ExpectRect(c.x + i * step, 150, 1, 1, GlyphColour(c.text[i], c.font, false),
                       std::string(c.text) + " character " + std::to_string(i));
        ExpectRect(c.x - 1, 150, 1, d, Black, std::string(c.text) + " left of the text");
    }
}

TEST_F(TextTest, DrawStringCenteredRefusesTextsOf160Characters) {
    std::string text159(159, 'A');
    text159[60] = 'B';
    Show([&] { EXPECT_TRUE(DrawStringCentered(text159.c_str(), 0, 512, 20, 0, 0)); });
    // 256 - 159 * 8 / 2 = -380: character 60 lands at x 100.
    ExpectRect(100, 20, 8, 8, GlyphColour('B', 0, false), "character 60 of 159");
    // Character 59 sits one 8-pixel cell to the left, at 92.
    ExpectRect(92, 20, 8, 8, GlyphColour('A', 0, false), "character 59 of 159");

    std::string text160(160, 'A');
    Show([&] {
        // From 160 characters on, the call returns false and draws nothing at all, not even the
        // part that would fit.
        EXPECT_FALSE(DrawStringCentered(text160.c_str(), 0, 512, 20, 0, 0));
        EXPECT_FALSE(DrawStringCentered((text160 + "AAAA").c_str(), 0, 512, 20, 0, 0));
    });
    ExpectRect(0, 20, 512, 8, Black, "nothing drawn for 160 characters");
}

TEST_F(TextTest, CharactersWithoutAGlyphLeaveABlankCell) {
    // Font 1 cells are 16 pixels wide, so the four places start at 10, 26, 42 and 58. The blank
    // and the lower-case b have no cell and leave 32 black pixels.
    Show([] { DrawStringW("A bB", 10, 40, 1, 0); });
    ExpectRect(10, 40, 16, 16, GlyphColour('A', 1, false), "A");
    ExpectRect(26, 40, 32, 16, Black, "blank and lower case");
    ExpectRect(58, 40, 16, 16, GlyphColour('B', 1, false), "B, 48 pixels right of the A");

    // Codes 33 and 96 are the first and last cells of the sheet; 'a' (97), '{' (123) and the blank
    // (32) fall outside it.
    Show([] { DrawStringW("!`a{ ", 0, 0, 0, 0); });
    ExpectRect(0, 0, 8, 8, GlyphColour('!', 0, false), "code 33");
    ExpectRect(8, 0, 8, 8, GlyphColour('`', 0, false), "code 96");
    ExpectRect(16, 0, 32, 8, Black, "codes 97, 123 and 32");
}

TEST_F(TextTest, EightBitStringsTakeOnePlacePerByteAndDrawNothingForHighBytes) {
    // DrawString8 gives each byte a font-0 place, so the two bytes of the accented letter take two
    // blank places. DrawStringW decodes the UTF-8 into one place, which has no glyph.
    Show([] { DrawString8(AccentedText, 0, 0); });
    ExpectFont0("A  B", 0, 0, "8-bit string");

    Show([] { DrawStringW(AccentedText, 0, 20, 0, 0); });
    ExpectFont0("A B", 0, 20, "UTF-8 string, one place per character");
}

TEST_F(TextTest, SpacingAddsToEveryStep) {
    // Font 4 cells are 24 pixels wide and spacing 5 makes each step 29, so characters start at 4,
    // 33 and 62, each followed by a 5-pixel black gap.
    Show([] { DrawStringW("ABC", 4, 30, 4, 5); });
    for (int i = 0; i < 3; ++i)
        ExpectRect(4 + 29 * i, 30, 24, 24, GlyphColour('A' + i, 4, false), "character " + std::to_string(i));
    ExpectRect(28, 30, 5, 24, Black, "gap after the first character");
}

TEST_F(TextTest, FontThreeStandsSixteenPixelsTallFromTwoHalves) {
    // Font 3 draws each character from two 8 by 8 cells: the upper one, from the right-hand grid
    // of its sheet, 8 pixels above y, and the lower one at y. Spacing 1 makes the step 9, so the
    // two characters span 17 pixels.
    Show([] { DrawStringW("HI", 100, 100, 3, 1); });
    for (int i = 0; i < 2; ++i) {
        int x = 100 + 9 * i;
        char c = "HI"[i];
        ExpectRect(x, 92, 8, 8, GlyphColour(c, 3, true), "upper half of " + std::string(1, c));
        ExpectRect(x, 100, 8, 8, GlyphColour(c, 3, false), "lower half of " + std::string(1, c));
    }
    ExpectRect(100, 91, 17, 1, Black, "row above the text");
    ExpectRect(100, 108, 17, 1, Black, "row below the text");
}

TEST_F(TextTest, GlyphsAreDrawnTheRightWayRound) {
    // Font 0 again, with every cell split into a left and a right half of different colours.
    std::vector<uint32_t> pixels(64 * 64);
    // Rewrites only font 0's sheet, giving each cell's left four columns the lower-half colour and
    // its right four the upper-half colour. All fonts are then reloaded while the game runs.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[size_t(y) * 64 + x] = GlyphColour(33 + x / 8 + y / 8 * 8, 0, x % 8 >= 4);
    WritePng(Game.DataPath().string() + "/" + FontFiles[0], 64, 64, pixels.data());
    ASSERT_EQ(LoadFonts(), 0);
    Show([] { DrawString8("AB", 10, 10); });
    for (int i = 0; i < 2; ++i) {
        // A mirrored glyph would swap these two colours.
        ExpectRect(10 + 8 * i, 10, 4, 8, GlyphColour('A' + i, 0, false), "left half of character " + std::to_string(i));
        ExpectRect(14 + 8 * i, 10, 4, 8, GlyphColour('A' + i, 0, true), "right half of character " + std::to_string(i));
    }
}

// LoadFonts called by itself on sheets written into a fresh folder.
class FontLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadFonts runs without the game started, so the handles are zeroed by hand first, then
        // released and zeroed again afterwards.
        UseHeadlessPlatform(true);
        for (auto& sheet : FontSheets)
            sheet = 0;
    }
    void TearDown() override {
        for (auto& sheet : FontSheets) {
            ReleaseHandle(sheet);
            sheet = 0;
        }
        // Sets the headless load cost back to zero, since the attempts test raises it.
        HeadlessSetLoadCostMilliseconds(0);
    }
};

TEST_F(FontLoadingTest, ReportsTheFirstSheetThatFailsInItsOrder) {
    struct Case {
        std::vector<int> missing;
        int code;
    };
    // Loading order: fonts 0, 3, 1, 2, 4, 5.
    const Case cases[] = {
        {{}, 0}, {{0}, -1}, {{3}, -4}, {{1}, -2}, {{2}, -3}, {{4}, -5}, {{5}, -6}, {{5, 1}, -2}, {{2, 3}, -4},
    };
    for (const auto& c : cases) {
        TempDataFolder folder;
        for (int font = 0; font < FontCount; ++font)
            if (std::find(c.missing.begin(), c.missing.end(), font) == c.missing.end())
                WriteFontSheet(font);
        int before[FontCount];
        for (int font = 0; font < FontCount; ++font)
            before[font] = FontSheets[font];
        // The code is -(font + 1) for the first missing sheet in loading order. With fonts 5 and 1
        // missing it is -2; with 2 and 3 missing it is -4.
        EXPECT_EQ(LoadFonts(), c.code);
        // Sheets up to the failing one were released and reloaded; the ones after it keep their handles.
        const int order[FontCount] = {0, 3, 1, 2, 4, 5};
        bool stopped = false;
        for (int font : order) {
            if (stopped) {
                EXPECT_EQ(FontSheets[font], before[font]) << "font " << font << " after the failure";
                continue;
            }
            int w = 0, h = 0;
            // Every sheet up to and including the failing one had its old handle released before
            // loading.
            EXPECT_EQ(HeadlessImagePixels(before[font], &w, &h), nullptr) << "old sheet of font " << font;
            if (-(font + 1) == c.code) {
                // A failed sheet is left with -1 as its handle.
                EXPECT_EQ(FontSheets[font], -1);
                stopped = true;
            } else {
                EXPECT_GT(FontSheets[font], before[font]) << "font " << font;
            }
        }
        // Turns the failed -1 back into 0, so neither the next case nor TearDown treats it as a
        // handle.
        for (auto& sheet : FontSheets)
            if (sheet == -1)
                sheet = 0;
    }
}

TEST_F(FontLoadingTest, AllSheetsShareEighteenAttempts) {
    struct Case {
        int corrupt; // a sheet that opens but never decodes
        int attempts;
        int code;
    };
    // Loading order: fonts 0, 3, 1, 2, 4, 5; each sheet before the corrupt one takes one attempt.
    const Case cases[] = {{-1, 6, 0}, {0, 18, -1}, {3, 18, -4}, {5, 18, -6}};
    // Each attempt costs 1 millisecond of the headless clock, so the measured time is attempts *
    // 1000 microseconds. Good sheets take one attempt each, 6 in all. A sheet that never decodes
    // uses whatever the earlier sheets left of the 18. Corrupt font 5 comes last, after five
    // single attempts, and gets 13, which is still 18 in all.
    HeadlessSetLoadCostMilliseconds(1);
    for (const auto& c : cases) {
        TempDataFolder folder;
        for (int font = 0; font < FontCount; ++font)
            WriteFontSheet(font);
        // The file exists and opens but does not decode as a picture.
        if (c.corrupt >= 0)
            WriteTextFile(FontFiles[c.corrupt], "not a picture");
        int64_t before = ReadMicrosecondClock();
        EXPECT_EQ(LoadFonts(), c.code) << "corrupt font " << c.corrupt;
        EXPECT_EQ(ReadMicrosecondClock() - before, c.attempts * 1000) << "corrupt font " << c.corrupt;
    }
}

} // namespace
