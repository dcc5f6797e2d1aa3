#include "bosses/RaiwallGearTask.h"

#include "bosses/HammerGroundFireTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/RaiwallGearWallTask.h"
#include "bosses/RingBoundBulletTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/OnlyCollisionTask.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/EnemyDoor3Task.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tests/bosses/ArenaFixture.h"
#include "tests/bosses/RaiwallArena.h"
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {
constexpr int View = RaiwallArena::ViewX;

std::array<int, 4> SegmentOf(const Character* c) {
    return {int(c->PosX), int(c->PosY), c->HitW, c->HitH};
}

std::array<int, 4> BoxRect(int index) {
    const SolidBox& b = SolidBoxes[index];
    return {b.Left, b.Top, b.Right, b.Bottom};
}

void FeedAttackId(Character* task, int id, int power = 1) {
    HitRecord attack;
    attack.Kind = HitKindPlayerAttack;
    attack.Power = power;
    attack.OtherType = id;
    Harness::FeedHit(task, attack);
}

// The door of a side takes its owner's request in the frame it is made: it clears the signal and opens.
bool DoorTookRequest(RaiwallArena& arena, int side) {
    for (EnemyDoor3Task* door : arena.H().Tasks<EnemyDoor3Task>())
        if (door->PosX == (side == 0 ? 8112 : 8448))
            return door->SpotClear == 1 || door->State != DoorWaitTrigger;
    return false;
}

void PutInState(RaiwallGearTask* boss, int state) {
    boss->State = state;
    boss->Frame = 0;
}
} // namespace

TEST(RaiwallGearTask, WaitsAboveTheArenaWithItsWallsUntilTheViewIsLockedThere) {
    RaiwallArena arena;
    auto* boss = new RaiwallGearTask();
    EXPECT_EQ(boss->TaskTable, TableEnemy);
    EXPECT_EQ(boss->DrawLayer, 18);
    EXPECT_EQ(boss->Persistent, 1);
    EXPECT_EQ(boss->Hp, 48);
    EXPECT_EQ(boss->Power, 2);
    EXPECT_EQ(boss->HitShape, ShapeNone);
    EXPECT_DOUBLE_EQ(boss->PosX, 8280);
    EXPECT_DOUBLE_EQ(boss->PosY, -288);
    EXPECT_EQ(boss->SheetStage, 31);

    arena.Step();
    auto walls = arena.H().Tasks<RaiwallGearWallTask>();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(boss->PartsBuilt, 1);
    EXPECT_EQ(boss->Walls[0]->WallSide, 0);
    EXPECT_EQ(boss->Walls[1]->WallSide, 1);
    // Its two doors in the walls open only when it asks.
    auto doors = arena.H().Tasks<EnemyDoor3Task>();
    ASSERT_EQ(doors.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(doors[i]->PosX, i == 0 ? 8112 : 8448);
        EXPECT_EQ(doors[i]->PosY, 176);
        EXPECT_EQ(doors[i]->Variant, 3);
        EXPECT_EQ(doors[i]->Phase, 40);
        EXPECT_EQ(doors[i]->Trigger, &boss->DoorSignal[i]);
    }

    struct Case {
        const char* Name;
        uint8_t Lock;
        int CameraX;
    };
    const Case waits[] = {
        {"no lock", 0, View},
        {"left and down locked", LockLeft | LockDown, View},
        {"locked short of the arena", LockLeft, 8016},
    };
    for (const Case& c : waits) {
        Maps[CurrentMap].ScrollLock = c.Lock;
        Maps[CurrentMap].CameraX = c.CameraX;
        arena.Step();
        EXPECT_EQ(boss->State, 0) << c.Name;
        EXPECT_DOUBLE_EQ(boss->PosY, -288) << c.Name;
        EXPECT_EQ(boss->WallSignal[0], -1) << c.Name;
    }

    Maps[CurrentMap].CameraX = View;
    RaiwallArena::Lock();
    arena.Step();
    EXPECT_EQ(boss->State, 1);
    EXPECT_DOUBLE_EQ(boss->PosY, -131);
    EXPECT_EQ(boss->WallSignal[0], 1);
    EXPECT_EQ(boss->WallSignal[1], 1);
    EXPECT_EQ(arena.H().Tasks<RaiwallGearWallTask>().size(), 2u) << "the walls are built once";
}

TEST(RaiwallGearTask, TakesNoHarmBeforeItsGaugeThenFallsToItsHomeAndStretchesTheRail) {
    RaiwallArena arena;
    auto* boss = new RaiwallGearTask();
    arena.Step();
    RaiwallArena::Lock();
    arena.Step();
    ASSERT_EQ(boss->State, 1);
    ASSERT_EQ(boss->Frame, 1);

    // A sweep over the whole view meets nothing while the boss has no shape.
    arena.Step(28);
    new WideAtkCollisionTask(View - 64, -400, 640, 800, 0);
    arena.Step();
    EXPECT_EQ(boss->Frame, 30) << "its update saw frame 29";
    EXPECT_EQ(boss->Hp, 48);
    EXPECT_EQ(arena.H().FindTask<BossLifeGaugeTask>(), nullptr);

    arena.Step();
    EXPECT_NE(arena.H().FindTask<BossLifeGaugeTask>(), nullptr);
    EXPECT_EQ(boss->GaugeBuilt, 1);
    EXPECT_DOUBLE_EQ(boss->VelY, 8.0);
    EXPECT_EQ(boss->HitShape, ShapeBox);

    ASSERT_TRUE(arena.H().RunUntil([&] { return boss->RailActive == 1; }, 60));
    EXPECT_EQ(boss->Frame, 71) << "the rail starts once the fall has stopped, 40 frames after it began";
    EXPECT_EQ(boss->RailSpan, 219);
    ASSERT_TRUE(arena.H().RunUntil([&] { return boss->State == 2; }, 60));
    EXPECT_EQ(boss->RailSpan, 416);
    EXPECT_EQ(boss->HomeY, 32);
    EXPECT_EQ(boss->WallSignal[0], 2);
    EXPECT_EQ(boss->WallSignal[1], 2);
    for (RaiwallGearWallTask* wall : arena.H().Tasks<RaiwallGearWallTask>()) {
        EXPECT_DOUBLE_EQ(wall->PosY, 0) << "risen long before";
        EXPECT_EQ(wall->State, 2) << "updated after the boss, the walls follow the rail from this frame on";
    }

    // Body centre 8320, view centre 8320: the rail runs from the left wall's face to the right wall.
    const std::array<int, 4> rects[6] = {
        {8112, 64, 8160, 96}, {8160, 64, 8208, 96}, {8208, 64, 8320, 96},
        {8320, 64, 8432, 96}, {8432, 64, 8480, 96}, {8480, 64, 8528, 96},
    };
    for (int b = 0; b < 6; ++b) {
        ASSERT_GE(boss->RailBox[b], 1) << b;
        if (boss->JointOpen[0] < 64 && boss->JointOpen[1] < 64) {
            EXPECT_EQ(BoxRect(boss->RailBox[b]), rects[b]) << "box " << b;
        }
    }
}

TEST(RaiwallGearTask, TheRailYieldsToAHangingPlayerAndToTheSinkingGlide) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    ASSERT_EQ(boss->State, 2);
    struct Case {
        const char* Name;
        int State, SrcX, SrcY;
        double X, Y;
        std::array<int, 4> LeftJoint;
        std::array<int, 4> LeftEnd;
    };
    const Case cases[] = {
        {"standing on the rail", 0, 0, 0, 8160, 16, {8160, 64, 8208, 96}, {8112, 64, 8160, 96}},
        {"hanging under the closed left joint", 3, 0, 0, 8160, 70, {-2000, -2000, -2000, -2000}, {8112, 64, 8160, 96}},
        {"hanging too low", 3, 0, 0, 8160, 86, {8160, 64, 8208, 96}, {8112, 64, 8160, 96}},
        {"hanging beside the joint", 3, 0, 0, 8100, 70, {8160, 64, 8208, 96}, {8112, 64, 8160, 96}},
        {"the glide that sinks through", 6, 384, 400, 8160, 16, {8160, 864, 8208, 896}, {8112, 864, 8160, 896}},
        {"another glide frame", 6, 384, 352, 8160, 16, {8160, 64, 8208, 96}, {8112, 64, 8160, 96}},
    };
    for (const Case& c : cases) {
        // Keep the joints shut and the body still while the placement is looked at.
        boss->ArmTimer[0] = boss->ArmTimer[1] = 0;
        boss->JointOpen[0] = boss->JointOpen[1] = 0;
        PutInState(boss, 2);
        PlayerState = c.State;
        PlayerSrcX = c.SrcX;
        PlayerSrcY = c.SrcY;
        RaiwallArena::PutPlayer(c.X, c.Y);
        arena.Step();
        EXPECT_EQ(BoxRect(boss->RailBox[1]), c.LeftJoint) << c.Name;
        EXPECT_EQ(BoxRect(boss->RailBox[0]), c.LeftEnd) << c.Name;
    }
}

TEST(RaiwallGearTask, ARailBoxThatFindsNoRoomIsAddedOnceTheTableHasRoom) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    int held = boss->RailBox[3];
    // Take every free entry, and the box itself away, so that the next placement finds no room.
    SolidBoxes[held].Kind = BoxFree;
    boss->RailBox[3] = -1;
    while (AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 0) > 0) {
    }
    boss->JointOpen[0] = boss->JointOpen[1] = 0;
    arena.Step();
    EXPECT_EQ(boss->RailBox[3], -1);
    EXPECT_EQ(boss->RailBox[2] >= 1, true);
    SolidBoxes[held].Kind = BoxFree;
    arena.Step();
    EXPECT_EQ(boss->RailBox[3], held);
    EXPECT_EQ(BoxRect(held)[0], int(boss->PosX) + 40);
}

// The knock-down moves the body by each frame's blow: one blow carries it one frame (the sideways push with it)
// and it lies where that left it; a blow that stays in contact (a downward attack held on it) drives it on to the
// floor line, sweeping the screen once as the body's bottom passes y 192. It recovers and comes back to the rail.
TEST(RaiwallGearTask, AHeavyBlowKnocksItDownOnlyAsFarAsEachFramesBlowCarriesIt) {
    struct Case {
        const char* Name;
        double PlayerX, PlayerY; // the player's top-left corner (32 x 48)
        bool Held;               // a heavy attack that stays on the body, rather than one fed blow
        double KnockVelX, KnockVelY;
        int Hp; // after the knock-down: the blow costs 1, the sweep (power 2) meets the body too
        std::vector<std::array<double, 2>> Path; // body position after each frame it moved in the knock-down
        double SweptFromY;                       // the body's y in the frame that swept; -1: no sweep
    };
    // The body rests at y 32.99.. on the rail (its home line is 32).
    const double y0 = 32.999999999999872;
    const Case cases[] = {
        {"one blow from below and right", 8400, 200, false, 6.0, 12.0, 47, {{8286, y0 + 12}}, -1},
        {"one blow from above and left", 8200, -40, false, -6.0, 6.0, 47, {{8274, y0 + 6}}, -1},
        {"one blow from straight below", 8300, 200, false, 0.0, 12.0, 47, {{8280, y0 + 12}}, -1},
        {"a held blow",
         8400,
         200,
         true,
         6.0,
         12.0,
         45,
         {{8286, y0 + 12},
          {8286, y0 + 24},
          {8286, y0 + 36},
          {8286, y0 + 48},
          {8286, y0 + 60},
          {8286, y0 + 72},
          {8286, y0 + 84},
          {8286, y0 + 96},
          {8286, y0 + 108},
          {8286, y0 + 120},
          {8286, y0 + 132}},
         y0 + 60},
    };
    for (const Case& c : cases) {
        RaiwallArena arena;
        auto* boss = arena.FightingBoss();
        ASSERT_EQ(boss->HomeY, 32) << c.Name;
        ASSERT_EQ(boss->PosY, y0) << c.Name;
        ASSERT_EQ(boss->PosX, 8280) << c.Name;
        RaiwallArena::PutPlayer(c.PlayerX, c.PlayerY);
        boss->ArmTimer[0] = boss->ArmTimer[1] = 30;
        boss->ChargeGlow = 0.5;
        OnlyCollisionTask* held = nullptr;
        if (c.Held) {
            held =
                new OnlyCollisionTask(8200, -100, 240, 400, ShapeBox, TablePlayerAttack, 0, 1, 0, nullptr, nullptr, 0);
            held->TypeId = 16;
        } else {
            FeedAttackId(boss, 16);
        }
        ASSERT_TRUE(arena.H().RunUntil([&] { return boss->State == 20; }, 3)) << c.Name;
        EXPECT_EQ(boss->Hp, 47) << c.Name;
        EXPECT_EQ(boss->VelX, c.KnockVelX) << c.Name;
        EXPECT_EQ(boss->VelY, c.KnockVelY) << c.Name;
        EXPECT_EQ(boss->ArmTimer[0], 0) << c.Name;
        EXPECT_EQ(boss->ChargeGlow, 0.0) << c.Name;

        std::vector<std::array<double, 2>> path{{boss->PosX, boss->PosY}};
        double sweptFrom = -1;
        int sweeps = 0;
        for (int n = 0; n < 80 && boss->State == 20; ++n) {
            double x = boss->PosX, y = boss->PosY;
            arena.Step();
            for (WideAtkCollisionTask* sweep : arena.H().Tasks<WideAtkCollisionTask>()) {
                if (sweep->Frame != 1)
                    continue;
                ++sweeps;
                sweptFrom = y;
                EXPECT_EQ(int(sweep->PosX), View - 64) << c.Name;
                EXPECT_EQ(sweep->HitW, 640) << c.Name;
                EXPECT_EQ(sweep->HitH, 480) << c.Name;
                EXPECT_EQ(sweep->WideAtkFrames, 1) << c.Name;
            }
            if (boss->PosX != x || boss->PosY != y)
                path.push_back({boss->PosX, boss->PosY});
        }
        if (held)
            held->DeadFlag = 1;
        EXPECT_EQ(boss->State, 9) << c.Name;
        EXPECT_EQ(path, c.Path) << c.Name;
        EXPECT_EQ(sweeps, sweptFrom < 0 ? 0 : 1) << c.Name;
        EXPECT_EQ(sweptFrom, c.SweptFromY) << c.Name;
        EXPECT_EQ(boss->VelX, 0.0) << c.Name;
        EXPECT_EQ(boss->VelY, 0.0) << c.Name;
        EXPECT_EQ(boss->Hp, c.Hp) << c.Name << ": a blow held on hurts once";

        // A pull (attack id 17) holds it down for as long as it lasts.
        for (int frame = 0; frame < 50; ++frame) {
            FeedAttackId(boss, 17, 0);
            arena.Step();
        }
        EXPECT_EQ(boss->State, 9) << c.Name;
        arena.Step();
        EXPECT_EQ(boss->State, 10) << c.Name;
        ASSERT_TRUE(arena.H().RunUntil([&] { return boss->State == 3; }, 300)) << c.Name;
        EXPECT_EQ(boss->PosY, 32) << c.Name;
        EXPECT_EQ(boss->Side, -1) << c.Name;
    }
}

// The run of the pattern's third step: the side beams start charging at frame 50, frame 60 picks a spot on the
// rail (screen x 96 + a number up to 240, drawn again while within 48 of the body) and runs there in 50 frames;
// at frame 110 the rise toward the drop already meets the step's end, so the body snaps to its home line and
// crosses on, its side beams never firing and the aimed drop never coming.
TEST(RaiwallGearTask, TheRunReachesARandomSpotAndEndsAtFrame110BeforeTheDrop) {
    struct Case {
        int Seed;    // the generator's seed as frame 60 begins
        int TargetX; // the body's left edge on screen at the end of the run
    };
    const Case cases[] = {
        {1, 309}, // the first draw, 213
        {2, 111}, // the first draw, 15: to the left
        {3, 321}, // 146 and 142 lie within 48 of the body (screen 216): 225
        {6, 307}, // 159, then 115, both too near: 211
        {9, 267}, // 171: 51 away, far enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seed);
        RaiwallArena arena;
        auto* boss = arena.FightingBoss();
        RaiwallArena::PutPlayer(8300, 200);
        ASSERT_TRUE(arena.H().RunUntil([&] { return boss->State == 3; }, 300));
        ASSERT_EQ(boss->Cycle, 2);
        const double x0 = boss->PosX, y0 = boss->PosY;
        ASSERT_EQ(x0, 8280);

        int sideStart = -1, runStart = -1, endFrame = -1, widestBeam = 0;
        double runVel = 0.0;
        bool level = true;
        while (boss->State == 3) {
            int frame = boss->Frame;
            if (frame == 60)
                SeedRandom(c.Seed);
            arena.Step();
            if (sideStart < 0 && boss->SideTimer[0] == 2 && boss->SideTimer[1] == 2)
                sideStart = frame;
            if (runStart < 0 && boss->VelX != 0.0) {
                runStart = frame;
                runVel = boss->VelX;
            }
            widestBeam = std::max({widestBeam, boss->SideBeam[0], boss->SideBeam[1]});
            if (boss->State == 3)
                level = level && boss->PosY == y0;
            else
                endFrame = frame;
            ASSERT_LT(frame, 400);
        }
        EXPECT_EQ(sideStart, 50);
        EXPECT_EQ(runStart, 60);
        EXPECT_EQ(runVel, (View + c.TargetX - x0) / 50);
        EXPECT_EQ(endFrame, 110);
        EXPECT_TRUE(level) << "no rise and no drop";
        EXPECT_EQ(widestBeam, 1) << "the side beams charged and never fired";
        EXPECT_EQ(boss->State, 4);
        EXPECT_NEAR(boss->PosX, View + c.TargetX, 1e-9);
        EXPECT_EQ(boss->PosY, 32.0) << "snapped to its home line";
        EXPECT_EQ(boss->VelX, 0.0);
        EXPECT_EQ(boss->VelY, 0.0);
        EXPECT_EQ(boss->SideTimer[0], 0);
        EXPECT_EQ(boss->SideTimer[1], 0);
    }
}

TEST(RaiwallGearTask, DamageEndsItFromAnyStateAndItOutlivesItsWallsThroughItsOwnMapSwitch) {
    struct Case {
        const char* Name;
        int State;
    };
    const Case cases[] = {{"in the joint beams", 2}, {"knocked down", 20}};
    for (const Case& c : cases) {
        RaiwallArena arena;
        auto* boss = arena.FightingBoss();
        boss->SideTimer[0] = 70; // a firing side beam
        boss->ArmTimer[1] = 139; // a joint beam about to fire
        arena.Step(2);
        ASSERT_NE(boss->ArmCollider[1], nullptr) << c.Name;
        if (c.State == 20) {
            FeedAttackId(boss, 16);
            arena.Step();
            ASSERT_EQ(boss->State, 20) << c.Name;
            arena.H().RunUntil([] { return Frozen == 0; }, 30);
        }
        boss->Hp = 1;
        FeedAttackId(boss, 99);
        PendingSubMap = -1;
        HitStopRequest = 0;
        arena.Step();
        EXPECT_EQ(boss->State, 30) << c.Name;
        EXPECT_EQ(boss->HitShape, ShapeNone) << c.Name;
        EXPECT_EQ(boss->GuardMeter, 0) << c.Name;
        EXPECT_EQ(ClearEnemyShots, 1) << c.Name;
        EXPECT_EQ(GeneratorsEnabled, 0) << c.Name;
        EXPECT_EQ(PendingSubMap, 1) << c.Name;
        EXPECT_GE(HitStopRequest, 15) << c.Name;
        EXPECT_EQ(BossDeathX[0], int(boss->PosX) + 40) << c.Name;
        EXPECT_EQ(boss->ArmTimer[1], 0) << c.Name;
        EXPECT_EQ(boss->ArmCollider[1], nullptr) << c.Name;
        EXPECT_EQ(boss->SideCollider[0], nullptr) << c.Name;
        for (auto* collider : boss->EmitCollider)
            EXPECT_EQ(collider, nullptr) << c.Name;
        auto sweeps = arena.H().Tasks<WideAtkCollisionTask>();
        bool longSweep = false;
        for (WideAtkCollisionTask* sweep : sweeps)
            longSweep =
                longSweep || (sweep->WideAtkFrames == 300 && sweep->HitW == 640 && int(sweep->PosX) == View - 64);
        EXPECT_TRUE(longSweep) << c.Name;

        ASSERT_TRUE(arena.H().RunUntil([&] { return boss->State == 31; }, 400)) << c.Name;
        EXPECT_DOUBLE_EQ(boss->PosY, 64) << c.Name;
        EXPECT_EQ(boss->RailSpan, 212) << c.Name;
        arena.Step(2);
        EXPECT_EQ(boss->LeftRail, 0) << c.Name;
        EXPECT_EQ(boss->RailActive, 0) << c.Name;
        for (int index : boss->RailBox)
            EXPECT_EQ(index, -1) << c.Name;

        // Its kept-task switch ends the walls; the boss lives on two frames more, then goes.
        ASSERT_TRUE(arena.H().RunUntil([&] { return arena.H().Tasks<RaiwallGearWallTask>().empty(); }, 200)) << c.Name;
        ASSERT_EQ(arena.H().FindTask<RaiwallGearTask>(), boss) << c.Name;
        EXPECT_EQ(boss->State, 31) << c.Name;
        EXPECT_EQ(boss->Frame, 90) << c.Name;
        arena.Step(2);
        EXPECT_EQ(boss->DeadFlag, 1) << c.Name << ": at frame 91";
        arena.Step();
        EXPECT_EQ(arena.H().FindTask<RaiwallGearTask>(), nullptr) << c.Name;
        EXPECT_EQ(ClearEnemyShots, 0) << c.Name << ": the boss's end lets shots fly again";
    }
}

TEST(RaiwallGearTask, MouthBulletsFollowTheRhythmOnlyWhileThePlayerIsAboveTheMouth) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    // Below the body: the rhythm never starts.
    arena.Step(120);
    EXPECT_EQ(boss->ShotClock, 0);
    EXPECT_TRUE(arena.H().Tasks<EnemyBulletTask>().empty());

    RaiwallArena::PutPlayer(8300, 0); // centre y 24, above the mouth
    ASSERT_TRUE(arena.H().RunUntil([&] { return boss->ShotTimer[0] == 20; }, 100));
    EXPECT_EQ(boss->ShotClock, 61);
    EXPECT_GE(Distance(boss->ShotOffX[0], boss->ShotOffY[0], boss->ShotOffX[1], boss->ShotOffY[1]), 9.0);
    int offX = boss->ShotOffX[0], offY = boss->ShotOffY[0];
    double x = boss->PosX, y = boss->PosY;
    arena.Step(15);
    EXPECT_EQ(boss->ShotTimer[1], 20) << "the second beat takes the idle timer";
    EXPECT_EQ(boss->ShotTimer[0], 5);
    arena.Step(5);
    EXPECT_EQ(boss->ShotTimer[0], 0);
    EXPECT_TRUE(arena.H().Tasks<EnemyBulletTask>().empty());
    arena.Step();
    EXPECT_EQ(boss->ShotTimer[0], -1);
    auto bullets = arena.H().Tasks<EnemyBulletTask>();
    ASSERT_EQ(bullets.size(), 1u) << "21 frames after its timer was set";
    EXPECT_EQ(bullets[0]->Kind, 1);
    // It has made its first step toward the player already.
    EXPECT_NEAR(bullets[0]->PosX - bullets[0]->VelX, int(x) + 31 + offX, 1e-9);
    EXPECT_NEAR(bullets[0]->PosY - bullets[0]->VelY, int(y) + 7 + offY, 1e-9);
    EXPECT_NEAR(std::hypot(bullets[0]->VelX, bullets[0]->VelY), 3.5, 1e-9);
}

TEST(RaiwallGearTask, AJointBeamOpensChargesFiresAndFadesWithItsColliderOnlyWhileFiring) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    ASSERT_TRUE(arena.H().RunUntil([&] { return boss->ArmTimer[0] > 0 || boss->ArmTimer[1] > 0; }, 40));
    int k = boss->ArmTimer[0] > 0 ? 0 : 1;
    EXPECT_EQ(boss->Side, k);
    EXPECT_TRUE(DoorTookRequest(arena, 1 - k)) << "the door of the other side was asked to open";
    EXPECT_FALSE(DoorTookRequest(arena, k));
    EXPECT_EQ(boss->ArmX[k], k == 0 ? 8184 : 8456) << "written by the drawing: the joint's centre";
    ASSERT_EQ(boss->ArmTimer[k], 2);
    EXPECT_EQ(boss->JointOpen[k], 32);

    arena.Step(58);
    EXPECT_EQ(boss->ArmTimer[k], 60);
    EXPECT_EQ(boss->ArmBeam[k], 0);
    EXPECT_EQ(boss->JointOpen[k], 192);
    arena.Step();
    EXPECT_EQ(boss->ArmBeam[k], 1);
    arena.Step(79);
    EXPECT_EQ(boss->ArmBeam[k], 1);
    EXPECT_EQ(boss->ArmCollider[k], nullptr);
    EXPECT_TRUE(arena.H().Tasks<HammerGroundFireTask>().empty());
    arena.Step();
    EXPECT_EQ(boss->ArmBeam[k], 2);
    EXPECT_EQ(boss->ArmWidth[k], 16);
    // The beam sets the floor on fire from the joint outward, 34 px and 4 frames apart, between the walls.
    int fires = 0;
    for (HammerGroundFireTask* fire : arena.H().Tasks<HammerGroundFireTask>()) {
        int away = std::abs(fire->FireBaseX - boss->ArmX[k]);
        EXPECT_EQ(away % 34, 17) << fire->FireBaseX;
        EXPECT_EQ(fire->FireDelay, 4 * (away / 34 + 1)) << fire->FireBaseX;
        EXPECT_EQ(fire->FireBaseY, 256);
        EXPECT_GT(fire->FireBaseX, 8112);
        EXPECT_LT(fire->FireBaseX, 8528);
        ++fires;
    }
    EXPECT_EQ(fires, 12) << "ten toward the far wall, two toward the near one";
    OnlyCollisionTask* collider = boss->ArmCollider[k];
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->TaskTable, TableEnemyShot);
    EXPECT_EQ(collider->Power, 2);
    EXPECT_EQ(int(collider->PosX), boss->ArmX[k] - 8);
    EXPECT_EQ(int(collider->PosY), 32 + 48);
    EXPECT_EQ(collider->HitW, 16);
    EXPECT_EQ(collider->HitH, 256 - 80) << "down to the floor";
    arena.Step(20);
    EXPECT_EQ(boss->ArmBeam[k], 3);
    EXPECT_EQ(boss->ArmWidth[k], 15);
    EXPECT_EQ(boss->ArmCollider[k], nullptr);
    arena.Step(19);
    EXPECT_EQ(boss->ArmWidth[k], 0);
    arena.Step();
    EXPECT_EQ(boss->ArmTimer[k], 0);
    arena.Step();
    EXPECT_EQ(boss->ArmBeam[k], 0);
}

TEST(RaiwallGearTask, TheEmitterPatternLeavesTheBeamsAroundTheBodyOffAndAimsAtThePlayersSide) {
    struct Case {
        const char* Name;
        int ScreenX; // the body's left edge on screen
        int Side;
        std::array<int, 5> UpOff, DownOff; // emitters whose beam stays off, -1 for none
    };
    const Case cases[] = {
        {"body on the left", 112, 0, {1, 2, 3, 0, 4}, {1, 2, 3, -1, -1}},
        {"body on the right", 320, 1, {1, 7, 8, 6, 10}, {1, 7, 8, -1, -1}},
    };
    for (const Case& c : cases) {
        RaiwallArena arena;
        auto* boss = arena.FightingBoss();
        PutInState(boss, 5);
        boss->PosX = View + c.ScreenX;
        arena.Step(3);
        EXPECT_EQ(boss->Side, c.Side) << c.Name;
        for (int i = 0; i < 11; ++i) {
            bool upOff = std::find(c.UpOff.begin(), c.UpOff.end(), i) != c.UpOff.end();
            bool downOff = std::find(c.DownOff.begin(), c.DownOff.end(), i) != c.DownOff.end();
            EXPECT_EQ(boss->EmitTimer[i][0] > 0, !upOff) << c.Name << " up " << i;
            EXPECT_EQ(boss->EmitTimer[i][1] > 0, !downOff) << c.Name << " down " << i;
        }
        EXPECT_EQ(boss->EmitTimer[11][0], 0);
        EXPECT_EQ(boss->SideTimer[0], 2);

        // Below the rail: the downward beams, the outer ones slanting outward.
        RaiwallArena::PutPlayer(8300, 200);
        arena.Step(62);
        ASSERT_EQ(boss->EmitBeam[0][1], 2) << c.Name;
        OnlyCollisionTask* outer = boss->EmitCollider[c.Side == 0 ? 0 : 10];
        ASSERT_NE(outer, nullptr) << c.Name;
        EXPECT_EQ(outer->HitShape, ShapeSegment);
        EXPECT_EQ(int(outer->PosX), c.Side == 0 ? View + 80 - 5 : View + 432 + 5) << c.Name;
        EXPECT_EQ(int(outer->PosY), int(boss->PosY) + 64) << c.Name;
        EXPECT_EQ(outer->HitW, c.Side == 0 ? -15 : 15) << c.Name;
        EXPECT_EQ(outer->HitH, 48) << c.Name;
        OnlyCollisionTask* middle = boss->EmitCollider[5];
        ASSERT_NE(middle, nullptr) << c.Name;
        EXPECT_EQ(int(middle->PosX), View + 256 - 3) << c.Name << ": leaning toward the player's centre (8316)";
        EXPECT_EQ(middle->HitH, 60);
        EXPECT_EQ(boss->EmitCollider[1] == nullptr || int(boss->EmitCollider[1]->PosX) < View - 900, true);
    }
}

TEST(RaiwallGearTask, ASideBeamBladeStaysAtTheBodysSideUntilItFiresBelow) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    ASSERT_NE(boss->SideCollider[0], nullptr);
    ASSERT_NE(boss->SideCollider[1], nullptr);
    int x = int(boss->PosX), y = int(boss->PosY);
    EXPECT_EQ(SegmentOf(boss->SideCollider[0]), (std::array<int, 4>{x - 40, y + 20, 40, -16}));
    EXPECT_EQ(SegmentOf(boss->SideCollider[1]), (std::array<int, 4>{x + 80, y + 4, 40, 16}));
    boss->SideTimer[0] = boss->SideTimer[1] = 61;
    arena.Step(3); // firing from 61, its step moving to 1 at 63
    EXPECT_EQ(boss->SideBeam[0], 2);
    EXPECT_EQ(boss->SideAnim[0], 1);
    EXPECT_EQ(SegmentOf(boss->SideCollider[0]), (std::array<int, 4>{x + 5, y + 82, -15, 48}));
    EXPECT_EQ(int(boss->SideCollider[1]->PosX), x + 75);
}

TEST(RaiwallGearTask, WallsAndDoorsThatOutliveTheirBossStopReadingIt) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    arena.Step();
    auto walls = arena.H().Tasks<RaiwallGearWallTask>();
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(walls[0]->State, 2);
    boss->DeadFlag = 1;
    arena.Step();
    ASSERT_EQ(arena.H().FindTask<RaiwallGearTask>(), nullptr);
    for (RaiwallGearWallTask* wall : walls) {
        EXPECT_EQ(wall->Signal, nullptr);
        EXPECT_EQ(wall->GearY, nullptr);
    }
    auto doors = arena.H().Tasks<EnemyDoor3Task>();
    ASSERT_EQ(doors.size(), 2u);
    for (EnemyDoor3Task* door : doors)
        EXPECT_EQ(door->Trigger, nullptr) << "its doors stop listening to it";
    arena.Step(3);
    double y = walls[0]->PosY;
    arena.Step(5);
    EXPECT_EQ(walls[0]->PosY, y);
}

TEST(RaiwallGearTask, TheRingShotChargesInTheFirstCycleOnlyAndLeavesTheMouthAtTheRingSpeed) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    PutInState(boss, 8);
    boss->Cycle = 0;
    boss->Side = -1;
    boss->ArmTimer[0] = boss->ArmTimer[1] = 0;
    ASSERT_TRUE(arena.H().RunUntil([&] { return boss->Frame == 70; }, 80));
    EXPECT_DOUBLE_EQ(boss->ChargeGlow, 1.0);
    EXPECT_EQ(boss->Cycle, 1);
    EXPECT_GE(boss->Side, 0);
    EXPECT_TRUE(DoorTookRequest(arena, 1 - boss->Side));
    EXPECT_TRUE(arena.H().Tasks<RingBoundBulletTask>().empty());
    arena.Step();
    EXPECT_EQ(boss->ChargeGlow, 0.0);
    auto rings = arena.H().Tasks<RingBoundBulletTask>();
    ASSERT_EQ(rings.size(), 1u);
    RingBoundBulletTask* ring = rings[0];
    EXPECT_NEAR(std::hypot(ring->VelX, ring->VelY), 3.5, 1e-9);
    double angle = std::fabs(std::atan2(ring->VelX, -ring->VelY)) * 180 / 3.141592653589793;
    EXPECT_GE(angle, 144.0 - 15 - 1e-9) << "thrown downward, to one side";
    EXPECT_LE(angle, 144.0 + 15 + 1e-9);
    EXPECT_EQ(ring->Flip, ring->VelX <= 0 ? 1 : 0);
    // It took its first step in the frame it was thrown.
    EXPECT_NEAR(ring->PosX - ring->VelX, int(boss->PosX) + 40, 1e-9);
    EXPECT_NEAR(ring->PosY - ring->VelY, int(boss->PosY) + 68, 1e-9);

    // The second cycle throws nothing; then the loop starts over with the joint beams.
    ASSERT_TRUE(arena.H().RunUntil([&] { return boss->State == 2; }, 200));
    EXPECT_EQ(boss->Cycle, 0);
    EXPECT_EQ(boss->ChargeGlow, 0.0);
    EXPECT_EQ(arena.H().Tasks<RingBoundBulletTask>().size(), 1u);
}

TEST(RaiwallGearTask, AnotherKeptTaskSwitchWhileItWaitsLeavesItsCollidersWithIt) {
    RaiwallArena arena;
    auto* boss = new RaiwallGearTask();
    arena.Step(2);
    ASSERT_NE(boss->SideCollider[0], nullptr) << "the blades at its sides exist from the start";
    ASSERT_EQ(boss->SideCollider[0]->Persistent, 1);
    // Some other defeat leads on to the next map, keeping the tasks that persist: the boss does.
    EXPECT_EQ(arena.H().StartMapScene("./map/test.txt", true), -5);
    ASSERT_EQ(arena.H().FindTask<RaiwallGearTask>(), boss);
    EXPECT_TRUE(arena.H().Tasks<RaiwallGearWallTask>().empty()) << "the walls do not persist";
    EXPECT_EQ(boss->Walls[0], nullptr);
    EXPECT_EQ(boss->Walls[1], nullptr);
    arena.Step(3);
    ASSERT_NE(boss->SideCollider[1], nullptr);
    EXPECT_EQ(int(boss->SideCollider[1]->PosX), int(boss->PosX) + 80);
}

// The whole fight through the real frame loop, on an arena whose map names the next one: the boss waits for the
// lock, enters and stretches its rail, runs its pattern twice round, is knocked down once, recovers, and is worn
// down by blows until it bursts and leads on to the next map with the tasks kept. The table pins each change of
// state by the frame (counted from the lock), the body's position and its hit points.
TEST(RaiwallGearTask, AWholeFightFromTheLockToTheNextMap) {
    ArenaLayout layout;
    layout.WidthTiles = 540;
    layout.CameraX = View;
    layout.Stage = 31;
    layout.NextStage = 32;
    layout.Graphic = "raiwall";
    layout.FloorRow = [](int) { return 16; };
    Arena arena(layout);
    ScrollMinX = View;
    ScrollMaxX = View + 512;
    arena.PlaceObserver(8300, 208); // on the floor below the rail
    auto* boss = new RaiwallGearTask();
    arena.Step();
    Maps[CurrentMap].ScrollLock = LockLeft;

    struct Change {
        int T, State, X, Y, Hp;
        bool operator==(const Change&) const = default;
    };
    const std::vector<Change> expected = {
        {0, 0, 8280, -288, 48},   {1, 1, 8280, -131, 48},   {100, 2, 8280, 32, 48},   {364, 3, 8280, 32, 48},
        {474, 4, 8399, 32, 48},   {684, 5, 8176, 32, 48},   {836, 6, 8176, 112, 48},  {972, 7, 8176, 32, 48},
        {1102, 8, 8280, 32, 48},  {1366, 2, 8280, 32, 48},  {1630, 3, 8280, 32, 48},  {1740, 4, 8330, 32, 48},
        {1901, 20, 8223, 44, 47}, {1918, 9, 8223, 44, 47},  {1959, 10, 8225, 44, 47}, {2080, 3, 8384, 32, 44},
        {2190, 4, 8269, 32, 38},  {2400, 5, 8384, 32, 29},  {2556, 6, 8384, 112, 14}, {2692, 7, 8384, 32, 2},
        {2701, 30, 8381, 32, -4}, {2950, 31, 8280, 64, -4},
    };
    std::vector<Change> seen;
    int t = 0;
    for (; t < 4000 && !arena.H.Tasks<RaiwallGearTask>().empty(); ++t) {
        if (seen.empty() || boss->State != seen.back().State)
            seen.push_back({t, boss->State, int(boss->PosX), int(boss->PosY), boss->Hp});
        // A downward blow while it crosses, then a blow of 3 (doubled against the broken guard) every second.
        if (t == 1900)
            FeedAttackId(boss, 16);
        if (t >= 2000 && t % 60 == 0 && Frozen == 0 && boss->State < 20)
            FeedAttackId(boss, 10, 3);
        arena.Step();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(t, 3042) << "gone at frame 91 of its burst";
    EXPECT_EQ(Maps[CurrentMap].StageValue, 32) << "the next map, loaded by the hit-stop of the last blow";
    EXPECT_EQ(GameMode, 0);
    EXPECT_EQ(ScrollX, View);
    EXPECT_TRUE(arena.H.Tasks<RaiwallGearWallTask>().empty()) << "the walls end with the arena's map";
}

// The charge sound of the mouth bullets keeps the rhythm (beats 60, 75 and 90 of every 180 frames of the clock)
// whether or not a bullet timer is free to start; a busy timer just counts on.
TEST(RaiwallGearTask, TheMouthChargeSoundsOnEveryBeatEvenWithBothBulletsBusy) {
    struct Case {
        const char* Name;
        int Clock;
        int Timers[2];
        bool Sounds;
        int TimersAfter[2];
    };
    const Case cases[] = {
        {"both busy on beat 60", 60, {10, 12}, true, {9, 11}},
        {"both busy on beat 75", 255, {3, 1}, true, {2, 0}},
        {"both busy on beat 90", 90, {5, 7}, true, {4, 6}},
        {"one free on beat 75", 75, {-1, 12}, true, {20, 11}},
        {"both busy off the beat", 61, {10, 12}, false, {9, 11}},
        {"both free off the beat", 89, {-1, -1}, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        // The charge sound (effect 4) is a 10-second file here, so that a play shows as one frame of playback.
        RaiwallArena arena([](Harness& h) { WriteOggVorbis(h.DataPath("se/charge.ogg").string(), 44100, 10 * 44100); });
        auto* boss = arena.FightingBoss();
        RaiwallArena::PutPlayer(8300, 0); // centre y 24: above the mouth, so the clock runs
        boss->Frame = 40;                 // a quiet frame of the joint-beam step: nothing else charges
        boss->ShotClock = c.Clock;
        boss->ShotTimer[0] = c.Timers[0];
        boss->ShotTimer[1] = c.Timers[1];
        StopSoundPlayback(SeHandles[4]);
        arena.Step();
        EXPECT_EQ(HeadlessSoundPosition(SeHandles[4]) == 735, c.Sounds) << c.Name;
        EXPECT_EQ(boss->ShotTimer[0], c.TimersAfter[0]) << c.Name;
        EXPECT_EQ(boss->ShotTimer[1], c.TimersAfter[1]) << c.Name;
        EXPECT_EQ(boss->ShotClock, c.Clock + 1) << c.Name;
    }
}

// A joint beam that reaches its firing frame sets the floor on fire and stands as a hazard only while the boss
// has hit points left.
TEST(RaiwallGearTask, AJointBeamFiredAtNoHitPointsLightsNoFireAndHurtsNothing) {
    struct Case {
        int Hp;
        size_t Fires;
        bool Collider;
    };
    const Case cases[] = {{1, 12, true}, {0, 0, false}};
    for (const Case& c : cases) {
        RaiwallArena arena;
        auto* boss = arena.FightingBoss();
        boss->Frame = 40;
        ASSERT_EQ(boss->ArmX[0], 8184) << "the left joint has been drawn";
        boss->ArmTimer[0] = 140;
        boss->Hp = c.Hp;
        arena.Step();
        EXPECT_EQ(boss->ArmBeam[0], 2) << c.Hp;
        EXPECT_EQ(boss->ArmWidth[0], 16) << c.Hp;
        EXPECT_EQ(arena.H().Tasks<HammerGroundFireTask>().size(), c.Fires) << c.Hp;
        EXPECT_EQ(boss->ArmCollider[0] != nullptr, c.Collider) << c.Hp;
    }
}

// While it dies the body burns: three flames every 8 frames and the burning sound (effect 8) on every second of them,
// from frame 2 until the burst at frame 233.
TEST(RaiwallGearTask, TheDyingBodyBurnsWithItsSoundEvery16Frames) {
    // A 10-second file, so that a play shows as one frame of playback.
    RaiwallArena arena([](Harness& h) { WriteOggVorbis(h.DataPath("se/dragon.ogg").string(), 44100, 10 * 44100); });
    auto* boss = arena.FightingBoss();
    boss->Hp = 1;
    FeedAttackId(boss, 99);
    arena.Step();
    ASSERT_EQ(boss->State, 30);
    std::vector<int> burns;
    for (int n = 0; n < 400 && boss->State == 30; ++n) {
        const int frame = boss->Frame;
        StopSoundPlayback(SeHandles[8]);
        arena.Step();
        if (IsSoundPlaying(SeHandles[8]) == 1)
            burns.push_back(frame);
    }
    EXPECT_EQ(boss->State, 31);
    std::vector<int> expected;
    for (int frame = 2; frame < 233; frame += 16)
        expected.push_back(frame);
    EXPECT_EQ(burns, expected);
}

// With the player above the rail line, a firing emitter's upward beam hurts from the first step of its flicker
// and through both of its pictures, leaning 3 pixels toward the player's centre.
TEST(RaiwallGearTask, AnUpwardBeamHurtsThroughBothPicturesOfItsFlicker) {
    RaiwallArena arena;
    auto* boss = arena.FightingBoss();
    PutInState(boss, 7); // recentring: the body stays still and starts no beam of its own for a while
    boss->Frame = 20;
    boss->VelX = boss->VelY = 0.0;
    boss->ArmTimer[0] = boss->ArmTimer[1] = 0;
    boss->SideTimer[0] = boss->SideTimer[1] = 0;
    for (auto& timers : boss->EmitTimer)
        timers[0] = timers[1] = 0;
    boss->EmitTimer[5][0] = 61;
    RaiwallArena::PutPlayer(8300, -20); // centre (8316, 4)
    struct Step {
        int Timer; // the emitter's count in this frame
        int Anim;
        bool Hurts;
    };
    const Step steps[] = {
        {61, 0, false}, {62, 0, false}, {63, 1, true}, {64, 1, true}, {65, 1, true},
        {66, 2, true},  {67, 2, true},  {68, 2, true}, {69, 1, true},
    };
    for (const Step& s : steps) {
        arena.Step();
        EXPECT_EQ(boss->EmitAnim[5][0], s.Anim) << s.Timer;
        OnlyCollisionTask* beam = boss->EmitCollider[5];
        EXPECT_EQ(beam != nullptr, s.Hurts) << s.Timer;
        if (beam) {
            EXPECT_EQ(SegmentOf(beam), (std::array<int, 4>{View + 256 - 3, int(boss->PosY) - 32, 0, 60})) << s.Timer;
        }
    }
}
