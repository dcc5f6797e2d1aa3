/*
 * Implements the aiming, throwing, turning and measuring helpers declared in the header, and books
 * collected gems into the item count, lives and gauge.
 */
#include "core/Geometry.h"

#include "core/Progress.h"

#include <algorithm>
#include <cmath>

Vec2 RotatePoint(double px, double py, double cx, double cy, double angle) {
    double dx = px - cx;
    double dy = py - cy;
    double c = std::cos(angle);
    double s = std::sin(angle);
    // The standard rotation with y growing downward: (1, 0) turned by pi/2 about the origin gives
    // (0, 1), below the centre.
    return {cx + dx * c - dy * s, cy + dy * c + dx * s};
}

double AngleBetween(double ax, double ay, double bx, double by) {
    double lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    if (lengths == 0.0)
        return NoAngle;
    // Rounding can push the quotient of parallel vectors just past 1, where acos has no answer.
    double quotient = std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0);
    double angle = std::acos(quotient);
    // The sign of the cross product tells which side b lies on; acos alone only gives 0..pi.
    if (ax * by - ay * bx < 0.0)
        angle = -angle;
    return angle;
}

Vec2 VelocityToward(double fromX, double fromY, double toX, double toY, double speed) {
    double dx = toX - fromX;
    double dy = toY - fromY;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return {0.0, speed};
    return {dx / length * speed, dy / length * speed};
}

double HorizontalSpeedToTarget(double x0, double y0, double xT, double yT, double vy0, double gravity) {
    // Solves yT = y0 + vy0 t + gravity t^2 / 2 for its later root. When the target is out of reach
    // the root is NaN, and when t is 0 the quotient is infinite; the finite check returns 0 for
    // both.
    double t = (std::sqrt(vy0 * vy0 - 2.0 * gravity * (y0 - yT)) - vy0) / gravity;
    double vx = (xT - x0) / t;
    return std::isfinite(vx) ? vx : 0.0;
}

double Distance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double JumpSpeedForHeight(double height, double gravity) {
    // Signs are dropped, so v = sqrt(2 * 64 * 0.5) = 8 for height 64 and gravity 0.5 whatever
    // their signs.
    return std::sqrt(2.0 * std::fabs(height) * std::fabs(gravity));
}

double WrapAngle(double angle, double low, double high) {
    // The 10-step cap ends the loop when the range is narrower than a turn and the angle keeps
    // jumping across it.
    for (int step = 0; step < 10; ++step) {
        if (angle > high)
            angle += angle < low ? TwoPi : -TwoPi;
        else if (angle < low)
            angle += TwoPi;
        else
            break;
    }
    return angle;
}

bool RectsOverlap(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1, int32_t bx2,
                  int32_t by2) {
    return ax1 < bx2 && ay1 < by2 && bx1 < ax2 && by1 < ay2;
}

bool CirclesContact(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2, int32_t* outX,
                    int32_t* outY) {
    // 64-bit products: map positions times radii can pass the 32-bit range.
    int64_t sum = int64_t(r1) + r2;
    int64_t dx = int64_t(x2) - x1;
    int64_t dy = int64_t(y2) - y1;
    if (sum != 0) {
        // Example: r1 3, r2 1, x1 0, x2 8 give 0 + 8 * 3 / 4 = 6.
        if (outX)
            *outX = int32_t(x1 + dx * r1 / sum);
        if (outY)
            *outY = int32_t(y1 + dy * r1 / sum);
    }
    return double(sum) >= std::sqrt(double(dx * dx + dy * dy));
}

void AddGem() {
    // Example: 98 items plus 2 make 100, which is over 99, so a life is added and the count drops
    // to 0.
    ItemCount += 2;
    if (ItemCount > 99) {
        Lives += 1;
        ItemCount -= 100;
    }
    if (Gauge < 10)
        Gauge += 1;
}
