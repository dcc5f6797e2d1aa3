// Free functions that tasks use to aim, throw, turn and measure, and the booking of a collected gem.
// Angles are radians; on screen (y growing downward) a positive angle turns clockwise.
#pragma once

#include <cstdint>

struct Vec2 {
    double X = 0.0;
    double Y = 0.0;
};

constexpr double TwoPi = 6.283185307179586;
// AngleBetween's answer when either vector is (0, 0): outside -pi..pi, so callers can tell "no angle".
constexpr double NoAngle = 4.0;

// (px, py) turned about (cx, cy).
Vec2 RotatePoint(double px, double py, double cx, double cy, double angle);
// The signed angle from vector a to vector b, in -pi..pi; NoAngle when either is (0, 0).
double AngleBetween(double ax, double ay, double bx, double by);
// The vector from one point to the other scaled to the speed; straight down when the points are equal.
Vec2 VelocityToward(double fromX, double fromY, double toX, double toY, double speed);
// The horizontal speed with which a throw reaches (xT, yT) on its way down; 0 when it cannot.
double HorizontalSpeedToTarget(double x0, double y0, double xT, double yT, double vy0, double gravity);
double Distance(double x1, double y1, double x2, double y2);
// The (positive) launch speed that rises exactly the given height.
double JumpSpeedForHeight(double height, double gravity);
// Brings the angle into low..high by whole turns, giving up after 10 turns.
double WrapAngle(double angle, double low, double high);
// Right and bottom edges exclusive: rectangles that only touch do not overlap.
bool RectsOverlap(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1, int32_t bx2,
                  int32_t by2);
// Writes the point at r1 / (r1 + r2) of the way from centre 1 to centre 2 (when r1 + r2 is not 0); true when
// the circles touch.
bool CirclesContact(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2, int32_t* outX,
                    int32_t* outY);
// Books a collected gem: two items (a life per hundred) and a gauge point.
void AddGem();
