#include "bosses/WingedWarriorTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/SplitBigBulletTask.h"
#include "core/FrameState.h"
#include "core/OnlyCollisionTask.h"
#include "core/Sound.h"
#include "effects/FallingObjectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"
#include "tests/bosses/ArenaFixture.h"
#include "tests/bosses/StateTimeline.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using StageEnemyFixture::SheetPixel;
using StageEnemyFixture::Strike;

constexpr int CameraX = 6880; // the view's centre is at 7136, between the two posts

// Two ledges under the posts (top y 208) and the arena floor between them (top y 272).
int ArenaFloor(int column) {
    if ((column >= 430 && column <= 441) || (column >= 454 && column <= 465))
        return 13;
    return 17;
}

ArenaLayout WingArena(int nextStage = 22) {
    ArenaLayout layout;
    layout.CameraX = CameraX;
    layout.Stage = 21;
    layout.NextStage = nextStage;
    layout.Graphic = "wing";
    layout.FloorRow = ArenaFloor;
    return layout;
}

// The boss dropped in at its left post, standing in its first pose.
WingedWarriorTask* LandedBoss(Arena& arena) {
    auto* boss = new WingedWarriorTask(6968, 0);
    EXPECT_TRUE(arena.StepUntil([&] { return boss->State == 1; }, 200));
    return boss;
}

// Forces a state as the state machine would enter it.
void Enter(WingedWarriorTask* boss, int state) {
    boss->State = state;
    boss->Frame = 0;
}

TEST(WingedWarriorTaskTest, DropsOntoItsPostThenLeapsAcrossFiringAndBackToTheMiddle) {
    Arena arena(WingArena());
    auto* boss = new WingedWarriorTask(6968, 0);
    EXPECT_EQ(boss->PosY, -128.0);
    arena.Step();
    ASSERT_NE(arena.H.FindTask<BossLifeGaugeTask>(), nullptr);
    ASSERT_NE(boss->GuardCollider, nullptr);
    EXPECT_EQ(boss->GuardCollider->TaskTable, TableEnemy);
    EXPECT_EQ(boss->GuardCollider->HurtMode, 1);

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 1; }, 200));
    EXPECT_EQ(boss->PosY, 96.0); // on the ledge, 112 tall
    EXPECT_EQ(boss->PosX, 6968.0);
    EXPECT_EQ(boss->NextState, 2);
    EXPECT_EQ(boss->Falling, 0);

    ASSERT_TRUE(arena.StepUntil([&] { return !arena.H.Tasks<SplitBigBulletTask>().empty(); }, 200));
    EXPECT_EQ(boss->State, 2);
    EXPECT_EQ(boss->Frame, 53) << "the bolt leaves on frame 52 of the leap";
    EXPECT_EQ(boss->HandCharge[0], 0) << "left of the view's centre the left hand charged and fired";
    EXPECT_EQ(boss->LeftArmSrcX, 256);
    EXPECT_EQ(arena.H.Tasks<SplitBigBulletTask>().size(), 1u);

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 1; }, 200));
    EXPECT_NEAR(boss->PosX, 7306.0, 8.0) << "lands on the far post, nudged 2 outward";
    EXPECT_EQ(boss->PosY, 96.0);
    EXPECT_EQ(boss->NextState, 3);

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 3; }, 40));
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 1; }, 200));
    EXPECT_NEAR(boss->PosX, CameraX + 224.0, 8.0);
    EXPECT_EQ(boss->PosY, 160.0);
    EXPECT_EQ(boss->NextState, 4);
}

// A heavy hit that counted, on the body or on the shield, makes heavy hits miss until the guard flash has run
// down: through the seventh frame after it, not on the eighth.
TEST(WingedWarriorTaskTest, HeavyHitsAreIgnoredWhileTheGuardFlashRuns) {
    struct Case {
        bool OnShield;
        int LaterFrame;
        int LaterLoss;
    };
    const Case cases[] = {{false, 7, 0}, {false, 8, 1}, {true, 7, 0}, {true, 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shield " << c.OnShield << ", frame " << c.LaterFrame);
        Arena arena(WingArena());
        WingedWarriorTask* boss = LandedBoss(arena);
        ASSERT_NE(boss->GuardCollider, nullptr);
        Character* first = c.OnShield ? static_cast<Character*>(boss->GuardCollider) : boss;
        Strike(first, 18);
        arena.Step();
        EXPECT_EQ(boss->Hp, 43);
        EXPECT_EQ(boss->State, 1) << "a heavy hit without knock-down leaves the pose";
        // The heavy hit's hit-stop holds the boss still: count its own updates.
        const int32_t tick = boss->FrameTick;
        ASSERT_TRUE(arena.StepUntil([&] { return boss->FrameTick == tick + c.LaterFrame - 1; }, 60));
        Strike(boss, 16);
        arena.Step();
        ASSERT_EQ(boss->FrameTick, tick + c.LaterFrame);
        EXPECT_EQ(boss->Hp, 43 - c.LaterLoss);
        EXPECT_EQ(boss->State, 21) << "any id-16 record presses it down, counted or not";
    }
}

// The body's hit counts first; a hit on the shield counts like one on the body; the shared records keep the same
// attack from counting again on the next frame, on either of them (an attack that moves from the body onto the
// shield included).
TEST(WingedWarriorTaskTest, AnAttackOnBodyOrShieldCountsOnceForBoth) {
    struct Case {
        bool Body, Shield;
    };
    const Case cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.Body << ", shield " << c.Shield);
        Arena arena(WingArena());
        WingedWarriorTask* boss = LandedBoss(arena);
        OnlyCollisionTask* shield = boss->GuardCollider;
        ASSERT_NE(shield, nullptr);
        if (c.Body)
            Strike(boss, 10);
        if (c.Shield)
            Strike(shield, 10);
        arena.Step();
        EXPECT_EQ(boss->Hp, 43);
        EXPECT_EQ(boss->FlashTimer, 5);
        Strike(boss, 10);
        Strike(shield, 10);
        arena.Step();
        EXPECT_EQ(boss->Hp, 43);
    }
}

TEST(WingedWarriorTaskTest, AKnockDownSlidesAndRecoversIntoTheLeap) {
    Arena arena(WingArena());
    WingedWarriorTask* boss = LandedBoss(arena);
    arena.Step(10);
    Strike(boss, 16);
    arena.Step();
    EXPECT_EQ(boss->State, 21) << "pressed onto the floor, it starts to slide in the same frame";
    EXPECT_EQ(boss->PosY, 96.0);
    EXPECT_EQ(boss->SlideVel, 6.0) << "left of 7016 it slides to the right";
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 13; }, 200));
    EXPECT_LT(std::abs(boss->SlideVel), 0.25);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 1; }, 40));
    EXPECT_EQ(boss->NextState, 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(boss->WingAngle[1][k], boss->WingRest[1][k]);
}

TEST(WingedWarriorTaskTest, TheBarrageFiresNineShotsEightFramesApartFromFrame90) {
    Arena arena(WingArena());
    WingedWarriorTask* boss = LandedBoss(arena);
    Enter(boss, 11);
    const int32_t tick = boss->FrameTick; // the state's frame is FrameTick - tick - 1
    std::vector<int> shotFrames;
    while (boss->State == 11 && arena.Step()) {
        // A shot fired this frame has had exactly its first update (its table runs after the boss's); a dead
        // shot's memory may be handed to a new one, so shots are told apart by age, never by address.
        for (EnemyBulletTask* shot : arena.H.Tasks<EnemyBulletTask>())
            if (shot->Frame == 1) {
                shotFrames.push_back(boss->FrameTick - tick - 1);
                EXPECT_NEAR(std::hypot(shot->VelX, shot->VelY), 3.5, 1e-9);
            }
        ASSERT_LT(arena.H.Frame(), 400);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{90, 98, 106, 114, 122, 130, 138, 146, 154}));
    EXPECT_EQ(boss->State, 12);
    EXPECT_EQ(boss->HeadSrcX, 32) << "left of the view's centre it raises the right arm";
    EXPECT_EQ(boss->HandCharge[1], 1);
}

// From the middle of the view the swoop dips and climbs back to its height at the edge on the player's side.
TEST(WingedWarriorTaskTest, TheSwoopFromTheMiddleEndsAtTheEdgeOnThePlayersSide) {
    struct Case {
        double PlayerX;
        double EndX;
    };
    const Case cases[] = {{CameraX + 40.0, CameraX + 16.0}, {CameraX + 460.0, CameraX + 496.0 - 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PlayerX);
        Arena arena(WingArena());
        WingedWarriorTask* boss = LandedBoss(arena);
        arena.PlaceObserver(c.PlayerX, 200);
        boss->PosX = CameraX + 256 - 32;
        boss->PosY = 40;
        Enter(boss, 6);
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 7; }, 300));
        // It dips from above its hover height, so it climbs back a little past the mirrored point.
        EXPECT_NEAR(boss->PosX, c.EndX, 20.0);
        EXPECT_EQ(boss->PosY, 40.0);
        EXPECT_EQ(boss->HoverY, 40);
    }
}

TEST(WingedWarriorTaskTest, PlumesCycleWhileSpreadAndTheirDyingEndsTheReturn) {
    Arena arena(WingArena());
    WingedWarriorTask* boss = LandedBoss(arena);
    boss->WingSpread[0] = boss->WingSpread[1] = 8;
    Enter(boss, 5);
    arena.Step(21); // through frame 20
    struct Case {
        int A, B;
    };
    const Case expected[] = {{256, 160}, {256, 192}, {160, 192}, {160, 192}, {192, 224}, {192, 224},
                             {224, 224}, {224, 256}, {256, 256}, {256, 256}, {160, 160}};
    for (const Case& e : expected) {
        SCOPED_TRACE(boss->Frame);
        EXPECT_EQ(boss->PlumeSrcA[1], e.A);
        EXPECT_EQ(boss->PlumeSrcB[1], e.B);
        arena.Step();
    }

    // The first fan of the rise: three bullets to each side on frame 34 (t = 16), none before.
    ASSERT_EQ(boss->Frame, 32);
    arena.Step(2);
    EXPECT_TRUE(arena.H.Tasks<EnemyBulletTask>().empty());
    arena.Step();
    EXPECT_EQ(arena.H.Tasks<EnemyBulletTask>().size(), 6u);

    Enter(boss, 10);
    boss->VelX = boss->VelY = 0;
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State != 10; }, 40));
    EXPECT_EQ(boss->State, 0);
    EXPECT_EQ(boss->NextState, 11);
    EXPECT_EQ(boss->Falling, 1);
    EXPECT_EQ(boss->PlumeOn[0], 0);
    EXPECT_LE(boss->PlumeSrcA[0], 64);
}

// A defeat on the ground falls and stays; one in flight flutters to (7136, 48). Either way the boss outlives the
// kept switch, forgets its shield there (even on a map of the same stage value) and bursts into its pieces.
TEST(WingedWarriorTaskTest, TheDefeatLeadsIntoTheNextMapAndBurstsIntoPieces) {
    struct Case {
        bool InAir;
        int NextStage;
        size_t Pieces;
    };
    const Case cases[] = {{false, 22, 7}, {false, 21, 7}, {true, 22, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in air " << c.InAir << ", next stage " << c.NextStage);
        Arena arena(WingArena(c.NextStage));
        WingedWarriorTask* boss = LandedBoss(arena);
        if (c.InAir) {
            boss->WingSpread[0] = boss->WingSpread[1] = 8;
            Enter(boss, 5);
            ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 6; }, 200));
        }
        boss->Hp = 1;
        Strike(boss, 10);
        arena.Step();
        EXPECT_EQ(boss->State, c.InAir ? 31 : 30);
        EXPECT_EQ(boss->Falling, c.InAir ? 0 : 1);
        EXPECT_EQ(boss->HitShape, ShapeNone);
        EXPECT_EQ(ClearEnemyShots, 1);
        EXPECT_EQ(GeneratorsEnabled, 0);
        EXPECT_EQ(PendingSubMap, 1);

        ASSERT_TRUE(arena.StepUntil(
            [&] { return Current().Valid && std::string(Current().Path).find("next") != std::string::npos; }, 400));
        ASSERT_EQ(Alive<WingedWarriorTask>(arena.H).size(), 1u);
        EXPECT_EQ(boss->GuardCollider, nullptr);
        EXPECT_TRUE(arena.H.Tasks<OnlyCollisionTask>().empty());
        ASSERT_TRUE(arena.StepUntil([&] { return boss->DeadFlag != 0; }, 20));
        EXPECT_EQ(boss->Frame, 161);
        if (c.InAir) {
            // From frame 148 it heads for (7136, 48) in 12 frames and goes on one more; the shake adds +2.
            EXPECT_NEAR(boss->PosX, 7134.789137, 1e-6);
            EXPECT_NEAR(boss->PosY, 49.718628, 1e-6);
        } else {
            EXPECT_EQ(boss->PosY, 96.0);
        }
        EXPECT_EQ(Alive<FallingObjectTask>(arena.H).size(), c.Pieces);
        arena.Step();
        EXPECT_TRUE(arena.H.Tasks<WingedWarriorTask>().empty());
        EXPECT_EQ(ClearEnemyShots, 0);
    }
}

// With the next map missing the switch at frame 158 goes nowhere, but it has deleted the shield: the boss forgets
// it there, finishes its defeat on the arena and bursts at frame 160.
TEST(WingedWarriorTaskTest, ADefeatWhoseNextMapIsMissingStillForgetsTheShield) {
    Arena arena(WingArena());
    std::filesystem::remove(arena.H.DataPath("map/next.txt"));
    WingedWarriorTask* boss = LandedBoss(arena);
    boss->Hp = 1;
    Strike(boss, 10);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 30 && boss->Frame == 158; }, 400));
    EXPECT_NE(boss->GuardCollider, nullptr) << "the shield is still there before the switch";
    arena.Step(); // frame 158: the switch is asked for and finds no map
    EXPECT_EQ(Current().StageValue, 21);
    EXPECT_EQ(Alive<WingedWarriorTask>(arena.H).size(), 1u);
    EXPECT_EQ(boss->GuardCollider, nullptr);
    EXPECT_TRUE(arena.H.Tasks<OnlyCollisionTask>().empty());
    ASSERT_TRUE(arena.StepUntil([&] { return boss->DeadFlag != 0; }, 5));
    EXPECT_EQ(boss->Frame, 161);
    EXPECT_EQ(Alive<FallingObjectTask>(arena.H).size(), 7u);
    arena.Step();
    EXPECT_TRUE(arena.H.Tasks<WingedWarriorTask>().empty());
}

// Arms raised below 192 hide both wings; a spread right wing shows its root left of the right arm.
TEST(WingedWarriorTaskTest, ASpreadWingIsDrawnOnlyWhileTheArmsAreLowered) {
    struct Case {
        int Arms;
        bool WingShown;
    };
    const Case cases[] = {{192, true}, {64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arms);
        Arena arena(WingArena());
        WingedWarriorTask* boss = LandedBoss(arena);
        boss->WingSpread[0] = boss->WingSpread[1] = 8;
        boss->LeftArmSrcX = boss->RightArmSrcX = c.Arms;
        Enter(boss, 5); // nothing changes before its frame 10
        arena.Step();
        int c0 = int(boss->PosX) + 32 - CameraX;
        int y = int(boss->PosY);
        EXPECT_EQ(arena.H.Pixel(c0 + 20, y + 2) == SheetPixel(244, 2), c.WingShown);
        EXPECT_EQ(arena.H.Pixel(c0 + 4, y + 4), SheetPixel(boss->HeadSrcX + 20, 4)) << "the head";
    }
}

} // namespace

namespace {
// The whole fight as the stage event starts it: the drop onto the left post, one full round of its attacks with the
// player standing still left of the middle, then blows fed one at a time until it is beaten on the ground, and the
// kept switch to the next map on frame 158 of its defeat. Each state is stamped with the frame of the fight in which
// the boss entered it and where it stood.
TEST(WingedWarriorTaskTest, AWholeFightFromTheDropToTheMapSwitch) {
    Arena arena(WingArena());
    arena.PlaceObserver(CameraX + 100, 240);
    auto* boss = new WingedWarriorTask(6968, 0);
    using Shot = std::pair<int, double>; // the frame of the boss's state that fired it, and its speed
    StateTimeline timeline(boss);
    std::vector<Shot> fans, barrage;
    std::vector<int> drops;
    for (int frame = 1; frame <= 1035; ++frame) {
        const int state = boss->State, stateFrame = boss->Frame; // as the boss fires during this frame
        arena.Step();
        timeline.Watch(frame);
        // New shots have had just their first update; the split bolts' own bullets come in other states.
        for (auto* shot : arena.H.Tasks<EnemyBulletTask>())
            if (shot->Frame == 1 && (state == 5 || state == 11))
                (state == 5 ? fans : barrage)
                    .push_back({stateFrame, std::round(std::hypot(shot->VelX, shot->VelY) * 1e6) / 1e6});
        for (auto* drop : arena.H.Tasks<SplitBigBulletTask>())
            if (drop->Frame == 1 && drop->State == 0 && state == 7)
                drops.push_back(stateFrame);
    }
    const std::vector<StateStamp> expected = {
        {0, 0, 6968, -128},          // built above the view at its left post
        {1, 40, 6968, 96},           // on the post
        {2, 58, 6968, 96},           // leaps across with a bolt
        {1, 135, 7303.98, 96},       //
        {3, 153, 7303.98, 96},       // leaps to the middle
        {1, 228, 7105.25, 160},      //
        {4, 246, 7105.25, 160},      // spreads its wings
        {5, 265, 7105.25, 160},      // rises with fans
        {6, 322, 7105.25, 5.8},      // swoops
        {7, 457, 6908.84, 5},        // sweeps dropping splitting bullets
        {8, 537, 7316.84, 5},        // dives at the player
        {9, 686, 7017.16, 139.898},  // climbs and sweeps back
        {10, 812, 7305.33, 21.0984}, // returns to a post
        {0, 819, 7304, 21.3984},     // and drops onto it
        {11, 841, 7304, 96},         // the ground barrage
        {12, 995, 7304, 96},         //
        {2, 1035, 7304, 96},         // and the round begins again
    };
    ASSERT_NO_FATAL_FAILURE(ExpectTimeline(timeline.Stamps(), expected));
    // Fans of six at 2.5 every 12 frames from t = 16 while it rises; five drops 15 frames apart; nine barrage
    // shots at 3.5.
    std::vector<Shot> expectedFans;
    for (int f : {34, 46})
        for (int n = 0; n < 6; ++n)
            expectedFans.push_back({f, 2.5});
    EXPECT_EQ(fans, expectedFans);
    EXPECT_EQ(drops, (std::vector<int>{18, 33, 48, 63, 78}));
    std::vector<Shot> expectedBarrage;
    for (int n = 0; n < 9; ++n)
        expectedBarrage.push_back({90 + 8 * n, 3.5});
    EXPECT_EQ(barrage, expectedBarrage);

    // Blows of 10 a piece, each a new attack once the hit-stop has passed.
    std::vector<int> hp;
    while (boss->Hp > 0 && hp.size() < 10) {
        Strike(boss, 10, 10);
        arena.Step();
        hp.push_back(boss->Hp);
        if (boss->Hp <= 0)
            break;
        ASSERT_TRUE(arena.StepUntil([] { return Frozen == 0 && HitStopRequest == 0; }, 100));
        arena.Step();
    }
    EXPECT_EQ(hp, (std::vector<int>{34, 24, 4, -16}));
    EXPECT_EQ(boss->State, 30) << "beaten on the ground";
    EXPECT_EQ(PendingSubMap, 1);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->Frame == 158; }, 300));
    EXPECT_EQ(Current().StageValue, 21) << "still on the arena through frame 157";
    arena.Step();
    EXPECT_EQ(boss->Frame, 159);
    EXPECT_EQ(Current().StageValue, 22) << "the switch asked for on frame 158 has happened";
    EXPECT_EQ(boss->GuardCollider, nullptr);
    arena.Step();
    EXPECT_EQ(boss->DeadFlag, 0);
    arena.Step();
    EXPECT_EQ(boss->DeadFlag, 1) << "on frame 160";
    EXPECT_EQ(Alive<FallingObjectTask>(arena.H).size(), 7u);
}
} // namespace
namespace {
// Spread wings: each tip, 8 px beyond its bar, faces outward (the left one mirrored), each plume is 56 x 32 below
// it, and the left hand's charge shows its core (sheet point (464, 0)) under the glow layers, here see-through.
TEST(WingedWarriorTaskTest, SpreadWingsShowTheirTipsPlumesAndAChargingHandsCore) {
    ArenaLayout layout = WingArena();
    layout.SeeThrough = [](int x, int y) { return x >= 368 && x < 464 && y < 64; };
    Arena arena(layout);
    WingedWarriorTask* boss = LandedBoss(arena);
    boss->WingSpread[0] = boss->WingSpread[1] = 8;
    boss->LeftArmSrcX = boss->RightArmSrcX = 192;
    boss->PlumeOn[0] = boss->PlumeOn[1] = 1;
    boss->HandCharge[0] = 1;
    boss->ChargeAmount[0] = 1.0;
    Enter(boss, 5); // nothing changes before its frame 10
    arena.Step();
    const int c = int(boss->PosX) + 32 - CameraX, y = int(boss->PosY); // (120, 96)
    const int plume = boss->PlumeSrcA[0];
    struct Probe {
        const char* Name;
        int Dx, Dy;
        uint32_t Colour;
    };
    const Probe probes[] = {
        {"right tip, first column", 48, 2, SheetPixel(272, 2)},
        {"right tip, last column", 79, 2, SheetPixel(303, 2)},
        {"left tip, mirrored", -80, 2, SheetPixel(303, 2)},
        {"left tip, mirrored", -49, 2, SheetPixel(272, 2)},
        {"left plume's last row, mirrored", -70, 38, SheetPixel(448 + 49, plume + 31)},
        {"below the left plume", -70, 39, 0xFF000000u},
        {"the core below the left arm", -51, 72, SheetPixel(464, 24)},
        {"the core's last row", -32 - 1, 79, SheetPixel(464 + 18, 31)},
        {"left of the core", -52, 72, 0xFF000000u},
        {"below the core", -51, 80, 0xFF000000u},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(arena.H.Pixel(c + p.Dx, y + p.Dy), p.Colour) << p.Name;
}

// Folded wings show each joint as its own piece; the third joint is a 32 x 32 square turned by 45 degrees at rest,
// a diamond on each side (every other piece see-through here).
TEST(WingedWarriorTaskTest, FoldedWingsShowTheirThirdJointsAsTurnedSquares) {
    ArenaLayout layout = WingArena();
    layout.SeeThrough = [](int x, int y) { return !(x >= 336 && x < 368 && y >= 128 && y < 160); };
    Arena arena(layout);
    WingedWarriorTask* boss = LandedBoss(arena);
    ASSERT_EQ(boss->WingSpread[1], 0);
    boss->LeftArmSrcX = boss->RightArmSrcX = 192;
    Enter(boss, 5);
    arena.Step();
    int lit = 0, left = 512, right = -1, top = 288, bottom = -1;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 512; ++x)
            if (arena.H.Pixel(x, y) != 0xFF000000u) {
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(lit, 1574);
    EXPECT_EQ(left, 90);
    EXPECT_EQ(right, 148);
    EXPECT_EQ(top, 97);
    EXPECT_EQ(bottom, 140);
    // The right wing's joint lies at (x + 32 + 7.59, y + 23.87): the square's middle there.
    EXPECT_EQ(arena.H.Pixel(127, 119), SheetPixel(352, 143));
}
} // namespace

namespace {
// Spreading its wings, it lets out its cry (sound 6) once, on frame 10 of the spread.
TEST(WingedWarriorTaskTest, SpreadingItsWingsItCriesOnFrameTen) {
    ArenaLayout layout = WingArena();
    layout.BeforeStart = [](Harness& h) { WriteOggVorbis(h.DataPath("se/damage.ogg").string(), 44100, 44100); };
    Arena arena(layout);
    WingedWarriorTask* boss = LandedBoss(arena);
    ASSERT_GE(SeHandles[SeDamage], 0);
    Enter(boss, 4);
    std::vector<int> cries; // frames of the spread in which the sound began
    for (int update = 0; update < 20 && boss->State == 4; ++update) {
        const int frame = boss->Frame;
        StopSoundPlayback(SeHandles[SeDamage]);
        arena.Step();
        if (IsSoundPlaying(SeHandles[SeDamage]) == 1)
            cries.push_back(frame);
    }
    EXPECT_EQ(cries, (std::vector<int>{10}));
}
} // namespace
