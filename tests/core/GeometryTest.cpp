#include "core/Geometry.h"
#include "core/Progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
}

TEST(Geometry, RotatePointTurnsClockwiseOnScreen) {
    struct Case {
        double px, py, cx, cy, angle, x, y;
    };
    const Case cases[] = {
        {10, 0, 0, 0, Pi / 2, 0, 10},  // a quarter turn clockwise: right becomes down
        {10, 0, 0, 0, Pi, -10, 0},     // half a turn
        {15, 5, 5, 5, -Pi / 2, 5, -5}, // about another centre, counter-clockwise
        {3, 4, 3, 4, 1.0, 3, 4},       // the centre itself stays
    };
    for (const auto& c : cases) {
        Vec2 r = RotatePoint(c.px, c.py, c.cx, c.cy, c.angle);
        EXPECT_NEAR(r.X, c.x, 1e-12) << c.px << "," << c.py << " by " << c.angle;
        EXPECT_NEAR(r.Y, c.y, 1e-12) << c.px << "," << c.py << " by " << c.angle;
    }
}

TEST(Geometry, AngleBetweenIsSignedAndFourForAZeroVector) {
    struct Case {
        double ax, ay, bx, by, angle;
    };
    const Case cases[] = {
        {1, 0, 0, 1, Pi / 2},
        {0, 1, 1, 0, -Pi / 2},
        // Opposite vectors: the cross product is 0, so the angle stays positive.
        {1, 0, -1, 0, Pi},
        {0, -100, 1, 0, Pi / 2}, // from straight up to the right: clockwise
        {0, -100, 1, 1, 3 * Pi / 4},
        {0, -100, -1, 1, -3 * Pi / 4},
        {0, 0, 1, 0, 4.0},
        {1, 0, 0, 0, 4.0},
        {0, 0, 0, 0, 4.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AngleBetween(c.ax, c.ay, c.bx, c.by), c.angle, 1e-12)
            << c.ax << "," << c.ay << " to " << c.bx << "," << c.by;
}

TEST(Geometry, AngleBetweenParallelVectorsIsNeverNaN) {
    // These products round the quotient just past 1 (or -1); acos would give NaN without the clamp.
    struct Case {
        double ax, ay, bx, by, angle;
    };
    const Case cases[] = {
        {0.1, 0.7, 0.3, 2.1, 0.0},
        {3.3, 1.1, 6.6, 2.2, 0.0},
        {0.1, 0.7, -0.3, -2.1, Pi},
        {1e-3, 7e-3, 3e-3, 21e-3, 0.0},
    };
    int pastOne = 0;
    for (const auto& c : cases) {
        double q =
            (c.ax * c.bx + c.ay * c.by) / (std::sqrt(c.ax * c.ax + c.ay * c.ay) * std::sqrt(c.bx * c.bx + c.by * c.by));
        if (std::fabs(q) > 1.0)
            ++pastOne;
        double angle = AngleBetween(c.ax, c.ay, c.bx, c.by);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(std::fabs(angle), c.angle, 1e-6);
    }
    EXPECT_GT(pastOne, 0) << "no case exercises the rounding past 1";
}

TEST(Geometry, VelocityTowardScalesToTheSpeedAndFallsStraightDownOnTheSpot) {
    struct Case {
        double fx, fy, tx, ty, speed, vx, vy;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 10, 6, 8},
        {5, 5, 5, 5, 2, 0, 2},
        {10, 10, 7, 6, 5, -3, -4},
        {0, 0, 0, -7, 1.5, 0, -1.5},
    };
    for (const auto& c : cases) {
        Vec2 v = VelocityToward(c.fx, c.fy, c.tx, c.ty, c.speed);
        EXPECT_NEAR(v.X, c.vx, 1e-12);
        EXPECT_NEAR(v.Y, c.vy, 1e-12);
    }
}

TEST(Geometry, HorizontalSpeedToTargetMeetsTheTargetOnTheWayDown) {
    // Thrown up at 10 px/frame under gravity 1 from height 0 to a target 18 px up: vy0^2 - 2g(y0 - yT) =
    // 100 - 36 = 64, t = (8 + 10) / 1 = 18 frames, so 90 px away needs 5 px/frame.
    EXPECT_DOUBLE_EQ(HorizontalSpeedToTarget(0, 0, 90, -18, -10, 1), 5.0);
    // Dropped with no vertical speed to 50 px below: t = sqrt(100) / 1 = 10.
    EXPECT_DOUBLE_EQ(HorizontalSpeedToTarget(100, 0, 60, 50, 0, 1), -4.0);
    struct Case {
        double x0, y0, xT, yT, vy0, gravity;
    };
    const Case unreachable[] = {
        {0, 0, 90, -100, -10, 1}, // higher than the throw rises
        {0, 0, 90, 10, -10, 0},   // no gravity
        {0, 0, 90, 0, 0, 1},      // t is 0
    };
    for (const auto& c : unreachable)
        EXPECT_EQ(HorizontalSpeedToTarget(c.x0, c.y0, c.xT, c.yT, c.vy0, c.gravity), 0.0);
}

TEST(Geometry, DistanceAndJumpSpeed) {
    EXPECT_DOUBLE_EQ(Distance(1, 2, 4, 6), 5.0);
    EXPECT_DOUBLE_EQ(Distance(4, 6, 1, 2), 5.0);
    EXPECT_DOUBLE_EQ(JumpSpeedForHeight(50, 0.25), 5.0);
    EXPECT_DOUBLE_EQ(JumpSpeedForHeight(-50, -0.25), 5.0);
    EXPECT_DOUBLE_EQ(JumpSpeedForHeight(0, 0.5), 0.0);
}

TEST(Geometry, WrapAngleBringsTheAngleIntoRangeByWholeTurnsAtMostTenTimes) {
    struct Case {
        double angle, low, high, result;
    };
    const Case cases[] = {
        {7.0, -Pi, Pi, 7.0 - TwoPi},
        {-7.0, -Pi, Pi, -7.0 + TwoPi},
        {Pi, -Pi, Pi, Pi}, // the edges belong to the range
        {-Pi, -Pi, Pi, -Pi},
        {1.0, 0.0, TwoPi, 1.0},
        {-0.5, 0.0, TwoPi, -0.5 + TwoPi},
        {100.0, -Pi, Pi, 100.0 - 10 * TwoPi},   // still above pi after ten turns
        {-100.0, -Pi, Pi, -100.0 + 10 * TwoPi}, // still below -pi after ten turns
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WrapAngle(c.angle, c.low, c.high), c.result, 1e-9) << c.angle << " in " << c.low << ".." << c.high;
}

TEST(Geometry, RectsOverlapExcludesTouchingEdges) {
    struct Case {
        int ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
        bool overlap;
    };
    const Case cases[] = {
        {0, 0, 10, 10, 10, 0, 20, 10, false}, {0, 0, 10, 10, 9, 0, 20, 10, true},
        {0, 0, 10, 10, 0, 10, 10, 20, false}, {0, 0, 10, 10, 2, 2, 4, 4, true}, // containment
        {0, 0, 10, 10, 5, 5, 5, 5, true},  // an empty rectangle strictly inside still overlaps
        {5, 5, 5, 15, 0, 0, 10, 10, true}, // so does a zero-width one
        {0, 0, 10, 10, 0, 5, 0, 6, false}, // but not one lying on the left edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectsOverlap(c.ax1, c.ay1, c.ax2, c.ay2, c.bx1, c.by1, c.bx2, c.by2), c.overlap)
            << c.bx1 << "," << c.by1;
}

TEST(Geometry, CirclesContactGivesThePointAtTheRadiusRatio) {
    struct Case {
        int x1, y1, r1, x2, y2, r2;
        bool touch;
        int x, y; // the point, or the untouched start value 99 when r1 + r2 is 0
    };
    const Case cases[] = {
        {0, 0, 10, 30, 0, 20, true, 10, 0},   {0, 0, 10, 31, 0, 20, false, 10, 0}, // 31 * 10 / 30 = 10.33 truncates
        {0, 0, 1, -10, -7, 2, false, -3, -2},                                      // truncation toward zero
        {0, 0, 0, 0, 0, 0, true, 99, 99},     {5, 5, 3, 5, 5, -3, true, 99, 99},
    };
    for (const auto& c : cases) {
        int x = 99, y = 99;
        EXPECT_EQ(CirclesContact(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, &x, &y), c.touch);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(Geometry, AddGemBooksTwoItemsALifePerHundredAndOneGaugePoint) {
    struct Case {
        int items, lives, gauge;
        int itemsAfter, livesAfter, gaugeAfter;
    };
    const Case cases[] = {
        {0, 3, 0, 2, 3, 1},
        {98, 3, 9, 0, 4, 10},
        {99, 3, 10, 1, 4, 10},
        {97, 3, 12, 99, 3, 12},
    };
    for (const auto& c : cases) {
        ItemCount = c.items;
        Lives = c.lives;
        Gauge = c.gauge;
        AddGem();
        EXPECT_EQ(ItemCount, c.itemsAfter);
        EXPECT_EQ(Lives, c.livesAfter);
        EXPECT_EQ(Gauge, c.gaugeAfter);
    }
    ItemCount = 0;
    Lives = 3;
    Gauge = 0;
}
