/*
 * Pixel tests for the compositor's shape calls, drawn on PixelTest's 8x8 target, or 24x24 for the
 * ellipse outlines. Each case clears the target to opaque black, draws in white and compares
 * Mask()'s text picture, where '#' marks any pixel off the background. The cases fix the edge
 * rules (which ends are exclusive, which shapes count as empty), that outlines grow inward, that
 * one shape touches each pixel once under additive blending, that shapes pass through the current
 * blend mode, and that extreme int coordinates neither overflow nor crash.
 */
#include "tests/platform/Pixels.h"

#include <climits>
#include <string>

namespace {

using ShapesTest = PixelTest;

// Draw colours are given without an alpha byte, like the MakeColor values below, unlike the ARGB
// texels read back.
const unsigned White = 0xFFFFFF;

// Ends every row with a newline, matching the format Mask() produces.
std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* row : rows)
        out += std::string(row) + "\n";
    return out;
}

TEST_F(ShapesTest, RectanglesAreRightAndBottomExclusiveAndReversedOnesDrawNothing) {
    struct Case {
        int X1, Y1, X2, Y2, Fill;
        std::string Mask;
    };
    const std::string empty =
        Rows({"........", "........", "........", "........", "........", "........", "........", "........"});
    // Right and bottom edges are excluded: (1,1)-(4,3) fills x 1 to 3 and y 1 to 2, and
    // (2,2)-(3,3) is one pixel. Reversed or zero-width rectangles draw nothing, and
    // (-5,6)-(100,100) is clipped to rows 6 and 7.
    const Case cases[] = {
        {1, 1, 4, 3, 1,
         Rows({"........", ".###....", ".###....", "........", "........", "........", "........", "........"})},
        {1, 1, 5, 5, 0,
         Rows({"........", ".####...", ".#..#...", ".#..#...", ".####...", "........", "........", "........"})},
        {2, 2, 3, 3, 0,
         Rows({"........", "........", "..#.....", "........", "........", "........", "........", "........"})},
        {4, 1, 1, 3, 1, empty},
        {1, 3, 4, 1, 1, empty},
        {1, 1, 1, 5, 1, empty},
        {4, 4, 1, 1, 0, empty},
        {-5, 6, 100, 100, 1,
         Rows({"........", "........", "........", "........", "........", "........", "########", "########"})},
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        DrawRectangle(c.X1, c.Y1, c.X2, c.Y2, White, c.Fill);
        EXPECT_EQ(Mask(), c.Mask) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2 << " fill " << c.Fill;
    }
    Fill(0xFF000000u);
    // The outline call must match DrawRectangle with fill 0 for the same corners.
    DrawRectangleOutline(1, 1, 5, 5, White);
    EXPECT_EQ(Mask(), cases[1].Mask);
}

TEST_F(ShapesTest, CirclesAreTwoRadiiPlusOneAcrossAndOutlinesGrowInward) {
    struct Case {
        int Radius, Fill, Thickness;
        std::string Mask;
    };
    const std::string empty =
        Rows({"........", "........", "........", "........", "........", "........", "........", "........"});
    // A circle of radius r spans 2r+1 pixels, so radius 2 at x 3 covers x 1 to 5. Thickness grows
    // inward; at radius 3 with thickness 3, the middle rows are solid. Radius 0 and negative radii
    // draw nothing.
    const Case cases[] = {
        {2, 1, 1,
         Rows({"........", "..###...", ".#####..", ".#####..", ".#####..", "..###...", "........", "........"})},
        {3, 0, 1,
         Rows({"..###...", ".#...#..", "#.....#.", "#.....#.", "#.....#.", ".#...#..", "..###...", "........"})},
        {3, 0, 2,
         Rows({"..###...", ".#####..", "##...##.", "##...##.", "##...##.", ".#####..", "..###...", "........"})},
        {3, 0, 3,
         Rows({"..###...", ".#####..", "#######.", "#######.", "#######.", ".#####..", "..###...", "........"})},
        {1, 1, 1,
         Rows({"........", "........", "..###...", "..###...", "..###...", "........", "........", "........"})},
        {0, 1, 1, empty},
        {-4, 1, 1, empty},
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        DrawCircleShape(3, 3, c.Radius, White, c.Fill, c.Thickness);
        EXPECT_EQ(Mask(), c.Mask) << "radius " << c.Radius << " fill " << c.Fill << " thickness " << c.Thickness;
    }
}

TEST_F(ShapesTest, EllipseOutlinesKeepWhatLiesOutsideTheShrunkenEllipse) {
    UseTarget(24, 24);
    struct Case {
        int Rx, Ry, Thickness;
    };
    const Case cases[] = {{9, 5, 1}, {9, 5, 3}, {4, 10, 2}, {7, 7, 4}, {3, 2, 5}, {1, 6, 1}};
    // Pixel (dx, dy) from the centre lies in the ellipse of radii (rx + 1/2, ry + 1/2).
    const auto inside = [](int64_t dx, int64_t dy, int64_t rx, int64_t ry) {
        // Scaled by 2 so half radii stay integral: dividing by a*a*b*b gives (2dx/a)^2 + (2dy/b)^2
        // <= 1. For rx 9, ry 5 (a 19, b 11), dx 9 gives 39204 <= 43681, inside, while dx 10 gives
        // 48400, outside; int64 keeps the products from overflowing.
        const int64_t a = 2 * rx + 1, b = 2 * ry + 1;
        // Radii of zero or less make the ellipse empty, so a thickness at or past a radius, as in
        // 3x2 t5 or 1x6 t1, leaves the outline filled solid.
        return rx > 0 && ry > 0 && 4 * dx * dx * b * b + 4 * dy * dy * a * a <= a * a * b * b;
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        DrawEllipse(11, 12, c.Rx, c.Ry, White, 0, c.Thickness);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // The outline is what lies in the full ellipse but outside the one shrunk by the
                // thickness on both radii.
                const bool expected = inside(x - 11, y - 12, c.Rx, c.Ry) &&
                                      !inside(x - 11, y - 12, c.Rx - c.Thickness, c.Ry - c.Thickness);
                EXPECT_EQ(At(x, y) != 0xFF000000u, expected)
                    << c.Rx << "x" << c.Ry << " t" << c.Thickness << " at " << x << "," << y;
            }
    }
}

TEST_F(ShapesTest, EllipseInRectFillsThePixelCentresOfTheInscribedEllipse) {
    struct Case {
        int X1, Y1, X2, Y2, Fill;
        std::string Mask;
    };
    const std::string empty =
        Rows({"........", "........", "........", "........", "........", "........", "........", "........"});
    // The rectangle's right and bottom are exclusive, and a pixel is filled when its centre is in
    // the inscribed ellipse. For (0,0)-(4,4) the centre is (2,2) with radius 2: pixel (0,0),
    // centre (0.5,0.5), gives 1.125 and stays empty, while (1,0) gives 0.625 and fills. A reversed
    // or zero-height rectangle draws nothing.
    const Case cases[] = {
        {0, 0, 4, 4, 1,
         Rows({".##.....", "####....", "####....", ".##.....", "........", "........", "........", "........"})},
        {1, 2, 8, 5, 1,
         Rows({"........", "........", "..#####.", ".#######", "..#####.", "........", "........", "........"})},
        {0, 0, 6, 6, 0,
         Rows({".####...", "##..##..", "#....#..", "#....#..", "##..##..", ".####...", "........", "........"})},
        {4, 0, 0, 4, 1, empty},
        {0, 0, 4, 0, 1, empty},
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        DrawEllipseInRect(c.X1, c.Y1, c.X2, c.Y2, White, c.Fill);
        EXPECT_EQ(Mask(), c.Mask) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2;
    }
}

TEST_F(ShapesTest, QuadsFillInEitherWindingAndDegenerateOnesDrawNothing) {
    const std::string box =
        Rows({"........", ".####...", ".####...", ".####...", "........", "........", "........", "........"});
    const std::string empty =
        Rows({"........", "........", "........", "........", "........", "........", "........", "........"});
    struct Case {
        int P[8];
        std::string Mask;
    };
    // The same box in three vertex orders, one with reversed winding, fills x 1 to 4 and y 1 to 3.
    // The triangle with a repeated corner leaves its diagonal pixels unfilled. Collinear or
    // coincident points draw nothing.
    const Case cases[] = {
        {{1, 1, 5, 1, 5, 4, 1, 4}, box},
        {{1, 4, 5, 4, 5, 1, 1, 1}, box},
        {{5, 1, 1, 1, 1, 4, 5, 4}, box},
        {{0, 0, 8, 8, 0, 8, 0, 0},
         Rows({"........", "#.......", "##......", "###.....", "####....", "#####...", "######..", "#######."})},
        {{1, 1, 5, 5, 3, 3, 1, 1}, empty},
        {{2, 2, 2, 2, 2, 2, 2, 2}, empty},
        {{0, 3, 8, 3, 2, 3, 6, 3}, empty},
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        DrawQuad(c.P[0], c.P[1], c.P[2], c.P[3], c.P[4], c.P[5], c.P[6], c.P[7], White, 1);
        EXPECT_EQ(Mask(), c.Mask) << c.P[0] << "," << c.P[1] << " " << c.P[2] << "," << c.P[3] << " " << c.P[4] << ","
                                  << c.P[5] << " " << c.P[6] << "," << c.P[7];
    }
}

TEST_F(ShapesTest, LinesRunFromTheFirstEndUpToTheSecond) {
    struct Case {
        int X1, Y1, X2, Y2;
        std::string Mask;
    };
    // The first end is drawn and the second is not: (0,0)-(4,0) covers x 0 to 3, and (3,3)-(0,0)
    // covers (3,3) down to (1,1). A zero-length line draws nothing, and far ends are clipped.
    const Case cases[] = {
        {0, 0, 4, 0,
         Rows({"####....", "........", "........", "........", "........", "........", "........", "........"})},
        {0, 0, 3, 3,
         Rows({"#.......", ".#......", "..#.....", "........", "........", "........", "........", "........"})},
        {3, 3, 0, 0,
         Rows({"........", ".#......", "..#.....", "...#....", "........", "........", "........", "........"})},
        {1, 0, 3, 6,
         Rows({".#......", ".#......", "..#.....", "..#.....", "..#.....", "...#....", "........", "........"})},
        {-100, 2, 100, 2,
         Rows({"........", "........", "########", "........", "........", "........", "........", "........"})},
        {5, 5, 5, 5,
         Rows({"........", "........", "........", "........", "........", "........", "........", "........"})},
    };
    for (const Case& c : cases) {
        Fill(0xFF000000u);
        DrawLineSegment(c.X1, c.Y1, c.X2, c.Y2, White);
        EXPECT_EQ(Mask(), c.Mask) << c.X1 << "," << c.Y1 << " -> " << c.X2 << "," << c.Y2;
    }
    Fill(0xFF000000u);
    // Thickness 3 spreads one row either side of y 4, covering rows 3 to 5.
    DrawLineSegment(0, 4, 8, 4, White, 3);
    EXPECT_EQ(Mask(),
              Rows({"........", "........", "........", "########", "########", "########", "........", "........"}));
}

TEST_F(ShapesTest, AdditiveShapesTouchEachPixelOnce) {
    // Six shapes of 40 add up to at most 240, so no channel saturates, and any value off the
    // multiples of 40 shows a pixel painted twice.
    SetBlendMode(BlendAdd, 255);
    const unsigned grey = MakeColor(40, 40, 40);
    DrawRectangleOutline(0, 0, 8, 8, grey);
    DrawCircleShape(3, 3, 3, grey, 0, 2);
    DrawEllipse(4, 4, 3, 2, grey, 0, 1);
    DrawEllipseInRect(0, 0, 7, 5, grey, 0);
    DrawQuad(0, 0, 7, 1, 6, 7, 1, 6, grey, 1);
    DrawLineSegment(7, 0, 0, 5, grey, 3);
    // Six shapes of grey 40: a pixel painted twice by one shape would show a value off the multiples of 40.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(((At(x, y) >> 16) & 255) % 40, 0u) << x << "," << y;
}

TEST_F(ShapesTest, ShapesGoThroughTheBlendMode) {
    // Alpha 128 moves each channel about halfway toward the colour, giving (100,75,127); the
    // subtractive circle then takes (0,20,55) from (0,50,255) at (4,4), giving (0,30,200).
    Fill(Opaque(0, 50, 255));
    SetBlendMode(BlendAlpha, 128);
    DrawRectangle(0, 0, 1, 1, MakeColor(200, 100, 0), 1);
    SetBlendMode(BlendSub, 255);
    DrawCircleShape(4, 4, 1, MakeColor(0, 20, 55), 1);
    EXPECT_EQ(At(0, 0), Opaque(100, 75, 127));
    EXPECT_EQ(At(4, 4), Opaque(0, 30, 200));
}

TEST_F(ShapesTest, HugeGeometryNeverOverflows) {
    const int values[] = {INT_MIN, INT_MIN + 1, -20000, -1, 0, 3, 20000, INT_MAX - 1, INT_MAX};
    // Every pairing of extreme values must return without crashing; only the final huge circle has
    // its pixels checked.
    for (int a : values)
        for (int b : values) {
            DrawRectangle(a, b, b, a, White, 1);
            DrawRectangle(a, a, b, b, White, 0);
            DrawCircleShape(a, 3, b, White, 1);
            DrawCircleShape(3, a, b, White, 0, b);
            DrawEllipse(a, b, b, a, White, 0, a);
            DrawEllipse(3, 3, a, b, White, 1, 1);
            DrawEllipseInRect(a, b, b, a, White, 0);
            DrawEllipseInRect(a, a, b, b, White, 1);
            DrawLineSegment(a, b, b, a, White, 1);
            DrawLineSegment(a, a, b, 3, White, 4);
            DrawQuad(a, b, b, a, a, a, b, b, White, 1);
            DrawQuad(a, 0, b, 0, b, 8, a, 8, White, 1);
        }
    Fill(0xFF000000u);
    // A radius of INT_MAX at the origin covers the whole 8x8 target, so all 64 pixels change.
    DrawCircleShape(0, 0, INT_MAX, White, 1);
    EXPECT_EQ(CountChanged(), 64);
}

} // namespace
