/*
 * Tests for the collision layer: `Character::HitTest` on single shape pairs, `SegmentsIntersect`
 * on its crossing point, and the `CollideTasks` pass over the task tables. Constructing a
 * `ShapeTask` places it in its table's `TaskTables` slot, and that is how the pass finds it. Each
 * pass test builds a small scene, runs `CollideTasks` once and reads the `Hits` arrays it wrote.
 * The last test fills crowded random scenes and checks that the pass writes exactly what a plain
 * double loop over the tables would, slot for slot.
 */
#include "core/Collision.h"

#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One shape of a pair case: as the case names use them, kind 1 is a box of size hw by hh, kind 2 a
// circle of radius hw, and kind 3 a segment from the position by (hw, hh); hx and hy offset the
// shape from (x, y).
struct Shape {
    int kind;
    double x, y;
    int hx, hy, hw, hh;
};

// Builds an expected record; fields it does not set keep the values of a fresh `HitRecord`.
HitRecord Record(int kind, int power, int otherType, double px = 0.0, double py = 0.0) {
    HitRecord r;
    r.Kind = kind;
    r.Power = power;
    r.OtherType = otherType;
    r.PointX = px;
    r.PointY = py;
    return r;
}

// Points are compared exactly, not within a tolerance, and `Continuous` must be 0 whatever the
// expected record holds.
void ExpectRecord(const HitRecord& actual, const HitRecord& expected, const char* what) {
    EXPECT_EQ(actual.Kind, expected.Kind) << what;
    EXPECT_EQ(actual.Power, expected.Power) << what;
    EXPECT_EQ(actual.Continuous, 0) << what;
    EXPECT_EQ(actual.OtherType, expected.OtherType) << what;
    EXPECT_EQ(actual.PointX, expected.PointX) << what;
    EXPECT_EQ(actual.PointY, expected.PointY) << what;
}

// A record no contact has written: `Kind` 0, `Power` 0 and `OtherType` -1.
bool IsEmpty(const HitRecord& r) {
    return r.Kind == 0 && r.Power == 0 && r.OtherType == -1;
}

} // namespace

class CollisionTest : public TaskTest {};

TEST_F(CollisionTest, ShapePairsMeetAsTheShapeTestsSayInEitherOrder) {
    struct Case {
        const char* what;
        Shape a, b;
        bool meet;
    };
    const Case cases[] = {
        {"boxes touching at an edge", {1, 0, 0, 0, 0, 10, 10}, {1, 10, 0, 0, 0, 10, 10}, false},
        {"boxes touching at a bottom edge", {1, 0, 0, 0, 0, 10, 10}, {1, 0, 10, 0, 0, 10, 10}, false},
        {"boxes overlapping by one pixel", {1, 0, 0, 0, 0, 10, 10}, {1, 9, 0, 0, 0, 10, 10}, true},
        {"boxes overlapping by a fraction", {1, 0.0, 0, 0, 0, 10, 10}, {1, 9.75, 0, 0, 0, 10, 10}, true},
        {"a box inside another", {1, 0, 0, 0, 0, 100, 100}, {1, 40, 40, 0, 0, 5, 5}, true},
        {"a zero-width box spanned strictly", {1, 5, 0, 0, 0, 0, 10}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"a zero-width box on the far edge", {1, 10, 0, 0, 0, 0, 10}, {1, 0, 0, 0, 0, 10, 10}, false},
        {"two zero-size boxes on one point", {1, 5, 5, 0, 0, 0, 0}, {1, 5, 5, 0, 0, 0, 0}, false},
        {"box offsets count", {1, 0, 0, 20, 0, 10, 10}, {1, 25, 0, 0, 0, 10, 10}, true},
        {"circle and box corner exactly at the radius", {2, 0, 0, 0, 0, 10, 0}, {1, 6, 8, 0, 0, 10, 10}, false},
        {"circle and box corner inside the radius", {2, 0, 0, 0, 0, 10, 0}, {1, 6, 7, 0, 0, 10, 10}, true},
        {"box crossing the circle's vertical line", {2, 0, 0, 0, 0, 10, 0}, {1, -5, 9.5, 0, 0, 10, 5}, true},
        {"box resting on the circle's top", {2, 0, 0, 0, 0, 10, 0}, {1, -5, -15, 0, 0, 10, 5}, false},
        {"box crossing the circle's horizontal line", {2, 0, 0, 0, 0, 10, 0}, {1, 9, -1, 0, 0, 10, 2}, true},
        {"circle inside a box", {2, 50, 50, 0, 0, 3, 0}, {1, 0, 0, 0, 0, 100, 100}, true},
        {"zero-radius circle inside a box", {2, 50, 50, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 100, 100}, true},
        {"circles at the sum of the radii", {2, 0, 0, 0, 0, 5, 0}, {2, 10, 0, 0, 0, 5, 0}, false},
        {"circles just inside it", {2, 0, 0, 0, 0, 5, 0}, {2, 9.9, 0, 0, 0, 5, 0}, true},
        {"zero-radius circles on one point", {2, 3, 3, 0, 0, 0, 0}, {2, 3, 3, 0, 0, 0, 0}, false},
        {"segment crossing a circle", {3, 0, 5, 0, 0, 10, 0}, {2, 5, 5, 0, 0, 3, 0}, true},
        {"segment ending short of a circle", {3, 0, 5, 0, 0, 1, 0}, {2, 5, 5, 0, 0, 3, 0}, false},
        {"segment tangent to a circle", {3, 0, 8, 0, 0, 10, 0}, {2, 5, 5, 0, 0, 3, 0}, true},
        {"segment passing beside a circle", {3, 0, 8.5, 0, 0, 10, 0}, {2, 5, 5, 0, 0, 3, 0}, false},
        {"segment whose end touches a circle", {3, 0, 0, 0, 0, 2, 0}, {2, 5, 0, 0, 0, 3, 0}, true},
        {"segment whose start touches a circle", {3, 8, 0, 0, 0, 2, 0}, {2, 5, 0, 0, 0, 3, 0}, true},
        {"zero-length segment at a circle's centre", {3, 5, 5, 0, 0, 0, 0}, {2, 5, 5, 0, 0, 0, 0}, true},
        {"crossing diagonals", {3, 0, 0, 0, 0, 10, 10}, {3, 0, 10, 0, 0, 10, -10}, true},
        {"parallel segments", {3, 0, 0, 0, 0, 10, 10}, {3, 0, 1, 0, 0, 10, 10}, false},
        {"collinear overlapping segments", {3, 0, 0, 0, 0, 10, 10}, {3, 5, 5, 0, 0, 10, 10}, false},
        {"vertical across horizontal", {3, 5, 0, 0, 0, 0, 10}, {3, 0, 5, 0, 0, 10, 0}, true},
        {"vertical ending at a horizontal", {3, 5, 0, 0, 0, 0, 5}, {3, 0, 5, 0, 0, 10, 0}, true},
        {"vertical stopping short of a horizontal", {3, 5, 0, 0, 0, 0, 4}, {3, 0, 5, 0, 0, 10, 0}, false},
        {"vertical starting at a horizontal", {3, 5, 5, 0, 0, 0, 5}, {3, 0, 5, 0, 0, 10, 0}, true},
        {"upward vertical ending at a horizontal", {3, 5, 10, 0, 0, 0, -5}, {3, 0, 5, 0, 0, 10, 0}, true},
        {"upward vertical starting at a horizontal", {3, 5, 5, 0, 0, 0, -5}, {3, 0, 5, 0, 0, 10, 0}, true},
        {"diagonals meeting end to start", {3, 0, 0, 0, 0, 10, 10}, {3, 10, 10, 0, 0, 10, -10}, true},
        {"diagonals meeting end to end, drawn backwards", {3, 10, 10, 0, 0, -10, -10}, {3, 20, 0, 0, 0, -10, 10},
         true},
        {"two vertical segments", {3, 5, 0, 0, 0, 0, 10}, {3, 5, 5, 0, 0, 0, 10}, false},
        {"lines crossing outside the segments", {3, 0, 0, 0, 0, 1, 1}, {3, 10, 0, 0, 0, -1, 1}, false},
        {"segment starting in a box", {3, 5, 5, 0, 0, 100, 100}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"segment through a box", {3, -5, 5, 0, 0, 20, 0}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"segment missing a box", {3, -5, 15, 0, 0, 20, 0}, {1, 0, 0, 0, 0, 10, 10}, false},
        {"segment along a box's edge", {3, -5, 0, 0, 0, 20, 0}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"zero-length segment on a box's left edge", {3, 0, 5, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"zero-length segment on a box's right edge", {3, 10, 5, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"zero-length segment on a box's top edge", {3, 5, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"zero-length segment on a box's bottom edge", {3, 5, 10, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 10, 10}, true},
        {"segment start on the box's truncated edge", {3, 10.2, 5, 0, 0, -5, 0}, {1, 10.7, 0, 0, 0, 10, 10}, true},
        {"shape 0 never meets", {0, 0, 0, 0, 0, 10, 10}, {1, 0, 0, 0, 0, 10, 10}, false},
        {"shape 4 never meets", {4, 0, 0, 0, 0, 10, 10}, {1, 0, 0, 0, 0, 10, 10}, false},
        {"negative shape never meets", {2, 0, 0, 0, 0, 10, 10}, {-1, 0, 0, 0, 0, 10, 10}, false},
        {"shape 5 never meets a shape 0", {5, 0, 0, 0, 0, 10, 10}, {0, 0, 0, 0, 0, 10, 10}, false},
    };
    for (const auto& c : cases) {
        // Arguments: table, x, y, kind, hit offset x and y, then hit width and height.
        ShapeTask a(TableGeneral, c.a.x, c.a.y, c.a.kind, c.a.hx, c.a.hy, c.a.hw, c.a.hh);
        ShapeTask b(TableGeneral, c.b.x, c.b.y, c.b.kind, c.b.hx, c.b.hy, c.b.hw, c.b.hh);
        EXPECT_EQ(Character::HitTest(a, b), c.meet) << c.what;
        EXPECT_EQ(Character::HitTest(b, a), c.meet) << c.what << " (reversed)";
        // Zeroing the count lets the next pair take slots 0 and 1 again, and leaves no pointers to
        // these destroyed objects in the table.
        TaskCounts[TableGeneral] = 0; // the tasks live on the stack
    }
}

// Arguments are the end points of the first segment, then of the second, then where to write the
// crossing.
TEST_F(CollisionTest, SegmentsIntersectWritesTheCrossingPoint) {
    // Starting at -1 shows that the call really wrote the point.
    double x = -1, y = -1;
    EXPECT_TRUE(SegmentsIntersect(0, 0, 10, 10, 0, 10, 10, 0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
    // The line from (0, 2) to (10, 4) rises 2 over 10, so at x = 5 it is at 2 + 2 * 5 / 10 = 3.
    EXPECT_TRUE(SegmentsIntersect(5, 0, 5, 10, 0, 2, 10, 4, &x, &y));
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 3.0);
    // The lines cross outside the segments: the point is still written, the result is false.
    EXPECT_FALSE(SegmentsIntersect(0, 0, 1, 1, 10, 0, 9, 1, &x, &y));
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
}

// Player box 100..120 by 100..130. `enemyA` overlaps it, and `enemyB`'s circle reaches the corner
// (100, 100) at about 14.1 < 15. The shot's circle lies inside the box and the touchable overlaps
// its corner, while `farEnemy` at x 300 misses. The player's records come enemies first, in table
// order, then shots.
TEST_F(CollisionTest, PlayerRecordsEnemiesThenShotsAndTheOtherSideGetsRecordZero) {
    auto* player = new ShapeTask(TablePlayer, 100, 100, ShapeBox, 0, 0, 20, 30);
    player->Power = 7;
    player->TypeId = 3;
    auto* enemyA = new ShapeTask(TableEnemy, 110, 110, ShapeBox, 0, 0, 10, 10);
    enemyA->Power = 2;
    enemyA->TypeId = 40;
    auto* farEnemy = new ShapeTask(TableEnemy, 300, 110, ShapeBox, 0, 0, 10, 10);
    auto* enemyB = new ShapeTask(TableEnemy, 90, 90, ShapeCircle, 0, 0, 15, 0);
    enemyB->Power = 3;
    enemyB->TypeId = 41;
    auto* shot = new ShapeTask(TableEnemyShot, 105, 120, ShapeCircle, 0, 0, 4, 0);
    shot->Power = 1;
    shot->TypeId = -1;
    auto* touchable = new ShapeTask(TableTouchable, 95, 95, ShapeBox, 0, 0, 10, 10);
    touchable->Power = 9;

    CollideTasks();

    ExpectRecord(player->Hits[0], Record(HitKindEnemy, 2, 40), "first enemy");
    ExpectRecord(player->Hits[1], Record(HitKindEnemy, 3, 41), "second enemy");
    ExpectRecord(player->Hits[2], Record(HitKindEnemyShot, 1, -1), "shot");
    for (int i = 3; i < HitRecordCount; ++i)
        EXPECT_TRUE(IsEmpty(player->Hits[i]));
    // The shot learns the player's power and type.
    ExpectRecord(shot->Hits[0], Record(HitKindPlayer, 7, 3), "the shot's record");
    // A touchable gets power 0 and type 0, whatever the player holds.
    ExpectRecord(touchable->Hits[0], Record(HitKindPlayer, 0, 0), "the touchable's record");
    EXPECT_TRUE(IsEmpty(enemyA->Hits[0])) << "an enemy keeps no record of touching the player";
    EXPECT_TRUE(IsEmpty(farEnemy->Hits[0]));
}

// Thirteen enemies all overlap the player, and `Power` i marks which enemy wrote each slot. This
// proves slot i comes from the i-th enemy and that the thirteenth is dropped once all
// `HitRecordCount` slots are full.
TEST_F(CollisionTest, ThirteenContactsKeepTwelveRecordsAndLeaveThePreviousFrameAlone) {
    auto* player = new ShapeTask(TablePlayer, 0, 0, ShapeBox, 0, 0, 50, 50);
    for (int i = 0; i < HitRecordCount; ++i)
        player->PrevHits[i] = Record(HitKindEnemy, 99, 1000 + i);
    for (int i = 0; i < 13; ++i) {
        auto* enemy = new ShapeTask(TableEnemy, 10, 10, ShapeBox, 0, 0, 10, 10);
        enemy->TypeId = 100 + i;
        enemy->Power = i;
    }
    // A shot past the twelfth contact is not recorded by the player but still learns it hit.
    auto* shot = new ShapeTask(TableEnemyShot, 20, 20, ShapeBox, 0, 0, 4, 4);

    // The pass writes only `Hits`, so `PrevHits` must still hold the values set above afterwards.
    CollideTasks();

    for (int i = 0; i < HitRecordCount; ++i) {
        ExpectRecord(player->Hits[i], Record(HitKindEnemy, i, 100 + i), "enemy contact");
        ExpectRecord(player->PrevHits[i], Record(HitKindEnemy, 99, 1000 + i), "previous frame");
    }
    // The shot comes after the twelve enemies, so the player has no slot left, yet the shot's own
    // slot 0 is still written.
    EXPECT_EQ(shot->Hits[0].Kind, HitKindPlayer);
}

// The pass fills `Hits` from slot 0 onward and never clears, so records written earlier survive
// unless something else resets them.
TEST_F(CollisionTest, ThePassNeverClearsRecords) {
    auto* player = new ShapeTask(TablePlayer, 0, 0, ShapeBox, 0, 0, 50, 50);
    player->Hits[1] = Record(HitKindEnemyShot, 5, 77);
    player->Hits[4] = Record(HitKindEnemy, 6, 78);
    new ShapeTask(TableEnemy, 10, 10, ShapeBox, 0, 0, 10, 10);

    CollideTasks();

    EXPECT_EQ(player->Hits[0].Kind, HitKindEnemy);
    ExpectRecord(player->Hits[1], Record(HitKindEnemyShot, 5, 77), "stale record 1");
    ExpectRecord(player->Hits[4], Record(HitKindEnemy, 6, 78), "stale record 4");
}

// Attacks are tested against the hurt box. `onHitBox` (2..6) overlaps only the hit box and gets
// nothing. `onHurtBox` (102..106 by 2..6) overlaps the hurt box. Its record carries the enemy's
// power and type, and the enemy's hook point goes in `PointX` and `PointY`.
TEST_F(CollisionTest, AttacksMeetTheEnemysHurtBoxAndLeaveTheHookPointInTheirRecord) {
    // The enemy's hit box is at 0..10, its hurt box at 100..110.
    auto* enemy = new ShapeTask(TableEnemy, 0, 0, ShapeBox, 0, 0, 10, 10);
    enemy->HurtX = 100;
    enemy->HurtW = 10;
    enemy->HurtH = 10;
    enemy->Power = 4;
    enemy->TypeId = 50;
    enemy->HookX = 12;
    enemy->HookY = 34;
    auto* onHitBox = new ShapeTask(TablePlayerAttack, 2, 2, ShapeBox, 0, 0, 4, 4);
    onHitBox->TypeId = 10;
    auto* onHurtBox = new ShapeTask(TablePlayerAttack, 102, 2, ShapeBox, 0, 0, 4, 4);
    onHurtBox->TypeId = 14;
    onHurtBox->Power = 6;
    auto* player = new ShapeTask(TablePlayer, 2, 2, ShapeBox, 0, 0, 4, 4);

    CollideTasks();

    ExpectRecord(enemy->Hits[0], Record(HitKindPlayerAttack, 6, 14), "attack on the hurt box");
    EXPECT_TRUE(IsEmpty(enemy->Hits[1])) << "the hit box does not take attacks";
    EXPECT_TRUE(IsEmpty(onHitBox->Hits[0]));
    ExpectRecord(onHurtBox->Hits[0], Record(HitKindEnemy, 4, 50, 12, 34), "the attack's record");
    // Player contacts still use the hit box, even when the enemy has a separate hurt box.
    EXPECT_EQ(player->Hits[0].Kind, HitKindEnemy) << "the player still meets the hit box";
}

// With no hurt fields set, the hurt box is a zero-size box at (50, 50). The hit offsets of -20 do
// not move it. `across` (45..55) spans that point strictly and meets. `beside` (35..45) misses it,
// although it does overlap the hit box at 30..70, which shows attacks ignore the hit box.
TEST_F(CollisionTest, AZeroHurtBoxIsAZeroSizeBoxAtThePosition) {
    auto* enemy = new ShapeTask(TableEnemy, 50, 50, ShapeBox, -20, -20, 40, 40);
    auto* across = new ShapeTask(TablePlayerAttack, 45, 45, ShapeBox, 0, 0, 10, 10);
    auto* beside = new ShapeTask(TablePlayerAttack, 35, 35, ShapeBox, 0, 0, 10, 10); // ends on the point
    across->TypeId = 11;
    beside->TypeId = 12;

    CollideTasks();

    EXPECT_EQ(enemy->Hits[0].OtherType, 11);
    EXPECT_TRUE(IsEmpty(enemy->Hits[1]));
    EXPECT_EQ(across->Hits[0].Kind, HitKindEnemy);
    EXPECT_TRUE(IsEmpty(beside->Hits[0]));
}

// Hurt boxes: `first` at 0..10, `second` at 20..30. `wide` (5..25) reaches both, and `small`
// (5..7) reaches only `first`. The pass does not merge records of one attack id, so `first` gets
// two. An attack's slot 0 is rewritten by each enemy it meets in table order, so `wide` ends with
// `second`'s power 2, type 61 and hook (3, 4).
TEST_F(CollisionTest, TwoAttacksOfOneIdGiveTwoRecordsAndAnAttackKeepsTheLastEnemy) {
    auto* first = new ShapeTask(TableEnemy, 0, 0, ShapeBox, 0, 0, 10, 10);
    first->HurtW = first->HurtH = 10;
    first->HookX = 1;
    first->HookY = 2;
    first->TypeId = 60;
    auto* second = new ShapeTask(TableEnemy, 20, 0, ShapeBox, 0, 0, 10, 10);
    second->HurtW = second->HurtH = 10;
    second->HookX = 3;
    second->HookY = 4;
    second->TypeId = 61;
    second->Power = 2;
    auto* wide = new ShapeTask(TablePlayerAttack, 5, 5, ShapeBox, 0, 0, 20, 2);
    wide->TypeId = 10;
    auto* small = new ShapeTask(TablePlayerAttack, 5, 5, ShapeBox, 0, 0, 2, 2);
    small->TypeId = 10;

    CollideTasks();

    EXPECT_EQ(first->Hits[0].OtherType, 10);
    EXPECT_EQ(first->Hits[1].OtherType, 10);
    EXPECT_EQ(second->Hits[0].OtherType, 10);
    EXPECT_TRUE(IsEmpty(second->Hits[1]));
    ExpectRecord(wide->Hits[0], Record(HitKindEnemy, 2, 61, 3, 4), "the wide attack keeps the second enemy");
    ExpectRecord(small->Hits[0], Record(HitKindEnemy, 0, 60, 1, 2), "the small attack");
}

// Everything overlaps the player here. Only the shot is recorded: the other tables, a player
// attack and an enemy whose shape is `ShapeNone` get nothing and give nothing. The shot's record
// only ever goes in its slot 0.
TEST_F(CollisionTest, TablesThatDoNotMeetGetNoRecords) {
    auto* player = new ShapeTask(TablePlayer, 0, 0, ShapeBox, 0, 0, 10, 10);
    ShapeTask* others[] = {
        new ShapeTask(TableGeneral, 0, 0, ShapeBox, 0, 0, 10, 10),
        new ShapeTask(TableEffect, 0, 0, ShapeBox, 0, 0, 10, 10),
        new ShapeTask(TableLast, 0, 0, ShapeBox, 0, 0, 10, 10),
        new ShapeTask(TableBlocker, 0, 0, ShapeBox, 0, 0, 10, 10),
        new ShapeTask(TableHitStop, 0, 0, ShapeBox, 0, 0, 10, 10),
        new ShapeTask(TablePlayerAttack, 0, 0, ShapeBox, 0, 0, 10, 10), // attacks meet enemies only
    };
    auto* shot = new ShapeTask(TableEnemyShot, 0, 0, ShapeBox, 0, 0, 10, 10);
    auto* enemy = new ShapeTask(TableEnemy, 0, 0, ShapeBox, 0, 0, 10, 10);
    enemy->HitShape = ShapeNone;

    CollideTasks();

    EXPECT_EQ(player->Hits[0].Kind, HitKindEnemyShot);
    EXPECT_TRUE(IsEmpty(player->Hits[1]));
    for (auto* other : others)
        EXPECT_TRUE(IsEmpty(other->Hits[0]));
    EXPECT_TRUE(IsEmpty(shot->Hits[1]));
    EXPECT_TRUE(IsEmpty(enemy->Hits[0]));
}

namespace {

// The pass written as the plain double loop over the tables, through Character::HitTest alone.
void ReferencePass() {
    // For hurt-box tests, a local copy of b takes its hurt fields as its hit fields. The copy
    // keeps b's position and shape kind, so a circle enemy's hurt area is a circle of radius
    // `HurtW`.
    auto hits = [](Character* a, Character* b, bool hurtB) {
        if (!hurtB)
            return Character::HitTest(*a, *b);
        Character hurt = *b;
        hurt.HitX = b->HurtX;
        hurt.HitY = b->HurtY;
        hurt.HitW = b->HurtW;
        hurt.HitH = b->HurtH;
        return Character::HitTest(*a, hurt);
    };
    // The slot counter n restarts for each player. Enemies, shots and touchables are visited in
    // that order, which fixes the order of the player's records. Past 12, the player stops
    // recording, but a shot or touchable still gets its own record.
    for (int p = 0; p < TaskCounts[TablePlayer]; ++p) {
        Character* player = TaskTables[TablePlayer][p];
        int n = 0;
        for (int e = 0; e < TaskCounts[TableEnemy]; ++e) {
            Character* enemy = TaskTables[TableEnemy][e];
            if (hits(player, enemy, false) && n < 12)
                player->Hits[n++] = Record(HitKindEnemy, enemy->Power, enemy->TypeId);
        }
        for (int s = 0; s < TaskCounts[TableEnemyShot]; ++s) {
            Character* shot = TaskTables[TableEnemyShot][s];
            if (hits(player, shot, false)) {
                if (n < 12)
                    player->Hits[n++] = Record(HitKindEnemyShot, shot->Power, shot->TypeId);
                shot->Hits[0] = Record(HitKindPlayer, player->Power, player->TypeId);
            }
        }
        for (int t = 0; t < TaskCounts[TableTouchable]; ++t) {
            Character* touchable = TaskTables[TableTouchable][t];
            if (hits(player, touchable, false))
                touchable->Hits[0] = Record(HitKindPlayer, 0, 0);
        }
    }
    // The slot counter n restarts for each enemy. Each attack an enemy meets overwrites the
    // attack's slot 0, so an attack ends with the last enemy in table order.
    for (int e = 0; e < TaskCounts[TableEnemy]; ++e) {
        Character* enemy = TaskTables[TableEnemy][e];
        int n = 0;
        for (int a = 0; a < TaskCounts[TablePlayerAttack]; ++a) {
            Character* attack = TaskTables[TablePlayerAttack][a];
            if (hits(attack, enemy, true)) {
                if (n < 12)
                    enemy->Hits[n++] = Record(HitKindPlayerAttack, attack->Power, attack->TypeId);
                attack->Hits[0] = Record(HitKindEnemy, enemy->Power, enemy->TypeId, enemy->HookX, enemy->HookY);
            }
        }
    }
}

// The tables whose records the comparison reads.
const uint8_t MeetingTables[] = {TablePlayer, TableTouchable, TableEnemy, TablePlayerAttack, TableEnemyShot};

// Marks every record with kind 99 and its slot and index, so that both passes start from identical
// records. Any slot a pass leaves alone then compares equal, and the count at the end treats kind
// 99 as unwritten.
void MarkAllRecords() {
    for (uint8_t table : MeetingTables)
        for (int slot = 0; slot < TaskCounts[table]; ++slot)
            for (int i = 0; i < HitRecordCount; ++i)
                TaskTables[table][slot]->Hits[i] = Record(99, slot, i);
}

// Flattens records table by table, slot by slot, index by index, so a difference in record order
// shows up as a mismatch.
std::vector<HitRecord> AllRecords() {
    std::vector<HitRecord> all;
    for (uint8_t table : MeetingTables)
        for (int slot = 0; slot < TaskCounts[table]; ++slot)
            for (const HitRecord& r : TaskTables[table][slot]->Hits)
                all.push_back(r);
    return all;
}

} // namespace

TEST_F(CollisionTest, PassWritesTheSameRecordsInTheSameOrderAsThePlainDoubleLoop) {
    // Crowded scenes of every shape, with touching edges, zero and negative sizes, fractional and negative
    // positions, so that whatever the pass skips early it could not have recorded.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Reset();
        // A linear congruential generator seeded per run, so every seed rebuilds the same scene.
        // `next` returns a value in 0 to range - 1 from the bits above the lowest 8.
        uint32_t state = seed * 7919u;
        auto next = [&state](int range) {
            state = state * 1103515245u + 12345u;
            return int((state >> 8) % uint32_t(range));
        };
        for (uint8_t table : MeetingTables) {
            for (int i = 0; i < 90; ++i) {
                // x runs -40..144 and y runs -40..80, in steps of 8. One time in three an
                // eighth-step fraction is added.
                double x = next(24) * 8 - 40 + (next(3) == 0 ? next(8) / 8.0 : 0.0);
                double y = next(16) * 8 - 40 + (next(3) == 0 ? next(8) / 8.0 : 0.0);
                int shape = next(12);
                // Out of twelve draws, 5 give a box, 3 a circle and 3 a segment. The last gives a
                // raw kind from -1 to 3, so out-of-range kinds also appear.
                shape = shape < 5 ? ShapeBox : shape < 8 ? ShapeCircle : shape < 11 ? ShapeSegment : next(5) - 1;
                // One time in five a size from -4 to 4, covering zero and negative sizes;
                // otherwise 0 to 32 in steps of 8.
                auto size = [&] { return next(5) == 0 ? next(9) - 4 : next(5) * 8; };
                auto* task = new ShapeTask(table, x, y, shape, next(5) * 4 - 8, next(5) * 4 - 8, size(), size());
                if (shape == ShapeSegment) {
                    // Segments get deltas from -32 to 32, so they point every way.
                    task->HitW = next(65) - 32;
                    task->HitH = next(65) - 32;
                }
                task->HurtX = next(5) * 4 - 8;
                task->HurtY = next(5) * 4 - 8;
                task->HurtW = size();
                task->HurtH = size();
                task->Power = next(5);
                task->TypeId = next(30);
                task->HookX = next(100);
                task->HookY = next(100);
            }
        }
        // Both passes start from the same marks. The reference pass leaves the tasks' other fields
        // alone, so the scene is unchanged for `CollideTasks`.
        MarkAllRecords();
        ReferencePass();
        std::vector<HitRecord> expected = AllRecords();
        MarkAllRecords();
        CollideTasks();
        std::vector<HitRecord> actual = AllRecords();
        ASSERT_EQ(actual.size(), expected.size());
        int contacts = 0;
        for (size_t i = 0; i < actual.size(); ++i) {
            ASSERT_EQ(actual[i].Kind, expected[i].Kind) << "seed " << seed << " record " << i;
            ASSERT_EQ(actual[i].Power, expected[i].Power) << "seed " << seed << " record " << i;
            ASSERT_EQ(actual[i].OtherType, expected[i].OtherType) << "seed " << seed << " record " << i;
            ASSERT_EQ(actual[i].PointX, expected[i].PointX) << "seed " << seed << " record " << i;
            ASSERT_EQ(actual[i].PointY, expected[i].PointY) << "seed " << seed << " record " << i;
            contacts += actual[i].Kind != 99;
        }
        // Guards against scenes too sparse for the comparison to prove much.
        EXPECT_GT(contacts, 500) << "the scene should be crowded";
    }
}
