/*
 * Runs a winged boss that leaps between two posts, spreads its wings to rise, swoops, sweeps and
 * dives, and fires from charged hands, with a separate shield collider that shares its hit
 * records. Each Update takes damage from body and shield, runs the state's handler, applies
 * gravity and map contact while Falling, moves, and places hand glows and wing joints. It then
 * sets the hit box, moves the shield and merges the records. EnterState sets Frame to 0 before
 * Update adds one, so a state entered from a handler first runs with Frame 1. The sheet columns of
 * skirt, legs, arms and head are tested by the states as well as drawn, and GuardRow moves every
 * row down 160 while the guard is broken.
 */
#include "bosses/WingedWarriorTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "bosses/SplitBigBulletTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "effects/QuakeTask.h"
#include "effects/SpawnRandomEffect.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.141592653589793;
// Map x of the two landing posts: LeapAcross jumps to the far one and Return drifts to the nearer.
constexpr int LeftPost = 6968;
constexpr int RightPost = 7304;
constexpr int GuardFull = 48;
// Wing spread in pixels. Steps of 3 with clamping go 0, 3, 6, 8, so three calls cover the full
// range either way.
constexpr int SpreadFull = 8;
} // namespace

// The y argument is ignored: the boss always starts at map y -128. Both wings start at rest from
// the same wing-local joint bases, and Draw mirrors the left one.
WingedWarriorTask::WingedWarriorTask(int x, int) : Character(-1, x, -128) {
    Graphic = Current().GetGraphic("wing");
    GraphicStage = Current().StageValue;
    Hp = 44;
    Power = 2;
    Width = 64;
    Height = 112;
    Persistent = 1;
    HitX = 20;
    HitY = 20;
    HitW = 24;
    HitH = 64;
    HurtX = 16;
    HurtY = 16;
    HurtW = 32;
    HurtH = 80;
    const double rest[4] = {Pi, 3 * Pi / 4, 3 * Pi / 2, Pi / 4};
    const double baseX[3] = {9, 29, 54};
    const double baseY[3] = {22, 4, 4};
    for (int w = 0; w < 2; ++w) {
        for (int k = 0; k < 4; ++k)
            WingRest[w][k] = WingAngle[w][k] = rest[k];
        for (int k = 0; k < 3; ++k) {
            JointBaseX[w][k] = JointX[w][k] = baseX[k];
            JointBaseY[w][k] = JointY[w][k] = baseY[k];
        }
    }
    CharRegist(TableEnemy);
    DrawLayer = 16;
}

WingedWarriorTask::~WingedWarriorTask() {
    // Defeat raises ClearEnemyShots; lowering it here keeps the flag from outliving the boss.
    ClearEnemyShots = 0;
    // While every task goes at once the shield may already be gone.
    if (GuardCollider && !DeletingAllTasks())
        GuardCollider->DeadFlag = 1;
}

void WingedWarriorTask::KeptThroughSwitch() {
    // Only the pointer is dropped; the shield task itself is not touched.
    GuardCollider = nullptr;
}

void WingedWarriorTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void WingedWarriorTask::SetArms(int left, int right) {
    LeftArmSrcX = left;
    RightArmSrcX = right;
}

void WingedWarriorTask::ClearCharges() {
    HandCharge[0] = HandCharge[1] = 0;
}

int WingedWarriorTask::HandX(int j) const {
    // Hands are placed from the body's middle, PosX + 32 being half of the 64-px width, by the
    // offsets FollowHands set.
    return int(PosX) + 32 + HandOffX[j];
}

int WingedWarriorTask::HandY(int j) const {
    return int(PosY) + HandOffY[j];
}

void WingedWarriorTask::Update() {
    // Once the stage value differs from the one the graphic was loaded for, the shield pointer is
    // dropped rather than used. RunFall makes a new shield if the boss falls again.
    if (Current().StageValue != GraphicStage)
        GuardCollider = nullptr;
    if (Hp > 0)
        TakeDamage();
    if (FlashTimer > 0)
        --FlashTimer;
    if (GuardFlashTimer > 0)
        --GuardFlashTimer;
    // A heavy hit on the shield in a frame in which the body's damage counted is seen on the next frame, as it
    // would be had the shield run its own update after the boss.
    if (GuardCollider)
        GuardCollider->LastResult = ShieldHeavyLater;
    // FrameTick counts every update and is never reset by EnterState. TakeDamage compares the
    // shield's Frame with it to tell whether the shield has already run this frame.
    ++FrameTick;

    RunState();
    // Fly leaves VelX/VelY set to the contact-limited motion, which the move below then applies.
    if (Falling)
        Fly();
    PosX += VelX;
    PosY += VelY;
    FollowHands();
    // The joints are worked out only in the poses whose arms are in column 192 or above, the same
    // test Draw uses to draw wings.
    if (LeftArmSrcX >= 192)
        MoveWings();

    // While a swoop or dive descends in the flying skirt, only HitY moves, 8 px lower. The other
    // branch restores all four values every frame.
    if ((State == Swoop || State == Dive) && VelY > 0 && SkirtSrcX == 128) {
        HitY = 28;
    } else {
        HitX = 20;
        HitY = 20;
        HitW = 24;
        HitH = 64;
    }
    // IgnoreHeavy is set afresh from the state every frame. The shield was given its address, so
    // both read the same flag.
    IgnoreHeavy = State == PressedDown;
    if (GuardCollider) {
        GuardCollider->SetRect(int(PosX) + GuardOffX, int(PosY) + GuardOffY, GuardW, GuardH, -1);
        ShareRecordsWithShield();
    }
    // A hit flash shows as green and blue lowered to 128.
    ShadeGB = FlashTimer >= 1 ? 128 : 255;
    // GuardRow 160 moves every sprite row to the broken-guard set while the meter is below full.
    // Each switch restarts a glow at 255 that fades 8 per frame.
    if (GuardMeter < GuardFull && GuardRow == 0) {
        GuardRow = 160;
        GuardFlash = 255;
    } else if (GuardMeter >= GuardFull && GuardRow == 160) {
        GuardRow = 0;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;
    ++Frame;
    DrawRegist();
}

// Hits on the body count first; a hit on the shield counts like one on the body in a frame in which the body took
// none.
void WingedWarriorTask::TakeDamage() {
    // LastResult holds the shield's result from the previous frame, or the heavy hit that Update
    // deferred onto it.
    if (GuardCollider && GuardCollider->LastResult)
        GuardFlashTimer = 8;
    // During the 8-frame shield flash the body is damaged with IgnoreHeavy raised.
    if (GuardFlashTimer > 0)
        IgnoreHeavy = 1;
    HeavyHit = ProcessDamage(0, nullptr, 0, &GuardMeter, IgnoreHeavy, 1, 0);
    ShieldHeavyLater = 0;
    if (GuardCollider && !(GuardCollider->Frame > FrameTick)) {
        // The shield takes its hits here even when the body's count, before the records are shared: left to its
        // own update later in the frame, it would move its empty records over the shared ones, and an attack
        // that slid from the body onto the shield would count twice.
        GuardCollider->Update();
        GuardCollider->SkipOnce = 1;
        // When the body also took damage this frame, the shield's heavy result is kept back and
        // posted into LastResult by Update, so it is seen on the next frame.
        if (Damage > 0)
            ShieldHeavyLater = GuardCollider->LastResult;
    }
    // With no body damage, the shield's damage and heavy result stand in for the body's in
    // everything below.
    if (Damage == 0 && GuardCollider) {
        HeavyHit = GuardCollider->LastResult;
        Damage = GuardCollider->Damage;
    }
    if (Damage > 0) {
        if (BossTakesDamage(*this, GuardMeter, SeSwing2, int(PosX) + 32, int(PosY) + 56)) {
            VelX = VelY = 0.0;
            // A boss already falling, or with its skirt below column 128 (the ground poses), is
            // beaten on the ground with gravity on. Otherwise it is beaten in the air with gravity
            // off.
            if (Falling || SkirtSrcX < 128) {
                EnterState(DefeatOnGround);
                Falling = 1;
            } else {
                EnterState(DefeatInAir);
                Falling = 0;
            }
        }
        if (HeavyHit)
            GuardFlashTimer = 8;
    }
    // A knock above 6 presses the boss down only from states below 20, so being pressed, sliding
    // or beaten is never restarted.
    if (Hp > 0 && State < 20 && KnockY > 6)
        EnterState(PressedDown);
}

// Gravity and the floor: a wall stops the sideways motion, except a mere foot step once it is pressed down or
// beaten.
void WingedWarriorTask::Fly() {
    // Gravity adds 0.3 per frame. The box tested is the middle 32 px of the 64-px body.
    VelY += 0.3;
    uint8_t footStep = 0;
    Contact = Current().MoveBox(PosX + 16, PosY, 32, Height, VelX, VelY, &MoveOutX, &MoveOutY, &footStep, 0, false);
    if ((Contact & (ContactRightWall | ContactLeftWall)) && !(footStep && State >= 20))
        VelX = MoveOutX - (PosX + 16);
    if (Contact & ContactFloor)
        VelY = MoveOutY - PosY;
}

void WingedWarriorTask::FollowHands() {
    // An uncharged hand has its glow scale reset to 0. A charged one grows by 0.1 per frame to 1,
    // so the glow swells over 10 frames.
    for (int j = 0; j < 2; ++j) {
        if (!HandCharge[j]) {
            ChargeAmount[j] = 0.0;
            continue;
        }
        int ox = 200000, oy = -10000;
        // Offsets are taken from the hand's arm column and mirrored in x for the left hand. Any
        // column not listed keeps the starting offsets.
        switch (j == 0 ? LeftArmSrcX : RightArmSrcX) {
        case 64:
            ox = 35, oy = 56;
            break;
        case 128:
            ox = 54, oy = 28;
            break;
        case 192:
            ox = 35, oy = 64;
            break;
        case 256:
            ox = 53, oy = 44;
            break;
        default:
            break;
        }
        HandOffX[j] = j == 0 ? -ox : ox;
        HandOffY[j] = oy;
        ChargeAmount[j] = std::min(1.0, ChargeAmount[j] + 0.1);
    }
}

void WingedWarriorTask::MoveWings() {
    for (int w = 0; w < 2; ++w) {
        JointX[w][0] = JointBaseX[w][0];
        JointY[w][0] = JointBaseY[w][0];
        // Joint 1 is its base point turned about joint 0's base by angle 1. Joint 2 is its base
        // turned about joint 1's base by angle 2, then carried along by joint 1's move, so the
        // wing bends as a chain.
        Vec2 j1 = RotatePoint(JointBaseX[w][1], JointBaseY[w][1], JointBaseX[w][0], JointBaseY[w][0], WingAngle[w][1]);
        JointX[w][1] = j1.X;
        JointY[w][1] = j1.Y;
        Vec2 j2 = RotatePoint(JointBaseX[w][2], JointBaseY[w][2], JointBaseX[w][1], JointBaseY[w][1], WingAngle[w][2]);
        JointX[w][2] = j1.X + (j2.X - JointBaseX[w][1]);
        JointY[w][2] = j1.Y + (j2.Y - JointBaseY[w][1]);

        bool even = Frame % 2 == 0;
        // Folding steps both plume columns down 32 on even frames until they reach 64. Either one
        // reaching it turns the plume off, which is what Return waits for.
        if (WingFold[w]) {
            if (even) {
                if (PlumeSrcA[w] > 64)
                    PlumeSrcA[w] -= 32;
                if (PlumeSrcA[w] <= 64)
                    PlumeOn[w] = 0;
                if (PlumeSrcB[w] > 64)
                    PlumeSrcB[w] -= 32;
                if (PlumeSrcB[w] <= 64)
                    PlumeOn[w] = 0;
            }
        } else if (PlumeOn[w] && WingSpread[w] == SpreadFull) {
            if (even) {
                PlumeSrcA[w] += 32;
                if (PlumeSrcA[w] > 256)
                    PlumeSrcA[w] = 160;
            }
            if (Frame % 3 == 0) {
                PlumeSrcB[w] += 32;
                if (PlumeSrcB[w] >= 288)
                    PlumeSrcB[w] = 160;
            }
        }
    }
}

void WingedWarriorTask::FoldWings(int n, bool limit) {
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 4; ++k) {
            // Each call moves each angle by 1/n of the rest-to-open span, so n calls take a wing
            // from open to rest. Examples: Recover calls it on frames 10 to 21 with n = 12, and
            // RunFall on frames 4 to 23 with n = 20. With limit set, an angle that passes rest is
            // clamped to it.
            double step = (WingRest[w][k] - WingOpen[w][k]) / n;
            WingAngle[w][k] += step;
            if (limit && (step > 0 ? WingAngle[w][k] > WingRest[w][k] : WingAngle[w][k] < WingRest[w][k]))
                WingAngle[w][k] = WingRest[w][k];
        }
}

void WingedWarriorTask::OpenWings(int n, bool limit) {
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 4; ++k) {
            // The mirror of FoldWings. Spread calls it on frames 7 to 16 with n = 10 and no clamp,
            // and the air defeat on frames 1 to 10 with a clamp.
            double step = (WingOpen[w][k] - WingRest[w][k]) / n;
            WingAngle[w][k] += step;
            if (limit && (step > 0 ? WingAngle[w][k] > WingOpen[w][k] : WingAngle[w][k] < WingOpen[w][k]))
                WingAngle[w][k] = WingOpen[w][k];
        }
}

void WingedWarriorTask::RestWings() {
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 4; ++k)
            WingAngle[w][k] = WingRest[w][k];
}

void WingedWarriorTask::ShrinkSpread() {
    for (int32_t& spread : WingSpread)
        spread = std::max(0, spread - 3);
}

void WingedWarriorTask::GrowSpread() {
    for (int32_t& spread : WingSpread)
        spread = std::min(SpreadFull, spread + 3);
}

void WingedWarriorTask::RunState() {
    // The view is 512 px wide, so ScrollX + 256 is its middle in map x.
    const double viewCentre = ScrollX + 256;
    switch (State) {
    case Fall:
        RunFall();
        break;
    case Pose:
        if (Frame == 6) {
            SkirtSrcX = 64;
            SetArms(0, 0);
            HeadSrcX = 0;
            LegsSrcX = 128;
        }
        // Pose holds for 12 frames after setting its pose on frame 6, then goes wherever NextState
        // says.
        if (Frame == 18)
            EnterState(NextState);
        break;
    case LeapAcross:
    case LeapToMiddle:
        RunLeap();
        break;
    case Spread:
        if (Frame == 6) {
            SetArms(192, 192);
            HeadSrcX = 96;
            LegsSrcX = 160;
            SkirtSrcX = 0;
            WingFold[0] = WingFold[1] = 0;
        }
        if (Frame >= 7 && Frame <= 16)
            OpenWings(10, false);
        if (Frame == 10)
            PlaySE(6);
        // Spread grows on frames 17, 18 and 19 from 0, so Rise starts once the third step makes
        // both wings 8.
        if (Frame >= 17)
            GrowSpread();
        if (WingSpread[0] == SpreadFull && WingSpread[1] == SpreadFull)
            EnterState(Rise);
        break;
    case Rise:
        if (Frame == 10) {
            PlumeOn[0] = PlumeOn[1] = 1;
            Falling = 0;
            PlaySE(34);
            HeadSrcX = 96;
            LegsSrcX = 192;
            SetArms(192, 192);
            SkirtSrcX = 128;
        }
        // The rise runs at a steady 5 px per frame, with 0.3 per frame of braking only above map y
        // 48. From -5, VelY turns positive after 17 such frames.
        if (Frame == 18)
            VelY = -5.0;
        if (Frame >= 19) {
            int t = Frame - 18;
            // Here t counts from the launch, and fans come at t = 16, 28, 40 and so on.
            if (t > 12 && t % 12 == 4)
                FireFan();
            if (PosY < 48)
                VelY += 0.3;
            if (VelY > 0) {
                VelY = 0.0;
                EnterState(Swoop);
            }
        }
        break;
    case Swoop:
        RunSwoop();
        break;
    case Sweep:
        if (Frame == 12) {
            DropCount = 0;
            // Swoop charged the hand on the side it was moving to, so this sends the sweep back
            // the other way: right at 6 when the left hand is charged.
            VelX = HandCharge[0] ? 6.0 : -6.0;
        }
        // Drops come every 15 frames from frame 18 while a hand is charged, at 18, 33, 48, 63 and
        // 78. The fifth clears the charges.
        if (Frame >= 12 && (Frame - 12) % 15 == 6 && (HandCharge[0] || HandCharge[1])) {
            PlaySE(33);
            for (int j = 0; j < 2; ++j)
                if (HandCharge[j])
                    FireDrop(j);
            if (++DropCount == 5)
                ClearCharges();
        }
        // The sweep stops 16 px inside either side of the view.
        if ((VelX < 0 && PosX < ScrollX + 16) || (VelX > 0 && PosX + Width > ScrollX + 496)) {
            VelX = 0.0;
            ClearCharges();
            EnterState(Dive);
        }
        break;
    case Dive:
        RunDive();
        break;
    case ClimbAndSweep:
        RunClimbAndSweep();
        break;
    case Return: {
        WingFold[0] = WingFold[1] = 1;
        // The boss drifts by 0.5 px per frame on PosX itself toward the post on its half of the
        // view. ClimbAndSweep left the arms in column 192, so MoveWings keeps folding the plumes
        // until PlumeOn[0] drops and the fall starts.
        double post = CentreX() < viewCentre ? LeftPost : RightPost;
        if (PosX < post)
            PosX = std::min(post, PosX + 0.5);
        else if (PosX > post)
            PosX = std::max(post, PosX - 0.5);
        if (!PlumeOn[0]) {
            Falling = 1;
            NextState = Barrage;
            EnterState(Fall);
        }
        break;
    }
    case Barrage:
        RunBarrage();
        break;
    case CoolDown:
        // Each charged hand's glow loses 0.2 per frame and the charge ends when it passes zero.
        for (int j = 0; j < 2; ++j)
            if (HandCharge[j]) {
                ChargeAmount[j] -= 0.2;
                if (ChargeAmount[j] < 0) {
                    ChargeAmount[j] = 0.0;
                    HandCharge[j] = 0;
                }
            }
        if (Frame == 12)
            SetArms(64, 64);
        if (Frame == 20) {
            SetArms(0, 0);
            SkirtSrcX = 64;
        }
        if (Frame == 40)
            EnterState(LeapAcross);
        break;
    case Recover:
        // The flying columns (skirt 128, legs 192, arms 128 and 256) are swapped for their ground
        // versions before the wings shrink on frames 7 to 9 and fold on frames 10 to 21.
        if (Frame == 2) {
            if (SkirtSrcX == 128)
                SkirtSrcX = 0;
            if (LegsSrcX == 192)
                LegsSrcX = 160;
            for (int32_t* arm : {&LeftArmSrcX, &RightArmSrcX}) {
                if (*arm == 256)
                    *arm = 192;
                else if (*arm == 128)
                    *arm = 64;
            }
        }
        if (Frame >= 7 && Frame <= 9)
            ShrinkSpread();
        if (Frame >= 10 && Frame <= 21)
            FoldWings(12, true);
        if (Frame == 22) {
            RestWings();
            EnterState(Pose);
        }
        break;
    case PressedDown:
        RunPressedDown();
        break;
    case Slide:
        RunSlide();
        break;
    case DefeatOnGround:
    case DefeatInAir:
        RunDefeat();
        break;
    default:
        break;
    }
}

void WingedWarriorTask::RunFall() {
    if (!GaugeBuilt) {
        // The gauge is built once for the whole fight, on the first fall.
        new BossLifeGaugeTask(&Hp, Hp, &GuardMeter);
        GaugeBuilt = 1;
    }
    // A missing shield, whether at the start or after a stage change dropped it, is made here. It
    // is given pointers to GuardMeter and IgnoreHeavy so that it shares them with the boss.
    if (!GuardCollider)
        GuardCollider = new OnlyCollisionTask(int(PosX) + 2, int(PosY) + 18, 60, 48, ShapeBox, TableEnemy, 0, Power, 1,
                                              &GuardMeter, &IgnoreHeavy, 0);
    // For a NextState of 11 or above, the spread shrinks on the first frames and the wings fold
    // over the next 20.
    if (NextState >= 11) {
        if (Frame <= 3)
            ShrinkSpread();
        else if (Frame <= 23)
            FoldWings(20, false);
    }
    if (OnFloor()) {
        Falling = 0;
        VelX = VelY = 0.0;
        SkirtSrcX = 0;
        LegsSrcX = 160;
        PlaySE(16);
        EnterState(NextState);
        // After the opening fall, Pose leads into LeapAcross. Any other landing snaps the wings to
        // rest in case the fold did not finish before touching down.
        if (NextState == Pose)
            NextState = LeapAcross;
        else
            RestWings();
    }
}

void WingedWarriorTask::RunLeap() {
    const double viewCentre = ScrollX + 256;
    if (Frame == 6) {
        SkirtSrcX = 0;
        LegsSrcX = 128;
        SetArms(64, 64);
        if (State == LeapToMiddle) {
            HeadSrcX = 0;
        } else {
            // A leap across charges the hand on the side of the view the boss is in: the left hand
            // when it is left of the middle.
            if (CentreX() < viewCentre) {
                HandCharge[0] = 1;
                HeadSrcX = 32;
            } else {
                HandCharge[1] = 1;
                HeadSrcX = 64;
            }
            PlaySE(SeCharge);
        }
    }
    if (Frame == 22) {
        HeadSrcX = 96;
        SkirtSrcX = 128;
        LegsSrcX = 192;
        SetArms(192, 192);
        PlaySE(SeJump);
        Contact = 0;
        Falling = 1;
        double targetX, targetY;
        if (State == LeapAcross) {
            // The take-off is stronger when the body's bottom is below map y 240. The target is
            // the far post standing on y 208; the leap to the middle aims at the view's centre
            // minus half the width, standing on y 272.
            VelY = PosY + Height > 240 ? -10.5 : -8.3;
            targetX = CentreX() < viewCentre ? RightPost : LeftPost;
            targetY = 208 - Height;
        } else {
            VelY = -6.8;
            targetX = ScrollX + 256 - 32;
            targetY = 272 - Height;
        }
        VelX = HorizontalSpeedToTarget(PosX, PosY, targetX, targetY, VelY, 0.3);
    }
    // Frame 52 falls mid-flight, so the bolts leave while the boss is in the air.
    if (Frame == 52 && State == LeapAcross)
        for (int j = 0; j < 2; ++j)
            if (HandCharge[j])
                FireHandBolt(j);
    // Landing is tested only from frame 23, so the take-off frame is not taken as a landing.
    if (Frame >= 23 && OnFloor()) {
        SkirtSrcX = 0;
        HeadSrcX = 96;
        SetArms(192, 192);
        LegsSrcX = 160;
        PlaySE(16);
        VelX = VelY = 0.0;
        Falling = 0;
        if (State == LeapAcross) {
            // After a leap across, the boss is nudged 2 px toward the nearer side of the view.
            PosX += CentreX() < viewCentre ? -2 : 2;
            NextState = LeapToMiddle;
        } else {
            NextState = Spread;
        }
        EnterState(Pose);
    }
}

void WingedWarriorTask::RunSwoop() {
    // Frame 40 records the hover height and starts a rise that slows by 0.2 per frame. It turns
    // back down after about 20 frames.
    if (Frame == 40) {
        HoverY = int(PosY);
        VelY = -4.0;
        VAccel = 0.2;
    }
    if (Frame >= 41) {
        VelY += VAccel;
        // At the top the boss plunges at 8 px per frame with the pull reversed, so it slows, turns
        // after about 40 frames and climbs back toward HoverY.
        if (VelY > 0 && VAccel > 0) {
            PlaySE(30);
            VelY = 8.0;
            VAccel = -VAccel;
            double playerCentre = PlayerX + PlayerWidth / 2;
            MoveOutX = playerCentre < ScrollX + 256 ? ScrollX + 496 - Width : ScrollX + 16;
            // Thrown upward against an upward pull, the helper's answer mirrors the target about the start: from
            // the middle of the view the swoop goes down and up again toward the edge on the player's side.
            VelX = HorizontalSpeedToTarget(PosX, PosY, MoveOutX, PosY, -8.0, -0.2);
        }
    }
    // From frame 91 one hand is charged, once, on the side the boss is moving toward.
    if (Frame >= 91 && !HandCharge[0] && !HandCharge[1]) {
        if (VelX > 0) {
            HandCharge[1] = 1;
            RightArmSrcX = 256;
        } else {
            HandCharge[0] = 1;
            LeftArmSrcX = 256;
        }
        PlaySE(SeCharge);
    }
    // The boss ends the swoop once the climb would pass HoverY. Its velocity is cleared, so the
    // last sideways step is applied here by hand.
    if (VAccel < 0 && VelY < 0 && PosY + VelY < HoverY) {
        PosY = HoverY;
        PosX += VelX;
        VelX = VelY = 0.0;
        EnterState(Sweep);
    }
}

void WingedWarriorTask::RunDive() {
    // Frame 50 starts a short rise that slows by 0.2 per frame.
    if (Frame == 50) {
        SetArms(192, 192);
        VelY = -4.0;
        VAccel = 0.2;
    }
    if (Frame >= 51) {
        VelY += VAccel;
        // At the top the acceleration goes to 0 and the dive aims at the player's middle at floor
        // y 176, at one fifth of 5, which is 1 px per frame.
        if (VelY > 0 && VAccel > 0.1) {
            VAccel = 0.0;
            Vec2 v = VelocityToward(CentreX(), PosY, PlayerX + PlayerWidth / 2, 176, 5.0);
            VelX = 0.2 * v.X;
            VelY = 0.2 * v.Y;
        }
        if (std::fabs(VAccel) < 0.01) {
            if (Frame == 74)
                PlaySE(30);
            // Above y 120 the speed grows by half each frame while it is at most 5: 1, 1.5, 2.25,
            // 3.375, 5.06, where it stops. Below y 120 it loses a tenth per frame.
            if (PosY <= 120) {
                if (VelX * VelX + VelY * VelY <= 25) {
                    VelX *= 1.5;
                    VelY *= 1.5;
                }
            } else {
                VelX *= 0.9;
                VelY *= 0.9;
            }
        }
    }
    if (PosY > 120 && VelX < 0.43 && VelY < 0.43) {
        VelX = VelY = 0.0;
        EnterState(ClimbAndSweep);
    }
}

void WingedWarriorTask::RunClimbAndSweep() {
    if (Frame == 32) {
        // The sweep height is 112 px below the swoop's hover line. A boss on the left half sweeps
        // right and charges its left hand.
        HoverY += 112;
        VAccel = 0.3;
        SweepRight = CentreX() < ScrollX + 256;
        HandCharge[SweepRight ? 0 : 1] = 1;
        PlaySE(SeCharge);
    }
    // Until frame 32 the sweep's side is not chosen yet, so it cannot be over: the climb always runs.
    if (Frame < 32)
        return;
    // The sweep keeps accelerating until it passes map x 7252 going right or 7020 going left.
    bool sweeping = (SweepRight && PosX <= 7252) || (!SweepRight && PosX >= 7020);
    if (PosY > HoverY) {
        // Below the target height the boss climbs faster by VAccel per frame, up to 4 px per
        // frame. At or above it, the climb eases off at VAccel / 4.5 per frame.
        VelY = std::max(-4.0, VelY - VAccel);
    } else {
        VelY = std::min(0.0, VelY + VAccel / 4.5);
        if (sweeping) {
            VelX = std::clamp(VelX + (SweepRight ? 0.2 : -0.2), -6.0, 6.0);
        } else {
            VelX *= 0.9;
        }
        // The charged hand fires once the boss is past x 316 of the view going right, or its right
        // side is short of x 196 going left. FireHandBolt clears the charge, so each sweep fires
        // only once.
        if ((SweepRight && HandCharge[0] && PosX > ScrollX + 316) ||
            (!SweepRight && HandCharge[1] && PosX + Width < ScrollX + 196))
            for (int j = 0; j < 2; ++j)
                if (HandCharge[j])
                    FireHandBolt(j);
    }
    // The boss goes home once it is out of the sweep band and has slowed below 0.3. Arms in column
    // 192 keep MoveWings, and so the plume fold that Return waits on, running.
    if (!sweeping && std::fabs(VelX) < 0.3) {
        VelX = VelY = 0.0;
        SetArms(192, 192);
        EnterState(Return);
    }
}

void WingedWarriorTask::RunBarrage() {
    if (Frame == 6) {
        DropCount = 0;
        SetArms(0, 0);
        HeadSrcX = 0;
        LegsSrcX = 128;
    }
    // Head column 32 is used on the left half of the view and 64 on the right. The later steps
    // pick the raised arm, the charged hand and the firing hand from this column.
    if (Frame == 18)
        HeadSrcX = PosX < ScrollX + 256 ? 32 : 64;
    if (Frame == 22) {
        SetArms(64, 64);
        SkirtSrcX = 0;
    }
    if (Frame == 26) {
        if (HeadSrcX == 32)
            RightArmSrcX = 128;
        else
            LeftArmSrcX = 128;
    }
    if (Frame == 30) {
        HandCharge[HeadSrcX == 64 ? 0 : 1] = 1;
        PlaySE(SeCharge);
    }
    // Shots come every 8 frames from frame 90. The ninth, at frame 154, starts the cool-down.
    if (Frame >= 90 && (Frame - 90) % 8 == 0) {
        FireBarrageShot();
        if (++DropCount == 9)
            EnterState(CoolDown);
    }
}

void WingedWarriorTask::RunPressedDown() {
    VelX = 0.0;
    // VelX and VelY are reset every update, so the halving and the 6 px push toward the player act
    // on frame 0 only. PressedDown is entered from TakeDamage and runs that frame in the same
    // update.
    VelY = KnockY;
    Falling = 0;
    double centre = CentreX();
    double playerCentre = PlayerX + PlayerWidth / 2;
    if (Frame == 0) {
        ClearCharges();
        if (PosY + HitY > PlayerY + PlayerHeight / 2)
            VelY /= 2;
        if (std::fabs(centre - playerCentre) > 6)
            VelX = centre < playerCentre ? 6.0 : -6.0;
    }
    // With Falling off, the boss does its own floor test here; walls are not checked while it is
    // pressed down.
    Contact = Current().MoveBox(PosX + 16, PosY, 32, Height, VelX, VelY, &MoveOutX, &MoveOutY, nullptr, 0, false);
    if (Contact & ContactFloor) {
        PosY = MoveOutY;
        VelY = 0.0;
    }
    if (VelY < 3) {
        // Near a wall (centre past 7256 or short of 7016) the slide heads back toward the middle.
        // Otherwise it heads away from the player.
        if (centre > 7256)
            VelX = -6.0;
        else if (centre < 7016)
            VelX = 6.0;
        else
            VelX = centre > playerCentre ? 6.0 : -6.0;
        SlideVel = VelX;
        VelY = 0.0;
        EnterState(Slide);
    }
}

void WingedWarriorTask::RunSlide() {
    // Falling lets Fly handle gravity and walls during the slide, with the foot-step exception for
    // states from 20 up.
    Falling = 1;
    SlideVel *= 0.95;
    VelX = SlideVel;
    // A slide that would carry the body more than 8 px past either side of the view has this
    // frame's move cancelled.
    if ((VelX < 0 && ScrollX > PosX + 8) || (VelX > 0 && PosX + Width - 8 > ScrollX + 512))
        PosX -= VelX;
    // At 0.95 per frame a slide from 6 drops below 0.25 after 62 frames. It then recovers and goes
    // on with a leap across.
    if (std::fabs(SlideVel) < 0.25) {
        WingFold[0] = WingFold[1] = 0;
        VelX = 0.0;
        Falling = 0;
        NextState = LeapAcross;
        EnterState(Recover);
    }
}

void WingedWarriorTask::RunDefeat() {
    if (Frame == 0) {
        HitShape = ShapeNone;
        ClearEnemyShots = 1;
        ClearCharges();
        GeneratorsEnabled = 0;
        PlaySE(31);
        new QuakeTask(40, 0, 4, 0);
        // PendingSubMap is set only when it is still -1.
        if (PendingSubMap == -1)
            PendingSubMap = 1;
        RequestHitStop(15);
    }
    if (State == DefeatOnGround) {
        if (Frame == 0) {
            SetArms(192, 192);
            HeadSrcX = 96;
            SkirtSrcX = 0;
            LegsSrcX = 160;
            PlumeOn[0] = PlumeOn[1] = 0;
        }
        // Entered from TakeDamage, the ground defeat runs frames 0 to 3 (four shrink steps, enough
        // from 8) and then folds on frames 4 to 15, 12 steps of n = 12.
        if (Frame <= 3)
            ShrinkSpread();
        else if (Frame <= 15)
            FoldWings(12, true);
    } else {
        if (Frame == 0) {
            SetArms(192, 192);
            HeadSrcX = 96;
            SkirtSrcX = 128;
            LegsSrcX = 192;
        }
        if (Frame >= 1 && Frame <= 10)
            OpenWings(10, true);
        if (Frame >= 11) {
            GrowSpread();
            if (WingSpread[0] == SpreadFull && WingSpread[1] == SpreadFull)
                PlumeOn[0] = PlumeOn[1] = 1;
        }
        // Every 12 frames from 2 to 146, 13 times, the boss drifts at 2.5 px per frame toward
        // whichever of three random points on a 30-px circle around it lies nearest map (7136,
        // 48).
        if (Frame >= 2 && Frame <= 146 && (Frame - 2) % 12 == 0) {
            Vec2 chosen{};
            double best = 0.0;
            for (int i = 0; i < 3; ++i) {
                double angle = PickRandom(359) * Pi / 180.0;
                Vec2 p = RotatePoint(PosX, PosY - 30, PosX, PosY, angle);
                double d = Distance(p.X, p.Y, 7136, 48);
                if (i == 0 || d <= best) {
                    best = d;
                    chosen = p;
                }
            }
            Vec2 v = VelocityToward(PosX, PosY, chosen.X, chosen.Y, 2.5);
            VelX = v.X;
            VelY = v.Y;
        }
        if (Frame == 148) {
            // From frame 148 the remaining distance to (7136, 48) is covered in 12 equal steps,
            // which finish just as frame 160 comes.
            VelX = (7136 - PosX) / 12;
            VelY = (48 - PosY) / 12;
        }
    }
    // The shake goes +2 on frames divisible by 4 and −2 on the other even frames, so over four
    // frames the boss ends where it started.
    if (Frame % 2 == 0)
        PosX += Frame % 4 == 0 ? 2 : -2;
    if (Frame == 100 || Frame == 120 || Frame == 140) {
        SpawnRandomEffect(int(PosX) + 8, int(PosY) + 24, 48, 60, 2, DrawLayer - 1, nullptr, nullptr, 16);
        PlaySE(31);
    } else if (Frame == 158) {
        // The 512 × 320 box at map (0, 0) lives for three updates and hits every enemy inside it.
        // Every frame this chain tests for differs from the others, so each branch runs on its own
        // frame.
        new WideAtkCollisionTask(0, 0, 512, 320, 2);
        KeepTasks = 1;
        GameMode = ModeSwitchMap;
    } else if (Frame == 160) {
        SpawnBigExplosion(int(PosX) + 32, int(PosY) + 48, DrawLayer - 1);
        PlaySE(32);
        new QuakeTask(60, 0, 4, 0);
        DeadFlag = 1;
        // Should the switch not have happened, the shield goes in the same sweep as its boss.
        if (GuardCollider) {
            GuardCollider->DeadFlag = 1;
            GuardCollider = nullptr;
        }
        SpawnPieces();
    } else if (Frame % 8 == 2) {
        for (int i = 0; i < 2; ++i)
            SpawnRandomEffect(int(PosX), int(PosY) + 8, 64, 88, 0, DrawLayer - 1, nullptr, nullptr, 16);
        if (Frame % 16 == 2 && Frame < 160)
            PlaySE(SeDragon);
    }
}

void WingedWarriorTask::SpawnPieces() {
    // The three random numbers are drawn once and shared, so paired pieces fly out mirrored around
    // one common drift.
    int r1 = PickRandom(10);
    int r2 = PickRandom(10);
    int r = PickRandom(10);
    auto piece = [this](int dx, int dy, int srcX, int srcY, int w, int h, uint8_t flip, double vx, double vy,
                        double spin) {
        new FallingObjectTask(int(PosX) + dx, int(PosY) + dy, Graphic, srcX, srcY, w, h, flip, DrawLayer, vx, vy, 0.0,
                              spin, 0, 0.3, 0, -1, -1, -1, -1, 1024.0, 0, 0, 0, 0, -1);
    };
    // Wing pieces come only for a plume that is still on, which happens in the air defeat.
    if (PlumeOn[0])
        piece(-8, 16, 224, 160, 80, 32, 1, (r2 - 5) * 0.1 - 3, -5, (r1 - 5) * Pi / 360 - Pi / 60);
    if (PlumeOn[1])
        piece(72, 16, 224, 160, 80, 32, 0, (r2 - 5) * 0.1 + 3, -5, (r1 - 5) * Pi / 360 + Pi / 60);
    // Body pieces fly in mirrored pairs: sideways speeds of base ± 2, ± 3 and ± 2.5 around a
    // centre piece thrown straight at base, with opposite spins of Pi/90.
    double base = (r - 5) * 0.1;
    piece(32, 32, 0, 336, 32, 32, 0, base, -6, 0.0);
    piece(16, 32, 32, 336, 32, 32, 0, base - 2, -4, -Pi / 90);
    piece(48, 32, 64, 336, 32, 32, 0, base + 2, -4, Pi / 90);
    piece(0, 56, 96, 336, 16, 32, 0, base - 3, -3, -Pi / 90);
    piece(64, 56, 112, 336, 16, 32, 0, base + 3, -3, Pi / 90);
    piece(24, 92, 128, 336, 16, 40, 0, base - 2.5, -2, -Pi / 90);
    piece(40, 92, 144, 336, 16, 40, 0, base + 2.5, -2, Pi / 90);
}

void WingedWarriorTask::FireHandBolt(int j) {
    int hx = HandX(j), hy = HandY(j);
    // The charge is cleared and the arm moved to the fired column before the bolt is made.
    HandCharge[j] = 0;
    if (j == 0)
        LeftArmSrcX = 256;
    else
        RightArmSrcX = 256;
    PlaySE(33);
    // The target lies 10 px outward from the hand. During a leap across it is 8 px below the
    // start, so the bolt goes outward and down; otherwise it goes straight out.
    int tx = j == 0 ? hx - 10 : hx + 10;
    int ty = State == LeapAcross ? hy : hy - 8;
    new SplitBigBulletTask(hx, hy - 8, tx, ty, 7.0, 0);
}

void WingedWarriorTask::FireDrop(int j) {
    int hx = HandX(j), hy = HandY(j);
    // A drop heads straight down, toward a point 100 px below the hand, at speed 3.
    new SplitBigBulletTask(hx, hy, hx, hy + 100, 3.0, j == 0 ? 1 : 2);
}

void WingedWarriorTask::FireFan() {
    int t = Frame - 18;
    // Fans come at t = 16, 28, 40, ...: t / 4 skips 18, so d is never 0.
    int d = 18 - t / 4;
    for (int k = 0; k < 3; ++k) {
        // Three pairs of bullets leave 32, 44 and 56 px either side of the body's middle, each
        // pair 2 px higher than the last. Each left bullet flies at the negated angle of its right
        // twin.
        int dx = 32 + 12 * k;
        int dy = 18 - 2 * k;
        double angle = 17 * Pi / 16 - (t * Pi / 32) / d - (k * Pi / 32) * t / 6;
        int y = int(dy + PosY);
        new EnemyBulletTask(int(PosX + 32 + dx), y, 2.5, 22, 0, angle);
        new EnemyBulletTask(int(PosX + 32 - dx), y, 2.5, 22, 0, -angle);
    }
    PlaySE(28);
}

void WingedWarriorTask::FireBarrageShot() {
    // Each shot turns Pi/10 from the last, so nine shots sweep from 17Pi/15 through 8 steps. The
    // left hand fires at the negated angle.
    double angle = 17 * Pi / 15 - DropCount * Pi / 10;
    if (HeadSrcX == 32)
        new EnemyBulletTask(HandX(1), HandY(1), 3.5, 22, 0, angle);
    else
        new EnemyBulletTask(HandX(0), HandY(0), 3.5, 22, 0, -angle);
    PlaySE(28);
}

// The boss and its shield share their previous-frame records, so that an attack that met either of them counts
// once for both.
void WingedWarriorTask::ShareRecordsWithShield() {
    HitRecord* shield = GuardCollider->PrevHits;
    // Empty slots have Kind 0. A body record already held by the shield with the same Kind and
    // OtherType is skipped, and one that finds no free slot is dropped.
    for (const HitRecord& mine : PrevHits) {
        if (mine.Kind == 0)
            continue;
        bool known = false;
        for (int i = 0; i < HitRecordCount && !known; ++i)
            known = shield[i].Kind == mine.Kind && shield[i].OtherType == mine.OtherType;
        if (known)
            continue;
        for (int i = 0; i < HitRecordCount; ++i)
            if (shield[i].Kind == 0) {
                shield[i] = mine;
                break;
            }
    }
    // The merged table is copied back to the body, and both take the longer of the two cooldowns.
    for (int i = 0; i < HitRecordCount; ++i)
        PrevHits[i] = shield[i];
    int cooldown = std::max(HitCooldown, GuardCollider->HitCooldown);
    HitCooldown = GuardCollider->HitCooldown = cooldown;
}

void WingedWarriorTask::Draw() {
    // The graphic is reloaded on a stage change before the DeadFlag test, so GraphicStage stays
    // current even after the boss is gone.
    if (Current().StageValue != GraphicStage) {
        Graphic = Current().GetGraphic("wing");
        GraphicStage = Current().StageValue;
    }
    if (DeadFlag)
        return;
    const int g = GuardRow;
    const int c = int(PosX + Width / 2) - ScrollX;
    const int x = int(PosX) - ScrollX;
    const int y = int(PosY) - ScrollY;
    if (LeftArmSrcX >= 192) {
        for (int w = 0; w < 2; ++w) {
            // With spread above 0, a wing is drawn as a bar: the root at the middle, the tip at 40
            // + s out, and an 8-px strip stretched across the gap. At spread 0 it is drawn from
            // the rotated joint pieces, mirrored for the left wing.
            int s = WingSpread[w];
            if (s != 0) {
                if (w == 1) {
                    if (PlumeOn[1]) {
                        DrawImageRect(c + 20, y + 4, 448, PlumeSrcB[1], 56, 32, Graphic, 1, 0);
                        DrawImageRect(c + 20, y + 7, 448, PlumeSrcA[1], 56, 32, Graphic, 1, 0);
                    }
                    DrawImageRect(c, y, 224, g, 40, 24, Graphic, 1, 0);
                    DrawImageRect(c + 40 + s, y, 272, g, 32, 24, Graphic, 1, 0);
                    DrawImageRectStretched(c + 40, y, c + 40 + s, y + 8, 264, g, 8, 8, Graphic, 1);
                } else {
                    if (PlumeOn[0]) {
                        DrawImageRect(c - 76, y + 4, 448, PlumeSrcB[0], 56, 32, Graphic, 1, 1);
                        DrawImageRect(c - 76, y + 7, 448, PlumeSrcA[0], 56, 32, Graphic, 1, 1);
                    }
                    DrawImageRect(c - 40, y, 224, g, 40, 24, Graphic, 1, 1);
                    DrawImageRect(c - s - 72, y, 272, g, 32, 24, Graphic, 1, 1);
                    // The stretched draw cannot mirror; the 8-px strip of the bar is drawn as it is.
                    DrawImageRectStretched(c - 40 - s, y, c - 40, y + 8, 264, g, 8, 8, Graphic, 1);
                }
            } else {
                int t = w == 0 ? -1 : 1;
                uint8_t mirror = w == 0 ? 1 : 0;
                double cx = PosX + Width / 2;
                auto at = [&](int k, int& px, int& py) {
                    px = int(cx + t * JointX[w][k]) - ScrollX;
                    py = int(PosY + JointY[w][k]) - ScrollY;
                };
                int px, py;
                at(0, px, py);
                DrawImageRectRotated(px, py, 336, g + 112, 16, 16, 1.0, t * WingAngle[w][0], Graphic, 1, mirror);
                DrawImageRectRotated(px, py, 288, g + 112, 48, 48, 1.0, t * WingAngle[w][1], Graphic, 1, mirror);
                at(2, px, py);
                DrawImageRectRotated(px, py, 336, g + 128, 32, 32, 1.0, t * WingAngle[w][3], Graphic, 1, mirror);
                at(1, px, py);
                DrawImageRectRotated(px, py, 288, g + 96, 64, 16, 1.0, t * WingAngle[w][2], Graphic, 1, mirror);
            }
        }
        DrawImageRect(c - 16, y + 16, 128, g + 16, 32, 16, Graphic, 1, 0);
    }
    // The glow picture alternates between two rows every 4 frames. The hand glows are drawn behind
    // the body here and again in three alpha layers on top further down.
    const int glowY = 32 * ((Frame / 4) % 2);
    for (int j = 0; j < 2; ++j)
        if (HandCharge[j])
            DrawImageRectRotated(c + HandOffX[j], y + HandOffY[j], 464, glowY, 32, 32, ChargeAmount[j], 0.0, Graphic, 1,
                                 0);

    SetBrightness(255, ShadeGB, ShadeGB);
    // While GuardFlash is above 0 the body is drawn a second time in the soft glow mode at that
    // strength.
    for (int pass = 0; pass < (GuardFlash >= 1 ? 2 : 1); ++pass) {
        if (pass == 1)
            SetBlendMode(BlendGlowSoft, GuardFlash);
        DrawImageRect(x, y + 48, SkirtSrcX, SkirtSrcY + g, 64, 64, Graphic, 1, 0);
        DrawImageRect(x + 16, y + 48, LegsSrcX, LegsSrcY + g, 32, 16, Graphic, 1, 0);
        DrawImageRect(x - 32, y + 8, LeftArmSrcX, LeftArmSrcY + g, 64, 64, Graphic, 1, 1);
        DrawImageRect(x + 32, y + 8, RightArmSrcX, RightArmSrcY + g, 64, 64, Graphic, 1, 0);
        // Below full guard an extra piece is drawn over the middle of the body, chosen by whether
        // the arms are in the wing columns.
        if (GuardMeter < GuardFull)
            DrawImageRect(x + 16, y + 8, LeftArmSrcX < 192 ? 192 : 224, g + 96, 32, 48, Graphic, 1, 0);
        DrawImageRect(x + 16, y, HeadSrcX, HeadSrcY + g, 32, 32, Graphic, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
    for (int j = 0; j < 2; ++j) {
        if (!HandCharge[j])
            continue;
        const int sources[3] = {368, 400, 432};
        const int alphas[3] = {255, 191, 127};
        for (int layer = 0; layer < 3; ++layer) {
            SetBlendMode(BlendAlpha, alphas[layer]);
            DrawImageRectRotated(c + HandOffX[j], y + HandOffY[j], sources[layer], glowY, 32, 32, ChargeAmount[j], 0.0,
                                 Graphic, 1, 0);
        }
    }
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendNone, 0);
}
