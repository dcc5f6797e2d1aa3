// The helicopter as the boss of stage value 11, driven through the real frame loop: its patrol and attacks, what
// hurts it, its knock-down, and its two deaths into the map below with the wreckage they leave.
#include "bosses/SiliusBladerTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/EnemyBigBulletTask.h"
#include "bosses/HeliWreckageTask.h"
#include "bosses/MagicGemFromBossTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/CameraTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FallingObjectTask.h"
#include "enemies/JumpManTask.h"
#include "player/TovikEnemyGenerateTask.h"
#include "player/TovikPlayerTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/ArenaFixture.h"
#include "tests/bosses/HeliFixture.h"
#include "tests/core/FixtureFiles.h"
#include "tests/core/TestTasks.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr double Degree = std::numbers::pi / 180.0;

// The fight's map is two screens tall; the crash site below it is 200 rows tall and is entered with the camera
// at (0, 1000), its second sub-map entry. The helicopter comes in from its corner at (300, 0), centre (512, 104),
// with the player high above its skids where the camera already looks. Null when the map did not load.
SiliusBladerTask* StartBossScene(Harness& h) {
    WriteHeliSheet(h, "heli");
    WriteHeliSheet(h, "heli2");
    h.WriteDataFile("map/boss.txt", HeliMapText(11, 64, 36, {"boss,0,0,0,0", "crash,0,1000,0,0"}, {"heli"}));
    h.WriteDataFile("map/crash.txt", HeliMapText(13, 32, 200, {"crash,0,0,0,0"}, {"heli", "heli2"}));
    if (!StartHeliScene(h, "boss"))
        return nullptr;
    PlacePlayer(240.0, 0.0);
    return new SiliusBladerTask(300, 0);
}

class HeliBossTest : public ::testing::Test {
protected:
    void SetUp() override {
        heli = StartBossScene(h);
        ASSERT_NE(heli, nullptr);
    }

    // Runs frames until the helicopter's next update: a hit-stop freezes it meanwhile.
    void StepHeli() {
        int before = heli->Frame;
        int state = heli->State;
        h.RunUntil([&] { return heli->Frame != before || heli->State != state; }, 40);
    }
    void StepHeliTo(int frame) {
        for (int guard = 0; heli->Frame - 1 < frame && guard < 2000; ++guard)
            StepHeli();
    }
    bool ReachPatrol() {
        return h.RunUntil([&] { return heli->State == 1; }, 300);
    }
    int Count(bool (*pick)(Character*)) const {
        int n = 0;
        for (int table = 0; table < TaskTableCount; ++table)
            for (int slot = 0; slot < TaskCounts[table]; ++slot)
                if (pick(TaskTables[table][slot]) && !TaskTables[table][slot]->DeadFlag)
                    ++n;
        return n;
    }

    Harness h;
    SiliusBladerTask* heli = nullptr;
};

bool IsDebris(Character* task) {
    return dynamic_cast<FallingObjectTask*>(task) != nullptr;
}
} // namespace

TEST_F(HeliBossTest, EntranceBuildsTheGaugeStartsTheHatchAndSettlesIntoThePatrol) {
    h.RunFrames(1);
    EXPECT_EQ(heli->VelX, -5.0);
    EXPECT_DOUBLE_EQ(heli->VelY, (160.0 - 104.0) / 60.0);
    EXPECT_DOUBLE_EQ(heli->PosX, 507.0);
    ASSERT_NE(h.FindTask<BossLifeGaugeTask>(), nullptr);
    EXPECT_EQ(h.FindTask<BossLifeGaugeTask>()->BossHpRef[0], &heli->Hp);
    h.RunFrames(19);
    EXPECT_EQ(heli->HatchTimer, 0) << "not before frame 20";
    h.RunFrames(1);
    EXPECT_GT(heli->HatchTimer, 0);
    ASSERT_TRUE(ReachPatrol());
    EXPECT_EQ(heli->Frame, 121) << "the patrol starts its attack cycle at 120";
    EXPECT_EQ(heli->VelX, -0.75);
    EXPECT_LT(heli->VelY, 0.5);
}

TEST_F(HeliBossTest, TheHatchDropsARidingSoldierUnlessSixOfThemLive) {
    heli->JumpManCount = 5; // as if five of its soldiers were about
    ASSERT_TRUE(h.RunUntil([&] { return heli->HatchTimer > 0; }, 40));
    JumpManTask* dropped = nullptr;
    double expectX = 0.0, expectY = 0.0;
    for (int n = 0; n < 100 && !dropped; ++n) {
        int c = heli->HatchTimer;
        expectX = int(heli->PosX - 212) + 92;
        expectY = int(heli->PosY - 104) + 120;
        h.RunFrames(1);
        dropped = h.FindTask<JumpManTask>();
        if (dropped) {
            EXPECT_EQ(c, 74) << "on the 74th frame of the hatch cycle";
        }
    }
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(heli->HatchFrame, 256);
    EXPECT_EQ(dropped->ArrivalKind, JumpManTask::CarriedByHelicopter);
    EXPECT_EQ(dropped->LiveCounter, &heli->JumpManCount);
    EXPECT_EQ(heli->JumpManCount, 6);
    EXPECT_EQ(dropped->CarrierVx, &heli->VelX);
    EXPECT_EQ(dropped->CarrierVy, &heli->VelY);
    // It rode along once in the frame it was dropped.
    EXPECT_NEAR(dropped->PosX, expectX + heli->VelX, 1.0);
    EXPECT_NEAR(dropped->PosY, expectY + heli->VelY, 1.0);

    dropped->DeadFlag = 1;
    h.RunFrames(1);
    EXPECT_EQ(heli->JumpManCount, 5) << "the soldier gave its place back";
    heli->JumpManCount = 6;
    ASSERT_TRUE(h.RunUntil([&] { return heli->HatchTimer == 1; }, 200)) << "the cycle restarts once shut";
    for (int n = 0; n < 200; ++n) {
        ASSERT_EQ(heli->HatchTimer, 1) << n;
        ASSERT_EQ(heli->HatchFrame, -64) << n;
        h.RunFrames(1);
    }
    EXPECT_EQ(h.FindTask<JumpManTask>(), nullptr);
    heli->JumpManCount = 5;
    h.RunFrames(2);
    EXPECT_EQ(heli->HatchTimer, 3) << "and opens again once one of six is gone";
}

TEST_F(HeliBossTest, OnlyTheGunPivotCanBeHurtAndTheBodyTouchesNothing) {
    ASSERT_TRUE(ReachPatrol());
    struct Case {
        const char* Name;
        double Dx, Dy; // from the centre
        int Damage;
    };
    const Case cases[] = {
        {"the gun's pivot", -4, -18, 1},
        {"just inside the hurt circle", -4 + 30, -18, 1},
        {"the middle of the body", 100, 20, 0},
        {"the skid", -100, 96, 0},
        {"the tail fin", 156, 0, 0},
    };
    for (const Case& c : cases) {
        int hp = heli->Hp;
        auto* attack =
            new ShapeTask(TablePlayerAttack, heli->PosX + c.Dx - 1, heli->PosY + c.Dy - 1, ShapeBox, 0, 0, 2, 2);
        attack->TypeId = 10;
        attack->Power = 1;
        auto* body = new ShapeTask(TablePlayer, heli->PosX + c.Dx - 1, heli->PosY + c.Dy - 1, ShapeBox, 0, 0, 2, 2);
        StepHeli();
        EXPECT_EQ(hp - heli->Hp, c.Damage) << c.Name;
        for (const HitRecord& record : body->Hits)
            EXPECT_EQ(record.Kind, HitKindNone) << c.Name << ": the body never touches the player";
        attack->DeadFlag = 1;
        body->DeadFlag = 1;
        h.RunFrames(2);
    }
}

TEST_F(HeliBossTest, KnockedDownItIgnoresASecondHeavyHitAndRestsFor121Frames) {
    ASSERT_TRUE(ReachPatrol());
    Harness::FeedHit(heli, HeliAttack(16, 1));
    StepHeli();
    EXPECT_EQ(heli->State, 20);
    EXPECT_EQ(heli->Hp, 43);
    EXPECT_EQ(heli->VelY, 6.0) << "12 halved: its pivot is below the player";
    EXPECT_EQ(heli->VelX, 6.0) << "the player's centre lies more than 6 px right of the pivot";
    Harness::FeedHit(heli, HeliAttack(16, 1));
    StepHeli();
    EXPECT_EQ(heli->Hp, 43) << "a heavy hit in state 20 is dropped";
    EXPECT_EQ(heli->State, 20);
    EXPECT_EQ(heli->Frame, 2) << "and does not knock it down again";
    StepHeli();
    EXPECT_EQ(heli->State, 3) << "the knock-back is spent";
    double x = heli->PosX, y = heli->PosY;
    StepHeliTo(120);
    EXPECT_EQ(heli->State, 3);
    EXPECT_EQ(heli->PosX, x);
    EXPECT_EQ(heli->PosY, y);
    StepHeli();
    EXPECT_EQ(heli->State, 1);
    EXPECT_EQ(heli->HeliPhase, 0);
    EXPECT_EQ(std::fabs(heli->VelX), 0.75);
}

TEST_F(HeliBossTest, TheGunRestsWhileThePlayerStaysBelowTheSkidsAndFiresThreeChargedShotsOtherwise) {
    ASSERT_TRUE(ReachPatrol());
    PlacePlayer(240.0, 1000.0);
    int highestFrame = 0;
    for (int n = 0; n < 1000; ++n) {
        h.RunFrames(1);
        highestFrame = std::max(highestFrame, heli->Frame);
        ASSERT_EQ(heli->ChargeGlow, 0) << n;
        ASSERT_TRUE(h.Tasks<EnemyBigBulletTask>().empty()) << n;
    }
    EXPECT_EQ(heli->GunAngle, 0.0);
    EXPECT_EQ(highestFrame, 453) << "the cycle restarts on frame 453";

    StepHeliTo(0);
    while (heli->Frame > 100)
        StepHeli();
    PlacePlayer(240.0, 0.0);
    StepHeliTo(239);
    EXPECT_EQ(heli->ChargeGlow, 0);
    StepHeli();
    EXPECT_EQ(heli->ChargeGlow, 12) << "the charge starts on frame 240";
    std::vector<int> shots;
    while (heli->Frame - 1 < 452) {
        StepHeli();
        for (EnemyBigBulletTask* shot : h.Tasks<EnemyBigBulletTask>()) {
            if (shot->Frame != 1)
                continue; // built in this update and moved once by its own
            shots.push_back(heli->Frame - 1);
            EXPECT_EQ(shot->Kind, 1);
            EXPECT_EQ(shot->TargetScale, 1.5);
            EXPECT_NEAR(std::hypot(shot->VelX, shot->VelY), 3.5, 1e-9);
            EXPECT_NEAR(shot->PosX - shot->VelX, int(heli->PosX - 4 + heli->MuzzleX), 1e-9);
            EXPECT_NEAR(shot->PosY - shot->VelY, int(heli->PosY - 18 + heli->MuzzleY), 1e-9);
        }
        EXPECT_LE(heli->ChargeGlow, 224);
    }
    EXPECT_EQ(shots, (std::vector<int>{332, 372, 412}));
}

TEST(SiliusBladerBoss, OnlyAOneBurstKillFromFullHealthWithAHeavyKnockBackCrashesHard) {
    struct Case {
        const char* Name;
        int Hp;
        int32_t Id;
        int32_t State;
    };
    const Case cases[] = {
        {"one heavy burst of 44", 44, 16, 33},
        {"one burst of 44 without a heavy knock-back", 44, 10, 30},
        {"a heavy final burst of 20", 20, 16, 30},
    };
    for (const Case& c : cases) {
        Harness local;
        SiliusBladerTask* boss = StartBossScene(local);
        ASSERT_NE(boss, nullptr);
        local.RunUntil([&] { return boss->State == 1; }, 300);
        boss->Hp = c.Hp;
        int skid = boss->SkidBox;
        double x = boss->PosX, y = boss->PosY;
        Harness::FeedHit(boss, HeliAttack(c.Id, c.Hp));
        local.RunFrames(1);
        EXPECT_EQ(boss->State, c.State) << c.Name;
        EXPECT_EQ(boss->Hp, 0) << c.Name;
        EXPECT_EQ(boss->HeliGuard, 0) << c.Name;
        EXPECT_EQ(boss->HitShape, ShapeNone) << c.Name;
        EXPECT_EQ(BossDeathX[0], int(x - 4)) << c.Name;
        EXPECT_EQ(BossDeathY[0], int(y - 18)) << c.Name;
        EXPECT_EQ(Current().ScrollLock, 14) << c.Name;
        EXPECT_EQ(ClearEnemyShots, 1) << c.Name;
        EXPECT_EQ(PendingSubMap, 1) << c.Name;
        EXPECT_GE(HitStopRequest, 15) << c.Name;
        auto* sweep = local.FindTask<WideAtkCollisionTask>();
        ASSERT_NE(sweep, nullptr) << c.Name;
        EXPECT_EQ(sweep->HitW, 512);
        EXPECT_EQ(sweep->HitH, 480);
        bool heavy = c.State == 33;
        EXPECT_EQ(boss->ReleaseBoxes, heavy ? 1 : 0) << c.Name;
        EXPECT_EQ(boss->SkidBox, heavy ? -1 : skid) << c.Name;
        EXPECT_EQ(SolidBoxes[skid].Kind, heavy ? BoxFree : BoxSolid) << c.Name;
    }
}

TEST_F(HeliBossTest, ANormalDeathBurnsFallsThroughIntoTheNextMapAndBurnsOut) {
    ASSERT_TRUE(ReachPatrol());
    heli->Hp = 1;
    Harness::FeedHit(heli, HeliAttack(10, 1));
    StepHeli();
    ASSERT_EQ(heli->State, 30);
    int skid = heli->SkidBox;
    for (int f = 1; f < 180; ++f) {
        StepHeli();
        if (f % 20 == 2) {
            EXPECT_NEAR(std::hypot(heli->VelX, heli->VelY), 1.25, 1e-9) << "a lurch on frame " << f;
        }
        if (f == 59) {
            EXPECT_EQ(SolidBoxes[skid].Kind, BoxSolid);
        }
        if (f == 60) {
            EXPECT_EQ(heli->SkidBox, -1);
            EXPECT_EQ(heli->TailBox, -1);
            EXPECT_EQ(SolidBoxes[skid].Kind, BoxFree);
        }
        EXPECT_LE(std::abs(heli->ShakeOffX), 1);
    }
    StepHeli();
    EXPECT_EQ(heli->RotorSpinning, 0);
    EXPECT_EQ(heli->VelY, -1.0);
    EXPECT_EQ(h.Tasks<WideAtkCollisionTask>().size(), 1u) << "a second sweep on frame 180";

    // The player drops along, so the camera of the next map stays on the crash.
    PlacePlayer(240.0, 1128.0);
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 31; }, 200));
    ASSERT_EQ(Current().StageValue, 13) << "the switch follows the fall below the ground line";
    EXPECT_EQ(heli->HeliGroundY, 3104);
    EXPECT_EQ(GeneratorsEnabled, 1) << "the switch turns the generators back on";
    StepHeli();
    EXPECT_EQ(GeneratorsEnabled, 0) << "the helicopter keeps them off";
    EXPECT_EQ(heli->Graphic, Current().GetGraphic("heli"));
    EXPECT_NE(heli->Graphic, 0);
    EXPECT_EQ(heli->HeliStageValue, 13);
    EXPECT_EQ(Count(IsDebris), 16 * 3) << "three pieces of floor for every 32 px of its width";
    int floorBursts = 0;
    for (ExplodeEffectTask* burst : h.Tasks<ExplodeEffectTask>())
        if (burst->PosY == 1368.0)
            ++floorBursts;
    EXPECT_EQ(floorBursts, 8);

    StepHeliTo(160);
    EXPECT_EQ(heli->HeliHasGun, 0) << "the gun breaks off on frame 160";
    EXPECT_EQ(heli->HasRotor, 1);
    EXPECT_EQ(heli->State, 31);
    StepHeliTo(210);
    EXPECT_EQ(heli->HasRotor, 0) << "the rotor breaks off on frame 210";
    // Both blades fall, one layer in front of the body, in the blade frames of the stopped rotor: (0, 24 - v)
    // and (0, v) with v = (RotorFrame + 16) mod 32; the upper one 14 px higher and thrown 2 px/frame faster up.
    std::vector<FallingObjectTask*> blades;
    for (FallingObjectTask* piece : h.Tasks<FallingObjectTask>())
        if (piece->Width == 432)
            blades.push_back(piece);
    ASSERT_EQ(blades.size(), 2u);
    std::sort(blades.begin(), blades.end(), [](auto* a, auto* b) { return a->PosY > b->PosY; });
    int v = (heli->RotorFrame + 16) % 32;
    EXPECT_EQ(blades[0]->SrcY, 24 - v);
    EXPECT_EQ(blades[1]->SrcY, v);
    for (FallingObjectTask* blade : blades) {
        EXPECT_EQ(blade->SrcX, 0);
        EXPECT_EQ(blade->Height, 8);
        EXPECT_EQ(blade->Flip, heli->Flip);
        EXPECT_EQ(blade->DrawLayer, heli->DrawLayer - 1);
        EXPECT_EQ(blade->FallSpeedX, -3.0);
        EXPECT_EQ(blade->PosX, blades[0]->PosX);
    }
    EXPECT_EQ(blades[0]->PosY - blades[1]->PosY, 14.0 + 2.0) << "14 px apart, then one frame at speeds 2 apart";
    EXPECT_EQ(blades[0]->FallSpeedY - blades[1]->FallSpeedY, 2.0);
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 32; }, 400));
    // Ten bursts, each throwing two pieces of the hull left (layer 10) and right (layer 9), up at 5 px/frame.
    struct Cell {
        int SrcX, SrcY, W;
    };
    const Cell cells[] = {{432, 48, 32}, {464, 48, 32}, {432, 80, 24}, {456, 80, 24}, {480, 80, 24}};
    int thrown = 0;
    for (FallingObjectTask* piece : h.Tasks<FallingObjectTask>()) {
        if (piece->Height != 24 || (piece->SrcY != 48 && piece->SrcY != 80))
            continue;
        ++thrown;
        bool known = false;
        for (const Cell& c : cells)
            known = known || (piece->SrcX == c.SrcX && piece->SrcY == c.SrcY && piece->Width == c.W);
        EXPECT_TRUE(known) << piece->SrcX << ", " << piece->SrcY << " " << piece->Width;
        EXPECT_EQ(piece->DrawLayer, piece->FallSpeedX < 0.0 ? 10 : 9);
        double sideways = std::fabs(piece->FallSpeedX) / 0.2;
        EXPECT_NEAR(sideways, std::round(sideways), 1e-9);
        EXPECT_GE(sideways, 2.0 - 1e-9);
        EXPECT_LE(sideways, 10.0 + 1e-9);
        EXPECT_DOUBLE_EQ(piece->FallSpeedY, -5.0 + 0.15) << "thrown up, then one frame of gravity";
    }
    EXPECT_EQ(thrown, 20);
    EXPECT_GT(heli->PosY + 104, 3144.0);
    EXPECT_EQ(heli->HeliWrecked, 1);
    EXPECT_EQ(heli->Graphic, Current().GetGraphic("heli2"));
    EXPECT_EQ(heli->VelY, 0.0);
    EXPECT_EQ(ClearEnemyShots, 0);
    StepHeliTo(89);
    EXPECT_EQ(GeneratorsEnabled, 0);
    StepHeli();
    EXPECT_EQ(GeneratorsEnabled, 1) << "frame 90 of the burning wreck";
    StepHeliTo(200);
    EXPECT_EQ(heli->HeliShade, 176);
    EXPECT_EQ(heli->State, 32) << "it burns out where it lies";
    EXPECT_TRUE(h.Tasks<HeliWreckageTask>().empty());
}

TEST_F(HeliBossTest, TheHeavyCrashWaitsForTheLastScreenAndLeavesFourWreckagePieces) {
    ASSERT_TRUE(ReachPatrol());
    Harness::FeedHit(heli, HeliAttack(16, 44));
    StepHeli();
    ASSERT_EQ(heli->State, 33);
    EXPECT_EQ(Current().CameraY, 0);
    StepHeliTo(5);
    EXPECT_EQ(heli->State, 33) << "the camera has not reached the last screen";
    EXPECT_EQ(heli->VelY, 12.0);
    // The player falls after it: the camera follows down to the last screen, y 288.
    PlacePlayer(240.0, 1000.0);
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 34; }, 120));
    ASSERT_EQ(Current().StageValue, 13);
    EXPECT_EQ(heli->RotorSpinning, 0);
    PlacePlayer(240.0, 1128.0);
    StepHeli();
    EXPECT_EQ(heli->VelY, 12.0);
    EXPECT_EQ(Count(IsDebris), 48);
    for (FallingObjectTask* piece : h.Tasks<FallingObjectTask>())
        EXPECT_EQ(piece->FallSpeedY, 4.0 + 0.15) << "thrown down, then one frame of gravity";
    StepHeliTo(60);
    EXPECT_EQ(heli->HasRotor, 0) << "the rotor breaks off on frame 60";
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 35; }, 300));
    EXPECT_EQ(heli->HeliWrecked, 1);
    // Small explosions in layer 15 on even frames below 30 and on every fourth below 90.
    std::vector<int> burstFrames, expectedBursts;
    for (int f = 1; f <= 89; ++f)
        if ((f < 30 && f % 2 == 0) || f % 4 == 0)
            expectedBursts.push_back(f);
    while (heli->Frame - 1 < 89) {
        StepHeli();
        int f = heli->Frame - 1;
        if (f == 1) {
            EXPECT_EQ(heli->HeliHasGun, 0) << "the gun breaks off on frame 1";
        }
        int fresh = 0;
        for (ExplodeEffectTask* burst : h.Tasks<ExplodeEffectTask>())
            if (burst->Frame == 1 && burst->DrawLayer == 15)
                ++fresh;
        ASSERT_LE(fresh, 1) << f;
        if (fresh)
            burstFrames.push_back(f);
    }
    EXPECT_EQ(burstFrames, expectedBursts);
    EXPECT_TRUE(h.Tasks<HeliWreckageTask>().empty());
    int x = int(heli->PosX);
    StepHeli();
    EXPECT_EQ(heli->State, 36);
    EXPECT_EQ(heli->DrawLayer, 0) << "the body is left to its wreckage";
    EXPECT_EQ(GeneratorsEnabled, 1);

    struct Piece {
        int X, Y, SrcX, SrcY, W, H, Layer;
        double Tilt;
    };
    const Piece expected[4] = {
        {x - 72, 3014, 0, 272, 240, 208, 16, 15.0},
        {x + 72, 3072, 240, 272, 160, 120, 17, 25.0},
        {x + 180, 3080, 240, 400, 88, 88, 16, -45.0},
        {x - 200, 3088, 336, 400, 32, 80, 16, -20.0},
    };
    auto pieces = h.Tasks<HeliWreckageTask>();
    ASSERT_EQ(pieces.size(), 4u);
    for (HeliWreckageTask* piece : pieces) {
        ASSERT_GE(piece->WreckPiece, 0);
        ASSERT_LT(piece->WreckPiece, 4);
        const Piece& e = expected[piece->WreckPiece];
        SCOPED_TRACE(piece->WreckPiece);
        EXPECT_EQ(piece->PosX, e.X);
        EXPECT_EQ(piece->PosY, e.Y);
        EXPECT_EQ(piece->SrcX, e.SrcX);
        EXPECT_EQ(piece->SrcY, e.SrcY);
        EXPECT_EQ(piece->Width, e.W);
        EXPECT_EQ(piece->Height, e.H);
        EXPECT_EQ(piece->DrawLayer, e.Layer);
        EXPECT_NEAR(piece->WreckTilt, e.Tilt * Degree, 1e-12);
        EXPECT_EQ(piece->TaskTable, TableGeneral);
        EXPECT_EQ(piece->Graphic, Current().GetGraphic("heli2"));
    }
    // They emerge from the dark: opaque after 128 updates, lit after their 91st, up to 176.
    HeliWreckageTask* piece = pieces[0];
    EXPECT_EQ(piece->WreckAlpha, 2) << "built ahead of its own table's turn, it updated at once";
    h.RunFrames(90);
    EXPECT_EQ(piece->WreckAlpha, 182);
    EXPECT_EQ(piece->WreckBright, 0);
    h.RunFrames(1);
    EXPECT_EQ(piece->WreckBright, 2);
    h.RunFrames(200);
    EXPECT_EQ(piece->WreckAlpha, 255);
    EXPECT_EQ(piece->WreckBright, 176);
}

// The gun that breaks off after the heavy crash lands at the crash site like the rest of the wreck, but unlike the
// floor's debris and the rotor blades it stays only while the view holds it: a view that leaves it and comes back
// finds it gone, and the other pieces lying there still in place.
TEST_F(HeliBossTest, TheGunOfTheHeavyCrashIsGoneOnceTheViewLeavesItWhileTheRestOfTheWreckStays) {
    ASSERT_TRUE(ReachPatrol());
    Harness::FeedHit(heli, HeliAttack(16, 44));
    StepHeli();
    ASSERT_EQ(heli->State, 33);
    PlacePlayer(240.0, 1000.0);
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 34; }, 120));
    ASSERT_EQ(Current().StageValue, 13);
    // From here the view is held on the crash site, the last screen of the map below (y 2912..3199).
    for (CameraTask* camera : h.Tasks<CameraTask>())
        camera->DeadFlag = 1;
    auto holdView = [](int y) {
        ScrollX = 0;
        ScrollY = y;
        Current().CameraX = 0;
        Current().CameraY = y;
    };
    holdView(2912);
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 35; }, 300));
    StepHeliTo(1);
    auto isGun = [](const FallingObjectTask* piece) { return piece->SrcX == 400 && piece->SrcY == 144; };
    auto lying = [&](bool gun) {
        int n = 0;
        for (FallingObjectTask* piece : h.Tasks<FallingObjectTask>())
            if (!piece->DeadFlag && isGun(piece) == gun && piece->FallSpeedY == 0.0 && piece->FallGravity == 0.0)
                ++n;
        return n;
    };
    ASSERT_TRUE(h.RunUntil([&] { return lying(true) == 1; }, 200)) << "the gun lands at the crash site";
    const int rest = lying(false);
    ASSERT_GT(rest, 0);

    holdView(2400); // the crash site, 3080 and below, is out of sight
    h.RunFrames(1);
    EXPECT_EQ(lying(true), 0);
    EXPECT_EQ(lying(false), rest);
    holdView(2912);
    h.RunFrames(1);
    EXPECT_EQ(lying(true), 0) << "the view finds it gone";
    EXPECT_EQ(lying(false), rest);
}

TEST_F(HeliBossTest, TheSkidAndTheTailFinCarryWhoeverStandsOnThem) {
    ASSERT_TRUE(ReachPatrol());
    ASSERT_TRUE(h.RunUntil([&] { return heli->VelY == 0.0 && heli->VelX != 0.0; }, 300));
    struct Case {
        const char* Name;
        int32_t SiliusBladerTask::*Box;
    };
    for (const Case& c :
         {Case{"the skid", &SiliusBladerTask::SkidBox}, Case{"the tail fin", &SiliusBladerTask::TailBox}}) {
        const SolidBox& box = SolidBoxes[heli->*c.Box];
        PlacePlayer(box.Left, box.Top - 32);
        PlayerOnGround = 1;
        PlayerState = 0;
        PushX = PushY = 0.0;
        int left = box.Left;
        h.RunFrames(1);
        EXPECT_EQ(PushX, heli->VelX) << c.Name;
        EXPECT_EQ(PushY, 0.0) << c.Name;
        EXPECT_EQ(box.Left - left, int(box.Dx)) << c.Name << ": the box's motion is recorded";
    }
    PlacePlayer(240.0, 0.0);
    PlayerOnGround = 0;
    PushX = 0.0;
    h.RunFrames(1);
    EXPECT_EQ(PushX, 0.0) << "nobody aboard";
}

namespace {
// The chase's arena: the view locked at x 6144 on the map of stage value 11, where the chase's event brings the
// helicopter in at the right edge of the view; the map after it (stage value 12) waits as its second sub-map.
ArenaLayout ChaseArena() {
    ArenaLayout layout;
    layout.CameraX = 6144;
    layout.Stage = 11;
    layout.NextStage = 12;
    layout.Graphic = "heli";
    return layout;
}

// The stage start begins the score attack on these stage values; its player and butterflies would write the
// published player, so they go and the test publishes the player itself.
void DropScoreAttack(Arena& arena) {
    arena.Step();
    for (Character* task : arena.H.Tasks<TovikPlayerTask>())
        task->DeadFlag = 1;
    for (Character* task : arena.H.Tasks<TovikEnemyGenerateTask>())
        task->DeadFlag = 1;
}
} // namespace

// The whole fight, from the entrance to the switch into the map below: 19 light hits leave the guard standing,
// a heavy one makes the burst 20 (the guard breaks) and knocks the helicopter down, and twelve more light hits
// count double while the guard is down. The final burst spans all 44 hit points but ends on a light hit, so the
// helicopter burns and falls (states 30, 31) rather than crashing hard.
TEST(SiliusBladerBoss, AWholeFightFromTheEntranceToTheSwitchIntoTheMapBelow) {
    Arena arena(ChaseArena());
    DropScoreAttack(arena);
    PlacePlayer(6144 + 240, 0.0); // high above the skids, left of the helicopter
    auto* heli = new SiliusBladerTask(ScrollX + 512, 0);
    auto stepHeli = [&] {
        int before = heli->Frame, state = heli->State;
        arena.StepUntil([&] { return heli->Frame != before || heli->State != state; }, 40);
    };
    auto hit = [&](int32_t id) {
        Harness::FeedHit(heli, HeliAttack(id, 1));
        stepHeli();
    };
    EXPECT_EQ(heli->PosX, 6868.0);
    EXPECT_EQ(heli->PosY, 104.0);

    // The entrance: 60 frames at (-5, 56/60), then both speeds shrink by 0.95 a frame until the 97th update
    // finds VelX above -0.75 (-5 * 0.95^37) and VelY below 0.5.
    int updates = 0;
    while (heli->State == 0 && updates < 400) {
        stepHeli();
        ++updates;
    }
    ASSERT_EQ(heli->State, 1);
    EXPECT_EQ(updates, 97);
    EXPECT_EQ(heli->Frame, 121);
    EXPECT_EQ(heli->VelX, -0.75);
    EXPECT_NEAR(heli->VelY, 56.0 / 60.0 * std::pow(0.95, 37), 1e-12);
    EXPECT_NEAR(heli->PosY, 104.0 + 56.0 + 56.0 / 60.0 * 19.0 * (1.0 - std::pow(0.95, 37)), 1e-9);
    BossLifeGaugeTask* gauge = arena.H.FindTask<BossLifeGaugeTask>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->BossHpRef[0], &heli->Hp);
    EXPECT_EQ(gauge->BossMaxHp[0], 44);
    EXPECT_EQ(BossFight, 1);

    // A burst of 19 leaves the guard standing: every hit counts once.
    for (int k = 1; k <= 19; ++k) {
        hit(10);
        ASSERT_EQ(heli->Hp, 44 - k);
        ASSERT_EQ(heli->State, 1);
        stepHeli(); // a new contact needs a frame without one
    }
    EXPECT_EQ(heli->HeliGuard, 48);
    EXPECT_EQ(gauge->GuardArmed[0], 1);
    EXPECT_EQ(BossBurstDamage[0], 19);

    // The heavy hit: the burst reaches 20 and the guard breaks; the helicopter is knocked down, its pivot below
    // the player (12 halved) and the player more than 6 px to its left.
    hit(16);
    EXPECT_EQ(heli->Hp, 24);
    EXPECT_EQ(heli->State, 20);
    EXPECT_EQ(heli->HeliGuard, 0);
    EXPECT_EQ(heli->VelX, -6.0);
    EXPECT_EQ(heli->VelY, 6.0);
    EXPECT_EQ(gauge->GuardArmed[0], 0);
    stepHeli();
    EXPECT_EQ(heli->State, 3) << "the knock-back is spent on the next frame";
    EXPECT_EQ(heli->GunLook, 112) << "the broken guard shows on the gun";
    double restX = heli->PosX, restY = heli->PosY;
    while (heli->State == 3)
        stepHeli();
    EXPECT_EQ(heli->State, 1);
    EXPECT_EQ(heli->Frame, 1) << "after 121 frames of stillness";
    EXPECT_EQ(heli->VelX, -0.75) << "the screen's middle lies left of the pivot";
    EXPECT_EQ(heli->PosY, restY);
    EXPECT_EQ(heli->PosX, restX - 0.75);

    // With the guard down every hit counts double; the burst goes on until the last hit point.
    int32_t expectedHp = 24;
    while (expectedHp > 0) {
        hit(10);
        expectedHp -= 2;
        ASSERT_EQ(heli->Hp, expectedHp);
        ASSERT_EQ(BossBurstDamage[0], 44 - expectedHp);
        if (expectedHp > 0) {
            ASSERT_EQ(heli->State, 1);
            stepHeli();
        }
    }
    EXPECT_EQ(heli->State, 30) << "a light final hit: the normal death";
    EXPECT_EQ(heli->HitShape, ShapeNone);
    EXPECT_EQ(BossDeathX[0], int(heli->PosX - 4));
    EXPECT_EQ(BossDeathY[0], int(heli->PosY - 18));
    EXPECT_EQ(Current().ScrollLock, 14);
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_EQ(PendingSubMap, 1);
    EXPECT_GE(HitStopRequest, 15);
    EXPECT_EQ(arena.H.Tasks<MagicGemFromBossTask>().size(), 22u) << "half the 44 hit points of the final burst";
    ASSERT_EQ(arena.H.Tasks<WideAtkCollisionTask>().size(), 1u);
    EXPECT_EQ(arena.H.Tasks<WideAtkCollisionTask>()[0]->PosX, 6144.0);

    // 180 frames of burning and lurching, then the fall from VelY -1, gaining 0.15 a frame: the update after
    // the bottom has passed the ground line at 384 switches to the next map.
    while (heli->Frame - 1 < 180)
        stepHeli();
    EXPECT_EQ(heli->VelY, -1.0);
    EXPECT_EQ(heli->VelX, 0.0);
    EXPECT_EQ(heli->RotorSpinning, 0);
    double x = heli->PosX, y = heli->PosY, vy = -1.0;
    int fallUpdates = 0;
    while (y + 104 <= 384) {
        vy = std::min(vy + 0.15, 12.0);
        y += vy;
        ++fallUpdates;
    }
    for (int n = 0; n < fallUpdates; ++n) {
        stepHeli();
        ASSERT_EQ(heli->State, 30) << n;
    }
    EXPECT_EQ(Current().StageValue, 11);
    stepHeli();
    EXPECT_EQ(heli->State, 31) << "on the update after the bottom passed 384";
    EXPECT_EQ(Current().StageValue, 12) << "the switch ran at the end of that frame";
    EXPECT_EQ(Current().CameraX, 6144) << "the camera of the second sub-map";
    EXPECT_EQ(Current().CameraY, 0);
    EXPECT_EQ(heli->HeliGroundY, 3104);
    EXPECT_EQ(heli->PosX, x);
    EXPECT_NEAR(heli->PosY, y, 1e-9);
    EXPECT_EQ(heli->VelY, 0.0);
    EXPECT_EQ(arena.H.FindTask<SiliusBladerTask>(), heli) << "persistent: it came along";
    EXPECT_EQ(BossFight, 0) << "the gauge let the fight go 20 frames after the death";
}

TEST(SiliusBladerBossDrawing, RotorBodyAndAGunWhoseClearPixelsShowTheBodyBehind) {
    Harness h;
    // Every pixel tells where it came from, except the gun's cells (its two looks, its light and its shadow),
    // which are all clear.
    std::vector<uint32_t> pixels(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            pixels[y * 512 + x] = y >= 272 && y < 384 && x < 448 ? 0xFF000000u : StageEnemyFixture::SheetPixel(x, y);
    WritePng(h.DataPath("graphics/heli.png").string(), 512, 512, pixels.data());
    h.WriteDataFile("map/boss.txt", HeliMapText(11, 64, 36, {"boss,0,0,0,0"}, {"heli"}));
    ASSERT_TRUE(StartHeliScene(h, "boss"));
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    PlacePlayer(240.0, 0.0);
    auto* heli = new SiliusBladerTask(0, 60);
    h.RunFrames(1);
    ASSERT_EQ(heli->PosX, 207.0);
    ASSERT_EQ(int(heli->PosY), 163);
    // The rotor's axis is 54 px left of the centre (x 153): the 16 x 16 mast pieces centred 107 and 121 px up,
    // the hub 132 px up, the lower blade (frame 0 of the sheet after one turn of 8) 114 px up; the body from
    // (0, 48) below them; and at the gun's pivot (203, 145) the body shows through the gun's clear pixels.
    struct Probe {
        int X, Y;
        int SheetX, SheetY; // -1: nothing drawn
    };
    const Probe probes[] = {
        {145, 55, 208, 39}, {160, 55, 223, 39},   {144, 55, -1, -1}, {161, 55, -1, -1}, // lower mast
        {145, 41, 208, 39}, {150, 30, 197, 39},                                         // upper mast, hub
        {150, 48, 213, 3},  {140, 52, 203, 7},                                          // lower blade
        {150, 60, 155, 49}, {203, 145, 208, 134},                                       // body, behind the gun
    };
    for (const Probe& p : probes) {
        uint32_t expected = p.SheetX < 0 ? 0xFF000000u : StageEnemyFixture::SheetPixel(p.SheetX, p.SheetY);
        EXPECT_EQ(h.Pixel(p.X, p.Y), expected) << p.X << ", " << p.Y;
    }
}

// Wrecked, the helicopter draws its gun as the broken picture's 112 x 112 cell at (400, 144), centred on the pivot.
TEST(SiliusBladerBossDrawing, TheWreckedGunIsTheBrokenPicturesCellOnThePivot) {
    Harness h;
    StageEnemyFixture::WriteCoordinateSheet(h, "heli");
    StageEnemyFixture::WriteCoordinateSheet(h, "heli2");
    h.WriteDataFile("map/boss.txt", HeliMapText(11, 64, 36, {"boss,0,0,0,0"}, {"heli", "heli2"}));
    ASSERT_TRUE(StartHeliScene(h, "boss"));
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    PlacePlayer(240.0, 0.0);
    auto* heli = new SiliusBladerTask(0, 60);
    h.RunFrames(1);
    heli->Graphic = Current().GetGraphic("heli2");
    ASSERT_NE(heli->Graphic, 0);
    heli->HeliWrecked = 1;
    h.RunFrames(1);
    ASSERT_EQ(heli->HeliHasGun, 1);
    ASSERT_EQ(heli->GunAngle, 0.0);
    ASSERT_EQ(heli->HeliScale, 1.0);
    const int px = int(heli->PosX) - 4 - ScrollX, py = int(heli->PosY) - 18 - ScrollY;
    struct Probe {
        int Dx, Dy, SheetX, SheetY;
    };
    const Probe probes[] = {{0, 0, 456, 200}, {-56, -56, 400, 144}, {55, 55, 511, 255}, {-56, 55, 400, 255}};
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(px + p.Dx, py + p.Dy), StageEnemyFixture::SheetPixel(p.SheetX, p.SheetY))
            << p.Dx << ", " << p.Dy;
}
