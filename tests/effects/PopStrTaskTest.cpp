/*
 * Checks the floating text that pops up over a point. It moves while its speed lasts, then fades
 * at five alpha per update, and it keeps at most 31 characters without splitting a UTF-8 sequence.
 * It draws a glyph pass over an outline pass, placed either on the screen or in the world. The
 * draw tests swap in two made-up font sheets so that single pixels can be told apart, and they put
 * the real sheets back afterwards.
 */
#include "effects/PopStrTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "tests/platform/Pixels.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class PopStrTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};

// Builds text at (100, 200) on layer 15 in light grey with a black outline, with the last argument
// set to 1 so that it is placed in the world.
PopStrTask* Pop(const char* text, int alpha, double vy) {
    return new PopStrTask(100, 200, text, 0, 15, alpha, 231, 231, 231, 0, 0, 0, vy, 1);
}
} // namespace

TEST_F(PopStrTaskTest, MovesAbout22PixelsUntilItsSpeedIsSpentThenFadesOutIn51Frames) {
    // A sinking text settles in the same band as a rising one.
    struct Case {
        double Speed, Travel;
    };
    // Thirty updates use up a speed of 2 in either direction, and the text moves the same distance
    // up or down.
    for (const Case& c : {Case{-2.0, -22.094964241324565}, Case{2.0, 22.094964241324565}}) {
        DeleteAllTasks();
        PopStrTask* pop = Pop("120 DMG", 255, c.Speed);
        EXPECT_EQ(pop->TaskTable, TableGeneral);
        EXPECT_EQ(pop->DrawLayer, 15);
        EXPECT_EQ(pop->PopFont, 0);
        EXPECT_EQ(pop->PopEdgeFont, 3);
        int moving = 0;
        while (pop->State == 0 && moving < 1000) {
            pop->Update();
            ++moving;
        }
        EXPECT_EQ(moving, 30) << c.Speed;
        EXPECT_NEAR(pop->PosY, 200.0 + c.Travel, 1e-9) << c.Speed;
        EXPECT_EQ(pop->VelY, 0.0);
        EXPECT_EQ(pop->PopAlpha, 255);

        // Fading from an alpha of 255 to 0 at 5 per update takes 51 updates, and the text no
        // longer moves while it fades.
        int fading = 0;
        while (!pop->DeadFlag && fading < 1000) {
            pop->Update();
            ++fading;
        }
        EXPECT_EQ(fading, 51) << c.Speed;
        EXPECT_EQ(pop->PopAlpha, 0);
        EXPECT_NEAR(pop->PosY, 200.0 + c.Travel, 1e-9) << c.Speed;
    }
}

TEST_F(PopStrTaskTest, TextWithoutSpeedStartsFadingAtOnceFromAnAlphaAbove255) {
    PopStrTask* pop = Pop("4000", 400, 0.0);
    int updates = 0;
    while (!pop->DeadFlag && updates < 1000) {
        pop->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 81); // one to find it has no speed, 80 to fade 400 away
    EXPECT_EQ(pop->PosY, 200.0);
}

TEST_F(PopStrTaskTest, KeepsAtMost31CharactersAndNeverCutsOneInTwo) {
    struct Case {
        std::string Text, Kept;
    };
    const std::string e = "\xC3\xA9"; // two bytes, one character
    std::string manyE, thirtyOneE;
    for (int i = 0; i < 40; ++i)
        manyE += e;
    for (int i = 0; i < 31; ++i)
        thirtyOneE += e;
    // The limit counts characters, not bytes: forty two-byte characters keep thirty-one of them,
    // which is 62 bytes.
    const Case cases[] = {
        {"", ""},
        {"99999999", "99999999"},
        {std::string(31, 'A'), std::string(31, 'A')},
        {std::string(32, 'A'), std::string(31, 'A')},
        {std::string(200, '7'), std::string(31, '7')},
        {manyE, thirtyOneE},
    };
    for (const Case& c : cases) {
        PopStrTask* pop = Pop(c.Text.c_str(), 255, 0.0);
        EXPECT_EQ(std::string(pop->PopText), c.Kept) << c.Text;
    }
}

TEST_F(PopStrTaskTest, ABrokenTextOfContinuationBytesStaysInsideTheBuffer) {
    // A lead byte followed only by continuation bytes never closes a character, yet the kept text
    // must still stop one byte short of the buffer's size, leaving room for the terminator.
    std::string broken = "A" + std::string(1000, '\x80');
    PopStrTask* pop = Pop(broken.c_str(), 255, 0.0);
    EXPECT_EQ(std::strlen(pop->PopText), sizeof pop->PopText - 1);
}

namespace {
// Font 0 is solid white; font 3 has transparent lower halves and solid upper halves, so the outline pass
// shows only in the 8 rows above the text and the plain pass below them.
class PopStrTaskDrawTest : public PixelTest {
protected:
    // Builds the two fake font sheets on a 512 x 288 headless target and keeps the real handles in
    // SavedFonts, so that TearDown can release the fakes and restore the real sheets.
    void SetUp() override {
        UseHeadlessPlatform(true);
        DeleteAllTasks();
        UseTarget(512, 288);
        Fill(Black);
        std::vector<uint32_t> plain(64 * 64, 0xFFFFFFFFu);
        std::vector<uint32_t> outlined(128 * 64, 0x00000000u);
        for (int y = 0; y < 64; ++y)
            for (int x = 64; x < 128; ++x)
                outlined[size_t(y) * 128 + x] = 0xFFFFFFFFu;
        SavedFonts[0] = FontSheets[0];
        SavedFonts[1] = FontSheets[3];
        FontSheets[0] = MakeImage(64, 64, plain);
        FontSheets[3] = MakeImage(128, 64, outlined);
    }
    void TearDown() override {
        ReleaseHandle(FontSheets[0]);
        ReleaseHandle(FontSheets[3]);
        FontSheets[0] = SavedFonts[0];
        FontSheets[3] = SavedFonts[1];
        ScrollX = ScrollY = 0;
        DeleteAllTasks();
        PixelTest::TearDown();
    }

    static constexpr uint32_t Black = 0xFF000000u;
    int32_t SavedFonts[2] = {};
};
} // namespace

TEST_F(PopStrTaskDrawTest, ScreenTextStaysPutWhileTheViewScrollsAndWorldTextMovesWithIt) {
    struct Case {
        uint8_t InWorld;
        int ScrollX, ScrollY;
        int GlyphX, GlyphY; // one 8x8 glyph centred on x = 100: its cell starts 4 px left of it
    };
    // Screen text lands at (96, 200) whatever the scroll; world text at scroll (50, 30) lands at
    // (96 - 50, 200 - 30).
    const Case cases[] = {{0, 0, 0, 96, 200}, {0, 50, 30, 96, 200}, {1, 0, 0, 96, 200}, {1, 50, 30, 46, 170}};
    for (const Case& c : cases) {
        Fill(Black);
        ScrollX = c.ScrollX;
        ScrollY = c.ScrollY;
        auto* pop = new PopStrTask(100, 200, "A", 0, 15, 255, 255, 255, 255, 200, 0, 0, 0.0, c.InWorld);
        pop->Draw();
        std::string where = "in world " + std::to_string(c.InWorld) + " scroll " + std::to_string(c.ScrollX);
        EXPECT_EQ(At(c.GlyphX, c.GlyphY), 0xFFFFFFFFu) << where;
        EXPECT_EQ(At(c.GlyphX + 7, c.GlyphY + 7), 0xFFFFFFFFu) << where;
        EXPECT_EQ(At(c.GlyphX, c.GlyphY - 8), Opaque(200, 0, 0)) << where << ": the outline's upper half";
        EXPECT_EQ(At(c.GlyphX - 1, c.GlyphY), Black) << where;
        EXPECT_EQ(At(c.GlyphX + 8, c.GlyphY), Black) << where;
        // That is 64 glyph pixels plus 64 outline pixels in the eight rows above, so any other
        // changed pixel means a pass was misplaced.
        EXPECT_EQ(CountChanged(Black), 128) << where;
    }
}

TEST_F(PopStrTaskDrawTest, AlphaAbove255DrawsOpaqueUntilItFallsBelow) {
    struct Case {
        int Alpha;
        bool Opaque;
    };
    // Only 128 is below 255, so it blends the white with the black background and gives a pixel
    // that is neither.
    const Case cases[] = {{400, true}, {256, true}, {255, true}, {128, false}};
    for (const Case& c : cases) {
        Fill(Black);
        auto* pop = new PopStrTask(100, 200, "A", 0, 15, c.Alpha, 255, 255, 255, 255, 0, 0, 0.0, 0);
        pop->Draw();
        uint32_t pixel = At(96, 200);
        EXPECT_EQ(pixel == 0xFFFFFFFFu, c.Opaque) << c.Alpha << " gives " << std::hex << pixel;
        EXPECT_NE(pixel, Black) << c.Alpha;
    }
}
