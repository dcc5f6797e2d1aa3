// The HammerLord through the real frame loop: its entrance, the burning hammer, the solid head, the press-down,
// the slam with its fires, the drag back, the choice of jumps, the orbs, its defeat and its drawing.
#include "bosses/HammerLordTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/HammerAwayTask.h"
#include "bosses/HammerFirePillarTask.h"
#include "bosses/HammerGroundFireTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "effects/HellGlideImpactTask.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/HammerArena.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {
constexpr int Idle = 99; // a NextState that state 0 does nothing with: the boss stands still

class HammerLordTaskTest : public ::testing::Test {
protected:
    HammerLordTask* Standing(double x, uint8_t flip, int state) { return HammerArena::StandingBoss(x, flip, state); }
    HammerLordTask* Idling(double x, uint8_t flip) {
        auto* boss = Standing(x, flip, 0);
        boss->NextState = Idle;
        return boss;
    }
    static const SolidBox& BoxOf(const HammerLordTask* boss) { return SolidBoxes[boss->BoxIndex]; }
    static bool Parked(const SolidBox& box) {
        return box.Left == -2020 && box.Top == -2020 && box.Right == -2010 && box.Bottom == -2010;
    }
    static void ExpectBoxOnHead(const HammerLordTask* boss) {
        const SolidBox& box = BoxOf(boss);
        EXPECT_EQ(box.Left, boss->HammerBoxX);
        EXPECT_EQ(box.Top, boss->HammerBoxY);
        EXPECT_EQ(box.Right, boss->HammerBoxX + boss->HammerBoxW);
        EXPECT_EQ(box.Bottom, boss->HammerBoxY + boss->HammerBoxH);
    }

    HammerArena A;
};
} // namespace

TEST_F(HammerLordTaskTest, EntersWithItsGaugeAndHopsToTheRightOfTheArena) {
    auto* boss = new HammerLordTask();
    EXPECT_EQ(boss->PosX, 2688.0);
    EXPECT_EQ(boss->PosY, 96.0);
    EXPECT_EQ(boss->Hp, 68);
    EXPECT_EQ(boss->Power, 2);
    EXPECT_EQ(boss->Persistent, 1);
    EXPECT_EQ(boss->TaskTable, TableEnemy);
    EXPECT_EQ(boss->DrawLayer, 19);
    EXPECT_EQ(boss->Graphic, Current().GetGraphic("hammer"));
    EXPECT_EQ(boss->GraphicStage, 31);
    EXPECT_EQ(boss->HitX, 42);
    EXPECT_EQ(boss->HitY, 44);
    EXPECT_EQ(boss->HurtX, 34);
    EXPECT_EQ(boss->HurtY, 36);
    EXPECT_GT(boss->BoxIndex, 0);
    EXPECT_EQ(boss->OrbTimer[0], -1);
    EXPECT_EQ(boss->OrbTimer[1], -1);

    A.Step();
    auto* gauge = A.H.FindTask<BossLifeGaugeTask>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->BossHpRef[0], &boss->Hp);
    EXPECT_EQ(gauge->GuardRef[0], &boss->GuardMeter);
    EXPECT_EQ(boss->State, 1);
    EXPECT_EQ(boss->JumpKind, 1);
    EXPECT_EQ(boss->JumpTargetX, 2576);
    EXPECT_EQ(boss->NextState, 0);

    int flight = 0;
    while (boss->State == 1 && flight < 200) {
        A.Step();
        ++flight;
    }
    EXPECT_EQ(flight, 41);
    EXPECT_EQ(boss->State, 0);
    EXPECT_EQ(boss->PosX, 2576.0 - 56);
    EXPECT_EQ(boss->PosY, 96.0);
    EXPECT_EQ(boss->VelX, 0.0);
    EXPECT_EQ(boss->VelY, 0.0);
    EXPECT_EQ(boss->JumpCount, 1);
    EXPECT_EQ(boss->LegsSrcX, 320);
    EXPECT_EQ(boss->LegsSrcY, 0);
    EXPECT_EQ(boss->Flip, 1) << "it faced the player, left of it, when it took off";

    A.Step();
    EXPECT_EQ(boss->State, 2) << "the landing leads to the charge";
    EXPECT_EQ(boss->NextState, 3);
}

TEST_F(HammerLordTaskTest, TheIgnitedHeadIsNoLongerSolidAndHurtsWhileItGlowsHot) {
    auto* boss = Standing(2400, 0, 2);
    boss->NextState = Idle;
    A.Step(22); // frames 0..21
    EXPECT_EQ(boss->ChargeGlow, 1);
    EXPECT_EQ(boss->HammerState, 0);
    ExpectBoxOnHead(boss);
    EXPECT_EQ(boss->HammerCollider, nullptr);

    A.Step(); // frame 22: it ignites
    EXPECT_EQ(boss->ChargeGlow, 0);
    EXPECT_EQ(boss->HammerState, 10);
    EXPECT_EQ(boss->BurnAlpha, 255);
    EXPECT_EQ(boss->FlareAlpha, 243);
    EXPECT_EQ(boss->BoxActive, 0);
    EXPECT_TRUE(Parked(BoxOf(boss)));
    OnlyCollisionTask* hazard = boss->HammerCollider;
    ASSERT_NE(hazard, nullptr);
    EXPECT_EQ(hazard->TaskTable, TableEnemyShot);
    EXPECT_EQ(hazard->Power, 2);
    EXPECT_EQ(hazard->HitShape, ShapeBox);
    EXPECT_EQ(hazard->PosX, boss->HammerBoxX - 10.0);
    EXPECT_EQ(hazard->PosY, boss->HammerBoxY - 6.0);
    EXPECT_EQ(hazard->HitW, boss->HammerBoxW + 20);
    EXPECT_EQ(hazard->HitH, boss->HammerBoxH + 12);

    // Put out, the head cools for four frames before the hazard leaves and is solid again at once.
    boss->HammerState = 0;
    const int burn[] = {243, 231, 219, 207, 195};
    for (int i = 0; i < 5; ++i) {
        A.Step();
        EXPECT_EQ(boss->BurnAlpha, burn[i]);
        EXPECT_EQ(boss->HammerCollider, hazard) << "one hazard, kept for the next ignition";
        EXPECT_EQ(hazard->PosY, i < 4 ? boss->HammerBoxY - 6.0 : -20000.0) << i;
        ExpectBoxOnHead(boss);
    }
}

// A kept switch that finds no map to go to has deleted the hazard all the same: the boss builds a new one rather
// than moving the deleted one, and keeps its box, which nothing emptied.
TEST_F(HammerLordTaskTest, AKeptSwitchWithNoMapToGoToLeavesTheBossNoDeletedHazard) {
    auto* boss = Standing(2400, 0, 2);
    boss->NextState = Idle;
    A.Step(23); // frame 22: it ignites
    ASSERT_NE(boss->HammerCollider, nullptr);
    const int box = boss->BoxIndex;
    EXPECT_EQ(A.H.StartMapScene("./map/missing.txt", true), -1);
    EXPECT_EQ(Current().StageValue, 31) << "still on the arena";
    ASSERT_EQ(A.H.FindTask<HammerLordTask>(), boss);
    EXPECT_TRUE(A.H.Tasks<OnlyCollisionTask>().empty());
    EXPECT_EQ(boss->HammerCollider, nullptr);
    EXPECT_EQ(boss->BoxIndex, box);
    EXPECT_EQ(boss->PosX, 2400.0) << "nothing is shifted";

    A.Step();
    OnlyCollisionTask* hazard = boss->HammerCollider;
    ASSERT_NE(hazard, nullptr);
    EXPECT_EQ(A.H.Tasks<OnlyCollisionTask>(), std::vector<OnlyCollisionTask*>{hazard});
    EXPECT_EQ(hazard->PosX, boss->HammerBoxX - 10.0);
    EXPECT_EQ(hazard->PosY, boss->HammerBoxY - 6.0);
    EXPECT_TRUE(Parked(BoxOf(boss)));
}

TEST_F(HammerLordTaskTest, ABeatenBossBuildsNoHazardForABurningHead) {
    auto* boss = Idling(2400, 0);
    boss->Hp = 0;
    boss->HammerState = 10;
    A.Step();
    EXPECT_EQ(boss->BurnAlpha, 255);
    EXPECT_EQ(boss->HammerCollider, nullptr);
}

TEST_F(HammerLordTaskTest, PlayerWithinEightPixelsOfTheHeadParksItsBoxUntilLeaving) {
    auto* boss = Idling(2400, 0);
    A.Step();
    const int left = boss->HammerBoxX, top = boss->HammerBoxY; // (2424, 32), 80 x 48
    ASSERT_EQ(left, 2424);
    ASSERT_EQ(top, 32);
    struct Case {
        int CentreX, CentreY;
        bool Parks;
    };
    const Case cases[] = {
        {left + 40, top + 24, true},  // inside
        {left - 7, top + 24, true},   // just within 8 pixels of the left edge
        {left - 8, top + 24, false},  // 8 pixels off: clear
        {left + 87, top + 24, true},  // within 8 of the right edge (x 2504)
        {left + 88, top + 24, false}, //
        {left + 40, top - 7, true},   // above the top
        {left + 40, top - 8, false},  //
        {left + 40, top + 55, true},  // below the bottom (y 80)
        {left + 40, top + 56, false}, //
    };
    for (const Case& c : cases) {
        HammerArena::PlacePlayer(c.CentreX - 16, c.CentreY - 32);
        A.Step();
        if (c.Parks)
            EXPECT_TRUE(Parked(BoxOf(boss))) << c.CentreX << "," << c.CentreY;
        else
            ExpectBoxOnHead(boss);
    }
}

TEST_F(HammerLordTaskTest, TheColdHeadCarriesThePlayerStandingOnIt) {
    auto* boss = Standing(2300, 0, 21); // sliding right
    boss->VelX = 6.0;
    A.Step(); // the head now moves with the body
    for (int i = 0; i < 3; ++i) {
        int oldLeft = boss->HammerBoxX;
        HammerArena::PlacePlayer(oldLeft + 24, boss->HammerBoxY - 64, true);
        PushX = PushY = 0.0;
        A.Step();
        ASSERT_EQ(boss->State, 21);
        EXPECT_GT(boss->HammerBoxX, oldLeft);
        EXPECT_EQ(PushX, double(boss->HammerBoxX - oldLeft)) << i;
        EXPECT_EQ(PushY, 0.0);
    }
}

TEST_F(HammerLordTaskTest, AHeavyHitPressesTheBossDownAndItSlidesAway) {
    struct Case {
        const char* Name;
        double BossX; // the centre is BossX + 56
        double BossY;
        int State;
        double PlayerCentreX, PlayerY;
        int StateAfter;
        double VelX, VelY;
    };
    const Case cases[] = {
        {"on the floor, player to the left", 2344, 96, 0, 2300, 100, 21, 6.0, 0.0},
        {"on the floor, player to the right", 2344, 96, 0, 2500, 100, 21, -6.0, 0.0},
        {"near the right wall", 2480, 96, 0, 2300, 100, 21, -6.0, 0.0},
        {"near the left wall", 2140, 96, 0, 2500, 100, 21, 6.0, 0.0},
        {"in a jump, player below its hit box", 2344, 20, 1, 2500, 40, 20, 6.0, 12.0},
        {"in a jump, player above it: half the push", 2344, 20, 1, 2300, -100, 20, -6.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* boss = Standing(c.BossX, 0, c.State);
        boss->NextState = Idle;
        boss->PosY = c.BossY;
        if (c.State == 1) {
            boss->Frame = 10; // in mid-flight
            boss->VelY = -2.0;
        }
        HammerArena::PlacePlayer(c.PlayerCentreX - 16, c.PlayerY);
        HammerArena::FeedAttackId(boss, 16);
        A.Step();
        EXPECT_EQ(boss->State, c.StateAfter);
        EXPECT_EQ(boss->Hp, 67);
        if (c.StateAfter == 21) {
            EXPECT_EQ(boss->VelX, c.VelX) << "away from the player, inward near a wall";
            EXPECT_EQ(boss->PosX, c.BossX + c.VelX);
            EXPECT_EQ(boss->PosY, 96.0);
        } else {
            EXPECT_EQ(boss->VelX, c.VelX) << "toward the player while pressed";
            EXPECT_EQ(boss->PosX, c.BossX + c.VelX);
            EXPECT_EQ(boss->VelY, c.VelY);
            EXPECT_EQ(boss->PosY, c.BossY + c.VelY);
        }
        boss->DeadFlag = 1;
        ASSERT_TRUE(A.Thaw());
        // The impact burst of the heavy hit is a player attack of its own: let it end before the next case.
        ASSERT_TRUE(A.H.RunUntil([&] { return A.H.Tasks<HellGlideImpactTask>().empty(); }, 200));
    }
}

TEST_F(HammerLordTaskTest, TheSlideEndsInTheRecoveryAfterOneLanding) {
    auto* boss = Standing(2300, 0, 21);
    boss->VelX = 6.0;
    boss->HammerState = 11; // a slam's hammer, burning, lying
    boss->SrcX = HammerLordTask::PoseSwing;
    A.Step();
    EXPECT_EQ(boss->HammerState, 0) << "put out and raised at once";
    EXPECT_EQ(boss->SrcX, HammerLordTask::PoseRaised);
    EXPECT_DOUBLE_EQ(boss->VelX, 6.0 * 0.95);
    ASSERT_TRUE(A.H.RunUntil([&] { return boss->State != 21; }, 100));
    EXPECT_EQ(boss->State, 5);
    EXPECT_EQ(boss->JumpCount, 1);
    EXPECT_EQ(boss->VelX, 0.0);
}

TEST_F(HammerLordTaskTest, ASlideThatWouldLeaveTheViewIsHeldForTheFrame) {
    struct Case {
        double X, VelX;
        bool Held;
    };
    const Case cases[] = {
        {2545, 6.0, true},   // its x + 80 is past the view's right edge (2624)
        {2540, 6.0, false},  //
        {2079, -6.0, true},  // the view's left edge (2112) is right of its x + 32
        {2080, -6.0, false}, //
    };
    for (const Case& c : cases) {
        auto* boss = Standing(c.X, 0, 21);
        boss->VelX = c.VelX;
        A.Step();
        EXPECT_EQ(boss->PosX, c.Held ? c.X : c.X + c.VelX * 0.95) << c.X;
        boss->DeadFlag = 1;
        A.Step();
    }
}

TEST_F(HammerLordTaskTest, AHitFlashesTheBodyForSixFrames) {
    auto* boss = Idling(2400, 0);
    HammerArena::FeedAttackId(boss, 10);
    A.Step();
    EXPECT_EQ(boss->Hp, 67);
    EXPECT_EQ(boss->State, 0) << "an ordinary hit does not press it down";
    EXPECT_EQ(boss->FlashTimer, 5);
    EXPECT_EQ(boss->ShadeGB, 128);
    A.Step(4);
    EXPECT_EQ(boss->ShadeGB, 128);
    A.Step();
    EXPECT_EQ(boss->FlashTimer, 0);
    EXPECT_EQ(boss->ShadeGB, 255);
}

TEST_F(HammerLordTaskTest, TheSlamSendsNineGroundFiresAndAPillarAlongTheFloor) {
    struct Case {
        double BossX;
        uint8_t Flip;
        int HammerX;
        int Side;
    };
    const Case cases[] = {
        {2520, 1, 2520 + 32, -1}, // right of the view's middle: slams to the left
        {2104, 0, 2104 + 80, 1},  // left of it: to the right
    };
    for (const Case& c : cases) {
        auto* boss = Standing(c.BossX, 1 - c.Flip, 3);
        boss->HammerState = 10;
        A.Step(3);
        EXPECT_EQ(boss->Flip, c.Flip);
        EXPECT_EQ(boss->PosX, c.BossX - 8 * c.Side) << "a step back before the blow";
        A.Step(20); // frame 22
        EXPECT_EQ(boss->HammerState, 11);
        EXPECT_EQ(boss->SrcX, HammerLordTask::PoseSwing);
        EXPECT_EQ(boss->PosX, c.BossX);
        EXPECT_EQ(A.H.Tasks<HammerGroundFireTask>().size(), 0u);
        auto trail = Alive<ShrinkGraphicEffectTask>(A.H);
        ASSERT_EQ(trail.size(), 3u) << "three after-images of the swing";
        for (int k = 1; k <= 3; ++k) {
            auto it = std::find_if(trail.begin(), trail.end(), [&](auto* t) { return t->ShrinkAlpha == 56 * k - 16; });
            ASSERT_NE(it, trail.end()) << k << ": built at alpha 56k and faded once in its first update";
            EXPECT_DOUBLE_EQ((*it)->ShrinkAngle, c.Side * k * std::numbers::pi / 8);
            EXPECT_EQ((*it)->DrawLayer, 20);
        }
        boss->PillarStop = 1;
        A.Step(); // frame 23
        EXPECT_EQ(boss->PillarStop, 0);
        auto fires = A.H.Tasks<HammerGroundFireTask>();
        ASSERT_EQ(fires.size(), 9u);
        std::sort(fires.begin(), fires.end(), [](auto* a, auto* b) { return a->FireDelay < b->FireDelay; });
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(fires[i]->FireBaseX, c.HammerX + c.Side * (110 + 34 * i)) << i;
            EXPECT_EQ(fires[i]->FireBaseY, 240);
            EXPECT_EQ(fires[i]->FireDelay, 4 * i);
        }
        auto pillars = A.H.Tasks<HammerFirePillarTask>();
        ASSERT_EQ(pillars.size(), 1u);
        EXPECT_EQ(pillars[0]->PosX, c.HammerX + c.Side * 416.0);
        EXPECT_EQ(pillars[0]->FireDelay, 36);
        EXPECT_EQ(pillars[0]->StopFlag, &boss->PillarStop);

        A.Step(9); // frame 32
        EXPECT_EQ(boss->HammerState, 1) << "the fire on the hammer goes out";
        A.Step(101);
        EXPECT_EQ(boss->State, 3);
        A.Step();
        EXPECT_EQ(boss->State, 4) << "frame 134 starts the drag";
        EXPECT_EQ(pillars[0]->State, 1) << "burning until the recovery";
        boss->PillarStop = 1;
        A.Step(13);
        ASSERT_TRUE(Alive<HammerFirePillarTask>(A.H).empty());
        boss->DeadFlag = 1;
        A.Step();
    }
}

TEST_F(HammerLordTaskTest, APillarStillBurningWhenItsBossGoesSinksInsteadOfReadingItsFlag) {
    auto* boss = Idling(2400, 0);
    auto* pillar = new HammerFirePillarTask(2200, 0, 0, 0, &boss->PillarStop);
    A.Step(30);
    ASSERT_EQ(pillar->State, 1);
    boss->DeadFlag = 1;
    A.Step(); // swept before the pillar's update
    EXPECT_EQ(A.H.FindTask<HammerLordTask>(), nullptr);
    EXPECT_EQ(pillar->StopFlag, nullptr);
    EXPECT_EQ(pillar->State, 2);
    EXPECT_EQ(pillar->PosY, 48.0 + 18);
}

TEST_F(HammerLordTaskTest, DraggingPushesTheHammerToTheWallThenTheHammerIsRaised) {
    auto* boss = Standing(2300, 1, 4);
    boss->SrcX = HammerLordTask::PoseSwing;
    boss->HammerState = 1;
    boss->HammerX = 2300 + 32;
    boss->HammerY = 200;
    HammerArena::PlacePlayer(2200, 100);
    int frames = 0;
    while (boss->State == 4 && frames < 400) {
        A.Step();
        ++frames;
        if (boss->State == 4) {
            EXPECT_EQ(boss->SrcX, HammerLordTask::PoseDrag);
            EXPECT_LE(boss->HammerX, boss->PosX + 64) << "the body pushes the hammer ahead of it";
            EXPECT_EQ(boss->HammerY, 200.0);
        }
    }
    // It walks while x >= 2192 (44 steps of 2.5 to 2190), then shoves the hammer until its head meets the wall.
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(boss->State, 5);
    EXPECT_EQ(boss->PosX, 2190.0 - 16);
    EXPECT_EQ(boss->SrcX, HammerLordTask::PoseSwing);
    EXPECT_EQ(boss->HammerBoxX, 2110);

    A.Step(6); // recovery frame 6
    EXPECT_EQ(boss->HammerState, 0);
    EXPECT_EQ(boss->SrcX, HammerLordTask::PoseRaised);
    EXPECT_EQ(boss->JumpCount, 0);
}

TEST_F(HammerLordTaskTest, TheRecoveryChoosesItsJumpByTheLandingsSinceTheSlam) {
    struct Case {
        int JumpCount;
        double BossCentre, PlayerCentre;
        int TargetX, Kind, Next;
    };
    const Case cases[] = {
        {0, 2450, 2300, 2300, 0, 6}, // at the player, then the orbs
        {1, 2450, 2300, 2300, 0, 5}, // at the player again
        {2, 2450, 2300, 2576, 1, 0}, // back to the right side, where it already is: a low hop
        {2, 2300, 2200, 2576, 0, 0}, // to the right side from the left half: a high jump
        {3, 2200, 2400, 2160, 1, 0}, // facing right: to the left side, already there
        {2, 2400, 2500, 2160, 0, 0},
    };
    for (const Case& c : cases) {
        auto* boss = Standing(c.BossCentre - 56, 0, 5);
        boss->JumpCount = c.JumpCount;
        boss->PillarStop = 0;
        HammerArena::PlacePlayer(c.PlayerCentre - 16, 100);
        A.Step(13);
        EXPECT_EQ(boss->PillarStop, 1);
        EXPECT_EQ(boss->Flip, c.PlayerCentre < c.BossCentre ? 1 : 0);
        A.Step(10); // frame 22
        EXPECT_EQ(boss->State, 1) << c.JumpCount << " " << c.BossCentre;
        EXPECT_EQ(boss->JumpTargetX, c.TargetX);
        EXPECT_EQ(boss->JumpTargetY, 240);
        EXPECT_EQ(boss->JumpKind, c.Kind);
        EXPECT_EQ(boss->NextState, c.Next);
        boss->DeadFlag = 1;
        A.Step();
    }
}

TEST_F(HammerLordTaskTest, OrbsChargeOneAtATimeAndFireAimedBullets) {
    auto* boss = Standing(2400, 0, 6);
    HammerArena::PlacePlayer(2200, 100);
    A.Step(22); // frames 0..21
    EXPECT_EQ(boss->ChargeGlow, 1);
    EXPECT_EQ(boss->Flip, 1) << "it turned to the player";
    EXPECT_EQ(boss->OrbTimer[0], -1);
    A.Step(); // frame 22: the first launch takes orb 0
    const int baseX = int(boss->HammerX) - 10, baseY = int(boss->HammerY) - 90;
    EXPECT_EQ(boss->OrbTimer[0], 19);
    EXPECT_EQ(boss->OrbTimer[1], -1);
    EXPECT_EQ(boss->OrbX[1], baseX);
    EXPECT_EQ(boss->OrbY[1], baseY);
    EXPECT_GE(boss->OrbX[0] - baseX, 0);
    EXPECT_LE(boss->OrbX[0] - baseX, 20);
    EXPECT_GE(boss->OrbY[0] - baseY, 0);
    EXPECT_LE(boss->OrbY[0] - baseY, 20);
    EXPECT_GE(Distance(boss->OrbX[0], boss->OrbY[0], baseX, baseY), 10.0);

    A.Step(15); // frame 37: orb 0 still charges, so orb 1 goes
    EXPECT_EQ(boss->OrbTimer[0], 4);
    EXPECT_EQ(boss->OrbTimer[1], 19);
    EXPECT_GE(Distance(boss->OrbX[0], boss->OrbY[0], boss->OrbX[1], boss->OrbY[1]), 10.0);

    A.Step(4);
    EXPECT_EQ(boss->OrbTimer[0], 0);
    EXPECT_TRUE(A.H.Tasks<EnemyBulletTask>().empty());
    A.Step(); // frame 42: orb 0 fires at the player's body
    EXPECT_EQ(boss->OrbTimer[0], -1);
    auto bullets = A.H.Tasks<EnemyBulletTask>();
    ASSERT_EQ(bullets.size(), 1u);
    Vec2 aim = VelocityToward(boss->OrbX[0], boss->OrbY[0], 2216, 100 + 64 / 3, 3.5);
    EXPECT_DOUBLE_EQ(bullets[0]->VelX, aim.X);
    EXPECT_DOUBLE_EQ(bullets[0]->VelY, aim.Y);
    EXPECT_EQ(bullets[0]->Kind, 11);
    EXPECT_EQ(bullets[0]->Flip, 1);

    A.Step(90); // frame 132
    EXPECT_EQ(boss->ChargeGlow, 0);
    A.Step(11);
    EXPECT_EQ(boss->State, 5) << "frame 143 ends the volley";
}

TEST_F(HammerLordTaskTest, ALaunchWhileBothOrbsChargeLaunchesNothing) {
    auto* boss = Standing(2400, 0, 6);
    A.Step(22);
    boss->OrbTimer[0] = 5;
    boss->OrbTimer[1] = 7;
    A.Step(); // frame 22
    EXPECT_EQ(boss->OrbTimer[0], 4);
    EXPECT_EQ(boss->OrbTimer[1], 6);
    EXPECT_EQ(boss->OrbX[0], int(boss->HammerX) - 10) << "only the points were reset";
    EXPECT_EQ(boss->OrbX[1], int(boss->HammerX) - 10);
}

TEST_F(HammerLordTaskTest, DamageToExactlyZeroStartsTheDefeatAtOnce) {
    auto* boss = Idling(2400, 0);
    boss->Hp = 3;
    HammerArena::FeedAttackId(boss, 10, 3);
    A.Step();
    EXPECT_EQ(boss->Hp, 0);
    EXPECT_EQ(boss->State, 30);
    EXPECT_EQ(boss->Frame, 1);
    EXPECT_EQ(boss->HitShape, ShapeNone);
    EXPECT_EQ(boss->GuardMeter, 0);
    EXPECT_EQ(BossDeathX[0], 2400 + 56);
    EXPECT_EQ(BossDeathY[0], 96 + 72);
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_EQ(GeneratorsEnabled, 0);
    EXPECT_EQ(PendingSubMap, 1);
    EXPECT_GE(HitStopRequest, 15);

    ASSERT_TRUE(A.Thaw());
    HammerArena::FeedAttackId(boss, 11, 5);
    A.Step();
    EXPECT_EQ(boss->Hp, 0) << "no damage is taken once beaten";
    EXPECT_EQ(boss->State, 30);
}

TEST_F(HammerLordTaskTest, TheDefeatCarriesOverToTheNextMapAndThrowsTheHammerAway) {
    auto* boss = Idling(2400, 0);
    boss->Hp = 1;
    HammerArena::FeedAttackId(boss, 10);
    ASSERT_TRUE(A.H.RunUntil([&] { return boss->Frame == 219; }, 400)) << "through frame 218";
    EXPECT_EQ(Current().StageValue, 32) << "the kept switch has happened";
    ASSERT_EQ(A.H.FindTask<HammerLordTask>(), boss);
    EXPECT_EQ(boss->BoxIndex, -1) << "the emptied solid-box table holds no box of the boss";
    EXPECT_EQ(boss->HammerCollider, nullptr);
    // Moved by the change of camera; the shake has come back to where it began.
    EXPECT_EQ(boss->PosX, 2400.0 + HammerArena::NextCameraX - HammerArena::CameraX);
    EXPECT_EQ(boss->PosY, 96.0 + HammerArena::NextCameraY);

    // The next map's first platform takes box 1; the boss's last frames must leave it alone.
    const int platform = AddSolidBox(300, 200, 340, 216, BoxSolid, 0, 1);
    ASSERT_EQ(platform, 1);
    A.Step(); // frame 219
    const int hammerX = int(boss->HammerX), hammerY = int(boss->HammerY);
    A.Step(); // frame 220
    EXPECT_EQ(boss->DeadFlag, 1);
    EXPECT_EQ(SolidBoxes[platform].Kind, BoxSolid);
    EXPECT_EQ(SolidBoxes[platform].Left, 300);
    EXPECT_EQ(SolidBoxes[platform].Top, 200);

    auto* hammer = A.H.FindTask<HammerAwayTask>();
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->TargetX, std::min(hammerX + 224, 680));
    EXPECT_EQ(hammer->Persistent, 0);
    EXPECT_DOUBLE_EQ(hammer->PosX, hammerX + hammer->VelX) << "thrown from the hammer's centre, moved once since";
    EXPECT_DOUBLE_EQ(hammer->PosY, hammerY - 6.0);

    struct Piece {
        int SrcX, W, H, Dx, Dy;
        double VelX, VelY, Spin;
    };
    const double s = std::numbers::pi / 90;
    const Piece pieces[] = {
        {0, 48, 48, 48, 64, -3.0, -4.5, -s},   {48, 48, 64, 72, 32, 3.0, -4.5, s},
        {176, 24, 32, 60, 40, 0.0, -8.0, 0.0}, {96, 24, 56, 44, 116, -3.0, -3.5, -s},
        {128, 32, 56, 72, 116, 3.0, -3.5, s},
    };
    auto debris = A.H.Tasks<FallingObjectTask>();
    ASSERT_EQ(debris.size(), 5u);
    for (const Piece& p : pieces) {
        auto it = std::find_if(debris.begin(), debris.end(), [&](auto* d) { return d->SrcX == p.SrcX; });
        ASSERT_NE(it, debris.end()) << p.SrcX;
        const FallingObjectTask* d = *it;
        EXPECT_EQ(d->SrcY, 384);
        EXPECT_EQ(d->Width, p.W);
        EXPECT_EQ(d->Height, p.H);
        EXPECT_EQ(d->DrawLayer, 19);
        EXPECT_DOUBLE_EQ(d->FallSpin, p.Spin) << p.SrcX;
        EXPECT_EQ(d->FallGravity, 0.3);
        EXPECT_EQ(d->GroundY, -1);
        // Built in the boss's update and moved once by their own in the same frame.
        EXPECT_DOUBLE_EQ(d->FallSpeedX, p.VelX) << p.SrcX;
        EXPECT_DOUBLE_EQ(d->FallSpeedY, p.VelY + 0.3) << p.SrcX;
    }

    A.Step();
    EXPECT_EQ(A.H.FindTask<HammerLordTask>(), nullptr);
    EXPECT_EQ(ClearEnemyShots, 0);
}

TEST_F(HammerLordTaskTest, TheBodyIsDrawnFromTheGuardRowOfItsSheet) {
    auto* boss = Idling(2300, 0);
    HammerArena::PlacePlayer(2000, 0);
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    struct Case {
        int Guard;
        int SourceY;
    };
    const Case cases[] = {{48, 128}, {20, 256}};
    for (const Case& c : cases) {
        boss->GuardMeter = c.Guard;
        A.Step(40); // past the guard flash
        const int x = 2300 - HammerArena::CameraX + 16, y = 96;
        EXPECT_EQ(A.H.Pixel(x, y + 1), HammerSheetColour(0, c.SourceY + 1)) << c.Guard;
        EXPECT_EQ(A.H.Pixel(x + 2, y + 90), HammerSheetColour(2, c.SourceY + 90)) << c.Guard;
    }
}

TEST_F(HammerLordTaskTest, TheBurningHeadGlowsInsideItsFlameFrame) {
    auto* boss = Idling(2300, 0);
    HammerArena::PlacePlayer(2000, 0);
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    const int sx = boss->HammerBoxX - HammerArena::CameraX, sy = boss->HammerBoxY;
    const uint32_t cold = A.H.Pixel(sx + 1, sy + 20);
    EXPECT_EQ(cold, HammerSheetColour(336 + 1, 192 + 20)) << "the hammer's own picture";
    boss->HammerState = 10;
    A.Step();
    const uint32_t hot = A.H.Pixel(sx + 1, sy + 20);
    EXPECT_NE(hot, cold) << "the glow border lies over the head's edge";
    EXPECT_EQ(A.H.Pixel(sx + 20, sy + 20), HammerSheetColour(336 + 20, 192 + 20)) << "and leaves its middle alone";

    // Four rings of 4 px in (189, 255, 255), fading inward: alpha 255 x ((1024 - 256k) / 5) / 256. Row 20 meets
    // only their side strips, on the left and mirrored on the right of the 80-px head.
    auto blend = [](uint32_t d, int shift, int s, int a) {
        return (s * a + int((d >> shift) & 255) * (255 - a)) / 255;
    };
    struct Case {
        int Dx;    // from the head's left edge
        int Alpha; // 0: no ring there
    };
    const Case cases[] = {{0, 203},  {3, 203}, {4, 152}, {7, 152}, {8, 101},
                          {11, 101}, {12, 50}, {15, 50}, {16, 0},  {19, 0}};
    for (const Case& c : cases)
        for (int dx : {c.Dx, 79 - c.Dx}) {
            SCOPED_TRACE(dx);
            const uint32_t under = HammerSheetColour(336 + dx, 192 + 20);
            const uint32_t seen = A.H.Pixel(sx + dx, sy + 20);
            if (c.Alpha == 0) {
                EXPECT_EQ(seen, under);
                continue;
            }
            EXPECT_NEAR(int((seen >> 16) & 255), blend(under, 16, 189, c.Alpha), 1);
            EXPECT_NEAR(int((seen >> 8) & 255), blend(under, 8, 255, c.Alpha), 1);
            EXPECT_NEAR(int(seen & 255), blend(under, 0, 255, c.Alpha), 1);
        }
}

// The whole fight as the stage event starts it: the hop in, one full round of its attacks with the player standing
// still left of the middle, then blows fed one at a time until it is beaten, its defeat and the kept switch to the
// next map. Each state is stamped with the frame of the fight in which the boss entered it and where it stood.
TEST_F(HammerLordTaskTest, AWholeFightFromTheHopInToTheMapSwitch) {
    HammerArena::PlacePlayer(2200, 176, true); // its centre x is 2216
    auto* boss = new HammerLordTask();
    struct Entry {
        int State;
        int Frame;
        double X, Y;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> timeline{{boss->State, 0, boss->PosX, boss->PosY}};
    for (int frame = 1; frame <= 774; ++frame) {
        A.Step();
        if (boss->State != timeline.back().State)
            timeline.push_back({boss->State, frame, boss->PosX, boss->PosY});
    }
    const std::vector<Entry> expected = {
        {0, 0, 2688, 96},   // built above the right of the arena
        {1, 1, 2688, 96},   // a low hop to x 2576
        {0, 42, 2520, 96},  //
        {2, 43, 2520, 96},  // the hammer ignites
        {3, 95, 2520, 96},  // the slam, facing left from the right half
        {4, 229, 2520, 96}, // drags the hammer to the left wall
        {5, 381, 2174, 96}, // 16 px back from the wall; the hammer is raised
        {1, 403, 2174, 96}, // a high jump onto the player
        {6, 474, 2160, 96}, // orbs
        {5, 617, 2160, 96}, //
        {1, 639, 2160, 96}, // onto the player again
        {5, 710, 2160, 96}, //
        {1, 732, 2160, 96}, // the second landing: back to the side it faces, a low hop as it stands there
        {0, 773, 2104, 96}, //
        {2, 774, 2104, 96}, // and the round begins again
    };
    EXPECT_EQ(timeline, expected);
    ASSERT_NE(A.H.FindTask<BossLifeGaugeTask>(), nullptr);

    // Blows of 10 a piece, each a new attack once the hit-stop has passed; the guard breaks under the second,
    // after which each blow counts double.
    std::vector<int> hp;
    while (boss->Hp > 0 && hp.size() < 10) {
        HammerArena::FeedAttackId(boss, 10, 10);
        A.Step();
        hp.push_back(boss->Hp);
        if (boss->Hp <= 0)
            break;
        ASSERT_TRUE(A.Thaw());
        A.Step();
    }
    EXPECT_EQ(hp, (std::vector<int>{58, 48, 28, 8, -12}));
    EXPECT_EQ(boss->State, 30);
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_EQ(GeneratorsEnabled, 0);
    EXPECT_EQ(PendingSubMap, 1) << "for the defeat's hit-stop to load";
    EXPECT_GE(HitStopRequest, 15);

    ASSERT_TRUE(A.H.RunUntil([&] { return boss->Frame == 218; }, 300));
    EXPECT_EQ(Current().StageValue, 31) << "still on the arena through frame 217";
    A.Step();
    EXPECT_EQ(boss->Frame, 219);
    EXPECT_EQ(Current().StageValue, 32) << "the switch asked for on frame 218 has happened";
    EXPECT_EQ(boss->PosX, 2104.0 + HammerArena::NextCameraX - HammerArena::CameraX);
    EXPECT_EQ(boss->PosY, 96.0 + HammerArena::NextCameraY);
    EXPECT_EQ(A.H.FindTask<HammerAwayTask>(), nullptr);
    A.Step();
    EXPECT_EQ(boss->DeadFlag, 0);
    A.Step();
    EXPECT_EQ(boss->DeadFlag, 1) << "on frame 220";
    EXPECT_NE(A.H.FindTask<HammerAwayTask>(), nullptr);
    EXPECT_EQ(A.H.Tasks<FallingObjectTask>().size(), 5u);
    A.Step();
    EXPECT_EQ(A.H.FindTask<HammerLordTask>(), nullptr);
    EXPECT_EQ(ClearEnemyShots, 0);
}

// The drag stops once x falls below 2192 (facing left) or x + 112 would pass 2544 (facing right): a step that lands
// exactly on the limit still walks on.
TEST_F(HammerLordTaskTest, TheDragWalksOnFromExactlyItsLimit) {
    struct Case {
        double StartX;
        uint8_t Flip;
        double EndX; // before the 16-px step back from the hammer
    };
    const Case cases[] = {{2197, 1, 2189.5}, {2198, 1, 2190.5}, {2427, 0, 2434.5}, {2426, 0, 2433.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StartX);
        auto* boss = Standing(c.StartX, c.Flip, 4);
        boss->SrcX = HammerLordTask::PoseSwing;
        boss->HammerState = 1;
        boss->HammerX = c.Flip ? c.StartX + 32 : c.StartX + 80;
        boss->HammerY = 200;
        ASSERT_TRUE(A.H.RunUntil([&] { return boss->State != 4; }, 400));
        EXPECT_EQ(boss->PosX, c.EndX + (c.Flip ? -16 : 16));
        boss->DeadFlag = 1;
        A.Step();
    }
}

// Four frames into its defeat the boss stands in its raised pose if it had it, else in the swing pose; its five
// pieces fly from points that mirror with its facing.
TEST_F(HammerLordTaskTest, TheDefeatPoseAndThePiecesFollowItsPoseAndFacing) {
    struct Case {
        uint8_t Flip;
        int Pose;
        int PoseAfter, LegsX, LegsY;
    };
    const Case cases[] = {
        {0, HammerLordTask::PoseRaised, HammerLordTask::PoseRaised, 320, 0},
        {1, HammerLordTask::PoseDrag, HammerLordTask::PoseSwing, 320, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Flip));
        HammerArena fresh;
        auto* boss = HammerArena::StandingBoss(2400, c.Flip, 0);
        boss->NextState = 99;
        boss->SrcX = c.Pose;
        boss->Hp = 1;
        HammerArena::FeedAttackId(boss, 10);
        ASSERT_TRUE(fresh.H.RunUntil([&] { return boss->Frame == 5; }, 100));
        EXPECT_EQ(boss->SrcX, c.PoseAfter);
        EXPECT_EQ(boss->LegsSrcX, c.LegsX);
        EXPECT_EQ(boss->LegsSrcY, c.LegsY);

        ASSERT_TRUE(fresh.H.RunUntil([&] { return boss->Frame == 220; }, 400));
        const int x = int(boss->PosX) + 2, y = int(boss->PosY); // frame 220 shakes it 2 px right first
        fresh.Step(); // frame 220: the pieces are built and moved once by their own update
        struct Piece {
            int SrcX, RightX, RightY, LeftX, LeftY;
            double VelX, VelY; // facing right
        };
        const Piece pieces[] = {{0, 48, 64, 64, 64, -3.0, -4.5},
                                {48, 72, 32, 40, 32, 3.0, -4.5},
                                {176, 60, 40, 52, 40, 0.0, -8.0},
                                {96, 44, 116, 68, 116, -3.0, -3.5},
                                {128, 72, 116, 40, 116, 3.0, -3.5}};
        auto debris = fresh.H.Tasks<FallingObjectTask>();
        for (const Piece& p : pieces) {
            auto it = std::find_if(debris.begin(), debris.end(), [&](auto* d) { return d->SrcX == p.SrcX; });
            ASSERT_NE(it, debris.end()) << p.SrcX;
            const double vx = c.Flip ? -p.VelX : p.VelX;
            EXPECT_DOUBLE_EQ((*it)->PosX, x + (c.Flip ? p.LeftX : p.RightX) + vx) << p.SrcX;
            EXPECT_DOUBLE_EQ((*it)->PosY, y + (c.Flip ? p.LeftY : p.RightY) + p.VelY + 0.3) << p.SrcX;
        }
    }
}

// In the drag pose the upper body bobs with the walking legs: its top piece sits 32, 31 or 33 px below the top.
TEST_F(HammerLordTaskTest, TheDragPoseBobsWithTheLegs) {
    auto* boss = Idling(2300, 0);
    HammerArena::PlacePlayer(2000, 0);
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    struct Case {
        int LegsX, TopY;
    };
    const Case cases[] = {{0, 32}, {80, 31}, {160, 31}, {240, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LegsX);
        boss->SrcX = HammerLordTask::PoseDrag;
        boss->LegsSrcX = c.LegsX;
        boss->HammerY = 900; // the hammer out of the picture
        A.Step();
        const int x = 2300 - HammerArena::CameraX + 48, y = 96 + c.TopY; // facing right: 32 + 16 px in
        EXPECT_EQ(A.H.Pixel(x + 10, y), HammerSheetColour(192 + 10, 192)) << "its first row";
        EXPECT_NE(A.H.Pixel(x + 10, y - 1), HammerSheetColour(192 + 10, 192)) << "nothing of it above";
    }
}

// A charging orb is a white disc added over the scene: its radius is the frames left before it fires and it
// brightens by 9 a frame, down to a disc of radius 1; with no frame left it shows nothing and fires next.
TEST_F(HammerLordTaskTest, AChargingOrbIsAWhiteDiscThatShrinksAndBrightensUntilItFires) {
    auto* boss = Idling(2400, 0);
    HammerArena::PlacePlayer(2000, 0);
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    boss->OrbTimer[0] = 20;
    boss->OrbX[0] = 2200; // screen point (88, 150), clear of the boss
    boss->OrbY[0] = 150;
    struct Case {
        int Updates; // since the orb was set charging
        int Radius;
        uint32_t Centre;
    };
    const Case cases[] = {
        {1, 19, 0xFF545454u}, {10, 10, 0xFFA5A5A5u}, {18, 2, 0xFFEDEDEDu}, {19, 1, 0xFFF6F6F6u}, {20, 0, 0xFF000000u},
    };
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Updates);
        A.Step(c.Updates - done);
        done = c.Updates;
        EXPECT_EQ(A.H.Pixel(88, 150), c.Centre);
        EXPECT_EQ(A.H.Pixel(88 + c.Radius, 150), c.Centre) << "its rim";
        EXPECT_EQ(A.H.Pixel(88 + c.Radius + 1, 150), 0xFF000000u) << "just outside";
    }
    A.Step();
    EXPECT_EQ(boss->OrbTimer[0], -1);
    EXPECT_EQ(A.H.Tasks<EnemyBulletTask>().size(), 1u);
}

// When the guard breaks the body flashes: its picture is laid once more over itself in soft glow at the flash's
// strength, which fades by 8 a frame from 247.
TEST_F(HammerLordTaskTest, ABrokenGuardFlashesTheBodyOnceOverItselfAndFades) {
    auto* boss = Idling(2300, 0);
    HammerArena::PlacePlayer(2000, 0);
    ASSERT_TRUE(A.H.RunUntil([&] { return A.H.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    boss->GuardMeter = 20;
    const int x = 2300 - HammerArena::CameraX + 16, y = 96 + 1; // the body's top-left, clear of the hammer
    ASSERT_EQ(HammerSheetColour(0, 256 + 1), 0xFF000182u) << "the broken guard's row of the sheet";
    struct Case {
        int Updates; // since the guard broke
        int Flash;
        uint32_t Seen;
    };
    const Case cases[] = {{1, 247, 0xFF0002C0u}, {16, 127, 0xFF0001A2u}, {31, 7, 0xFF000184u}, {32, -1, 0xFF000182u}};
    int done = 0;
    for (const Case& c : cases) {
        A.Step(c.Updates - done);
        done = c.Updates;
        EXPECT_EQ(boss->GuardFlash, c.Flash);
        EXPECT_EQ(A.H.Pixel(x, y), c.Seen) << c.Flash;
    }
}
