/*
 * Checks a WideAtkCollisionTask sweep box: it is built as an undrawn player attack of the given
 * size and power, lives three updates, and damages each enemy that overlaps it exactly once, with
 * edge contact counting as a miss.
 */
#include "bosses/WideAtkCollisionTask.h"

#include "core/TaskTables.h"
#include "tests/bosses/BossScene.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

namespace {
// An ordinary enemy as far as the collision pass and the damage rules go: it sums what it takes.
class Target : public Character {
public:
    Target(int x, int y, int guardMeter) : Character(-1, x, y), Meter(guardMeter) {
        Width = 16;
        Height = 16;
        HurtW = 16;
        HurtH = 16;
        CharRegist(TableEnemy);
    }
    void Update() override {
        // A negative meter passes no meter pointer, so the enemy has no guard; the cases expect a
        // meter of 47 to double the power to 4 while 48 leaves it at 2.
        ProcessDamage(0, nullptr, 0, Meter >= 0 ? &Meter : nullptr, 0, 0, 0);
        Taken += Damage;
        if (Damage > 0)
            ++Hits;
    }
    int32_t Meter;
    int Taken = 0;
    int Hits = 0;
};
} // namespace

TEST(WideAtkCollisionTask, LivesForItsFramesPlusOneUpdatesAndHitsEveryEnemyInsideOnce) {
    BossScene s;
    struct Case {
        const char* Name;
        int X, Y, Meter; // meter -1: an enemy without one
        int Taken;
    };
    // The box covers x 50 to 400 and y 40 to 240, with its far edges excluded: a 16-wide target at
    // x 392 overlaps, but one at 400 only touches and takes nothing.
    const Case cases[] = {
        {"inside", 100, 100, -1, 2},
        {"straddling the edge", 392, 100, -1, 2},
        {"a boss part with its guard broken", 200, 60, 47, 4},
        {"a boss part with its guard standing", 200, 60, 48, 2},
        {"outside", 420, 100, -1, 0},
        {"just touching the right edge", 400, 100, -1, 0},
        {"one pixel over the bottom edge", 300, 239, -1, 2},
        {"just touching the bottom edge", 330, 240, -1, 0},
    };
    std::vector<Target*> targets;
    for (const Case& c : cases)
        targets.push_back(new Target(c.X, c.Y, c.Meter));
    // The targets get one update before the sweep exists.
    s.Step();

    auto* sweep = new WideAtkCollisionTask(50, 40, 350, 200, 2);
    EXPECT_EQ(sweep->TaskTable, TablePlayerAttack);
    EXPECT_EQ(sweep->TypeId, -2);
    EXPECT_EQ(sweep->Power, 2);
    EXPECT_EQ(sweep->Hp, 1);
    EXPECT_EQ(sweep->HitShape, ShapeBox);
    EXPECT_EQ(sweep->HitW, 350);
    EXPECT_EQ(sweep->HitH, 200);
    EXPECT_EQ(sweep->Width, 350);
    EXPECT_EQ(sweep->Height, 200);
    EXPECT_EQ(sweep->Persistent, 0);
    // Frame counts the sweep's updates, and the dead flag appears only on the third.
    for (int update = 1; update <= 3; ++update) {
        s.Step();
        EXPECT_EQ(sweep->Frame, update);
        EXPECT_EQ(sweep->DeadFlag, update == 3 ? 1 : 0) << update;
        EXPECT_FALSE(InDrawList(sweep)) << "never drawn";
    }
    // The extra steps let the dead sweep leave the task list.
    s.Step(3);
    EXPECT_TRUE(s.H().Tasks<WideAtkCollisionTask>().empty());
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i]->Taken, cases[i].Taken) << cases[i].Name;
        EXPECT_LE(targets[i]->Hits, 1) << cases[i].Name << ": a hit on the first frame of the contact only";
    }
}
