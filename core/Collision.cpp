#include "core/Collision.h"

#include "core/Character.h"
#include "core/TaskTables.h"

#include <algorithm>
#include <cmath>

namespace {

bool Between(double v, double end1, double end2) {
    return end1 <= end2 ? end1 <= v && v <= end2 : end2 <= v && v <= end1;
}

// A task's hit shape placed on the map. The pass places every shape once, before its loops: nothing moves while
// it runs, so the records come out the same as if each test read the tasks afresh.
struct PlacedShape {
    int32_t Kind;
    double X, Y;          // position + offset: box corner, circle centre or segment start
    double Right, Bottom; // X + W, Y + H: the box's far edges
    int32_t W, H;
    int32_t TruncX, TruncY; // offset + the position truncated, for the box of the segment test
    Character* Task;
};

PlacedShape Place(const Character& task, bool hurtBox) {
    PlacedShape s;
    s.Kind = task.HitShape;
    int32_t offX = hurtBox ? task.HurtX : task.HitX;
    int32_t offY = hurtBox ? task.HurtY : task.HitY;
    s.W = hurtBox ? task.HurtW : task.HitW;
    s.H = hurtBox ? task.HurtH : task.HitH;
    s.X = task.PosX + offX;
    s.Y = task.PosY + offY;
    s.Right = s.X + s.W;
    s.Bottom = s.Y + s.H;
    s.TruncX = offX + int32_t(task.PosX);
    s.TruncY = offY + int32_t(task.PosY);
    s.Task = nullptr;
    return s;
}

bool Collides(int32_t kind) {
    return kind == ShapeBox || kind == ShapeCircle || kind == ShapeSegment;
}

bool SegmentHitsBox(const PlacedShape& segment, const PlacedShape& box) {
    return BoxHitsSegment(segment.X, segment.Y, segment.W, segment.H, box.TruncX, box.TruncY, box.TruncX + box.W,
                          box.TruncY + box.H);
}

// The shape test of a against b, with the arguments of each test in the order the design gives them.
bool ShapesMeet(const PlacedShape& a, const PlacedShape& b) {
    if (!Collides(a.Kind) || !Collides(b.Kind))
        return false;
    switch (a.Kind * 4 + b.Kind) {
    case ShapeBox * 4 + ShapeBox:
        return b.Right > a.X && b.Bottom > a.Y && b.X < a.Right && b.Y < a.Bottom;
    case ShapeBox * 4 + ShapeCircle:
        return BoxHitsCircle(b.X, b.Y, b.W, a.X, a.Y, a.W, a.H);
    case ShapeBox * 4 + ShapeSegment:
        return SegmentHitsBox(b, a);
    case ShapeCircle * 4 + ShapeBox:
        return BoxHitsCircle(a.X, a.Y, a.W, b.X, b.Y, b.W, b.H);
    case ShapeCircle * 4 + ShapeCircle: {
        double reach = double(a.W) + double(b.W);
        double dx = b.X - a.X;
        double dy = b.Y - a.Y;
        return reach * reach > dx * dx + dy * dy;
    }
    case ShapeCircle * 4 + ShapeSegment:
        return CircleHitsSegment(b.X, b.Y, b.W, b.H, a.X, a.Y, a.W);
    case ShapeSegment * 4 + ShapeBox:
        return SegmentHitsBox(a, b);
    case ShapeSegment * 4 + ShapeCircle:
        return CircleHitsSegment(a.X, a.Y, a.W, a.H, b.X, b.Y, b.W);
    case ShapeSegment * 4 + ShapeSegment:
        return SegmentsIntersect(b.X, b.Y, b.X + b.W, b.Y + b.H, a.X, a.Y, a.X + a.W, a.Y + a.H);
    default:
        return false;
    }
}

// The box-box test inline, everything else through the dispatch.
inline bool Meet(const PlacedShape& a, const PlacedShape& b) {
    if (a.Kind == ShapeBox && b.Kind == ShapeBox)
        return b.Right > a.X && b.Bottom > a.Y && b.X < a.Right && b.Y < a.Bottom;
    return ShapesMeet(a, b);
}

// A rectangle holding every point at which the shape can meet another, widened by a margin that covers the
// truncated box of the segment test and any rounding of the exact tests. Two shapes whose bounds do not overlap
// cannot meet, so the pass skips their exact test without changing a single record.
struct Bounds {
    double MinX, MinY, MaxX, MaxY;
};

constexpr double BoundsMargin = 2.0;

Bounds BoundsOf(const PlacedShape& s) {
    double minX, minY, maxX, maxY;
    if (s.Kind == ShapeCircle) {
        double r = std::fabs(double(s.W));
        minX = s.X - r;
        maxX = s.X + r;
        minY = s.Y - r;
        maxY = s.Y + r;
    } else {
        minX = std::min(s.X, s.Right);
        maxX = std::max(s.X, s.Right);
        minY = std::min(s.Y, s.Bottom);
        maxY = std::max(s.Y, s.Bottom);
    }
    return {minX - BoundsMargin, minY - BoundsMargin, maxX + BoundsMargin, maxY + BoundsMargin};
}

inline bool BoundsOverlap(const Bounds& a, const Bounds& b) {
    return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

// The colliding tasks of a table in slot order; tasks whose shape never collides are left out. The bounds
// stand in an array of their own so that the inner loops run through little memory.
struct PlacedTable {
    Bounds Box[TaskTableSize];
    PlacedShape Shapes[TaskTableSize];
    int Count = 0;

    void Gather(int table, bool hurtBox) {
        Count = 0;
        for (int slot = 0; slot < TaskCounts[table]; ++slot) {
            Character* task = TaskTables[table][slot];
            if (!Collides(task->HitShape))
                continue;
            Shapes[Count] = Place(*task, hurtBox);
            Shapes[Count].Task = task;
            Box[Count] = BoundsOf(Shapes[Count]);
            ++Count;
        }
    }
};

PlacedTable PlayerShapes, EnemyShapes, EnemyHurtShapes, ShotShapes, TouchableShapes, AttackShapes;

HitRecord MakeRecord(int32_t kind, int32_t power, int32_t otherType, double pointX = 0.0, double pointY = 0.0) {
    HitRecord record;
    record.Kind = kind;
    record.Power = power;
    record.Continuous = 0;
    record.OtherType = otherType;
    record.PointX = pointX;
    record.PointY = pointY;
    return record;
}

} // namespace

bool BoxHitsCircle(double cx, double cy, double r, double left, double top, double w, double h) {
    double right = left + w;
    double bottom = top + h;
    if (right > cx && left < cx && bottom > cy - r && top < cy + r)
        return true;
    if (right > cx - r && left < cx + r && bottom > cy && top < cy)
        return true;
    const double corners[4][2] = {{left, top}, {right, bottom}, {right, top}, {left, bottom}};
    for (const auto& corner : corners) {
        double dx = corner[0] - cx;
        double dy = corner[1] - cy;
        if (r > std::sqrt(dx * dx + dy * dy))
            return true;
    }
    return false;
}

bool CircleHitsSegment(double sx, double sy, double vx, double vy, double cx, double cy, double r) {
    double dx = cx - sx;
    double dy = cy - sy;
    double along = vx * dx + vy * dy;
    double rr = r * r;
    if (along <= 0.0)
        return rr >= dx * dx + dy * dy;
    double ex = cx - (sx + vx);
    double ey = cy - (sy + vy);
    if (vx * ex + vy * ey >= 0.0)
        return rr >= ex * ex + ey * ey;
    double p = along / std::sqrt(vx * vx + vy * vy);
    return rr >= dx * dx + dy * dy - p * p;
}

bool SegmentsIntersect(double a, double b, double c, double d, double e, double f, double g, double h, double* outX,
                       double* outY) {
    auto write = [&](double x, double y) {
        if (outX)
            *outX = x;
        if (outY)
            *outY = y;
    };
    bool vertical1 = a == c;
    bool vertical2 = e == g;
    if (vertical1 && vertical2)
        return false;
    if (vertical1) {
        double slope2 = (h - f) / (g - e);
        double y = slope2 * a + (f - slope2 * e);
        write(a, y);
        return Between(y, b, d) && Between(a, e, g);
    }
    if (vertical2) {
        double slope1 = (d - b) / (c - a);
        double y = slope1 * e + (b - slope1 * a);
        write(e, y);
        return Between(y, f, h) && Between(e, a, c);
    }
    double slope1 = (d - b) / (c - a);
    double slope2 = (h - f) / (g - e);
    if (slope1 == slope2)
        return false;
    double intercept1 = b - slope1 * a;
    double intercept2 = f - slope2 * e;
    double x = (intercept2 - intercept1) / (slope1 - slope2);
    write(x, slope1 * x + intercept1);
    return Between(x, a, c) && Between(x, e, g);
}

bool BoxHitsSegment(double sx, double sy, double vx, double vy, int left, int top, int right, int bottom) {
    if (left <= sx && sx <= right && top <= sy && sy <= bottom)
        return true;
    double ex = sx + vx;
    double ey = sy + vy;
    return SegmentsIntersect(sx, sy, ex, ey, left, top, left, bottom) ||
           SegmentsIntersect(sx, sy, ex, ey, right, top, right, bottom) ||
           SegmentsIntersect(sx, sy, ex, ey, left, top, right, top) ||
           SegmentsIntersect(sx, sy, ex, ey, left, bottom, right, bottom);
}

bool Character::HitTest(const Character& a, const Character& b) {
    return ShapesMeet(Place(a, false), Place(b, false));
}

void CollideTasks() {
    PlayerShapes.Gather(TablePlayer, false);
    EnemyShapes.Gather(TableEnemy, false);
    ShotShapes.Gather(TableEnemyShot, false);
    TouchableShapes.Gather(TableTouchable, false);

    for (int p = 0; p < PlayerShapes.Count; ++p) {
        const PlacedShape& player = PlayerShapes.Shapes[p];
        const Bounds& playerBounds = PlayerShapes.Box[p];
        Character* playerTask = player.Task;
        int n = 0;
        // Contacts past the twelfth are not recorded; an enemy keeps no record of touching the player.
        for (int e = 0; e < EnemyShapes.Count && n < HitRecordCount; ++e) {
            if (!BoundsOverlap(playerBounds, EnemyShapes.Box[e]))
                continue;
            const PlacedShape& enemy = EnemyShapes.Shapes[e];
            if (Meet(player, enemy))
                playerTask->Hits[n++] = MakeRecord(HitKindEnemy, enemy.Task->Power, enemy.Task->TypeId);
        }
        for (int s = 0; s < ShotShapes.Count; ++s) {
            if (!BoundsOverlap(playerBounds, ShotShapes.Box[s]))
                continue;
            const PlacedShape& shot = ShotShapes.Shapes[s];
            if (!Meet(player, shot))
                continue;
            if (n < HitRecordCount)
                playerTask->Hits[n++] = MakeRecord(HitKindEnemyShot, shot.Task->Power, shot.Task->TypeId);
            shot.Task->Hits[0] = MakeRecord(HitKindPlayer, playerTask->Power, playerTask->TypeId);
        }
        for (int t = 0; t < TouchableShapes.Count; ++t) {
            if (!BoundsOverlap(playerBounds, TouchableShapes.Box[t]))
                continue;
            const PlacedShape& touchable = TouchableShapes.Shapes[t];
            if (Meet(player, touchable))
                touchable.Task->Hits[0] = MakeRecord(HitKindPlayer, 0, 0);
        }
    }

    // Enemies meet the player's attacks with their hurt box in place of their hit shape's offset and size.
    EnemyHurtShapes.Gather(TableEnemy, true);
    AttackShapes.Gather(TablePlayerAttack, false);
    for (int e = 0; e < EnemyHurtShapes.Count; ++e) {
        const PlacedShape& enemy = EnemyHurtShapes.Shapes[e];
        const Bounds& enemyBounds = EnemyHurtShapes.Box[e];
        Character* enemyTask = enemy.Task;
        int n = 0;
        for (int a = 0; a < AttackShapes.Count; ++a) {
            if (!BoundsOverlap(AttackShapes.Box[a], enemyBounds))
                continue;
            const PlacedShape& attack = AttackShapes.Shapes[a];
            if (!Meet(attack, enemy))
                continue;
            if (n < HitRecordCount)
                enemyTask->Hits[n++] = MakeRecord(HitKindPlayerAttack, attack.Task->Power, attack.Task->TypeId);
            attack.Task->Hits[0] =
                MakeRecord(HitKindEnemy, enemyTask->Power, enemyTask->TypeId, enemyTask->HookX, enemyTask->HookY);
        }
    }
}
