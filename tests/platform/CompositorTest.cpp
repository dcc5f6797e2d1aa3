/*
 * Tests the headless software compositor through the PixelTest fixture. Each blend mode is checked
 * pixel by pixel against a per-channel reference formula. Grid draws, including the variant that
 * draws passes behind a grid, are compared with one rectangle drawn per cell and offset. Vector
 * and scalar paths are compared by drawing each case once with HeadlessAllowAvx2 on and once with
 * it off. Clipping, mirroring, stretching, turning, handle lifetime and extreme geometry are also
 * covered. Blend mode, parameter, brightness and clip persist across draws, so the comparison
 * tests set them again before each way of drawing. They then compare the pixels of a reference
 * drawing with those of the drawing under test.
 */
#include "tests/platform/Pixels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

using CompositorTest = PixelTest;

TEST_F(CompositorTest, EachBlendModeFollowsItsFormula) {
    struct Case {
        int Mode, Param;
        uint32_t Source, Dest, Expected;
    };
    // Worked row 1: BlendNone ignores its parameter and weights by texel alpha 128. Red is
    // Round255(200 * 128 + 0 * 127) = 100, and blue is Round255(255 * 127) = 127. Parameters
    // outside 0..255 act as the nearest end: 1000 gives the source alone, and -5 leaves the
    // destination as it was. For BlendFlash at 128, green is 100 + Round255(155 * 128) = 178.
    const Case cases[] = {
        {BlendNone, 7, Argb(128, 200, 100, 0), Opaque(0, 50, 255), Opaque(100, 75, 127)},
        {BlendNone, 0, Argb(255, 200, 100, 0), Opaque(0, 50, 255), Opaque(200, 100, 0)},
        {BlendAlpha, 128, Argb(255, 200, 100, 0), Opaque(0, 50, 255), Opaque(100, 75, 127)},
        {BlendAlpha, 255, Argb(128, 200, 100, 0), Opaque(0, 50, 255), Opaque(100, 75, 127)},
        {BlendAlpha, 1000, Argb(255, 200, 100, 0), Opaque(0, 50, 255), Opaque(200, 100, 0)},
        {BlendAlpha, -5, Argb(255, 200, 100, 0), Opaque(0, 50, 255), Opaque(0, 50, 255)},
        {BlendAdd, 255, Argb(255, 200, 100, 0), Opaque(40, 200, 50), Opaque(240, 255, 50)},
        {BlendAdd, 128, Argb(255, 200, 100, 0), Opaque(100, 200, 50), Opaque(200, 250, 50)},
        {BlendSub, 255, Argb(255, 200, 100, 0), Opaque(40, 200, 50), Opaque(0, 100, 50)},
        {BlendSub, 128, Argb(255, 200, 100, 0), Opaque(150, 200, 50), Opaque(50, 150, 50)},
        {BlendFlash, 255, Argb(255, 200, 100, 0), Opaque(0, 100, 255), Opaque(255, 255, 255)},
        {BlendFlash, 128, Argb(255, 200, 100, 0), Opaque(0, 100, 255), Opaque(128, 178, 255)},
        {BlendGlowStrong, 128, Argb(255, 200, 100, 0), Opaque(40, 100, 50), Opaque(240, 200, 50)},
        {BlendGlowStrong, 255, Argb(255, 200, 100, 0), Opaque(40, 100, 50), Opaque(255, 255, 50)},
        {BlendGlowSoft, 255, Argb(255, 200, 100, 0), Opaque(40, 100, 50), Opaque(209, 161, 50)},
    };
    for (const Case& c : cases) {
        const int image = MakeImage(1, 1, {c.Source});
        Fill(c.Dest);
        SetBlendMode(c.Mode, c.Param);
        // Drawing at (2, 3) and then checking (3, 3) shows that a 1x1 draw touches exactly one
        // pixel.
        DrawImageRect(2, 3, 0, 0, 1, 1, image, 1, 0);
        EXPECT_EQ(At(2, 3), c.Expected) << "mode " << c.Mode << " param " << c.Param;
        EXPECT_EQ(At(3, 3), c.Dest) << "mode " << c.Mode;
        ReleaseHandle(image);
    }
}

// The documented formulas, channel by channel, with X / 255 rounded to nearest.
uint32_t Round255(uint32_t x) {
    // Equals floor(x / 255 + 0.5); for example x = 25600 gives 51455 / 510 = 100. Because 255 is
    // odd, an integer x never lands on a tie.
    return (2 * x + 255) / 510;
}
// Clear texels return the destination untouched. BlendNone weights by texel alpha alone, and every
// other mode weights by alpha scaled by the parameter. Each source channel is first scaled by its
// brightness, and the destination's alpha byte is kept as it was. The default case is the linear
// mix used by BlendNone and BlendAlpha.
uint32_t ReferenceBlend(int mode, uint32_t p, const uint32_t bright[3], uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0)
        return d;
    const uint32_t w = mode == BlendNone ? a : Round255(a * p);
    uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        // Shifts of 16, 8 and 0 pick red, green and blue in turn.
        const int shift = 16 - 8 * k;
        const uint32_t sc = Round255(((s >> shift) & 255) * bright[k]), dc = (d >> shift) & 255;
        const uint32_t c = Round255(sc * w);
        uint32_t o = 0;
        switch (mode) {
        case BlendAdd:
            o = std::min(255u, dc + c);
            break;
        case BlendSub:
            o = dc > c ? dc - c : 0;
            break;
        case BlendFlash:
            // Flash reads no source colour: it moves the destination toward 255 by the weight
            // alone.
            o = dc + Round255((255 - dc) * w);
            break;
        case BlendGlowStrong:
            o = std::min(255u, dc + 2 * c);
            break;
        case BlendGlowSoft:
            o = dc + Round255(c * (255 - dc));
            break;
        default:
            o = Round255(sc * w + dc * (255 - w));
            break;
        }
        out |= o << shift;
    }
    return out;
}

TEST_F(CompositorTest, EveryPixelMatchesTheDocumentedFormula) {
    UseTarget(64, 64);
    uint32_t seed = 7;
    const auto next = [&seed] {
        // A fixed linear congruential sequence from seed 7, so every run draws the same texels and
        // targets.
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    std::vector<uint32_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) {
        uint32_t& t = texels[i];
        t = next();
        // Plenty of fully clear and fully opaque texels too, and whole rows of each (rows 0-7 opaque, 8-15 clear).
        if ((t >> 24) < 40 || (i >= 512 && i < 1024))
            t &= 0x00FFFFFFu;
        else if ((t >> 24) > 215 || i < 512)
            t |= 0xFF000000u;
    }
    const int image = MakeImage(64, 64, texels);
    struct Case {
        int Param;
        uint32_t Bright[3];
    };
    // Brightness 0 and brightness 1 check the rounding of dark tints, and parameters 127 and 128
    // sit on either side of a half weight.
    const Case cases[] = {{255, {255, 255, 255}}, {128, {255, 255, 255}}, {77, {10, 200, 255}}, {0, {0, 0, 0}},
                          {127, {0, 0, 0}},       {255, {0, 0, 0}},       {200, {0, 0, 1}}};
    // Seven blend mode values, the same list that TransparentTexelsAreSkippedInEveryMode uses.
    for (int mode : {0, 1, 2, 3, 10, 12, 13})
        for (const Case& c : cases) {
            // The target's own alpha is kept: half its pixels are not opaque.
            std::vector<uint32_t> before(64 * 64);
            // Odd values get full alpha; the rest keep a random alpha, so the reference must keep
            // the target's alpha byte.
            for (uint32_t& b : before) {
                b = next();
                if (b & 1)
                    b |= 0xFF000000u;
            }
            int w, h;
            // Writes the starting pixels straight into the target's memory, without going through
            // any draw call.
            std::copy(before.begin(), before.end(), const_cast<uint32_t*>(HeadlessImagePixels(Target, &w, &h)));
            SetBlendMode(mode, c.Param);
            SetBrightness(int(c.Bright[0]), int(c.Bright[1]), int(c.Bright[2]));
            // Rows of 63: blended several pixels at a time where they can be, and the rest one by one.
            DrawImageRect(0, 0, 0, 0, 63, 64, image, 1, 0);
            const uint32_t white[3] = {255, 255, 255};
            const uint32_t* bright = mode == BlendFlash ? white : c.Bright;
            int wrong = 0;
            // Stops after three mismatches so a broken mode does not flood the output.
            for (int i = 0; i < 64 * 64 && wrong < 3; ++i) {
                const uint32_t expected =
                    i % 64 == 63 ? before[i] : ReferenceBlend(mode, uint32_t(c.Param), bright, texels[i], before[i]);
                if (At(i % 64, i / 64) != expected) {
                    ++wrong;
                    ADD_FAILURE() << "mode " << mode << " param " << c.Param << " texel " << std::hex << texels[i]
                                  << " over " << before[i] << ": " << At(i % 64, i / 64) << " != " << expected;
                }
            }
        }
    ReleaseHandle(image);
}

// A sheet of 5x3 cells with a ragged right edge (the last column of cells is cut short), a mix of clear,
// see-through and opaque texels, and 9 columns by 7 rows of cells drawn from it, some empty, some reaching past the
// sheet (below it, or right of it).
struct GridFixture {
    // Sheet is the image handle this fixture creates and releases. Sources holds one (x, y) pair
    // per cell, row by row, and an x of -1 marks an empty cell.
    int CellW, CellH, Sheet;
    std::vector<int> Sources;
    static constexpr int Columns = 9, Rows = 7;

    GridFixture(int cellW, int cellH, uint32_t seed) : CellW(cellW), CellH(cellH) {
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed;
        };
        // The last column of cells is 2 texels narrower than the rest, which gives the ragged
        // right edge.
        const int sheetW = 5 * CellW - 2, sheetH = 3 * CellH;
        std::vector<uint32_t> texels(size_t(sheetW * sheetH));
        for (uint32_t& t : texels) {
            t = next();
            if ((t >> 24) < 60)
                t &= 0x00FFFFFFu;
            else if ((t >> 24) > 180)
                t |= 0xFF000000u;
        }
        Sheet = MakeImage(sheetW, sheetH, texels);
        Sources.resize(Columns * Rows * 2);
        for (size_t i = 0; i < Sources.size(); i += 2) {
            // A pick of 0 to 2 leaves the cell empty. A pick of 3 starts 3 texels into the last,
            // already short, column of cells. A pick of 4 starts 2 rows past the top of the last
            // row of cells, so the cell runs below the sheet. Other picks choose column pick % 5
            // and row pick % 3; for example, 7 gives (2 * CellW, CellH).
            const uint32_t pick = next() % 20;
            Sources[i] = pick < 3 ? -1 : pick == 3 ? 4 * CellW + 3 : int(pick % 5) * CellW;
            Sources[i + 1] = pick == 4 ? 2 * CellH + 2 : int(pick % 3) * CellH;
        }
    }
    ~GridFixture() { ReleaseHandle(Sheet); }

    // The plain way: one rectangle per cell and offset.
    void DrawCellByCell(int x, int y, const std::vector<int>& offsets) const {
        // Offsets form the outer loop, so every cell of one pass is drawn before the next pass
        // starts, which matters when passes overlap and blend.
        for (size_t k = 0; k < offsets.size(); k += 2)
            for (int r = 0; r < Rows; ++r)
                for (int col = 0; col < Columns; ++col) {
                    const int* cell = &Sources[size_t(r * Columns + col) * 2];
                    if (cell[0] >= 0)
                        DrawImageRect(x + offsets[k] + col * CellW, y + offsets[k + 1] + r * CellH, cell[0], cell[1],
                                      CellW, CellH, Sheet, 1, 0);
                }
    }
    void DrawGrid(int x, int y, const std::vector<int>& offsets) const {
        // The offsets count is given in pairs.
        DrawImageGrid(x, y, Columns, Rows, CellW, CellH, Sources.data(), Sheet, offsets.data(),
                      int(offsets.size() / 2));
    }
};

// Names the first few pixels where the target differs from what the other way drew.
void ExpectSamePixels(int target, const std::vector<uint32_t>& expected, const std::string& what,
                      const char* otherWay = "cell by cell") {
    int w, h;
    const uint32_t* pixels = HeadlessImagePixels(target, &w, &h);
    // A size mismatch ends the comparison at once, because indexing past the shorter buffer would
    // follow.
    ASSERT_EQ(size_t(w * h), expected.size());
    int wrong = 0;
    for (int i = 0; i < w * h && wrong < 3; ++i)
        if (pixels[i] != expected[size_t(i)]) {
            ++wrong;
            ADD_FAILURE() << what << ": pixel " << i % w << "," << i / w << " is " << std::hex << pixels[i] << ", "
                          << otherWay << " " << expected[size_t(i)];
        }
}

std::vector<uint32_t> PixelsOf(int target) {
    int w, h;
    const uint32_t* pixels = HeadlessImagePixels(target, &w, &h);
    // Copies the pixels, so later draws to the same target leave the returned picture unchanged.
    return {pixels, pixels + w * h};
}

// Cells of 6 x 4 (narrower than any vector step), 16 x 16 (the tiles: whole vector steps) and 19 x 5 (steps and a
// remainder), each over a table of positions, blend states, outline offsets and clips.
TEST_F(CompositorTest, AGridDrawsTheSamePixelsAsOneRectPerCellAndOffset) {
    struct Shape {
        int CellW, CellH;
    };
    struct Case {
        int X, Y, Mode, Param;
        std::vector<int> Offsets;
        bool Clip;
    };
    // Negative positions push cells off the top-left edge. The outline case draws four passes one
    // pixel apart. Each clipped case uses a clip that is narrower than the target on every side.
    const Case cases[] = {
        {-7, -3, BlendAlpha, 255, {0, 0}, false},
        {3, 2, BlendAlpha, 127, {0, 1, 0, -1, 1, 0, -1, 0}, false}, // an outline: four overlapping passes
        {-20, 5, BlendAdd, 200, {0, 0, 2, 3}, true},
        {10, -9, BlendGlowSoft, 255, {-1, 0}, true},
        {-3, 4, BlendNone, 0, {0, 0}, true},
    };
    for (const Shape shape : {Shape{6, 4}, Shape{16, 16}, Shape{19, 5}}) {
        const GridFixture grid(shape.CellW, shape.CellH, 11);
        for (const Case& c : cases) {
            // The target is 7 pixels wider and 9 taller than the grid, so positions and offsets
            // can move the grid partly off or within the edges.
            UseTarget(GridFixture::Columns * shape.CellW + 7, GridFixture::Rows * shape.CellH + 9);
            std::vector<uint32_t> expected;
            for (int way = 0; way < 2; ++way) {
                Fill(0xFF203040u);
                SetBlendMode(c.Mode, c.Param);
                SetBrightness(200, 90, 255);
                if (c.Clip)
                    SetClipRect(4, 3, Width - 11, Height - 4);
                if (way == 0) {
                    grid.DrawCellByCell(c.X, c.Y, c.Offsets);
                    expected = PixelsOf(Target);
                    // Guards against a case that draws nothing, where both ways would trivially
                    // match.
                    EXPECT_NE(std::count(expected.begin(), expected.end(), 0xFF203040u), Width * Height)
                        << "drew nothing";
                } else {
                    grid.DrawGrid(c.X, c.Y, c.Offsets);
                    ExpectSamePixels(Target, expected,
                                     "cells " + std::to_string(shape.CellW) + "x" + std::to_string(shape.CellH) +
                                         " at " + std::to_string(c.X) + "," + std::to_string(c.Y) + " mode " +
                                         std::to_string(c.Mode));
                }
            }
        }
    }
}

// The first grid after a clear, frame after frame, as a map's far background is drawn: the same pixels as the
// plain way, also where its own offsets overlap, where the sheet or the blend state changed since the frame before,
// and where something is drawn between the clear and the grid.
TEST_F(CompositorTest, AGridDrawnFirstAfterAClearDrawsTheSamePixelsFrameAfterFrame) {
    const GridFixture grid(16, 16, 5);
    UseTarget(GridFixture::Columns * 16 + 7, GridFixture::Rows * 16 + 9);
    // The plain way draws into this offscreen image, and the grid way draws into Target. Both are
    // cleared and drawn with the same sequence each frame.
    const int reference = CreateOffscreenImage(Width, Height, 0);
    struct Frame {
        int X, Y, Mode, Param, Bright;
        std::vector<int> Offsets;
        bool ChangeSheet, DrawBefore;
    };
    const std::vector<int> inPlace = {0, 0}, outline = {0, 1, 0, -1, 1, 0, -1, 0};
    // Consecutive frames change one thing at a time: position, sheet texels, parameter, brightness
    // or a draw before the grid. Whatever the grid path carries from one frame to the next must
    // not change its pixels.
    const Frame frames[] = {
        {-5, -3, BlendAlpha, 255, 255, inPlace, false, false},
        {-6, -3, BlendAlpha, 255, 255, inPlace, false, false},
        {-7, -2, BlendAlpha, 255, 255, inPlace, false, false},
        {-7, -2, BlendAlpha, 255, 255, inPlace, true, false}, // a texel of the sheet changes
        {-7, -2, BlendAlpha, 255, 255, inPlace, false, false},
        {-7, -2, BlendAlpha, 200, 255, inPlace, false, false}, // the parameter changes
        {-7, -2, BlendAlpha, 200, 255, inPlace, false, false},
        {-7, -2, BlendAlpha, 200, 120, inPlace, false, false}, // the brightness changes
        {-8, -2, BlendAlpha, 200, 120, inPlace, false, false},
        {-8, -2, BlendAlpha, 200, 120, inPlace, false, true}, // a rectangle drawn before the grid
        {2, 3, BlendAlpha, 127, 0, outline, false, false},    // four dark passes over each other
        {2, 3, BlendAlpha, 127, 0, outline, false, false},
        {1, 3, BlendAdd, 90, 255, outline, false, false},
        {1, 3, BlendAdd, 90, 255, outline, false, false},
    };
    int n = 0;
    for (const Frame& f : frames) {
        if (f.ChangeSheet) {
            // Paints a red strip into the sheet itself; the draw target is set again for both ways
            // below.
            SetDrawTarget(grid.Sheet);
            DrawRectangle(16, 0, 20, 3, MakeColor(250, 10, 10), 1);
        }
        for (int way = 0; way < 2; ++way) {
            SetDrawTarget(way == 0 ? reference : Target);
            // The clear fills with opaque black whatever the blend state, but BlendNone and full
            // brightness are set first anyway, so the rectangle drawn before the grid is not
            // blended.
            SetBlendMode(BlendNone, 0);
            SetBrightness(255, 255, 255);
            ClearDrawTarget();
            if (f.DrawBefore)
                DrawRectangle(20, 10, 60, 40, MakeColor(30, 60, 90), 1);
            SetBlendMode(f.Mode, f.Param);
            SetBrightness(f.Bright, f.Bright, f.Bright);
            if (way == 0)
                grid.DrawCellByCell(f.X, f.Y, f.Offsets);
            else
                grid.DrawGrid(f.X, f.Y, f.Offsets);
        }
        ExpectSamePixels(Target, PixelsOf(reference), "frame " + std::to_string(n++));
    }
    ReleaseHandle(reference);
}

// Passes drawn behind a grid that is drawn over them in place at full weight, as an outlined layer's dark copies:
// once the grid is drawn, the same pixels as passes drawn in full, for cells wholly opaque, opaque but for one
// texel, cut off by the sheet's edge or left empty, under outline and larger offsets, clips and tints; and the
// passes do leave pixels out. A texel of the sheet made clear between two frames is seen at once.
TEST_F(CompositorTest, PassesBehindAGridGiveTheSamePixelsOnceTheGridIsDrawn) {
    // Cells are 16x16, so the sheet is 5 * 16 - 2 = 78 texels wide, and cell column 4 covers only
    // x 64 to 77.
    GridFixture grid(16, 16, 23);
    int sheetW, sheetH;
    // Edits the sheet's texels in place, so the changes show without creating a new image.
    uint32_t* texels = const_cast<uint32_t*>(HeadlessImagePixels(grid.Sheet, &sheetW, &sheetH));
    const auto makeOpaque = [&](int cellX, int cellY) {
        // The inner bound stops at the sheet's width, so the short last column is made opaque only
        // as far as it reaches.
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16 && cellX * 16 + i < sheetW; ++i)
                texels[(cellY * 16 + j) * sheetW + cellX * 16 + i] |= 0xFF000000u;
    };
    makeOpaque(0, 0);
    makeOpaque(0, 1);
    makeOpaque(1, 1);
    makeOpaque(2, 0);
    makeOpaque(4, 0); // cut short by the sheet's right edge
    makeOpaque(3, 2);
    // Sheet texel (53, 41) lies inside cell (3, 2); alpha 254 leaves that cell opaque except for
    // this one texel.
    texels[(2 * 16 + 9) * sheetW + 3 * 16 + 5] = Argb(254, 40, 50, 60); // all but one texel
    // Side by side in the middle: the cut-short cell between opaque ones, and the one with a see-through texel.
    const auto place = [&grid](int column, int row, int srcX, int srcY) {
        // Overrides the fixture's random pick for one cell of the grid. Below, cells (2, 2) and
        // (4, 2) take opaque cells, (3, 2) takes the short cell at x 64, (3, 3) takes the cell
        // with the see-through texel, and (4, 3) takes opaque cell (1, 1).
        grid.Sources[size_t(row * GridFixture::Columns + column) * 2] = srcX;
        grid.Sources[size_t(row * GridFixture::Columns + column) * 2 + 1] = srcY;
    };
    place(2, 2, 0, 0);
    place(3, 2, 64, 0);
    place(4, 2, 0, 16);
    place(3, 3, 48, 32);
    place(4, 3, 16, 16);
    UseTarget(GridFixture::Columns * 16 + 7, GridFixture::Rows * 16 + 9);
    const int reference = CreateOffscreenImage(Width, Height, 0);
    struct Case {
        int X, Y, InPlaceMode, Bright;
        std::vector<int> Offsets;
        bool Clip, ClearATexel;
    };
    const std::vector<int> outline = {0, 1, 0, -1, 1, 0, -1, 0};
    // Cases cover outline and larger offsets, clip on and off, a tint, BlendNone drawn in place,
    // and a last case after a texel has been cleared.
    const Case cases[] = {
        {-5, -3, BlendAlpha, 255, outline, false, false},
        {2, 1, BlendAlpha, 140, outline, true, false},
        {-9, 4, BlendNone, 255, {5, -7, 16, 0, -16, 16, 0, 0}, false, false},
        {-9, 4, BlendNone, 0, {17, 33, -1, -15}, true, false},
        {-5, -3, BlendAlpha, 255, outline, false, true}, // texel (5, 9) of cell (0, 0) made clear just before
    };
    int n = 0;
    for (const Case& c : cases) {
        // The earlier cases saw cell (0, 0) as wholly opaque; clearing sheet texel (5, 9) makes
        // one of its texels clear before this frame.
        if (c.ClearATexel)
            const_cast<uint32_t*>(HeadlessImagePixels(grid.Sheet, &sheetW, &sheetH))[9 * sheetW + 5] = 0;
        std::vector<uint32_t> behindOnly;
        for (int way = 0; way < 2; ++way) {
            SetDrawTarget(way == 0 ? reference : Target);
            SetBlendMode(BlendNone, 0);
            SetBrightness(255, 255, 255);
            ClearDrawTarget();
            // Only the top half is filled, so the dark passes blend over two different
            // backgrounds.
            DrawRectangle(0, 0, Width, Height / 2, MakeColor(120, 200, 40), 1);
            if (c.Clip)
                SetClipRect(4, 3, Width - 11, Height - 4);
            // The passes are black at half weight, like the dark copies behind an outlined layer.
            SetBlendMode(BlendAlpha, 127);
            SetBrightness(0, 0, 0);
            if (way == 0) {
                grid.DrawGrid(c.X, c.Y, c.Offsets);
                // What drawing the passes in full gives before the grid goes on top; the passes
                // drawn behind must differ from this somewhere.
                behindOnly = PixelsOf(reference);
            } else {
                DrawImageGridBehind(c.X, c.Y, GridFixture::Columns, GridFixture::Rows, 16, 16, grid.Sources.data(),
                                    grid.Sheet, c.Offsets.data(), int(c.Offsets.size() / 2));
                const std::vector<uint32_t> mine = PixelsOf(Target);
                // The passes behind must skip some pixels, namely those the grid then covers.
                // Otherwise the equal final pictures would prove nothing about that path.
                EXPECT_NE(mine, behindOnly) << "case " << n << ": the passes behind left nothing out";
            }
            // The in-place grid is drawn at full parameter with a tint on red and green only, over
            // both ways alike.
            SetBlendMode(c.InPlaceMode, 255);
            SetBrightness(c.Bright, c.Bright, 255);
            grid.DrawGrid(c.X, c.Y, {0, 0});
            // Clears the clip before the next way or case sets its own.
            ResetClipRect();
        }
        ExpectSamePixels(Target, PixelsOf(reference), "case " + std::to_string(n++));
    }
    ReleaseHandle(reference);
}

// What is known of one sheet's cells is not taken for another's: a see-through sheet drawn behind right after an
// opaque one of the same size leaves nothing out.
TEST_F(CompositorTest, PassesBehindAGridTellTwoSheetsApart) {
    // Both sheets are 32x16 and hold two 16x16 cells; the second sheet is half transparent all
    // over, so its in-place draw cannot hide the passes under it.
    std::vector<uint32_t> opaque(32 * 16, Opaque(200, 30, 30)), seeThrough(32 * 16, Argb(128, 30, 200, 30));
    const int first = MakeImage(32, 16, opaque), second = MakeImage(32, 16, seeThrough);
    UseTarget(40, 24);
    const std::vector<int> sources = {0, 0, 16, 0}, outline = {0, 1, 0, -1, 1, 0, -1, 0};
    for (const int sheet : {first, second}) {
        std::vector<uint32_t> expected;
        for (int way = 0; way < 2; ++way) {
            Fill(0xFF808080u);
            SetBlendMode(BlendAlpha, 127);
            SetBrightness(0, 0, 0);
            (way == 0 ? DrawImageGrid : DrawImageGridBehind)(4, 4, 2, 1, 16, 16, sources.data(), sheet, outline.data(),
                                                             4);
            // Drawn over the passes in place at full weight and full brightness; on the
            // see-through sheet the passes still show through.
            SetBlendMode(BlendAlpha, 255);
            SetBrightness(255, 255, 255);
            const int inPlace[] = {0, 0};
            DrawImageGrid(4, 4, 2, 1, 16, 16, sources.data(), sheet, inPlace, 1);
            if (way == 0)
                expected = PixelsOf(Target);
            else
                ExpectSamePixels(Target, expected, "sheet " + std::to_string(sheet), "drawn in full");
        }
    }
    ReleaseHandle(first);
    ReleaseHandle(second);
}

TEST_F(CompositorTest, TransparentTexelsAreSkippedInEveryMode) {
    // A single texel with alpha 0 is drawn in each mode, and the pixel under it must not change.
    const int image = MakeImage(1, 1, {Argb(0, 200, 100, 50)});
    for (int mode : {0, 1, 2, 3, 10, 12, 13}) {
        Fill(Opaque(10, 20, 30));
        SetBlendMode(mode, 255);
        DrawImageRect(0, 0, 0, 0, 1, 1, image, 1, 0);
        EXPECT_EQ(At(0, 0), Opaque(10, 20, 30)) << "mode " << mode;
    }
    ReleaseHandle(image);
}

TEST_F(CompositorTest, TransparencyOffDrawsEvenClearTexels) {
    const int image = MakeImage(1, 1, {Argb(0, 200, 100, 50)});
    // With the transparency argument at 0, the texel's colour is written even though its alpha is
    // 0, and the pixel comes out opaque.
    DrawImageRect(0, 0, 0, 0, 1, 1, image, 0, 0);
    EXPECT_EQ(At(0, 0), Opaque(200, 100, 50));
    ReleaseHandle(image);
}

TEST_F(CompositorTest, BrightnessTintsImagesAndShapesButNotTheFlash) {
    const int image = MakeImage(1, 1, {Opaque(200, 100, 50)});
    // Red is scaled by 128 / 255, so 200 becomes Round255(200 * 128) = 100. Green stays 100 and
    // blue goes to 0. The rectangle and the circle in BlendAdd get the same tint.
    SetBrightness(128, 255, 0);
    DrawImageRect(0, 0, 0, 0, 1, 1, image, 1, 0);
    DrawRectangle(1, 0, 2, 1, MakeColor(200, 100, 50), 1);
    SetBlendMode(BlendAdd, 255);
    DrawCircleShape(5, 5, 1, MakeColor(200, 100, 50), 1);
    SetBlendMode(BlendFlash, 255);
    // Flash at 255 turns the pixel fully white whatever the brightness.
    DrawImageRect(3, 0, 0, 0, 1, 1, image, 1, 0);
    EXPECT_EQ(At(0, 0), Opaque(100, 100, 0));
    EXPECT_EQ(At(1, 0), Opaque(100, 100, 0));
    EXPECT_EQ(At(5, 5), Opaque(100, 100, 0));
    EXPECT_EQ(At(3, 0), Opaque(255, 255, 255));
    ReleaseHandle(image);
}

TEST_F(CompositorTest, BlendStatePersistsAcrossDrawsAndTargets) {
    const int image = MakeImage(1, 1, {Opaque(100, 100, 100)});
    SetBlendMode(BlendAdd, 255);
    SetBrightness(255, 0, 255);
    DrawImageRect(0, 0, 0, 0, 1, 1, image, 1, 0);
    SetDrawTarget(Target);
    ResetClipRect();
    // The same texel is added twice with green tinted to 0: red 100 + 100 = 200 and green 0.
    // Neither SetDrawTarget nor ResetClipRect undoes the blend state.
    DrawImageRect(0, 0, 0, 0, 1, 1, image, 1, 0);
    EXPECT_EQ(At(0, 0), Opaque(200, 0, 200));
    ReleaseHandle(image);
}

TEST_F(CompositorTest, ClipRectangleIsRightAndBottomExclusiveAndIntersectsTheTarget) {
    struct Case {
        int X1, Y1, X2, Y2;
        const char* Mask;
    };
    // Each mask row is one target row, with '#' marking a changed pixel. (2, 1, 5, 3) covers x 2
    // to 4 and y 1 to 2. The second case is cut to the target's right and top edges. Reversed,
    // zero-width and extreme rectangles all draw nothing.
    const Case cases[] = {
        {2, 1, 5, 3, "........\n..###...\n..###...\n........\n........\n........\n........\n........\n"},
        {6, -5, 100, 2, "......##\n......##\n........\n........\n........\n........\n........\n........\n"},
        {5, 1, 2, 3, "........\n........\n........\n........\n........\n........\n........\n........\n"},
        {3, 3, 3, 6, "........\n........\n........\n........\n........\n........\n........\n........\n"},
        {INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX,
         "........\n........\n........\n........\n........\n........\n........\n........\n"},
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        SetClipRect(c.X1, c.Y1, c.X2, c.Y2);
        DrawRectangle(-10, -10, 20, 20, MakeColor(255, 255, 255), 1);
        EXPECT_EQ(Mask(), c.Mask) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2;
    }
}

TEST_F(CompositorTest, SetDrawTargetAndResetClipRectRestoreTheWholeTarget) {
    SetClipRect(0, 0, 1, 1);
    // Setting the target again drops the 1x1 clip, so the full 8x8 rectangle changes all 64
    // pixels.
    SetDrawTarget(Target);
    DrawRectangle(0, 0, 8, 8, MakeColor(255, 255, 255), 1);
    EXPECT_EQ(CountChanged(), 64);
    Fill(0xFF000000u);
    SetClipRect(0, 0, 1, 1);
    ResetClipRect();
    DrawRectangle(0, 0, 8, 8, MakeColor(255, 255, 255), 1);
    EXPECT_EQ(CountChanged(), 64);
}

// Texels a b c / d e f, each its own colour, so every placement can be read back.
class SpriteTest : public CompositorTest {
protected:
    // Only red differs between these six texels, from 1 to 6, so each one can be read back at its
    // placement. O is the opaque black background.
    const uint32_t A = Opaque(1, 0, 0), B = Opaque(2, 0, 0), C = Opaque(3, 0, 0);
    const uint32_t D = Opaque(4, 0, 0), E = Opaque(5, 0, 0), F = Opaque(6, 0, 0);
    const uint32_t O = 0xFF000000u;
    int Sprite = 0;
    void SetUp() override {
        CompositorTest::SetUp();
        Sprite = MakeImage(3, 2, {A, B, C, D, E, F});
    }
    void TearDown() override {
        ReleaseHandle(Sprite);
        CompositorTest::TearDown();
    }
    // Reads row y from x1 up to, but not including, x2.
    std::vector<uint32_t> Row(int y, int x1, int x2) const {
        std::vector<uint32_t> out;
        for (int x = x1; x < x2; ++x)
            out.push_back(At(x, y));
        return out;
    }
};

TEST_F(SpriteTest, MirrorFlagsFlipTheSourceRectangle) {
    struct Case {
        int MirrorX, MirrorY;
        std::vector<uint32_t> Top, Bottom;
    };
    const Case cases[] = {
        {0, 0, {A, B, C}, {D, E, F}},
        {1, 0, {C, B, A}, {F, E, D}},
        {0, 1, {D, E, F}, {A, B, C}},
        {1, 1, {F, E, D}, {C, B, A}},
    };
    for (const Case& c : cases) {
        Fill(O);
        DrawImageRect(2, 4, 0, 0, 3, 2, Sprite, 1, c.MirrorX, c.MirrorY);
        EXPECT_EQ(Row(4, 2, 5), c.Top) << c.MirrorX << c.MirrorY;
        EXPECT_EQ(Row(5, 2, 5), c.Bottom) << c.MirrorX << c.MirrorY;
        // Each mirror case changes exactly the 3x2 destination, 6 pixels.
        EXPECT_EQ(CountChanged(), 6);
    }
}

TEST_F(SpriteTest, SourceRectangleCutsAndMirrorsOnlyItsOwnTexels) {
    // The source rectangle starts at x 1 and is 2 wide, so only B and C are drawn, reversed to C
    // B.
    DrawImageRect(0, 0, 1, 0, 2, 2, Sprite, 1, 1);
    EXPECT_EQ(Row(0, 0, 3), (std::vector<uint32_t>{C, B, O}));
    EXPECT_EQ(Row(1, 0, 3), (std::vector<uint32_t>{F, E, O}));
}

TEST_F(SpriteTest, TexelsOutsideTheImageAreSkipped) {
    // A source rectangle hanging two texels off the left and one off the right of the image.
    DrawImageRect(0, 0, -2, 0, 6, 1, Sprite, 1, 0);
    // The source starts 2 texels left of the image, so A lands at x 2 and the out-of-range texels
    // leave their pixels alone.
    EXPECT_EQ(Row(0, 0, 7), (std::vector<uint32_t>{O, O, A, B, C, O, O}));
    Fill(O);
    DrawImageRect(0, 0, -2, 0, 6, 1, Sprite, 1, 1);
    // Mirrored, destination x reads source 3 - x. Pixel 1 gets C, pixel 3 gets A, and pixels 0, 4
    // and 5 fall outside the image.
    EXPECT_EQ(Row(0, 0, 7), (std::vector<uint32_t>{O, C, B, A, O, O, O}));
}

TEST_F(SpriteTest, StretchScalesAndReversedRangesMirror) {
    struct Case {
        int X1, X2;
        std::vector<uint32_t> Row;
    };
    // Each texel covers 2 pixels over a width of 6. Reversed ends mirror the row, and a width of 3
    // draws one texel per pixel. Squeezing 3 texels into 2 pixels picks A and C. Equal ends draw
    // nothing.
    const Case cases[] = {
        {0, 6, {A, A, B, B, C, C, O, O}}, {6, 0, {C, C, B, B, A, A, O, O}}, {1, 4, {O, A, B, C, O, O, O, O}},
        {0, 2, {A, C, O, O, O, O, O, O}}, {3, 3, {O, O, O, O, O, O, O, O}},
    };
    for (const Case& c : cases) {
        Fill(O);
        DrawImageRectStretched(c.X1, 0, c.X2, 1, 0, 0, 3, 1, Sprite, 1);
        EXPECT_EQ(Row(0, 0, 8), c.Row) << c.X1 << "->" << c.X2;
    }
    Fill(O);
    // The destination runs from y 3 up to y 1, so it covers rows 1 and 2 upside down.
    DrawImageRectStretched(0, 3, 3, 1, 0, 0, 3, 2, Sprite, 1);
    EXPECT_EQ(Row(1, 0, 3), (std::vector<uint32_t>{D, E, F}));
    EXPECT_EQ(Row(2, 0, 3), (std::vector<uint32_t>{A, B, C}));
}

TEST_F(SpriteTest, RotationByQuarterTurnsClockwiseAboutTheCentre) {
    // The 3x2 rectangle's centre lands on (4, 4): turned a quarter clockwise it covers x 3..4, y 2..4.
    DrawImageRectRotated(4, 4, 0, 0, 3, 2, 1.0, M_PI / 2, Sprite, 1, 0);
    // A quarter turn clockwise puts the left column D, E, F in the bottom row's place and reads it
    // downward from the top.
    EXPECT_EQ(Row(2, 3, 5), (std::vector<uint32_t>{D, A}));
    EXPECT_EQ(Row(3, 3, 5), (std::vector<uint32_t>{E, B}));
    EXPECT_EQ(Row(4, 3, 5), (std::vector<uint32_t>{F, C}));
    EXPECT_EQ(CountChanged(), 6);

    // Mirroring applies to the source before it turns.
    Fill(O);
    DrawImageRectRotated(4, 4, 0, 0, 3, 2, 1.0, M_PI / 2, Sprite, 1, 1);
    EXPECT_EQ(Row(2, 3, 5), (std::vector<uint32_t>{F, C}));
    EXPECT_EQ(Row(3, 3, 5), (std::vector<uint32_t>{E, B}));
    EXPECT_EQ(Row(4, 3, 5), (std::vector<uint32_t>{D, A}));
}

TEST_F(SpriteTest, UnturnedRotatedDrawMatchesThePlainDrawAndScales) {
    const int square = MakeImage(2, 2, {A, B, D, E});
    // A 2x2 square centred on (4, 4) covers x 3 to 4 and y 3 to 4. At scale 2 it covers x 2 to 5,
    // and each texel fills 2x2 pixels.
    DrawImageRectRotated(4, 4, 0, 0, 2, 2, 1.0, 0.0, square, 1, 0);
    EXPECT_EQ(Row(3, 3, 5), (std::vector<uint32_t>{A, B}));
    EXPECT_EQ(Row(4, 3, 5), (std::vector<uint32_t>{D, E}));
    EXPECT_EQ(CountChanged(), 4);
    Fill(O);
    DrawImageRectRotated(4, 4, 0, 0, 2, 2, 2.0, 0.0, square, 1, 0);
    EXPECT_EQ(Row(2, 2, 6), (std::vector<uint32_t>{A, A, B, B}));
    EXPECT_EQ(Row(5, 2, 6), (std::vector<uint32_t>{D, D, E, E}));
    EXPECT_EQ(CountChanged(), 16);
    Fill(O);
    DrawImageRectRotated(4, 4, 0, 0, 2, 2, 0.0, 0.0, square, 1, 0);
    DrawImageRectRotated(4, 4, 0, 0, 2, 2, -1.0, 0.0, square, 1, 0);
    EXPECT_EQ(CountChanged(), 0) << "a scale of 0 or below draws nothing";
    // Half a turn.
    DrawImageRectRotated(4, 4, 0, 0, 2, 2, 1.0, M_PI, square, 1, 0);
    // Half a turn reverses both rows and columns.
    EXPECT_EQ(Row(3, 3, 5), (std::vector<uint32_t>{E, D}));
    EXPECT_EQ(Row(4, 3, 5), (std::vector<uint32_t>{B, A}));
    EXPECT_EQ(CountChanged(), 4);
    ReleaseHandle(square);
}

// Turned draws take their texels four at a time where the processor has AVX2: the same pixels as the texel by
// texel way, over turns that land texel centres on pixel edges (quarter turns, none at all, a hair off), scales,
// mirroring, source rectangles reaching past the sheet on every side, clear texels forced opaque and clips.
TEST_F(CompositorTest, TurnedDrawsTakeTheSameTexelsFourAtATimeAsOneByOne) {
    // Texels with alpha below 50 are made fully clear, and the rest keep their random alpha.
    uint32_t seed = 3;
    std::vector<uint32_t> texels(37 * 29);
    for (uint32_t& t : texels) {
        seed = seed * 1664525u + 1013904223u;
        t = (seed >> 24) < 50 ? seed & 0x00FFFFFFu : seed;
    }
    const int sheet = MakeImage(37, 29, texels);
    UseTarget(97, 81);
    struct Case {
        int Cx, Cy, SrcX, SrcY, W, H;
        double Scale, Angle;
        int Transparent, Mirror;
        bool Clip;
    };
    // Cases include a half-turn with transparency off and an angle of 1e-9, a hair off zero. Clip
    // cases use the fixed rectangle (6, 4, 70, 60).
    const Case cases[] = {
        {48, 40, 3, 2, 32, 24, 1.0, 0.7, 1, 0, false},
        {48, 40, 3, 2, 32, 24, 1.0, 0.0, 1, 1, false},
        {48, 40, 4, 4, 18, 14, 0.5, 0.0, 1, 0, false}, // texel edges exactly on pixel centres, both ends
        {48, 40, 0, 0, 37, 29, 1.0, M_PI / 2, 1, 0, false},
        {47, 41, 0, 0, 37, 29, 1.0, -M_PI, 0, 1, false},
        {20, 70, 5, 6, 17, 13, 2.7, 1e-9, 1, 0, false},
        {90, 5, 30, 20, 16, 16, 1.5, -2.5, 1, 1, false}, // reaching past the sheet's right and bottom
        {40, 40, -7, -5, 21, 19, 0.6, 4.0, 0, 0, false}, // and past its left and top
        {50, 35, 2, 3, 33, 25, 1.3, 0.35, 1, 1, true},
        {8, 58, 10, 10, 9, 7, 3.0, 2.2, 1, 0, true},
    };
    for (const bool fourAtATime : {true, false}) {
        HeadlessAllowAvx2(fourAtATime);
        // Filled on the AVX2 pass, then compared on the scalar pass; static so the vectors persist
        // across both iterations of the outer loop.
        static std::vector<uint32_t> expected[std::size(cases)];
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            Fill(0xFF406080u);
            SetBlendMode(BlendAlpha, 200);
            if (c.Clip)
                SetClipRect(6, 4, 70, 60);
            DrawImageRectRotated(c.Cx, c.Cy, c.SrcX, c.SrcY, c.W, c.H, c.Scale, c.Angle, sheet, c.Transparent,
                                 c.Mirror);
            ResetClipRect();
            // Every case must change more than 40 pixels, so a path that drew nothing cannot match
            // another that drew nothing.
            EXPECT_GT(CountChanged(0xFF406080u), 40) << "case " << i;
            if (fourAtATime)
                expected[i] = PixelsOf(Target);
            else
                ExpectSamePixels(Target, expected[i], "case " + std::to_string(i), "four at a time");
        }
    }
    // Restores vector drawing for later tests.
    HeadlessAllowAvx2(true);
    ReleaseHandle(sheet);
}

// A grid drawn onto its own sheet reads texels it has just written: it must read them as one rectangle per cell
// would, with the vector blend too.
TEST_F(CompositorTest, AGridDrawnOntoItsOwnSheetMatchesOneRectanglePerCell) {
    // All texels are opaque, so the result depends only on which texels are read, not on how they
    // blend.
    uint32_t seed = 11;
    std::vector<uint32_t> texels(24 * 8);
    for (uint32_t& t : texels) {
        seed = seed * 1664525u + 1013904223u;
        t = seed | 0xFF000000u;
    }
    const int cells[2] = {8, 0}, inPlace[2] = {0, 0};
    for (const bool fourAtATime : {true, false}) {
        HeadlessAllowAvx2(fourAtATime);
        std::vector<uint32_t> pictures[2];
        for (int way = 0; way < 2; ++way) {
            // A fresh sheet from the same texels each way. The 12x6 draw from x 8 onto (0, 1)
            // overlaps its own source.
            const int sheet = MakeImage(24, 8, texels);
            SetDrawTarget(sheet);
            SetBlendMode(BlendNone, 0);
            if (way == 0)
                DrawImageRect(0, 1, 8, 0, 12, 6, sheet, 1, 0);
            else
                DrawImageGrid(0, 1, 1, 1, 12, 6, cells, sheet, inPlace, 1);
            pictures[way] = PixelsOf(sheet);
            ReleaseHandle(sheet);
        }
        EXPECT_EQ(pictures[0], pictures[1]) << fourAtATime;
    }
    HeadlessAllowAvx2(true);
}

// A row past a corner of the turned rectangle lands no texel: it must blend nothing, not what an earlier draw left
// in the scratch row.
TEST_F(CompositorTest, TurnedDrawsBlendNothingOnRowsPastTheirCorners) {
    // The junk row has a single colour that appears nowhere in the sheet, so any of it in the
    // target shows that stale scratch data was blended.
    const int junk = MakeImage(64, 1, std::vector<uint32_t>(64, 0xFFFA00FAu));
    const int sheet = MakeImage(33, 35, std::vector<uint32_t>(33 * 35, 0xFF20C040u));
    UseTarget(64, 54);
    for (const bool fourAtATime : {true, false}) {
        HeadlessAllowAvx2(fourAtATime);
        SetBlendMode(BlendNone, 0);
        DrawImageRect(0, 0, 0, 0, 64, 1, junk, 1, 1); // mirrored: it goes through the scratch row
        ClearDrawTarget();
        // The turned rectangle is 5 by 41 texels at about -3.29 radians. Its count of
        // sheet-coloured pixels must be exactly 102 on both paths.
        DrawImageRectRotated(53, 44, 4, 4, 5, 41, 1.0, -3.29, sheet, 1, 1);
        const std::vector<uint32_t> pixels = PixelsOf(Target);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFA00FAu), 0) << fourAtATime;
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF20C040u), 102) << fourAtATime;
    }
    HeadlessAllowAvx2(true);
    ReleaseHandle(sheet);
    ReleaseHandle(junk);
}

TEST_F(SpriteTest, HugeNegativeAndZeroGeometryDrawsNothingAndNeverOverflows) {
    struct Case {
        int X, Y, SrcX, SrcY, W, H;
    };
    // Cases include positions and source origins at the int limits, zero and negative sizes, and
    // spans that reach INT_MAX.
    const Case cases[] = {
        {INT_MAX, INT_MAX, 0, 0, 3, 2},
        {INT_MIN, INT_MIN, 0, 0, 3, 2},
        {0, 0, 0, 0, 0, 2},
        {0, 0, 0, 0, 3, -4},
        {0, 0, INT_MAX, INT_MAX, 3, 2},
        {0, 0, INT_MIN, INT_MIN, 3, 2},
        {INT_MIN, 0, 0, 0, INT_MAX, 2},
        {-20000, -20000, 0, 0, 3, 2},
        {0, 0, 3, 0, INT_MAX, INT_MAX},
        {INT_MAX - 1, 0, INT_MIN, 0, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        for (int mirror = 0; mirror < 2; ++mirror) {
            DrawImageRect(c.X, c.Y, c.SrcX, c.SrcY, c.W, c.H, Sprite, 1, mirror, mirror);
            // The far corner is computed in 64 bits and then narrowed back to int.
            const int x2 = static_cast<int>(static_cast<int64_t>(c.X) + c.W); // wraps, as a caller's would
            const int y2 = static_cast<int>(static_cast<int64_t>(c.Y) + c.H);
            DrawImageRectStretched(c.X, c.Y, x2, y2, c.SrcX, c.SrcY, c.W, c.H, Sprite, 1);
            // Here the width and height themselves are passed as the far corner.
            DrawImageRectStretched(c.X, c.Y, c.W, c.H, c.SrcX, c.SrcY, c.W, c.H, Sprite, 1);
            DrawImageRectRotated(c.X, c.Y, c.SrcX, c.SrcY, c.W, c.H, 1.0, 0.5, Sprite, 1, mirror);
            // Scales of 1e300 and 1e-300 push the turned geometry to extremes of size.
            DrawImageRectRotated(c.X, c.Y, c.SrcX, c.SrcY, c.W, c.H, 1e300, 0.5, Sprite, 1, mirror);
            DrawImageRectRotated(c.X, c.Y, c.SrcX, c.SrcY, c.W, c.H, 1e-300, 0.5, Sprite, 1, mirror);
        }
    }
    // A NaN scale and an infinite angle are passed as well.
    DrawImageRectRotated(4, 4, 0, 0, 3, 2, NAN, 0.0, Sprite, 1, 0);
    DrawImageRectRotated(4, 4, 0, 0, 3, 2, 1.0, INFINITY, Sprite, 1, 0);
    // A sprite hanging off every edge draws exactly its visible part.
    Fill(O);
    // The destination spans the whole int range, so the visible part fills all 64 pixels of the
    // 8x8 target.
    DrawImageRectStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 3, 2, Sprite, 1);
    EXPECT_EQ(CountChanged(), 64);
}

TEST_F(SpriteTest, NoHandleAndStaleHandlesDrawAndReleaseNothing) {
    const int stale = MakeImage(1, 1, {A});
    ReleaseHandle(stale);
    // Covers handle 0, a negative handle, a released handle and a large value never created. None
    // draws anything, none releases anything, and none has pixels.
    for (int handle : {0, -1, stale, 999999}) {
        DrawImageRect(0, 0, 0, 0, 1, 1, handle, 1, 0);
        DrawImageRectStretched(0, 0, 8, 8, 0, 0, 1, 1, handle, 1);
        DrawImageRectRotated(4, 4, 0, 0, 1, 1, 2.0, 0.3, handle, 1, 0);
        DrawImageStretched(0, 0, 8, 8, handle, 1);
        EXPECT_EQ(ReleaseHandle(handle), 0);
        EXPECT_EQ(HeadlessImagePixels(handle, nullptr, nullptr), nullptr);
    }
    EXPECT_EQ(CountChanged(), 0);
    // Drawing into a released target draws nothing either.
    const int gone = CreateOffscreenImage(4, 4, 0);
    SetDrawTarget(gone);
    ReleaseHandle(gone);
    DrawImageRect(0, 0, 0, 0, 3, 2, Sprite, 1, 0);
    DrawRectangle(0, 0, 4, 4, MakeColor(255, 255, 255), 1);
    ClearDrawTarget();
    EXPECT_EQ(GetDrawTarget(), gone);
}

TEST_F(SpriteTest, HandlesAreNeverReused) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        const int image = CreateOffscreenImage(2, 2, 0);
        // Handles are positive, and none repeats across the four create-and-release rounds.
        EXPECT_GT(image, 0);
        for (int old : seen)
            EXPECT_NE(image, old);
        seen.push_back(image);
        ReleaseHandle(image);
    }
    // A zero or negative size gets -1 instead of a handle.
    EXPECT_EQ(CreateOffscreenImage(0, 4, 0), -1);
    EXPECT_EQ(CreateOffscreenImage(4, -1, 0), -1);
}

TEST_F(SpriteTest, ClearFillsTheTargetWithOpaqueBlackWhateverTheClip) {
    Fill(Opaque(9, 9, 9));
    SetClipRect(0, 0, 1, 1);
    ClearDrawTarget();
    // The clear ignores the 1x1 clip, so no pixel differs from opaque black afterwards.
    EXPECT_EQ(CountChanged(0xFF000000u), 0);
}

TEST_F(SpriteTest, TheBackBufferTakesOnlyClearAndTheWholeImageStretch) {
    SetDrawTarget(BackBuffer);
    EXPECT_EQ(GetDrawTarget(), BackBuffer);
    DrawImageRect(0, 0, 0, 0, 3, 2, Sprite, 1, 0);
    DrawRectangle(0, 0, 8, 8, MakeColor(255, 255, 255), 1);
    DrawImageStretched(0, 0, 8, 8, Sprite, 0);
    ClearDrawTarget();
    SetDrawTarget(Target);
    // None of the back-buffer calls reached Target.
    EXPECT_EQ(CountChanged(), 0);
    DrawImageStretched(0, 0, 6, 4, Sprite, 1);
    // A 3x2 sprite stretched to 6x4 gives each texel 2x2 pixels, and column 6 stays untouched.
    EXPECT_EQ(Row(0, 0, 7), (std::vector<uint32_t>{A, A, B, B, C, C, O}));
    EXPECT_EQ(Row(3, 0, 7), (std::vector<uint32_t>{D, D, E, E, F, F, O}));
}

} // namespace
