// The Valvarm on a one-screen map, driven through the real frame loop. No player task runs (stage 21 has no
// score attack): the tests publish the player's position themselves.
#include "bosses/ValvarmTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/MagicGemFromBossTask.h"
#include "bosses/SiliusBladerTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/Progress.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "player/TovikEnemyGenerateTask.h"
#include "player/TovikPlayerTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/ArenaFixture.h"
#include "tests/bosses/HeliFixture.h"
#include "tests/core/FixtureFiles.h"
#include "tests/core/TestTasks.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double TenDegrees = 10.0 * Pi / 180.0;

// Built where the helicopter's hatch would drop it: it leaps right and comes back onto its perch at (280, 72).
struct ValvarmScene {
    explicit ValvarmScene(const SceneMap& map = SceneMap{}) : Scene(map) {
        PlacePlayer(264.0, 240.0); // below the perch
        Boss = new ValvarmTask(320, 150, &Signal);
    }

    // Runs frames until the boss's next update: a hit-stop freezes it meanwhile.
    void StepBoss() {
        int before = Boss->Frame;
        int state = Boss->State;
        Scene.H.RunUntil([&] { return Boss->Frame != before || Boss->State != state || Boss->DeadFlag; }, 40);
    }
    bool ReachState(int32_t state, int frames = 400) {
        return Scene.H.RunUntil([&] { return Boss->State == state; }, frames);
    }
    Harness& H() { return Scene.H; }

    ScoreAttackScene Scene;
    int32_t Signal = 0;
    ValvarmTask* Boss = nullptr;
};

double AngleGap(double a, double b) {
    return std::fabs(WrapAngle(a - b, -Pi, Pi));
}
} // namespace

TEST(ValvarmTask, EmergesFromBlackThenLeapsOutOfReachUntilItsFourthFrameAndLandsOnItsPerch) {
    ValvarmScene s;
    ValvarmTask* boss = s.Boss;
    EXPECT_EQ(boss->TaskTable, TableEnemy);
    EXPECT_EQ(boss->DrawLayer, 19);
    EXPECT_EQ(boss->Hp, 44);
    EXPECT_EQ(boss->ValvarmGuard, 48);
    EXPECT_EQ(boss->HitShape, ShapeNone);
    EXPECT_EQ(boss->StartX, 284);
    EXPECT_EQ(boss->StartY, 106);
    EXPECT_EQ(boss->ArmMode, ValvarmTask::ArmTrail);
    for (int k = 0; k < ValvarmTask::ArmEntries; ++k) {
        EXPECT_EQ(boss->ArmX[k], 320.0);
        EXPECT_EQ(boss->ArmBright[k][0], 0) << "black at first";
    }

    s.Scene.Step();
    ASSERT_NE(s.H().FindTask<BossLifeGaugeTask>(), nullptr);
    EXPECT_EQ(s.H().FindTask<BossLifeGaugeTask>()->BossHpRef[0], &boss->Hp);
    for (int k = 0; k <= 6; ++k)
        EXPECT_EQ(boss->ArmBright[k][2], 13) << k;
    EXPECT_EQ(boss->ArmBright[7][0], 0) << "only the body and six segments are used";
    s.Scene.Step(18);
    EXPECT_EQ(boss->State, ValvarmTask::Appearing);
    s.Scene.Step();
    EXPECT_EQ(boss->State, ValvarmTask::LeapingOut) << "after 20 frames";
    EXPECT_EQ(boss->ArmBright[6][1], 255);

    for (int frame = 1; frame <= 3; ++frame) {
        s.Scene.Step();
        EXPECT_EQ(boss->HitShape, ShapeNone) << "frame " << frame << " of the leap";
    }
    s.Scene.Step();
    EXPECT_EQ(boss->HitShape, ShapeCircle) << "from the fourth frame";
    EXPECT_EQ(boss->HitW, 24);
    EXPECT_EQ(boss->HurtW, 33);
    EXPECT_GT(boss->PosX, 320.0) << "thrown to the right first";

    double highest = boss->PosX;
    while (boss->State == ValvarmTask::LeapingOut && s.H().Frame() < 400) {
        s.Scene.Step();
        highest = std::max(highest, boss->PosX);
        EXPECT_EQ(boss->ShowSilhouette, boss->State == ValvarmTask::LeapingOut ? 1 : 0);
    }
    EXPECT_GT(highest, 400.0);
    ASSERT_EQ(boss->State, ValvarmTask::Aiming);
    EXPECT_NEAR(boss->PosX, 280.0, 1e-9);
    EXPECT_NEAR(boss->PosY, 72.0, 1e-9);
    EXPECT_EQ(boss->DrawLayer, 16);
}

TEST(ValvarmTask, SegmentsHurtOnlyOnceTheyHaveLeftTheHatchBy64Pixels) {
    ValvarmScene s;
    ValvarmTask* boss = s.Boss;
    bool left[7] = {};
    while (boss->State <= ValvarmTask::Aiming && s.H().Frame() < 300) {
        s.Scene.Step();
        for (int k = 1; k <= 6; ++k) {
            left[k] = left[k] || boss->ArmX[k] > boss->StartX + 64;
            OnlyCollisionTask* collider = boss->SegmentColliders[k - 1];
            ASSERT_EQ(collider != nullptr, left[k]) << "segment " << k << " at " << boss->ArmX[k];
            if (!collider)
                continue;
            EXPECT_EQ(collider->TaskTable, TableEnemyShot);
            EXPECT_EQ(collider->HitShape, ShapeCircle);
            EXPECT_EQ(collider->HitW, 13);
            EXPECT_EQ(collider->Power, 2);
            EXPECT_EQ(collider->PosX, boss->ArmX[k]);
            EXPECT_EQ(collider->PosY, boss->ArmY[k]);
        }
        if (boss->State == ValvarmTask::Aiming)
            break;
    }
    EXPECT_TRUE(left[1]) << "the segments followed the leap";
}

TEST(ValvarmTask, TheArmTurnsAtMostTenDegreesAFrameTheShortWayToThePlayer) {
    ValvarmScene s;
    ValvarmTask* boss = s.Boss;
    ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming));
    struct Case {
        const char* Name;
        double PlayerX, PlayerY; // the player's corner; its centre is 16 px right and below
    };
    const Case cases[] = {
        {"straight below", 264, 240},
        {"level on the right", 464, 56},
        {"above on the left, across the turn's end", 100, -120},
        {"above on the right", 400, -150},
    };
    for (const Case& c : cases) {
        PlacePlayer(c.PlayerX, c.PlayerY);
        double aim = AngleBetween(0.0, 32.0, c.PlayerX + 16 - 280.0, c.PlayerY + 16 - 72.0);
        int frames = 0;
        while (AngleGap(boss->ArmAngle, aim) > 1e-12 && frames < 40) {
            double before = boss->ArmAngle;
            double gap = AngleGap(before, aim);
            s.StepBoss();
            ++frames;
            ASSERT_EQ(boss->State, ValvarmTask::Aiming) << c.Name;
            EXPECT_LE(AngleGap(boss->ArmAngle, before), TenDegrees + 1e-12) << c.Name;
            EXPECT_LT(AngleGap(boss->ArmAngle, aim), gap) << c.Name << ": the short way round";
            EXPECT_GE(boss->ArmAngle, -Pi);
            EXPECT_LE(boss->ArmAngle, Pi);
        }
        EXPECT_NEAR(boss->AimAngle, aim, 1e-12) << c.Name;
        EXPECT_LT(frames, 40) << c.Name;
    }
}

TEST(ValvarmTask, FiresThreeAnnouncedVolleysEightyFramesApartThenHopsTwiceTowardThePlayerAndLeapsBack) {
    ValvarmScene s;
    ValvarmTask* boss = s.Boss;
    ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming));
    std::vector<int> chargeFrames, volleyFrames;
    int lastCharging = 0;
    while (boss->State == ValvarmTask::Aiming && s.H().Frame() < 1000) {
        s.StepBoss();
        int frame = boss->Frame - 1;
        if (boss->Charging && !lastCharging) {
            chargeFrames.push_back(frame);
            EXPECT_EQ(boss->ChargeTimer, 29) << "30, less this frame's step";
        }
        lastCharging = boss->Charging;
        std::multiset<double> speeds;
        for (EnemyBulletTask* bullet : s.H().Tasks<EnemyBulletTask>()) {
            if (bullet->Frame != 1)
                continue; // only those built in this frame (and moved once by their own update)
            speeds.insert(std::round(std::hypot(bullet->VelX, bullet->VelY) * 10.0) / 10.0);
            EXPECT_NEAR(bullet->PosX - bullet->VelX, boss->ArmTipX, 1e-9);
            EXPECT_NEAR(bullet->PosY - bullet->VelY, boss->ArmTipY, 1e-9);
            EXPECT_GT(bullet->VelY, 0.0) << "out along the arm, which points down at the player";
        }
        if (!speeds.empty()) {
            volleyFrames.push_back(frame);
            EXPECT_EQ(speeds, (std::multiset<double>{2.0, 2.5, 3.0}));
        }
    }
    EXPECT_EQ(chargeFrames, (std::vector<int>{30, 110, 190}));
    EXPECT_EQ(volleyFrames, (std::vector<int>{60, 140, 220}));
    ASSERT_EQ(boss->State, ValvarmTask::Hopping);
    EXPECT_EQ(boss->Frame, 1) << "on frame 270, with three volleys fired";

    // The player stands left of it: each hop carries it 100 px that way.
    PlacePlayer(0.0, 180.0);
    std::vector<double> landings;
    double lastVelY = 0.0;
    while (boss->State == ValvarmTask::Hopping && s.H().Frame() < 2000) {
        double x = boss->PosX;
        s.StepBoss();
        if (boss->VelY == -8.2 && lastVelY != -8.2) {
            landings.push_back(x);
            EXPECT_NEAR(boss->PosY, 192.0 - 8.2, 1e-9);
        }
        lastVelY = boss->VelY;
        if (boss->State == ValvarmTask::LeapingBack)
            break;
    }
    ASSERT_EQ(landings.size(), 3u) << "the third landing ends the hops";
    // The throw is worked out to reach the floor line; the bounce test meets it up to a frame later.
    EXPECT_NEAR(landings[1] - landings[0], -100.0, 1.0);
    EXPECT_NEAR(landings[2] - landings[1], -100.0, 1.0);
    ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming, 200));
    EXPECT_NEAR(boss->PosX, 280.0, 1e-9);
    EXPECT_NEAR(boss->PosY, 72.0, 1e-9);
    EXPECT_EQ(boss->VolleyCount, 0);
}

TEST(ValvarmTask, KnockedDownItSlidesAwayFromThePlayerAndStopsAtWallsAndTheScreensEdge) {
    struct Case {
        const char* Name;
        double StartX;
        int WallColumn; // -1: none
        double StopAtLeast;
    };
    const Case cases[] = {
        {"a wall of layer 0", 280.0, 12, 208.0 + 24.0},
        {"the screen's left edge", 60.0, -1, 23.0}, // the edge's screen x is truncated toward 0
    };
    for (const Case& c : cases) {
        SceneMap map;
        if (c.WallColumn >= 0)
            for (int row = 0; row < map.Height; ++row)
                map.SetGround(c.WallColumn, row);
        ValvarmScene s(map);
        ValvarmTask* boss = s.Boss;
        ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming)) << c.Name;
        boss->PosX = c.StartX; // it stays wherever it stands while aiming
        s.StepBoss();
        PlacePlayer(boss->PosX + 100, 40.0);
        int hp = boss->Hp;
        Harness::FeedHit(boss, HeliAttack(16, 1));
        s.StepBoss();
        ASSERT_EQ(boss->State, ValvarmTask::KnockedDown) << c.Name;
        EXPECT_EQ(boss->Hp, hp - 1);
        EXPECT_EQ(boss->ArmMode, ValvarmTask::ArmRope);
        Harness::FeedHit(boss, HeliAttack(16, 1));
        s.StepBoss();
        EXPECT_EQ(boss->Hp, hp - 1) << c.Name << ": a heavy hit while knocked down is dropped";
        EXPECT_EQ(boss->Frame, 2) << c.Name << ": and does not knock it again";
        ASSERT_TRUE(s.ReachState(ValvarmTask::Sliding, 20)) << c.Name;
        EXPECT_LT(boss->VelX, 0.0) << c.Name << ": away from the player";
        double lowest = boss->PosX;
        while (boss->State == ValvarmTask::Sliding && s.H().Frame() < 2000) {
            s.StepBoss();
            lowest = std::min(lowest, boss->PosX);
        }
        EXPECT_GE(lowest, c.StopAtLeast) << c.Name;
        EXPECT_LT(lowest, c.StopAtLeast + 6.0) << c.Name << ": it slid up to the obstacle";
        EXPECT_EQ(boss->State, ValvarmTask::LeapingBack) << c.Name;
        EXPECT_EQ(boss->ArmMode, ValvarmTask::ArmTrail);
    }
}

TEST(ValvarmTask, BeatenItBurstsSegmentBySegmentAndThenTellsTheHelicopter) {
    ValvarmScene s;
    ValvarmTask* boss = s.Boss;
    ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming));
    s.Scene.Step(5);
    std::vector<OnlyCollisionTask*> colliders;
    for (OnlyCollisionTask* collider : boss->SegmentColliders)
        if (collider)
            colliders.push_back(collider);
    ASSERT_FALSE(colliders.empty());
    // A hit that leaves one hit point is not the end; it tints the body red for five frames.
    boss->Hp = 2;
    Harness::FeedHit(boss, HeliAttack(10, 1));
    s.StepBoss();
    EXPECT_EQ(boss->Hp, 1);
    EXPECT_EQ(boss->State, ValvarmTask::Aiming);
    std::vector<int> green;
    for (int n = 0; n < 7; ++n) {
        green.push_back(boss->ArmBright[0][1]);
        s.StepBoss();
    }
    EXPECT_EQ(green, (std::vector<int>{128, 128, 128, 128, 128, 255, 255}));
    boss->Hp = 1;
    double x = boss->PosX, y = boss->PosY;
    Harness::FeedHit(boss, HeliAttack(10, 1));
    s.Scene.Step();
    ASSERT_EQ(boss->State, ValvarmTask::Bursting);
    EXPECT_EQ(boss->HitShape, ShapeNone);
    EXPECT_EQ(boss->ValvarmGuard, 0);
    EXPECT_EQ(BossDeathX[0], int(x));
    EXPECT_EQ(BossDeathY[0], int(y));
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_GE(HitStopRequest, 15);
    EXPECT_NE(std::find(std::begin(PendingMusicLoads), std::end(PendingMusicLoads), 2), std::end(PendingMusicLoads));
    for (OnlyCollisionTask* collider : colliders)
        EXPECT_EQ(collider->DeadFlag, 1);
    for (OnlyCollisionTask* collider : boss->SegmentColliders)
        EXPECT_EQ(collider, nullptr);
    EXPECT_EQ(s.Signal, 0);

    const struct { int Frame, Segment; } bursts[] = {{134, 5}, {148, 4}, {162, 3}, {176, 2}, {190, 1}};
    for (const auto& b : bursts) {
        while (boss->Frame - 1 < b.Frame - 1)
            s.StepBoss();
        EXPECT_GT(boss->ArmX[b.Segment], -2000.0) << b.Frame;
        s.StepBoss();
        EXPECT_EQ(boss->ArmX[b.Segment], -2000.0) << "segment " << b.Segment << " bursts on frame " << b.Frame;
        EXPECT_GT(boss->ArmX[6], -2000.0) << "the outermost segment never bursts";
    }
    while (boss->Frame - 1 < 203)
        s.StepBoss();
    EXPECT_EQ(boss->DeadFlag, 0);
    EXPECT_EQ(s.Signal, 0);
    s.StepBoss();
    EXPECT_EQ(boss->DeadFlag, 1) << "frame 204";
    EXPECT_EQ(s.Signal, 1);
    EXPECT_EQ(ClearEnemyShots, 0);
    s.Scene.Step(2);
    EXPECT_TRUE(s.H().Tasks<ValvarmTask>().empty());
}

TEST(ValvarmTaskDrawing, ItsDarkSilhouetteWaitsInTheHatchUntilTheLeapEnds) {
    Harness h;
    std::vector<uint32_t> white(256 * 256, 0xFFFFFFFFu);
    WritePng(h.DataPath("graphics/valvarm.png").string(), 256, 256, white.data());
    h.WriteDataFile("map/arena.txt", HeliMapText(21, 32, 18, {"arena,0,0,0,0"}, {"valvarm"}));
    ASSERT_TRUE(StartHeliScene(h, "arena"));
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    PlacePlayer(264.0, 240.0);
    auto* boss = new ValvarmTask(320, 150, nullptr);
    h.RunFrames(1);
    // The 64x80 silhouette at (284, 106), brightness 80, over the body that is emerging from black.
    EXPECT_EQ(h.Pixel(290, 108), 0xFF505050u);
    EXPECT_EQ(h.Pixel(340, 180), 0xFF505050u);
    EXPECT_EQ(h.Pixel(350, 180), 0xFF0D0D0Du) << "the body beside it, 13 out of black after one frame";
    ASSERT_TRUE(h.RunUntil([&] { return boss->State == ValvarmTask::Aiming; }, 300));
    h.RunFrames(1);
    EXPECT_NE(h.Pixel(290, 108), 0xFF505050u);
    EXPECT_NE(h.Pixel(340, 180), 0xFF505050u);
    EXPECT_EQ(h.Pixel(280, 72), 0xFFFFFFFFu) << "the body, lit, on its perch";
}

namespace {
// The opening map of the first stage: one screen, the helicopter's corner at (0, 40), the map after it (stage
// value 11) waiting as its second sub-map.
ArenaLayout OpeningArena() {
    ArenaLayout layout;
    layout.WidthTiles = 32;
    layout.CameraX = 0;
    layout.Stage = 10;
    layout.NextStage = 11;
    layout.Graphic = "valvarm";
    return layout;
}

// The boss on its perch over a coordinate sheet, aiming at a player straight below it: nullptr if it never gets
// there.
ValvarmTask* AimingOverACoordinateSheet(Harness& h) {
    StageEnemyFixture::WriteCoordinateSheet(h, "valvarm");
    h.WriteDataFile("map/arena.txt", HeliMapText(21, 32, 18, {"arena,0,0,0,0"}, {"valvarm"}));
    if (!StartHeliScene(h, "arena") || !h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120))
        return nullptr;
    PlacePlayer(264.0, 240.0);
    auto* boss = new ValvarmTask(320, 150, nullptr);
    return h.RunUntil([&] { return boss->State == ValvarmTask::Aiming; }, 300) ? boss : nullptr;
}
} // namespace

// The whole fight inside the helicopter's sequence, from the drop out of the hatch to the map switch that its
// defeat leads to: 19 light hits leave the guard standing, a heavy one makes the burst 20 (the guard breaks) and
// knocks the Valvarm down, it slides away and leaps back to its perch, and twelve more light hits count double.
TEST(ValvarmTask, AWholeFightFromTheHatchToTheHelicoptersMapSwitch) {
    Arena arena(OpeningArena());
    arena.Step();
    // The stage start begins the score attack on this stage value; the test publishes the player itself.
    for (Character* task : arena.H.Tasks<TovikPlayerTask>())
        task->DeadFlag = 1;
    for (Character* task : arena.H.Tasks<TovikEnemyGenerateTask>())
        task->DeadFlag = 1;
    PlacePlayer(200.0, 200.0); // left of and below the perch
    auto* heli = new SiliusBladerTask(0, 40);
    Current().ScrollLock = LockDown;

    // The hatch opens on the helicopter's frames 60 to 68 and drops the boss on the 69th update.
    int frames = 0;
    ValvarmTask* boss = nullptr;
    while (!(boss = arena.H.FindTask<ValvarmTask>()) && frames < 200) {
        arena.Step();
        ++frames;
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(frames, 69);
    EXPECT_EQ(boss->PosX, 284.0);
    EXPECT_EQ(boss->PosY, 196.0);
    auto stepBoss = [&] {
        int before = boss->Frame, state = boss->State;
        arena.StepUntil([&] { return boss->Frame != before || boss->State != state || boss->DeadFlag; }, 40);
    };
    auto hit = [&](int32_t id) {
        Harness::FeedHit(boss, HeliAttack(id, 1));
        stepBoss();
    };

    // 20 updates out of black, then the leap: on the perch after 103 updates in all.
    int updates = 0;
    while (boss->State != ValvarmTask::Aiming && updates < 400) {
        if (boss->State == ValvarmTask::Appearing) {
            EXPECT_LT(updates, 20);
        }
        stepBoss();
        ++updates;
    }
    EXPECT_EQ(updates, 103);
    EXPECT_EQ(boss->PosX, 280.0);
    EXPECT_EQ(boss->PosY, 72.0);
    BossLifeGaugeTask* gauge = arena.H.FindTask<BossLifeGaugeTask>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->BossHpRef[0], &boss->Hp);
    EXPECT_EQ(gauge->BossMaxHp[0], 44);

    for (int k = 1; k <= 19; ++k) {
        hit(10);
        ASSERT_EQ(boss->Hp, 44 - k);
        ASSERT_EQ(boss->State, ValvarmTask::Aiming);
        stepBoss(); // a new contact needs a frame without one
    }
    EXPECT_EQ(boss->ValvarmGuard, 48);
    EXPECT_EQ(gauge->GuardArmed[0], 1);

    // The heavy hit breaks the guard and knocks it down: straight down by 12 (it is above the player), and 6 px
    // toward the player on that frame; on the next, with no new knock-back, it slides away from the player.
    hit(16);
    EXPECT_EQ(boss->Hp, 24);
    EXPECT_EQ(boss->State, ValvarmTask::KnockedDown);
    EXPECT_EQ(boss->ValvarmGuard, 0);
    EXPECT_EQ(boss->VelX, -6.0);
    EXPECT_EQ(boss->VelY, 12.0);
    EXPECT_EQ(boss->PosY, 84.0);
    stepBoss();
    EXPECT_EQ(boss->State, ValvarmTask::Sliding);
    EXPECT_EQ(boss->VelX, 6.0);
    EXPECT_EQ(boss->PosX, 280.0);
    // 6 * 0.95^n falls below 0.25 on the 62nd update; it has moved 6 * 0.95 * (1 - 0.95^61) / 0.05 by then.
    updates = 0;
    while (boss->State == ValvarmTask::Sliding && updates < 200) {
        stepBoss();
        ++updates;
    }
    EXPECT_EQ(updates, 62);
    EXPECT_EQ(boss->State, ValvarmTask::LeapingBack);
    EXPECT_NEAR(boss->PosX, 280.0 + 6.0 * 0.95 * (1.0 - std::pow(0.95, 61)) / 0.05, 1e-9);
    EXPECT_EQ(boss->PosY, 84.0);
    updates = 0;
    while (boss->State == ValvarmTask::LeapingBack && updates < 200) {
        stepBoss();
        ++updates;
    }
    EXPECT_EQ(updates, 67);
    EXPECT_EQ(boss->State, ValvarmTask::Aiming);
    EXPECT_EQ(boss->PosX, 280.0);
    EXPECT_EQ(boss->PosY, 72.0);
    EXPECT_LT(boss->ValvarmGuard, 48) << "the guard is still refilling";

    // With the guard down every hit counts double; the burst that began at 44 goes on to the last hit point.
    int32_t expectedHp = 24;
    while (expectedHp > 0) {
        hit(10);
        expectedHp -= 2;
        ASSERT_EQ(boss->Hp, expectedHp);
        ASSERT_EQ(BossBurstDamage[0], 44 - expectedHp);
        if (expectedHp > 0) {
            ASSERT_EQ(boss->State, ValvarmTask::Aiming);
            stepBoss();
        }
    }
    EXPECT_EQ(boss->State, ValvarmTask::Bursting);
    EXPECT_EQ(BossDeathX[0], 280);
    EXPECT_EQ(BossDeathY[0], 72);
    EXPECT_EQ(arena.H.Tasks<MagicGemFromBossTask>().size(), 22u) << "half the 44 hit points of the final burst";
    EXPECT_EQ(heli->State, 2) << "the helicopter waits for the signal";

    // It bursts for 204 frames; the helicopter hears the signal on the same frame.
    while (!boss->DeadFlag && boss->Frame < 400)
        stepBoss();
    EXPECT_EQ(boss->Frame, 205);
    EXPECT_EQ(heli->HeliPhase, 1);
    EXPECT_EQ(heli->State, 3);
    EXPECT_EQ(heli->Frame, 1);
    EXPECT_EQ(GeneratorsEnabled, 0);

    // The sweep ends with the gun back at rest 385 frames later; 70 frames after that the map switches.
    int64_t start = arena.H.Frame();
    while (heli->State == 3 && arena.H.Frame() < start + 1000)
        arena.Step();
    EXPECT_EQ(arena.H.Frame() - start, 385);
    EXPECT_EQ(heli->State, 4);
    while (heli->Frame - 1 < 70) {
        ASSERT_EQ(Current().StageValue, 10) << heli->Frame;
        arena.Step();
    }
    EXPECT_EQ(heli->Frame, 71);
    EXPECT_EQ(Current().StageValue, 11) << "switched at the end of the helicopter's frame 70";
    EXPECT_EQ(arena.H.FindTask<SiliusBladerTask>(), heli) << "persistent: it came along";
    EXPECT_TRUE(arena.H.Tasks<ValvarmTask>().empty());
}

TEST(ValvarmTask, ASegmentOutOfTheHatchHurtsThePlayerByTouchWithTheBossesPower) {
    ValvarmScene s;
    ValvarmTask* boss = s.Boss;
    ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming));
    s.Scene.Step();
    for (int k = 1; k <= 6; ++k) {
        ASSERT_NE(boss->SegmentColliders[k - 1], nullptr) << k;
        // A 2x2 body where the segment hangs still (the arm stays put while the boss aims).
        auto* body = new ShapeTask(TablePlayer, boss->ArmX[k] - 1, boss->ArmY[k] - 1, ShapeBox, 0, 0, 2, 2);
        s.Scene.Step();
        int touches = 0;
        for (const HitRecord& record : body->Hits)
            if (record.Kind == HitKindEnemyShot) {
                ++touches;
                EXPECT_EQ(record.Power, 2) << "segment " << k;
            }
        EXPECT_GE(touches, 1) << "segment " << k;
        body->DeadFlag = 1;
        s.Scene.Step();
    }
}

TEST(ValvarmTaskDrawing, TheBodyIsDrawnAtItsCentreAndTheChargeSparkBrightensTheArmsTip) {
    Harness h;
    // The player stands straight below the perch: the arm points down, the body is not turned.
    ValvarmTask* boss = AimingOverACoordinateSheet(h);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return boss->Charging && boss->ChargeTimer == 10; }, 200));
    EXPECT_EQ(boss->ArmAngle, 0.0);
    ASSERT_EQ(boss->ArmTipX, 280);
    ASSERT_EQ(boss->ArmTipY, 104);
    auto brighter = [](uint32_t pixel, int add) {
        uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0})
            out |= uint32_t(std::min(255, int(pixel >> shift & 255u) + add)) << shift;
        return out;
    };
    // The 78x78 body cell starts at (1, 1) of the sheet, so the body's centre shows sheet pixel (40, 40); the
    // spark of radius 10 adds 255 - 9 * 10 to every channel around the tip, 32 px below the centre.
    struct Case {
        int Dx, Dy; // from the body's centre
        int Spark;
    };
    const Case cases[] = {{-30, -30, 0}, {0, -30, 0},  {30, -30, 0}, {-30, 0, 0}, {0, 0, 0},   {30, 0, 0},
                          {0, 20, 0},    {0, 32, 165}, {9, 32, 165}, {11, 32, 0}, {-30, 32, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(h.Pixel(280 + c.Dx, 72 + c.Dy),
                  brighter(StageEnemyFixture::SheetPixel(40 + c.Dx, 40 + c.Dy), c.Spark))
            << c.Dx << ", " << c.Dy;
}

// Each arm segment is the sheet's 48 x 48 ball at (160, 0), unscaled and centred on its point.
TEST(ValvarmTaskDrawing, EachArmSegmentIsItsBallCentredOnItsPoint) {
    using StageEnemyFixture::SheetPixel;
    Harness h;
    ValvarmTask* boss = AimingOverACoordinateSheet(h);
    ASSERT_NE(boss, nullptr);
    const uint32_t empty = h.Pixel(40, 200);
    // Held still while aiming, the segments stay where they are put: apart, below the body.
    for (int k = 1; k <= ValvarmTask::Segments; ++k) {
        boss->ArmX[k] = 470 - 70 * (k - 1);
        boss->ArmY[k] = 200;
    }
    h.RunFrames(1);
    struct Spot {
        int Dx, Dy; // from the segment's point
        uint32_t Colour;
    };
    const Spot spots[] = {
        {0, 0, SheetPixel(184, 24)},
        {-24, -24, SheetPixel(160, 0)},
        {23, 23, SheetPixel(207, 47)},
        {23, -24, SheetPixel(207, 0)},
        {-25, 0, empty},
        {24, 0, empty},
        {0, -25, empty},
        {0, 24, empty},
    };
    for (int k = 1; k <= ValvarmTask::Segments; ++k)
        for (const Spot& s : spots)
            EXPECT_EQ(h.Pixel(470 - 70 * (k - 1) + s.Dx, 200 + s.Dy), s.Colour) << k << ": " << s.Dx << ", " << s.Dy;
}

// Aiming, the arm takes the shorter way round in 10-degree steps; from straight up to a player straight below,
// half a turn either way, it swings on the way it was turned: from +180 degrees down, from -180 up.
TEST(ValvarmTask, TheArmTurnsTheShorterWayAndFromHalfATurnAwayKeepsItsSide) {
    Harness h;
    h.WriteDataFile("map/arena.txt", HeliMapText(21, 32, 18, {"arena,0,0,0,0"}, {"valvarm"}));
    ASSERT_TRUE(StartHeliScene(h, "arena"));
    PlacePlayer(264.0, 240.0); // centre x 280: straight below the perch
    auto* boss = new ValvarmTask(320, 150, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return boss->State == ValvarmTask::Aiming; }, 300));
    const double step = 10.0 * std::numbers::pi / 180.0;
    struct Case {
        double From, After;
    };
    const Case cases[] = {
        {std::numbers::pi, std::numbers::pi - step},
        {-std::numbers::pi, -std::numbers::pi + step},
        {-std::numbers::pi + step, -std::numbers::pi + 2 * step},
        {0.5 * step, 0.0},
        {-3.0 * step, -2.0 * step},
    };
    for (const Case& c : cases) {
        boss->ArmAngle = c.From;
        h.RunFrames(1);
        EXPECT_DOUBLE_EQ(boss->ArmAngle, c.After) << c.From;
    }
}

// The blow that knocks it down throws it 6 pixels toward the player's centre in that frame, unless the centre is
// within 6 pixels of its own; it then falls straight.
TEST(ValvarmTask, TheKnockDownThrowsItSixPixelsTowardAPlayerMoreThanSixPixelsAside) {
    struct Case {
        double Offset; // the player's centre from the boss's x
        double Moved;
    };
    const Case cases[] = {{100.0, 6.0}, {7.0, 6.0}, {6.0, 0.0}, {0.0, 0.0}, {-6.0, 0.0}, {-7.0, -6.0}};
    for (const Case& c : cases) {
        ValvarmScene s;
        ValvarmTask* boss = s.Boss;
        ASSERT_TRUE(s.ReachState(ValvarmTask::Aiming));
        s.StepBoss();
        const double x = boss->PosX;
        PlacePlayer(x + c.Offset - 16, 20.0);
        Harness::FeedHit(boss, HeliAttack(16, 1));
        s.StepBoss();
        ASSERT_EQ(boss->State, ValvarmTask::KnockedDown) << c.Offset;
        EXPECT_EQ(boss->PosX, x + c.Moved) << c.Offset;
        EXPECT_EQ(boss->PosY, 72.0 + 6.0) << c.Offset << ": half the knock, the player being above it";
    }
}

// A blow that hurts flashes the body red for a few frames: its green and blue drawn at 128 of 255.
TEST(ValvarmTaskDrawing, AHurtingBlowTintsTheBodyRed) {
    Harness h;
    ValvarmTask* boss = AimingOverACoordinateSheet(h);
    ASSERT_NE(boss, nullptr);
    h.RunFrames(2);
    ASSERT_EQ(boss->ArmAngle, 0.0);
    const uint32_t plain = StageEnemyFixture::SheetPixel(40, 40);
    EXPECT_EQ(h.Pixel(280, 72), plain);
    Harness::FeedHit(boss, HeliAttack(10, 1));
    ASSERT_TRUE(h.RunUntil([&] { return boss->FlashTimer > 0; }, 10));
    auto half = [](uint32_t channel) { return uint32_t(std::lround(channel * 128 / 255.0)); };
    const uint32_t red = 0xFF000000u | (plain & 0xFF0000u) | half(plain >> 8 & 255u) << 8 | half(plain & 255u);
    EXPECT_EQ(h.Pixel(280, 72), red);
    ASSERT_TRUE(h.RunUntil([&] { return boss->FlashTimer == 0; }, 20));
    h.RunFrames(1);
    EXPECT_EQ(h.Pixel(280, 72), plain);
}
