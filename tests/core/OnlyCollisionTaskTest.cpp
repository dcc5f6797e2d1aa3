/*
 * Checks OnlyCollisionTask, a task that carries only a collision shape. The constructor puts the
 * hit box on the rectangle. In hurt mode it instead moves the hit box to -20000, where it touches
 * nothing, and gives the rectangle to the hurt box. CollideTasks fills the Hits records, and
 * Update turns player-attack hits into Damage and LastResult, reading the meter, ignore and
 * cooldown links each time.
 */
#include "core/OnlyCollisionTask.h"
#include "core/Collision.h"

#include "effects/HellGlideImpactTask.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <vector>

class OnlyCollisionTaskTest : public TaskTest {};

// The ninth argument is hurt mode: it is off for the first collider, which keeps no hurt box, and
// on for the second.
TEST_F(OnlyCollisionTaskTest, ConstructorSetsTheShapeAndFilesTheCollider) {
    auto* hazard = new OnlyCollisionTask(10, 20, 30, 40, ShapeSegment, TableEnemyShot, 99, 2, 0, nullptr, nullptr, 99);
    EXPECT_EQ(hazard->TaskTable, TableEnemyShot);
    EXPECT_EQ(hazard->Table, TableEnemyShot);
    EXPECT_EQ(hazard->PosX, 10);
    EXPECT_EQ(hazard->PosY, 20);
    EXPECT_EQ(hazard->Width, 30);
    EXPECT_EQ(hazard->Height, 40);
    EXPECT_EQ(hazard->HitShape, ShapeSegment);
    EXPECT_EQ(hazard->HitX, 0);
    EXPECT_EQ(hazard->HitY, 0);
    EXPECT_EQ(hazard->HitW, 30);
    EXPECT_EQ(hazard->HitH, 40);
    EXPECT_EQ(hazard->HurtW, 0);
    EXPECT_EQ(hazard->Power, 2);
    EXPECT_EQ(hazard->TypeId, -1);
    EXPECT_EQ(hazard->DrawLayer, 0);
    EXPECT_EQ(hazard->Lifetime, -1);
    EXPECT_EQ(hazard->CooldownLink, nullptr);

    int32_t meter = 60;
    uint8_t ignore = 0;
    // The guard stores these addresses rather than the values, so the locals are what it reads
    // later.
    auto* guard = new OnlyCollisionTask(5, 6, 60, 48, ShapeBox, TableEnemy, 0, 3, 1, &meter, &ignore, 0);
    EXPECT_EQ(guard->TaskTable, TableEnemy);
    EXPECT_EQ(guard->HitX, -20000);
    EXPECT_EQ(guard->HitY, -20000);
    EXPECT_EQ(guard->HitW, 60);
    EXPECT_EQ(guard->HurtX, 0);
    EXPECT_EQ(guard->HurtY, 0);
    EXPECT_EQ(guard->HurtW, 60);
    EXPECT_EQ(guard->HurtH, 48);
    EXPECT_EQ(guard->MeterLink, &meter);
    EXPECT_EQ(guard->IgnoreHeavyLink, &ignore);
}

// Both shapes overlap the guard, but only the attack meets it, through the hurt box.
TEST_F(OnlyCollisionTaskTest, HurtModeColliderTakesAttacksButNotThePlayer) {
    int32_t meter = 40;
    auto* guard = new OnlyCollisionTask(100, 100, 20, 20, ShapeBox, TableEnemy, 0, 3, 1, &meter, nullptr, 0);
    auto* player = new ShapeTask(TablePlayer, 105, 105, ShapeBox, 0, 0, 10, 10);
    auto* attack = new ShapeTask(TablePlayerAttack, 105, 105, ShapeBox, 0, 0, 10, 10);
    attack->TypeId = 14;
    attack->Power = 5;

    CollideTasks();
    EXPECT_EQ(player->Hits[0].Kind, 0) << "the hit shape lies far off the map";
    EXPECT_EQ(guard->Hits[0].OtherType, 14);

    UpdateAll();
    EXPECT_EQ(guard->Damage, 10) << "doubled: the meter link is below 48";
    EXPECT_EQ(guard->LastResult, 0) << "the result reports heavy hits only";
    EXPECT_EQ(guard->PrevHits[0].OtherType, 14);
    EXPECT_EQ(guard->Frame, 1);
    EXPECT_TRUE(InDrawList(guard));

    // Type 16 is the heavy hit that sets LastResult to 1, where type 14 left it at 0.
    attack->TypeId = 16;
    CollideTasks();
    UpdateAll();
    EXPECT_EQ(guard->LastResult, 1);
}

// Changing the link targets between updates changes the outcome, so each Update reads the links
// afresh.
TEST_F(OnlyCollisionTaskTest, LinksAreReadEachFrame) {
    int32_t cooldown = 0;
    uint8_t ignore = 1;
    auto* guard = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemy, 0, 3, 1, nullptr, &ignore, 0);
    // The constructor leaves CooldownLink null, so it is set here by hand.
    guard->CooldownLink = &cooldown;
    guard->Hits[0].Kind = HitKindPlayerAttack;
    guard->Hits[0].OtherType = 16;
    guard->Hits[0].Power = 4;
    guard->Update();
    EXPECT_EQ(guard->Damage, 0) << "heavy hits ignored through the link";

    ignore = 0;
    cooldown = 5;
    guard->Hits[0].Kind = HitKindPlayerAttack;
    guard->Hits[0].OtherType = 16;
    guard->Hits[0].Power = 4;
    guard->Update();
    EXPECT_EQ(guard->Damage, 0) << "still the same contact";
    EXPECT_EQ(guard->HitCooldown, 4) << "copied from the link, then run down";
}

// In both cases the Hits record stays as it was set while Frame still advances.
TEST_F(OnlyCollisionTaskTest, ColliderOutsideTheEnemyTableOrNotInHurtModeLeavesItsRecords) {
    auto* inShots = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemyShot, 0, 3, 1, nullptr, nullptr, 0);
    auto* plain = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemy, 0, 3, 0, nullptr, nullptr, 0);
    for (auto* c : {inShots, plain}) {
        c->Hits[0].Kind = HitKindPlayerAttack;
        c->Hits[0].OtherType = 10;
        c->Update();
        EXPECT_EQ(c->Hits[0].OtherType, 10);
        EXPECT_EQ(c->Frame, 1);
    }
}

// The update that clears SkipOnce does nothing else; the next update runs in full and resets
// OtherType to -1.
TEST_F(OnlyCollisionTaskTest, SkipOnceOnlyClearsTheFlag) {
    auto* c = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemy, 0, 3, 1, nullptr, nullptr, 0);
    c->SkipOnce = 1;
    c->Hits[0].Kind = HitKindPlayerAttack;
    c->Hits[0].OtherType = 10;
    UpdateAll();
    EXPECT_EQ(c->SkipOnce, 0);
    EXPECT_EQ(c->Frame, 0);
    EXPECT_EQ(c->Hits[0].OtherType, 10);
    EXPECT_FALSE(InDrawList(c)) << "not even drawn";
    UpdateAll();
    EXPECT_EQ(c->Frame, 1);
    EXPECT_EQ(c->Hits[0].OtherType, -1);
}

// With Lifetime L the collider survives L updates and dies on the next one with Frame at L + 1,
// and a Lifetime of 0 dies on the first update. Tables and draw lists are emptied after each run.
TEST_F(OnlyCollisionTaskTest, LifetimeEndsTheColliderOnceFrameReachesIt) {
    for (int lifetime : {3, 1, 0}) {
        auto* c = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemyShot, 0, 3, 0, nullptr, nullptr, 0);
        c->Lifetime = lifetime;
        for (int update = 0; update < lifetime; ++update) {
            UpdateAll();
            EXPECT_FALSE(c->DeadFlag) << lifetime << " update " << update;
        }
        UpdateAll();
        EXPECT_TRUE(c->DeadFlag) << lifetime;
        EXPECT_EQ(c->Frame, lifetime + 1) << lifetime;
        EXPECT_FALSE(InDrawList(c)) << lifetime;
        DeleteAllTasks();
        EmptyDrawLists();
    }
}

// The collider's own box decides where a heavy hit bursts (the overlap of the player's box and the hurt box) and
// which way it is knocked (its centre against the player's).
TEST_F(OnlyCollisionTaskTest, AHeavyHitBurstsAtTheOverlapAndKnocksAwayFromThePlayer) {
    auto* guard = new OnlyCollisionTask(100, 100, 40, 20, ShapeBox, TableEnemy, 0, 3, 1, nullptr, nullptr, 0);
    PlayerX = 90; // the player's box 90..110 x 95..115, its centre at x 100, the collider's at x 120
    PlayerY = 95;
    PlayerWidth = 20;
    PlayerHeight = 20;
    guard->Hits[0].Kind = HitKindPlayerAttack;
    guard->Hits[0].OtherType = 16;
    guard->Hits[0].Power = 4;
    guard->Update();
    EXPECT_EQ(guard->LastResult, 1);
    // Positive because the collider's centre, x 120, lies to the right of the player's, x 100.
    EXPECT_EQ(guard->KnockX, 5.0);
    std::vector<HellGlideImpactTask*> bursts;
    // Bursts are found by scanning the player-attack table for HellGlideImpactTask entries.
    for (int slot = 0; slot < TaskCounts[TablePlayerAttack]; ++slot)
        if (auto* burst = dynamic_cast<HellGlideImpactTask*>(TaskTables[TablePlayerAttack][slot]))
            bursts.push_back(burst);
    ASSERT_EQ(bursts.size(), 1u);
    // The burst sits 40 to the left of and above the overlap's centre (105, 107.5), with the half
    // pixel dropped.
    EXPECT_EQ(bursts[0]->PosX, 105 - 40); // overlap 100..110 x 100..115
    EXPECT_EQ(bursts[0]->PosY, 107 - 40);
}

// The hit and hurt boxes take the new size but keep their offsets, the hurt box only in hurt mode,
// and a shape of -1 leaves HitShape unchanged.
TEST_F(OnlyCollisionTaskTest, SetRectMovesAndResizesKeepingTheOffsets) {
    auto* c = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemy, 0, 3, 1, nullptr, nullptr, 0);
    c->SetRect(7, 8, 9, 10, -1);
    EXPECT_EQ(c->PosX, 7);
    EXPECT_EQ(c->PosY, 8);
    EXPECT_EQ(c->Width, 9);
    EXPECT_EQ(c->HitW, 9);
    EXPECT_EQ(c->Height, 10);
    EXPECT_EQ(c->HitH, 10);
    EXPECT_EQ(c->HurtW, 9);
    EXPECT_EQ(c->HurtH, 10);
    EXPECT_EQ(c->HitShape, ShapeBox);
    EXPECT_EQ(c->HitX, -20000);
    c->SetRect(1, 2, 3, 4, ShapeCircle);
    EXPECT_EQ(c->HitShape, ShapeCircle);

    auto* plain = new OnlyCollisionTask(0, 0, 20, 20, ShapeBox, TableEnemyShot, 0, 3, 0, nullptr, nullptr, 0);
    plain->SetRect(1, 2, 3, 4, ShapeSegment);
    EXPECT_EQ(plain->HurtW, 0) << "the hurt box is only kept in hurt mode";
    EXPECT_EQ(plain->HitShape, ShapeSegment);
}
