// Shape drawing. Every shape is cut into horizontal spans that go through the same blend and brightness path as
// images, so a shape never paints a pixel twice.
//
// Coverage rules: a pixel belongs to a shape when its centre does. Rectangles are right/bottom exclusive and draw
// nothing when reversed. A circle or ellipse centred on pixel (cx, cy) with radii (rx, ry) covers the pixel centres
// inside the ellipse of radii (rx + 1/2, ry + 1/2) about that pixel's centre, so it is 2r + 1 pixels across with
// no lone pixel sticking out at its four extremes (the midpoint-circle shape); radius 0 draws nothing. An outline
// of thickness t keeps what lies outside the same shape with radii shrunk by t (the thickness grows inward from
// the radius); nothing is left inside once a radius is used up. An ellipse in a rectangle covers the pixel centres
// inside the ellipse inscribed in [x1, x2) x [y1, y2); its outline is one pixel thick. Quads are filled by the
// even-odd rule in either winding; four collinear corners draw nothing. A line covers one pixel per step along its
// longer axis, from its first end up to but not including its second; a thicker line is the rectangle of that
// width around it.
#include "platform/Compositor.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using compositor::FloorDiv;
using compositor::SolidSpan;
using compositor::Target;

namespace {

uint32_t Rgb(unsigned colour) {
    return colour & 0xFFFFFFu;
}

void FillRect(const Target& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
    x1 = std::max(x1, t.X1);
    x2 = std::min(x2, t.X2);
    y1 = std::max(y1, t.Y1);
    y2 = std::min(y2, t.Y2);
    if (x1 >= x2)
        return;
    for (int64_t y = y1; y < y2; ++y)
        SolidSpan(t, y, x1, x2, colour);
}

// Span [x1, x2] (inclusive) of row y, clipped.
void ClippedSpan(const Target& t, int64_t y, int64_t x1, int64_t x2, uint32_t colour) {
    if (y < t.Y1 || y >= t.Y2)
        return;
    SolidSpan(t, y, std::max(x1, t.X1), std::min(x2 + 1, t.X2), colour);
}

// Half-width k of an ellipse row in doubled coordinates: the largest k >= 0 with k^2 B^2 <= A^2 (B^2 - dy^2),
// for |dy| <= B. Estimated in double and made exact while the products fit in 128 bits.
int64_t EllipseHalfWidth(int64_t a, int64_t b, int64_t dy) {
    const double estimate = double(a) * std::sqrt(double(b - dy) * double(b + dy)) / double(b);
    int64_t k = int64_t(std::floor(estimate));
    constexpr int64_t exactLimit = int64_t(1) << 30;
    if (a <= exactLimit && b <= exactLimit) {
        const __int128 bound = __int128(a) * a * (__int128(b - dy) * (b + dy));
        const __int128 b2 = __int128(b) * b;
        while (k > 0 && __int128(k) * k * b2 > bound)
            --k;
        while (__int128(k + 1) * (k + 1) * b2 <= bound)
            ++k;
    }
    return k;
}

// Pixel columns [lo, hi] of row y of the ellipse with doubled centre (c, d) and doubled radii (a, b); false when
// the row misses it.
bool EllipseRow(int64_t c, int64_t d, int64_t a, int64_t b, int64_t y, int64_t& lo, int64_t& hi) {
    const int64_t dy = 2 * y + 1 - d;
    if (dy < -b || dy > b)
        return false;
    const int64_t k = EllipseHalfWidth(a, b, dy);
    lo = -FloorDiv(-(c - 1 - k), 2); // ceil
    hi = FloorDiv(c - 1 + k, 2);
    return lo <= hi;
}

// An ellipse in doubled coordinates: filled, or a ring keeping what lies outside the ellipse with radii shrunk by
// the doubled thickness.
void DrawEllipseDoubled(int64_t c, int64_t d, int64_t a, int64_t b, uint32_t colour, bool fill, int64_t thickness2) {
    Target t;
    if (a <= 0 || b <= 0 || !compositor::CurrentTarget(t))
        return;
    const int64_t innerA = a - thickness2, innerB = b - thickness2;
    const bool ring = !fill && innerA > 1 && innerB > 1;
    const int64_t top = std::max(t.Y1, -FloorDiv(-(d - 1 - b), 2));
    const int64_t bottom = std::min(t.Y2 - 1, FloorDiv(d - 1 + b, 2));
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t lo, hi;
        if (!EllipseRow(c, d, a, b, y, lo, hi))
            continue;
        int64_t innerLo, innerHi;
        if (ring && EllipseRow(c, d, innerA, innerB, y, innerLo, innerHi)) {
            ClippedSpan(t, y, lo, innerLo - 1, colour);
            ClippedSpan(t, y, innerHi + 1, hi, colour);
        } else {
            ClippedSpan(t, y, lo, hi, colour);
        }
    }
}

// Even-odd fill of a polygon given by up to 8 corners, sampling pixel centres.
void FillPolygon(const double* xs, const double* ys, int count, uint32_t colour) {
    Target t;
    if (count < 3 || count > 8 || !compositor::CurrentTarget(t))
        return;
    double minY = ys[0], maxY = ys[0];
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    const double top = std::clamp(std::floor(minY), double(t.Y1), double(t.Y2));
    const double bottom = std::clamp(std::ceil(maxY) + 1.0, double(t.Y1), double(t.Y2));
    for (int64_t y = int64_t(top); y < int64_t(bottom); ++y) {
        const double yc = double(y) + 0.5;
        double crossings[8];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const double ya = ys[i], yb = ys[j];
            if ((ya <= yc && yc < yb) || (yb <= yc && yc < ya))
                crossings[n++] = xs[i] + (yc - ya) * (xs[j] - xs[i]) / (yb - ya);
        }
        for (int k = 1; k < n; ++k)
            for (int m = k; m > 0 && crossings[m] < crossings[m - 1]; --m)
                std::swap(crossings[m], crossings[m - 1]);
        for (int k = 0; k + 1 < n; k += 2) {
            // Pixel centres x + 0.5 in [from, to).
            const double from = std::clamp(std::ceil(crossings[k] - 0.5), double(t.X1), double(t.X2));
            const double to = std::clamp(std::ceil(crossings[k + 1] - 0.5), double(t.X1), double(t.X2));
            SolidSpan(t, y, int64_t(from), int64_t(to), colour);
        }
    }
}

__int128 Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    return __int128(ax) * by - __int128(ay) * bx;
}

void ThinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
    Target t;
    if (!compositor::CurrentTarget(t))
        return;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0)
        return;
    const int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
    const int64_t majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t lo = xMajor ? t.X1 : t.Y1, hi = xMajor ? t.X2 : t.Y2;
    // Steps i in [0, steps) whose major coordinate lies inside [lo, hi).
    int64_t i0 = majorDir > 0 ? lo - major0 : major0 - (hi - 1);
    int64_t i1 = majorDir > 0 ? hi - major0 : major0 - lo + 1;
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min(i1, steps);
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t major = major0 + majorDir * i;
        // Minor coordinate rounded half up: floor((2 i delta + steps) / (2 steps)).
        const __int128 num = __int128(2) * i * minorDelta + steps;
        __int128 q = num / (2 * steps);
        if (num % (2 * steps) != 0 && num < 0)
            --q;
        const int64_t minor = minor0 + int64_t(q);
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x >= t.X1 && x < t.X2 && y >= t.Y1 && y < t.Y2)
            SolidSpan(t, y, x, x + 1, colour);
    }
}

} // namespace

unsigned MakeColor(int r, int g, int b) {
    return (unsigned(r & 255) << 16) | (unsigned(g & 255) << 8) | unsigned(b & 255);
}

void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int fill) {
    if (!fill) {
        DrawRectangleOutline(x1, y1, x2, y2, colour);
        return;
    }
    Target t;
    if (x1 >= x2 || y1 >= y2 || !compositor::CurrentTarget(t))
        return;
    FillRect(t, x1, y1, x2, y2, Rgb(colour));
}

void DrawRectangleOutline(int x1, int y1, int x2, int y2, unsigned colour) {
    Target t;
    if (x1 >= x2 || y1 >= y2 || !compositor::CurrentTarget(t))
        return;
    const uint32_t rgb = Rgb(colour);
    const int64_t right = int64_t(x2) - 1, bottom = int64_t(y2) - 1;
    FillRect(t, x1, y1, x2, int64_t(y1) + 1, rgb);
    if (bottom > y1)
        FillRect(t, x1, bottom, x2, y2, rgb);
    FillRect(t, x1, int64_t(y1) + 1, int64_t(x1) + 1, bottom, rgb);
    if (right > x1)
        FillRect(t, right, int64_t(y1) + 1, x2, bottom, rgb);
}

void DrawCircleShape(int cx, int cy, int radius, unsigned colour, int fill, int thickness) {
    if (radius <= 0)
        return;
    DrawEllipseDoubled(2 * int64_t(cx) + 1, 2 * int64_t(cy) + 1, 2 * int64_t(radius) + 1, 2 * int64_t(radius) + 1,
                       Rgb(colour), fill != 0, 2 * int64_t(std::max(thickness, 1)));
}

void DrawEllipse(int cx, int cy, int rx, int ry, unsigned colour, int fill, int thickness) {
    if (rx <= 0 || ry <= 0)
        return;
    DrawEllipseDoubled(2 * int64_t(cx) + 1, 2 * int64_t(cy) + 1, 2 * int64_t(rx) + 1, 2 * int64_t(ry) + 1, Rgb(colour),
                       fill != 0, 2 * int64_t(std::max(thickness, 1)));
}

void DrawEllipseInRect(int x1, int y1, int x2, int y2, unsigned colour, int fill) {
    if (x1 >= x2 || y1 >= y2)
        return;
    DrawEllipseDoubled(int64_t(x1) + x2, int64_t(y1) + y2, int64_t(x2) - x1, int64_t(y2) - y1, Rgb(colour), fill != 0,
                       2);
}

void DrawLineSegment(int x1, int y1, int x2, int y2, unsigned colour, int thickness) {
    if (thickness <= 1) {
        ThinLine(x1, y1, x2, y2, Rgb(colour));
        return;
    }
    // A thick line is the rectangle around the segment, thickness wide, centred on the pixel centres the thin
    // line would cover.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return;
    const double nx = -dy / length * thickness * 0.5, ny = dx / length * thickness * 0.5;
    const double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const double xs[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
    const double ys[4] = {ay + ny, by + ny, by - ny, ay - ny};
    FillPolygon(xs, ys, 4, Rgb(colour));
}

void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, unsigned colour, int fill) {
    const int64_t ax = int64_t(x2) - x1, ay = int64_t(y2) - y1;
    const int64_t bx = int64_t(x3) - x1, by = int64_t(y3) - y1;
    const int64_t cx = int64_t(x4) - x1, cy = int64_t(y4) - y1;
    if (Cross(ax, ay, bx, by) == 0 && Cross(ax, ay, cx, cy) == 0 && Cross(bx, by, cx, cy) == 0)
        return;
    if (!fill) {
        ThinLine(x1, y1, x2, y2, Rgb(colour));
        ThinLine(x2, y2, x3, y3, Rgb(colour));
        ThinLine(x3, y3, x4, y4, Rgb(colour));
        ThinLine(x4, y4, x1, y1, Rgb(colour));
        return;
    }
    const double xs[4] = {double(x1), double(x2), double(x3), double(x4)};
    const double ys[4] = {double(y1), double(y2), double(y3), double(y4)};
    FillPolygon(xs, ys, 4, Rgb(colour));
}
