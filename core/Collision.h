// The collision pass, which writes hit records into the tasks of the tables that meet, and the shape tests it
// is made of. Shapes lie at the tasks' fractional positions unless a test says it truncates.
#pragma once

// Once per frame while the world is neither frozen nor paused.
void CollideTasks();

// A circle (centre, radius) against a box (left, top, width, height); every comparison strict.
bool BoxHitsCircle(double cx, double cy, double r, double left, double top, double w, double h);
// A segment (start, vector) against a circle (centre, radius); touching counts.
bool CircleHitsSegment(double sx, double sy, double vx, double vy, double cx, double cy, double r);
// Segment 1 from (a, b) to (c, d) against segment 2 from (e, f) to (g, h). Writes the crossing point of the two
// lines when they have one (outX, outY may be null); true when it lies within both segments' spans.
bool SegmentsIntersect(double a, double b, double c, double d, double e, double f, double g, double h,
                       double* outX = nullptr, double* outY = nullptr);
// A segment (start, vector) against a box given by its integer edges: true when the start lies in the box
// (edges included) or the segment crosses one of its four edges.
bool BoxHitsSegment(double sx, double sy, double vx, double vy, int left, int top, int right, int bottom);
