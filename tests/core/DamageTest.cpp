/*
 * Tests for how an enemy turns the player-attack records in `Hits` into damage through
 * `ProcessDamage`, and for `CountGaugeHit`. `ProcessDamage` also sets knockback and the global
 * `HitStopRequest`, spawns stone-break probes, impact bursts and quakes, and then moves `Hits`
 * into `PrevHits`. The next call compares against `PrevHits` to tell held contacts from new ones.
 * Each case sets the player's globals in `SetUp`, builds an enemy with `MakeEnemy`, writes records
 * by hand and calls `ProcessDamage` with flags picked per case. It then reads the enemy's fields
 * and finds the spawned tasks with `TasksOf`.
 */
#include "effects/HellGlideImpactTask.h"
#include "effects/QuakeTask.h"
#include "gimmicks/StoneBlocks.h"

#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A player-attack record whose attack id goes in `OtherType`.
HitRecord AttackRecord(int id, int power, double px = 0.0, double py = 0.0) {
    HitRecord r;
    r.Kind = HitKindPlayerAttack;
    r.Power = power;
    r.OtherType = id;
    r.PointX = px;
    r.PointY = py;
    return r;
}

// Finds spawned tasks by their dynamic type, so a test need not know which slots they took.
template <class T> std::vector<T*> TasksOf(int table) {
    std::vector<T*> found;
    for (int slot = 0; slot < TaskCounts[table]; ++slot)
        if (auto* task = dynamic_cast<T*>(TaskTables[table][slot]))
            found.push_back(task);
    return found;
}

} // namespace

class DamageTest : public TaskTest {
protected:
    // An enemy 20 wide at x 100 (centre 110), right of a player 20 wide at x 50 (centre 60).
    ShapeTask* MakeEnemy() {
        // The hurt box is the same 20 by 20 as the hit box, at the position.
        auto* enemy = new ShapeTask(TableEnemy, 100, 50, ShapeBox, 0, 0, 20, 20);
        enemy->Width = 20;
        enemy->Height = 20;
        enemy->HurtW = 20;
        enemy->HurtH = 20;
        return enemy;
    }

    // Player box 50..70 by 40..70. Its velocity of 1.5 is added to id 10's knockback.
    void SetUp() override {
        TaskTest::SetUp();
        PlayerX = 50;
        PlayerY = 40;
        PlayerWidth = 20;
        PlayerHeight = 30;
        PlayerVelX = 1.5;
    }
};

// `result` is what `ProcessDamage` returns with `returnHeavy` 0, and `heavyResult` what it returns
// with 1. Ids 10 to 14 and 23 report with the first, heavy ids 16 and 18 with the second. The base
// knockback of 2.8 points away from the player: the enemy centre 110 is right of the player's 60,
// so it is positive. Ids 13 and 23 take the record's point (7, -8) as their knockback.
TEST_F(DamageTest, EachAttackIdHasItsEffectOnAnOrdinaryEnemy) {
    struct Case {
        int id;
        int damage;
        double knockX, knockY;
        int hitStop;
        int result, heavyResult;
        int stoneFlag, stoneProbes, impacts;
    };
    const Case cases[] = {
        {10, 3, 1.5 + 2.8, -2.5, 0, 1, 0, 0, 0, 0}, // carries the player's speed
        {11, 3, 2.8, -7.0, 3, 1, 0, 0, 0, 0},       // up and away
        {12, 3, 0.0, 0.0, 3, 1, 0, 1, 1, 0},        // breaks stones below
        {13, 3, 7.0, -8.0, 0, 1, 0, 0, 0, 0},       // the record's point
        {14, 3, 4.5, -2.5, 3, 1, 0, 0, 0, 0},       // sideways
        {15, 3, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // damage only
        {16, 3, 5.0, 0.0, 3, 0, 1, 1, 0, 1},        // heavy, breaks stones, leaves a burst
        {17, 3, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // repeating: starts the cooldown
        {18, 3, 0.0, 0.0, 3, 0, 1, 0, 0, 1},        // heavy, leaves a burst
        {19, 3, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // the burst itself: damage only
        {20, 0, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // no hook point: nothing
        {21, 0, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // ignored
        {22, 3, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // damage only
        {23, 3, 7.0, -8.0, 0, 1, 0, 0, 0, 0},       // the record's point
        {-1, 0, 0.0, 0.0, 0, 0, 0, 0, 0, 0},        // the score attack's attacks
    };
    for (int returnHeavy = 0; returnHeavy <= 1; ++returnHeavy) {
        for (const auto& c : cases) {
            Reset();
            SetUp();
            ShapeTask* enemy = MakeEnemy();
            enemy->Hits[0] = AttackRecord(c.id, 3, 7.0, -8.0);
            uint8_t stone = 0;
            // The arguments used here are the stone flag out-pointer, the impact mode, the guard
            // meter, ignore-heavy, return-heavy and centre-at-position.
            uint8_t result = enemy->ProcessDamage(0, &stone, 0, nullptr, 0, uint8_t(returnHeavy), 0);
            EXPECT_EQ(enemy->Damage, c.damage) << "id " << c.id;
            EXPECT_DOUBLE_EQ(enemy->KnockX, c.knockX) << "id " << c.id;
            EXPECT_DOUBLE_EQ(enemy->KnockY, c.knockY) << "id " << c.id;
            EXPECT_EQ(HitStopRequest, c.hitStop) << "id " << c.id;
            EXPECT_EQ(result, returnHeavy ? c.heavyResult : c.result) << "id " << c.id;
            EXPECT_EQ(stone, c.stoneFlag) << "id " << c.id;
            EXPECT_EQ(enemy->StunTimer, 0) << "id " << c.id;
            EXPECT_EQ(TasksOf<StoneBreakTask>(TableLast).size(), size_t(c.stoneProbes)) << "id " << c.id;
            EXPECT_EQ(TasksOf<HellGlideImpactTask>(TablePlayerAttack).size(), size_t(c.impacts)) << "id " << c.id;
            EXPECT_TRUE(TasksOf<QuakeTask>(TableGeneral).empty()) << "no quake on an ordinary enemy, id " << c.id;
            // Only id 17 starts the cooldown, at 8.
            EXPECT_EQ(enemy->HitCooldown, c.id == 17 ? 8 : 0) << "id " << c.id;
        }
    }
}

// The knockback is positive only if the enemy's centre, `PosX` + 10 here, lies strictly right of
// the player's centre at 60. With `centreAtPosition`, `PosX` is compared instead.
TEST_F(DamageTest, KnockbackPointsAwayFromThePlayerAndCentreAtPositionIgnoresTheWidth) {
    struct Case {
        double enemyX;
        uint8_t centreAtPosition;
        double knockX;
    };
    const Case cases[] = {
        {100, 0, 2.8}, // centre 110 right of 60
        {20, 0, -2.8}, // centre 30 left of 60
        {50, 0, -2.8}, // centre 60 is not right of 60
        {55, 0, 2.8},  // centre 65
        {55, 1, -2.8}, // the position 55 alone lies left of 60
    };
    for (const auto& c : cases) {
        Reset();
        SetUp();
        ShapeTask* enemy = MakeEnemy();
        enemy->PosX = c.enemyX;
        enemy->Hits[0] = AttackRecord(11, 1);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, c.centreAtPosition);
        EXPECT_DOUBLE_EQ(enemy->KnockX, c.knockX) << c.enemyX << " " << int(c.centreAtPosition);
    }
}

// The probe is 8 wide and 1 high, its left edge 4 left of the centre. For a centre of 100.7 + 10 =
// 110.7 that gives 106; taking the position as the centre gives 96.7, so 96.
TEST_F(DamageTest, StoneProbeIsPlacedBelowTheTasksCentre) {
    struct Case {
        uint8_t centreAtPosition;
        int x;
    };
    for (const Case& c : {Case{0, 106}, Case{1, 96}}) {
        Reset();
        SetUp();
        ShapeTask* enemy = MakeEnemy();
        enemy->PosX = 100.7;
        enemy->PosY = 50.9;
        enemy->Hits[0] = AttackRecord(12, 1);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, c.centreAtPosition);
        auto probes = TasksOf<StoneBreakTask>(TableLast);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0]->PosX, c.x);
        EXPECT_EQ(probes[0]->PosY, 51);
        EXPECT_EQ(probes[0]->Width, 8);
        EXPECT_EQ(probes[0]->Height, 1);
        EXPECT_EQ(probes[0]->Kind, 0);
        EXPECT_EQ(probes[0]->Frames, 1);
        EXPECT_EQ(probes[0]->DrawLayer, 0);
    }
}

// A meter below 48 doubles damage, 3 to 6. With a meter, id 16 asks a hit-stop of 15, pushes down
// at 12 and spawns an 18-frame quake of amplitude 4. The quake appears only when the pending
// request is below 15: with 14 it does, with 15 or 20 it does not. Id 11 asks no hit-stop with a
// meter, while id 14 still asks 3.
TEST_F(DamageTest, GuardMeterDoublesDamageBelow48AndMakesHeavyHitsQuake) {
    struct Case {
        int meter;
        int pending;
        int id;
        int damage;
        int hitStop;
        int quakes;
        double knockY;
        int heavyResult;
    };
    const Case cases[] = {
        {47, 0, 10, 6, 0, 0, -2.5, 0},
        {48, 0, 10, 3, 0, 0, -2.5, 0},
        {47, 0, 16, 6, 15, 1, 12.0, 1},
        {100, 0, 16, 3, 15, 1, 12.0, 1},
        {100, 14, 16, 3, 15, 1, 12.0, 1},
        {100, 15, 16, 3, 15, 0, 12.0, 1}, // a big hit-stop already pending: no second quake
        {100, 20, 16, 3, 20, 0, 12.0, 1},
        {100, 0, 18, 3, 15, 1, 0.0, 1},
        {100, 0, 11, 3, 0, 0, -7.0, 0}, // with a meter id 11 asks no hit-stop
        {100, 0, 14, 3, 3, 0, -2.5, 0},
    };
    for (const auto& c : cases) {
        Reset();
        SetUp();
        ShapeTask* boss = MakeEnemy();
        HitStopRequest = c.pending;
        int32_t meter = c.meter;
        boss->Hits[0] = AttackRecord(c.id, 3);
        uint8_t result = boss->ProcessDamage(0, nullptr, 0, &meter, 0, 1, 0);
        EXPECT_EQ(boss->Damage, c.damage) << c.id << " meter " << c.meter;
        EXPECT_EQ(HitStopRequest, c.hitStop) << c.id << " pending " << c.pending;
        auto quakes = TasksOf<QuakeTask>(TableGeneral);
        ASSERT_EQ(quakes.size(), size_t(c.quakes)) << c.id << " pending " << c.pending;
        if (c.quakes) {
            EXPECT_EQ(quakes[0]->QuakeFrames, 18);
            EXPECT_EQ(quakes[0]->QuakeAmplitude, 4);
            EXPECT_EQ(quakes[0]->Persistent, 0);
        }
        EXPECT_DOUBLE_EQ(boss->KnockY, c.knockY) << c.id;
        EXPECT_EQ(result, c.heavyResult) << c.id;
        EXPECT_EQ(meter, c.meter) << "the meter is only read";
    }
}

// `HitStopRequest` only ever rises: id 14 lifts 1 to 3 but leaves 7 alone, id 10 asks nothing and
// keeps 5. Requests from several enemies, or from `RequestHitStop` elsewhere, keep the largest.
TEST_F(DamageTest, HitStopRequestsKeepTheLargest) {
    struct Case {
        int pending;
        std::vector<int> ids;
        int hitStop;
    };
    const Case cases[] = {
        {0, {10}, 0}, {5, {10}, 5}, {1, {14}, 3}, {7, {14}, 7}, {0, {10, 11, 14}, 3}, {2, {12, 13}, 3},
    };
    for (const auto& c : cases) {
        Reset();
        SetUp();
        HitStopRequest = c.pending;
        ShapeTask* enemy = MakeEnemy();
        for (size_t i = 0; i < c.ids.size(); ++i)
            enemy->Hits[i] = AttackRecord(c.ids[i], 1);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
        EXPECT_EQ(HitStopRequest, c.hitStop) << "pending " << c.pending;
    }
    // Two enemies in one frame, and another requester: the largest wins.
    Reset();
    SetUp();
    ShapeTask* a = MakeEnemy();
    ShapeTask* b = MakeEnemy();
    a->Hits[0] = AttackRecord(14, 1);
    b->Hits[0] = AttackRecord(10, 1);
    a->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    b->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(HitStopRequest, 3);
    RequestHitStop(2);
    EXPECT_EQ(HitStopRequest, 3);
    RequestHitStop(9);
    EXPECT_EQ(HitStopRequest, 9);
}

// Each call moves `Hits` into `PrevHits`, so on later frames the same id in `PrevHits` marks the
// contact as held and it deals nothing.
TEST_F(DamageTest, AHeldAttackCountsOnlyOnTheFirstFrameOfItsContact) {
    ShapeTask* enemy = MakeEnemy();
    int total = 0;
    for (int frame = 0; frame < 5; ++frame) {
        enemy->Hits[0] = AttackRecord(10, 2);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
        total += enemy->Damage;
        EXPECT_EQ(enemy->Damage, frame == 0 ? 2 : 0) << frame;
    }
    EXPECT_EQ(total, 2);
    // Once the contact ends for a frame, the next contact counts again.
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    enemy->Hits[0] = AttackRecord(10, 2);
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(enemy->Damage, 2);
}

// Of the two id-14 records, the later one's power 5 counts and the earlier 2 does not.
TEST_F(DamageTest, TwoRecordsOfOneIdCountOnceAsTheLaterOne) {
    ShapeTask* enemy = MakeEnemy();
    enemy->Hits[0] = AttackRecord(14, 2);
    enemy->Hits[1] = AttackRecord(10, 1);
    enemy->Hits[2] = AttackRecord(14, 5);
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(enemy->Damage, 1 + 5);
}

// Id 17 hits with the cooldown at 0 and sets it to 8. One call per frame runs it down, so it
// reaches 0 again on frames 8 and 16.
TEST_F(DamageTest, RepeatingAttackDamagesEveryEightFramesWhileHeld) {
    ShapeTask* enemy = MakeEnemy();
    std::vector<int> damagedOn;
    for (int frame = 0; frame < 20; ++frame) {
        enemy->Hits[0] = AttackRecord(17, 1);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
        if (enemy->Damage)
            damagedOn.push_back(frame);
    }
    EXPECT_EQ(damagedOn, (std::vector<int>{0, 8, 16}));
}

// Frame 0: the cooldown drops 5 to 4, so this is a plain first contact and damages. Frames 1 to 3
// are held. On frame 4 the cooldown reaches 0, the repeating branch damages and restarts it at 8,
// and frame 5 leaves 7.
TEST_F(DamageTest, RepeatingAttackMeetingARunningCooldownCountsLikeAnyFirstContact) {
    // Only id 17 with the cooldown run out takes the repeating branch; otherwise it is a hit like the others,
    // counted on the first frame of its contact.
    ShapeTask* enemy = MakeEnemy();
    enemy->HitCooldown = 5;
    std::vector<int> damagedOn;
    for (int frame = 0; frame < 6; ++frame) {
        enemy->Hits[0] = AttackRecord(17, 1);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
        if (enemy->Damage)
            damagedOn.push_back(frame);
    }
    EXPECT_EQ(damagedOn, (std::vector<int>{0, 4}));
    EXPECT_EQ(enemy->HitCooldown, 7);
}

// The id 19 burst is dropped while a heavy hit (16 or 18) is in this frame's or the previous
// frame's records. Ignore-heavy drops ids 16, 18 and 19 alike.
TEST_F(DamageTest, ImpactBurstIsDroppedWhileItsHeavyHitStandsAndHeavyHitsCanBeIgnored) {
    struct Case {
        std::vector<int> now, before;
        uint8_t ignoreHeavy;
        int damage;
    };
    const Case cases[] = {
        {{19}, {}, 0, 24},            // a burst on its own
        {{19, 16}, {}, 0, 1},         // the heavy hit counts, its burst does not
        {{16, 19}, {}, 0, 1},         // in either order
        {{19}, {18}, 0, 0},           // the heavy hit of the previous frame still stands
        {{19}, {16}, 1, 0},           // ignore heavy drops the burst as well
        {{16, 18, 19, 10}, {}, 1, 1}, // ignore heavy: only id 10 counts
    };
    for (const auto& c : cases) {
        Reset();
        SetUp();
        ShapeTask* enemy = MakeEnemy();
        for (size_t i = 0; i < c.before.size(); ++i)
            enemy->PrevHits[i] = AttackRecord(c.before[i], 1);
        for (size_t i = 0; i < c.now.size(); ++i)
            enemy->Hits[i] = AttackRecord(c.now[i], c.now[i] == 19 ? 24 : 1);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, c.ignoreHeavy, 0, 0);
        EXPECT_EQ(enemy->Damage, c.damage) << c.now.size() << " records, ignore " << int(c.ignoreHeavy);
    }
}

// A stun from id 20 needs both hook coordinates above -100: (-99, -100) and (-100, 5) give none.
// It then sets `StunTimer` to 60, and id 18 leaves no impact burst.
TEST_F(DamageTest, StunNeedsAHookPointAndTakesPrecedenceOverTheImpact) {
    struct Case {
        int hookX, hookY;
        int stun;
    };
    const Case cases[] = {{-100, -100, 0}, {-99, -100, 0}, {-100, 5, 0}, {-99, -99, 60}, {0, 0, 60}};
    for (const auto& c : cases) {
        Reset();
        SetUp();
        ShapeTask* enemy = MakeEnemy();
        enemy->HookX = c.hookX;
        enemy->HookY = c.hookY;
        enemy->Hits[0] = AttackRecord(20, 5);
        enemy->Hits[1] = AttackRecord(18, 2);
        enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
        EXPECT_EQ(enemy->StunTimer, c.stun) << c.hookX << "," << c.hookY;
        EXPECT_EQ(enemy->Damage, 2) << "the stun itself does no damage";
        EXPECT_EQ(TasksOf<HellGlideImpactTask>(TablePlayerAttack).size(), c.stun ? 0u : 1u);
    }
}

// Mode 0 takes the centre of the overlap, 60..70 by 45..55, which is (65, 50). An unknown mode
// such as 7 leaves the centre at (0, 0). The burst is placed 40 left of and above its centre, as
// id 19 with power 24.
TEST_F(DamageTest, ImpactBurstIsPlacedByImpactMode) {
    struct Case {
        int mode;
        int x, y; // the burst's centre
    };
    // Player box 50..70 x 40..70; hurt box 60..90 x 45..55, or in mode 1 a circle of radius 30 about (60, 45).
    const Case cases[] = {
        {0, 65, 50}, // the centre of the boxes' overlap
        {1, 60, 52}, // from the player's circle at (60, 55), radius 15, 15/45 of the way: 55 - 10 * 15 / 45
        {7, 0, 0},
    };
    for (const auto& c : cases) {
        Reset();
        SetUp();
        ShapeTask* enemy = MakeEnemy();
        enemy->PosX = 40.9;
        enemy->PosY = 45.2;
        enemy->HurtX = 20;
        enemy->HurtY = 0;
        enemy->HurtW = 30;
        enemy->HurtH = 10;
        enemy->Hits[0] = AttackRecord(16, 1);
        enemy->ProcessDamage(0, nullptr, c.mode, nullptr, 0, 1, 0);
        auto impacts = TasksOf<HellGlideImpactTask>(TablePlayerAttack);
        ASSERT_EQ(impacts.size(), 1u);
        EXPECT_EQ(impacts[0]->PosX, c.x - 40) << "mode " << c.mode;
        EXPECT_EQ(impacts[0]->PosY, c.y - 40) << "mode " << c.mode;
        EXPECT_EQ(impacts[0]->TypeId, 19);
        EXPECT_EQ(impacts[0]->Power, 24);
    }
}

// Records move regardless of kind. Only the player attack deals damage, and every `Hits` slot is
// reset to kind 0, power 0, type -1 and point 0.
TEST_F(DamageTest, RecordsMoveToThePreviousFrameWhateverTheirKind) {
    ShapeTask* enemy = MakeEnemy();
    enemy->Hits[0].Kind = HitKindPlayer;
    enemy->Hits[0].Power = 4;
    enemy->Hits[0].OtherType = 10;
    enemy->Hits[3] = AttackRecord(15, 2, 1.5, 2.5);
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(enemy->Damage, 2) << "only the player attack counts";
    EXPECT_EQ(enemy->PrevHits[0].Kind, HitKindPlayer);
    EXPECT_EQ(enemy->PrevHits[0].OtherType, 10);
    EXPECT_EQ(enemy->PrevHits[3].OtherType, 15);
    EXPECT_EQ(enemy->PrevHits[3].PointY, 2.5);
    for (const HitRecord& r : enemy->Hits) {
        EXPECT_EQ(r.Kind, 0);
        EXPECT_EQ(r.Power, 0);
        EXPECT_EQ(r.OtherType, -1);
        EXPECT_EQ(r.PointX, 0.0);
    }
}

// Attack id -1 never deals damage or returns nonzero, even with all slots of both frames full.
TEST_F(DamageTest, ScoreAttackAttacksNeverCountEvenWithEveryRecordFull) {
    ShapeTask* enemy = MakeEnemy();
    for (int i = 0; i < HitRecordCount; ++i) {
        enemy->PrevHits[i] = AttackRecord(15, 1);
        enemy->Hits[i] = AttackRecord(-1, 5);
    }
    EXPECT_EQ(enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(enemy->Damage, 0);
}

// Every call lowers the cooldown by one, stopping at 0: 2 becomes 1, then 0 and 0.
TEST_F(DamageTest, CooldownRunsDownOnEveryCall) {
    ShapeTask* enemy = MakeEnemy();
    enemy->HitCooldown = 2;
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(enemy->HitCooldown, 1);
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    enemy->ProcessDamage(0, nullptr, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(enemy->HitCooldown, 0);
}

// `CountGaugeHit` reads `PrevHits`. For a player attack of id 10 to 14 or 23 it raises `Gauge` by
// one, but only while the gauge is below 10. Two matching records still raise it once, and other
// kinds never count.
TEST_F(DamageTest, GaugeRisesOnceForAGaugeChargingAttack) {
    struct Case {
        int kind;
        int id;
        int gauge;
        bool counted;
    };
    std::vector<Case> cases;
    for (int id = 9; id <= 24; ++id)
        cases.push_back({HitKindPlayerAttack, id, 0, (id >= 10 && id <= 14) || id == 23});
    cases.push_back({HitKindPlayerAttack, 10, 9, true});
    cases.push_back({HitKindPlayerAttack, 10, 10, false});
    cases.push_back({HitKindEnemyShot, 10, 0, false});
    for (const auto& c : cases) {
        Reset();
        SetUp();
        Gauge = c.gauge;
        ShapeTask* enemy = MakeEnemy();
        enemy->PrevHits[2].Kind = c.kind;
        enemy->PrevHits[2].OtherType = c.id;
        enemy->PrevHits[5].Kind = c.kind;
        enemy->PrevHits[5].OtherType = c.id;
        EXPECT_EQ(enemy->CountGaugeHit(), c.counted) << "id " << c.id << " gauge " << c.gauge;
        EXPECT_EQ(Gauge, c.gauge + (c.counted ? 1 : 0)) << "id " << c.id;
    }
}
