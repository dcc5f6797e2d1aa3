/*
 * Tests how TovikPlayerTask takes damage in a PlayerScene, where each Step runs one frame with the
 * given input word and returns the player. Enemy shots are boxes in the enemy-shot table laid over
 * the standing player's hit box. Contact with a StillEnemy is checked separately, through the
 * attack circle. Tests read globals such as Health, PlayerState, PlayerX, PlayerY and PlayerHooked
 * alongside the task's fields, and set TimeLeft and InvincibleFrames before a frame to test when
 * damage is refused.
 */
#include "core/Input.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/TaskTables.h"
#include "effects/TovikSmallExplodeEffectTask.h"
#include "player/HookSearchLightTask.h"
#include "player/HookTargetMarkTask.h"
#include "player/TovikPlayerAttackTask.h"
#include "screens/TovikDamageRedTask.h"
#include "screens/TovikGameOverMenuTask.h"
#include "tests/player/PlayerScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A floor at row 12; the player rests at (64, 160) on it.
PlayerMap Standing() {
    PlayerMap map;
    map.Floor(12);
    return map;
}

// An enemy shot over the standing player's hit box (72, 168, 16 x 16).
OnlyCollisionTask* ShotOnThePlayer(int power) {
    return new OnlyCollisionTask(72, 168, 16, 16, ShapeBox, TableEnemyShot, 0, power, 0, nullptr, nullptr, 0);
}

} // namespace

TEST(TovikPlayerDamage, AShotCostsTwoHealthWithoutKnockback) {
    struct Case {
        const char* Name;
        std::vector<int> ShotPowers;
        int TimeLeft;
        int Invincible; // set before the frame
        int HealthAfter;
    };
    // Any positive power costs exactly 2 health, and two shots in one frame cost the same 2 as
    // one. Power 0, TimeLeft 0 or InvincibleFrames already above 0 each cost nothing. After a hit
    // InvincibleFrames is 89; without one it only counts down, so 1 becomes 0.
    const Case cases[] = {
        {"power 5", {5}, 181, 0, 2},
        {"power 1", {1}, 181, 0, 2},
        {"two shots in one frame", {1, 5}, 181, 0, 2},
        {"power 0", {0}, 181, 0, 4},
        {"after the countdown ran out", {5}, 0, 0, 4},
        {"during the invincible frames", {5}, 181, 1, 4},
    };
    for (const Case& c : cases) {
        PlayerScene scene(Standing());
        // The first frame settles the player before fields are overwritten.
        TovikPlayerTask& p = scene.Step(0);
        TimeLeft = c.TimeLeft;
        p.InvincibleFrames = c.Invincible;
        for (int power : c.ShotPowers)
            ShotOnThePlayer(power);
        scene.Step(0);
        bool hit = c.HealthAfter < 4;
        EXPECT_EQ(Health, c.HealthAfter) << c.Name;
        EXPECT_EQ(p.Hp, c.HealthAfter) << c.Name;
        EXPECT_EQ(PlayerState, 0) << c.Name;
        EXPECT_EQ(p.InvincibleFrames, hit ? 89 : c.Invincible - 1) << c.Name;
        EXPECT_EQ(scene.H.Tasks<TovikDamageRedTask>().size(), hit ? 1u : 0u) << c.Name;
        // A hit neither pushes nor stops the player.
        EXPECT_DOUBLE_EQ(PlayerX, 64.0) << c.Name;
        EXPECT_DOUBLE_EQ(PlayerY, 160.0) << c.Name;
        EXPECT_DOUBLE_EQ(p.VelX, 0.0) << c.Name;
        EXPECT_DOUBLE_EQ(p.VelY, 0.0) << c.Name;
    }
}

// After the first hit, 89 frames pass unharmed. The 90th frame after the hit costs the last 2
// health, reaching state 20, the dead state.
TEST(TovikPlayerDamage, AShotThatStaysHitsAgainOnlyAfterNinetyFrames) {
    PlayerScene scene(Standing());
    scene.Step(0);
    ShotOnThePlayer(1);
    scene.Step(0);
    ASSERT_EQ(Health, 2);
    for (int frame = 1; frame < 90; ++frame) {
        scene.Step(0);
        ASSERT_EQ(Health, 2) << frame;
    }
    scene.Step(0);
    EXPECT_EQ(Health, 0);
    EXPECT_EQ(PlayerState, 20);
}

// A bounce starts at -5.5 per frame, and gravity then adds 0.25: y goes 160, 154.5, 149.25.
TEST(TovikPlayerDamage, TouchingAnEnemyNeverHurtsAndItsPowerMakesThePlayerBounce) {
    struct Case {
        const char* Name;
        int Power;
        bool Bounces;
    };
    const Case cases[] = {{"power 1", 1, true}, {"power 0", 0, false}};
    for (const Case& c : cases) {
        PlayerScene scene(Standing());
        scene.Step(0);
        // Inside the attack circle about (80, 176) and over the player's body; it lives for one frame.
        new StillEnemy(86, 170, 8, 8, c.Power, 3, -100, -100, 1);
        TovikPlayerTask& p = scene.Step(0);
        // The attack circle raises the request after the player's update; the player bounces on its next one.
        EXPECT_EQ(p.BounceRequest, c.Bounces ? 1 : 0) << c.Name;
        EXPECT_DOUBLE_EQ(PlayerY, 160.0) << c.Name;
        scene.Step(0);
        EXPECT_EQ(Health, 4) << c.Name;
        if (!c.Bounces) {
            EXPECT_DOUBLE_EQ(PlayerY, 160.0) << c.Name;
            EXPECT_EQ(p.OnGround, 1) << c.Name;
            continue;
        }
        // A bounce has no hold phase: gravity starts on the next frame.
        EXPECT_DOUBLE_EQ(PlayerY, 154.5) << c.Name;
        EXPECT_EQ(p.JumpEnded, 1) << c.Name;
        EXPECT_EQ(p.OnGround, 0) << c.Name;
        scene.Step(0);
        EXPECT_DOUBLE_EQ(PlayerY, 149.25) << c.Name;
    }
}

// Health 2 minus one shot reaches 0. The death frame kills the hook light and mark at once and
// ignores held input from then on. Bursts appear every 8 frames from the death frame, each inside
// the 16 x 16 box at (64, 160). The menu opens once, at frame 2.
TEST(TovikPlayerDamage, AtZeroHealthThePlayerBurstsAndTheGameOverMenuOpens) {
    PlayerScene scene(Standing());
    Health = 2;
    scene.Step(0);
    ShotOnThePlayer(1);
    scene.Step(InputRight);
    TovikPlayerTask& p = *scene.Player;
    ASSERT_EQ(p.State, 20);
    EXPECT_EQ(Health, 0);
    EXPECT_EQ(PlayerState, 20);
    EXPECT_EQ(PlayerHooked, 0);
    // The light and the mark end with the health.
    EXPECT_EQ(scene.H.FindTask<HookSearchLightTask>()->DeadFlag, 1);
    EXPECT_EQ(scene.H.FindTask<HookTargetMarkTask>()->DeadFlag, 1);

    std::vector<int> burstFrames, menuFrames;
    // Frame 0 is the death frame, already stepped above.
    for (int frame = 0; frame < 40; ++frame) {
        if (frame > 0)
            scene.Step(InputRight | InputAction);
        // A burst updated once has Frame 1: it was made this frame.
        for (auto* burst : scene.H.Tasks<TovikSmallExplodeEffectTask>()) {
            if (burst->Frame == 1) {
                burstFrames.push_back(frame);
                EXPECT_GE(burst->PosX, 64.0);
                EXPECT_LE(burst->PosX, 80.0);
                EXPECT_GE(burst->PosY, 160.0);
                EXPECT_LE(burst->PosY, 176.0);
            }
        }
        if (!scene.H.Tasks<TovikGameOverMenuTask>().empty() && menuFrames.empty())
            menuFrames.push_back(frame);
        // The player drops from layer 11 to 0 in the frame the menu opens.
        EXPECT_EQ(p.DrawLayer, frame < 2 ? 11 : 0) << frame;
        // The dead player neither moves nor jumps.
        EXPECT_DOUBLE_EQ(PlayerX, 64.0);
        EXPECT_DOUBLE_EQ(PlayerY, 160.0);
        EXPECT_EQ(p.State, 20);
    }
    EXPECT_EQ(burstFrames, (std::vector<int>{0, 8, 16, 24}));
    EXPECT_EQ(menuFrames, (std::vector<int>{2}));
    EXPECT_EQ(scene.H.Tasks<TovikGameOverMenuTask>().size(), 1u);
    EXPECT_TRUE(scene.H.Tasks<HookSearchLightTask>().empty());
    EXPECT_TRUE(scene.H.Tasks<HookTargetMarkTask>().empty());
    EXPECT_EQ(scene.H.Tasks<TovikPlayerAttackTask>().size(), 1u);
    EXPECT_EQ(scene.H.Tasks<TovikPlayerTask>().size(), 1u);
}
