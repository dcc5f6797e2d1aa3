/*
 * Runs a boss whose body leaves a hatch with six arm segments behind it. It aims and fires from
 * the arm's tip, hops along the floor, can be knocked down and slide, and bursts when beaten. Each
 * Update takes hits, runs the current state's handler, moves the body by its velocity, pushes that
 * position onto a trail, moves the arm and places the segment colliders. ArmX/ArmY entry 0 is the
 * body itself; entries 1 to Segments either follow the trail, hang as a rope at fixed spacing or
 * stay still. EnterState sets Frame to 0 and Update adds one after the handler, so a state entered
 * from a handler first runs with Frame 1, and one entered from TakeHits runs in that same update
 * with Frame 0.
 */
#include "bosses/ValvarmTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FireEffectTask.h"
#include "effects/QuakeTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
// The arm turns by at most 10 degrees, about 0.1745 rad, per frame in every state that turns it.
constexpr double TurnStep = 10.0 * Pi / 180.0;
// Fixed places of the opening map: where it fires from and the floor it hops on.
constexpr double PerchX = 280.0;
constexpr double PerchY = 72.0;
// The landing tests compare the body's y plus 16 with FloorY, and a landing sets y to HopY, so 192
// + 16 meets the floor at 208 exactly.
constexpr double FloorY = 208.0;
constexpr double HopY = 192.0;
constexpr double HopSpeed = -8.2;
constexpr double HopGravity = 0.25;
constexpr double SegmentSpacing = 36.0;
constexpr int SegmentRadius = 13;

// Moves angle by one step toward target and snaps onto target once it is within a step, so it
// never overshoots and swings back and forth. Example: angle 0.1, target 0, step 0.1745 gives 0;
// angle 1.0 gives 0.8255.
double TurnToward(double angle, double target, double step) {
    if (std::fabs(target - angle) <= step)
        return target;
    return angle + (target > angle ? step : -step);
}
} // namespace

// The constructor puts every arm entry and trail entry at the spawn point, so the trailing arm
// starts bunched on the body. ArmBright starts at zero, which leaves everything black for Appear
// to brighten.
ValvarmTask::ValvarmTask(int x, int y, int32_t* defeatSignal) : Character(-1, x, y), DefeatSignal(defeatSignal) {
    Hp = 44;
    Power = 2;
    Width = 80;
    Height = 80;
    Graphic = Current().GetGraphic("valvarm");
    // Out of reach until the fourth frame of its leap; then a circle of 24 at its centre, hurt within 33.
    HitShape = ShapeNone;
    HitW = HitH = 24;
    HurtW = HurtH = 33;
    for (int i = 0; i < ArmEntries; ++i) {
        ArmX[i] = x;
        ArmY[i] = y;
        ArmAlpha[i] = 255;
    }
    for (int i = 0; i < TrailLength; ++i) {
        TrailX[i] = x;
        TrailY[i] = y;
    }
    // StartX/StartY place the dark shape drawn in the hatch. StartX + 64 is also the line a
    // segment must pass before RunColliders gives it a collider.
    StartX = x - 36;
    StartY = y - 44;
    CharRegist(TableEnemy);
    DrawLayer = 19;
}

ValvarmTask::~ValvarmTask() {
    // When every task goes at once the colliders may already be gone.
    if (!DeletingAllTasks())
        ForgetColliders();
}

// Frame is advanced after the handler has run. A state entered from another handler therefore
// first sees Frame 1, which is why LeapBack tests Frame <= 1.
void ValvarmTask::EnterState(int32_t next) {
    State = next;
    Frame = 0;
}

double ValvarmTask::PlayerCentreY() const {
    return PlayerY + PlayerHeight / 2;
}

void ValvarmTask::Update() {
    TakeHits();
    switch (State) {
    case Appearing:
        Appear();
        break;
    case LeapingOut:
        LeapOut();
        break;
    case Aiming:
        AimAndFire();
        break;
    case Hopping:
        Hop();
        break;
    case LeapingBack:
        LeapBack();
        break;
    case KnockedDown:
        KnockDown();
        break;
    case Sliding:
        Slide();
        break;
    case Bursting:
        Burst();
        break;
    default:
        break;
    }

    // The body moves after the handler, so a handler that sets the velocity to the remaining
    // distance lands exactly on its target in this same update.
    PosX += VelX;
    PosY += VelY;
    ArmX[0] = PosX;
    ArmY[0] = PosY;
    // The trail is shifted from the end so that no entry is overwritten before it is copied.
    // TrailX[n] is then the body's position n frames ago, and segment 6 reads entry 30.
    for (int i = TrailLength - 1; i > 0; --i) {
        TrailX[i] = TrailX[i - 1];
        TrailY[i] = TrailY[i - 1];
    }
    TrailX[0] = PosX;
    TrailY[0] = PosY;
    MoveArm();
    RunColliders();

    // Column 80 of the sheet shows the broken-guard look and column 0 the full-guard look. A
    // change restarts a flash at 255 that loses 8 per frame and is gone after 32 frames.
    int look = ValvarmGuard < GuardFull ? 80 : 0;
    if (SrcX != look) {
        SrcX = look;
        LookFlash = 255;
    }
    if (LookFlash > 0)
        LookFlash -= 8;

    // While charging, the tip is recomputed every frame 32 px from the body along ArmAngle, so the
    // shots leave where the arm points at that moment.
    if (Charging) {
        if (ChargeTimer > 0)
            --ChargeTimer;
        Vec2 tip = RotatePoint(0.0, 32.0, 0.0, 0.0, ArmAngle);
        ArmTipX = int(PosX + tip.X);
        ArmTipY = int(PosY + tip.Y);
    } else {
        ChargeTimer = 0;
    }
    // From LeapingOut on, a hit flash lowers green and blue of the body only. During Appearing the
    // fade-in owns those values.
    if (State >= LeapingOut) {
        int tint = FlashTimer > 0 ? 128 : 255;
        ArmBright[0][1] = tint;
        ArmBright[0][2] = tint;
    }
    // Burst raises ClearEnemyShots on its first frame; the flag is lowered once the boss has gone.
    if (DeadFlag)
        ClearEnemyShots = 0;
    ++Frame;
    DrawRegist();
}

void ValvarmTask::TakeHits() {
    if (Hp > 0) {
        // A true result from BossTakesDamage starts the burst here, before the state switch, so
        // Burst's frame-0 setup runs in this update. A knock-down above 6 starts only from states
        // 0 to 4.
        ProcessDamage(0, nullptr, 1, &ValvarmGuard, State == KnockedDown, 0, 0);
        if (BossTakesDamage(*this, ValvarmGuard, 7, int(ArmX[0]), int(ArmY[0])))
            EnterState(Bursting);
        else if (KnockY > 6.0 && State < KnockedDown) {
            EnterState(KnockedDown);
        }
    }
    // The flash timer runs down on every update, even after Hp has reached zero.
    if (FlashTimer > 0)
        --FlashTimer;
}

// The boss and its arm emerge from black inside the hatch.
void ValvarmTask::Appear() {
    // The gauge reads Hp and the guard meter through pointers, so it follows them for the rest of
    // the fight.
    if (Frame == 0)
        new BossLifeGaugeTask(&Hp, Hp, &ValvarmGuard);
    // All entries brighten by 13 per frame at once: from 0 they reach 255 after 20 frames (19 × 13
    // = 247, then clamped). Entries 0 and 1 therefore arrive together.
    for (int k = 0; k <= Segments; ++k) {
        int red = std::min(ArmBright[k][0] + 13, 255);
        ArmBright[k][0] = ArmBright[k][1] = ArmBright[k][2] = red;
    }
    if (ArmBright[0][0] == 255 && ArmBright[1][0] == 255)
        EnterState(LeapingOut);
}

// A sideways throw out of the hatch that brakes by 0.2 per frame and comes back onto its perch.
void ValvarmTask::LeapOut() {
    // Entered from Appear, LeapOut first runs with Frame 1, so the throw comes on its second
    // update.
    if (Frame == 2) {
        VelX = 8.0;
        // The sideways throw worked out as an upward one with the axes swapped.
        VelY = HorizontalSpeedToTarget(PosY, -PosX, PerchY, -PerchX, -8.0, 0.2);
        PlaySE(30);
    }
    if (Frame == 4)
        HitShape = ShapeCircle;
    // VelX loses 0.2 per frame from 8, so the body runs out, stops and comes back. The perch is
    // reached when the next step would cross PerchX.
    if (Frame >= 3) {
        VelX -= 0.2;
        if (PosX + VelX < PerchX) {
            // The velocity is set to the exact remaining distance, and Update's move puts the body
            // on the perch.
            VelX = PerchX - PosX;
            VelY = PerchY - PosY;
            // Landing before the fourth frame must not leave it out of reach for the rest of the fight.
            HitShape = ShapeCircle;
            ShowSilhouette = 0;
            DrawLayer = 16;
            EnterState(Aiming);
        }
    }
}

void ValvarmTask::AimAndFire() {
    VelX = VelY = 0.0;
    ArmMode = ArmStill;
    // NoAngle comes back when there is no direction to the player; the arm then keeps its last
    // angle.
    double aim = AngleBetween(0.0, 32.0, PlayerCentreX() - PosX, PlayerCentreY() - PosY);
    if (aim != NoAngle) {
        AimAngle = aim;
        // ArmAngle is shifted by a full turn so that it lies within Pi of the aim, and TurnToward
        // takes the short way round. Example: arm 3.0, aim -3.0 gives arm -3.283, which turns to
        // -3.109 and needs no wrapping.
        if (ArmAngle - AimAngle > Pi)
            ArmAngle -= TwoPi;
        else if (AimAngle - ArmAngle > Pi)
            ArmAngle += TwoPi;
        ArmAngle = WrapAngle(TurnToward(ArmAngle, AimAngle, TurnStep), -Pi, Pi);
    }
    // Each 80-frame cycle charges at frame 30 and fires at frame 60. After the third volley
    // (frames 60, 140 and 220), the next charge point at frame 270 starts the hops instead.
    if (Frame % 80 == 30) {
        if (VolleyCount >= 3) {
            VolleyCount = 0;
            EnterState(Hopping);
            return;
        }
        Charging = 1;
        ChargeTimer = 30;
        PlaySE(4);
    } else if (Frame % 80 == 60 && Charging) {
        Charging = 0;
        PlaySE(28);
        // All three bullets share one angle at different speeds, so they spread out along a single
        // line.
        for (double speed : {2.5, 3.0, 2.0})
            new EnemyBulletTask(ArmTipX, ArmTipY, speed, 0, 0, ArmAngle + Pi);
        ++VolleyCount;
    }
}

// Drops to the floor and bounces: the first landing aims the hops 100 px toward the player, the third ends them.
void ValvarmTask::Hop() {
    // For 30 frames the boss only turns its arm level. Hop is entered with zero velocity and
    // VolleyCount reset, and from here VolleyCount counts landings.
    ArmAngle = TurnToward(ArmAngle, 0.0, TurnStep);
    if (Frame < 30)
        return;
    if (Frame == 30)
        ArmMode = ArmTrail;
    // The fall speed is capped at 8.2, the same as the take-off speed.
    VelY = std::min(VelY + HopGravity, -HopSpeed);
    if (PosY + 16 + VelY > FloorY) {
        PosY = HopY;
        VelY = HopSpeed;
        PlaySE(16);
        ++VolleyCount;
        // Only the first landing sets VelX, and later bounces keep it. The sign is flipped when
        // the boss is right of the player.
        if (VolleyCount == 1) {
            VelX = HorizontalSpeedToTarget(PosX, HopY, PosX + 100, HopY, HopSpeed, HopGravity);
            if (PosX > PlayerCentreX())
                VelX = -VelX;
        } else if (VolleyCount == 3) {
            EnterState(LeapingBack);
        }
    }
}

void ValvarmTask::LeapBack() {
    // The first update stops the body, since Hop or Slide may have left velocity behind.
    if (Frame <= 1) {
        VolleyCount = 0;
        VelX = VelY = 0.0;
    }
    // From frame 2 to frame 14 the body rises at a steady 5.5 px per frame with no gravity, 13
    // moves or 71.5 px. Frame 14 then works out the sideways speed for the arc down onto the
    // perch.
    if (Frame == 2)
        VelY = -5.5;
    if (Frame == 14)
        VelX = HorizontalSpeedToTarget(PosX, PosY, PerchX, PerchY, VelY, HopGravity);
    if (Frame >= 15) {
        VelY += HopGravity;
        // The landing counts only while falling, so the way up through PerchY is not taken as a
        // landing.
        if (VelY > 0.0 && PosY + VelY > PerchY) {
            VelX = PerchX - PosX;
            VelY = PerchY - PosY;
            EnterState(Aiming);
        }
    }
}

void ValvarmTask::KnockDown() {
    VelX = 0.0;
    // VelX and VelY are reset every update, so the halving and the 6 px push on frame 0 act on
    // that frame only.
    VelY = KnockY;
    if (Frame == 0) {
        ArmMode = ArmRope;
        ShowSilhouette = 0;
        DrawLayer = 16;
        if (PosY > PlayerCentreY())
            VelY *= 0.5;
        if (PlayerCentreX() > PosX + 6)
            VelX = 6.0;
        else if (PlayerCentreX() < PosX - 6)
            VelX = -6.0;
    }
    // Landing on the floor sets VelY to 0, which is below 3, so it always ends the knock-down.
    if (PosY + 16 + VelY > FloorY) {
        PosY = HopY;
        VelY = 0.0;
    }
    // The slide starts away from the player at 6 px per frame.
    if (VelY < 3.0) {
        VelX = PlayerCentreX() < PosX ? 6.0 : -6.0;
        VelY = 0.0;
        EnterState(Sliding);
    }
}

// Slides away from the player, stopped by the screen's edges and by the tiles of layer 0.
void ValvarmTask::Slide() {
    // At 0.95 per frame a slide from 6 falls below 0.25 after 62 frames.
    VelX *= 0.95;
    if (std::fabs(VelX) < 0.25) {
        VelX = VelY = 0.0;
        ArmMode = ArmTrail;
        EnterState(LeapingBack);
        return;
    }
    // The probe is 24 px ahead of the body in the direction of motion, in screen pixels. Leaving
    // the 512-px view also counts as blocked.
    double edge = PosX + VelX + (VelX > 0.0 ? 24.0 : -24.0);
    int sx = int(edge) - ScrollX;
    int sy = int(PosY) - ScrollY;
    bool blocked = sx < 0 || sx >= 512;
    if (!blocked) {
        const LayerData* ground = Current().LayerOrNull(0);
        blocked = ground && ground->GetTile(sx, sy, false, false) != 0;
    }
    // Taking VelX back cancels the move Update is about to make, while the velocity keeps
    // decaying.
    if (blocked)
        PosX -= VelX;
    ArmAngle = TurnToward(ArmAngle, 0.0, TurnStep);
}

void ValvarmTask::Burst() {
    // Burst is entered from TakeHits, so this setup runs in the update of the fatal hit. Only the
    // first negative entry of PendingMusicLoads is set to 2.
    if (Frame == 0) {
        ClearEnemyShots = 1;
        VelX = VelY = 0.0;
        ArmMode = ArmStill;
        Charging = 0;
        StopBGM();
        for (int32_t& entry : PendingMusicLoads) {
            if (entry < 0) {
                entry = 2;
                break;
            }
        }
        PlaySE(31);
        new QuakeTask(40, 0, 4, 0);
        RequestHitStop(15);
    }
    if (Frame == 20)
        PlayBGM(2);
    // The steps below run on even frames only; every frame they test for is even.
    if (Frame % 2 != 0)
        return;
    if (Frame < 134 && Frame % 16 == 0)
        PlaySE(8);
    int layer = std::max(DrawLayer - 1, 0);
    // Every 14 frames from frame 134: segments 5 down to 1, then the body on frame 204.
    if (Frame > 120 && (Frame - 120) % 14 == 0) {
        // At frames 134, 148, 162, 176 and 190, k is 5 down to 1. Each of those segments explodes
        // and is moved to x -2000, where it is drawn out of view; at 204, k is 0 and the body
        // goes.
        int k = 6 - (Frame - 120) / 14;
        if (k >= 1) {
            PlaySE(31);
            new ExplodeEffectTask(int(ArmX[k]), int(ArmY[k]), 0, layer);
            ArmX[k] = -2000.0;
        } else if (k == 0) {
            PlaySE(32);
            SpawnBigExplosion(int(PosX), int(PosY), layer);
            new QuakeTask(60, 0, 4, 0);
            DeadFlag = 1;
            if (DefeatSignal)
                *DefeatSignal = 1;
        }
    }
    if (DeadFlag)
        return;
    for (int k = 0; k <= Segments; ++k) {
        ArmJitterX[k] = PickRandom(4) - 2;
        ArmJitterY[k] = PickRandom(4) - 2;
    }
    if (Frame % 8 == 2) {
        // Fire goes on layer 18 when DrawLayer is 0, while the explosions above use 0 in that
        // case.
        int fireLayer = DrawLayer - 1 < 0 ? 18 : DrawLayer - 1;
        for (int k = 0; k <= Segments; ++k) {
            int x = int(ArmX[k]) - 28 + PickRandom(55);
            int y = int(ArmY[k]) - 28 + PickRandom(55);
            new FireEffectTask(x, y, fireLayer, 0);
        }
    }
}

void ValvarmTask::MoveArm() {
    // In rope mode segments are pulled from the body outward, each to within 36 px of the one
    // before, so one frame carries a pull down the whole chain. Closer segments stay put as slack.
    for (int k = 1; k <= Segments; ++k) {
        if (ArmMode == ArmRope) {
            if (Distance(ArmX[k - 1], ArmY[k - 1], ArmX[k], ArmY[k]) > SegmentSpacing) {
                Vec2 v = VelocityToward(ArmX[k - 1], ArmY[k - 1], ArmX[k], ArmY[k], SegmentSpacing);
                ArmX[k] = ArmX[k - 1] + v.X;
                ArmY[k] = ArmY[k - 1] + v.Y;
            }
        } else if (ArmMode == ArmTrail) {
            // In trail mode segment k heads for the body's position 5k frames ago at 8 px per
            // frame, and snaps onto it once within 16 px.
            double tx = TrailX[5 * k], ty = TrailY[5 * k];
            if (Distance(ArmX[k], ArmY[k], tx, ty) > 16.0) {
                Vec2 v = VelocityToward(ArmX[k], ArmY[k], tx, ty, 8.0);
                ArmX[k] += v.X;
                ArmY[k] += v.Y;
            } else {
                ArmX[k] = tx;
                ArmY[k] = ty;
            }
        }
    }
}

// A segment hurts by touch once it has come out of the hatch; the colliders go when the boss is beaten.
void ValvarmTask::RunColliders() {
    if (Hp <= 0) {
        ForgetColliders();
        return;
    }
    for (int k = 1; k <= Segments; ++k) {
        OnlyCollisionTask*& collider = SegmentColliders[k - 1];
        // A collider is made once and kept, even if its segment later swings back toward the
        // hatch.
        if (!collider && ArmX[k] > StartX + 64)
            collider = new OnlyCollisionTask(int(ArmX[k]), int(ArmY[k]), SegmentRadius, SegmentRadius, ShapeCircle,
                                             TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
        if (collider) {
            collider->PosX = ArmX[k];
            collider->PosY = ArmY[k];
        }
    }
}

void ValvarmTask::ForgetColliders() {
    // Each collider is marked dead and its pointer cleared, so the calls that follow every update
    // after defeat find nothing left to do.
    for (OnlyCollisionTask*& collider : SegmentColliders) {
        if (collider)
            collider->DeadFlag = 1;
        collider = nullptr;
    }
}

void ValvarmTask::Draw() {
    if (DeadFlag)
        return;
    // Segments are drawn from the tip inward, and the body last, on top of all of them.
    for (int k = Segments; k >= 1; --k) {
        if (ArmAlpha[k] <= 0)
            continue;
        SetBlendMode(BlendAlpha, ArmAlpha[k]);
        SetBrightness(ArmBright[k][0], ArmBright[k][1], ArmBright[k][2]);
        DrawImageRectRotated(int(ArmX[k] + ArmJitterX[k]) - ScrollX, int(ArmY[k] + ArmJitterY[k]) - ScrollY, 160, 0, 48,
                             48, 1.0, 0.0, Graphic, 1, 0);
    }
    int bx = int(ArmX[0] + ArmJitterX[0]) - ScrollX, by = int(ArmY[0] + ArmJitterY[0]) - ScrollY;
    SetBlendMode(BlendAlpha, ArmAlpha[0]);
    SetBrightness(ArmBright[0][0], ArmBright[0][1], ArmBright[0][2]);
    // The body's 78-px picture is taken 1 px inside its 80-px cell and turned with the arm.
    DrawImageRectRotated(bx, by, SrcX + 1, SrcY + 1, 78, 78, 1.0, ArmAngle, Graphic, 1, 0);
    if (LookFlash > 0) {
        SetBlendMode(BlendGlowSoft, LookFlash);
        DrawImageRectRotated(bx, by, SrcX + 1, SrcY + 1, 78, 78, 1.0, ArmAngle, Graphic, 1, 0);
    }
    // The dark shape in the hatch is drawn plainly, never in the glow that a look change left set.
    SetBlendMode(BlendNone, 0);
    if (ShowSilhouette) {
        SetBrightness(80, 80, 80);
        DrawImageRect(StartX - ScrollX, StartY - ScrollY, 0, 80, 64, 80, Graphic, 1, 0);
    }
    SetBrightness(255, 255, 255);
    // The glow's radius is the charge timer, shrinking from 30. Its alpha 255 − 9 × timer is 0 at
    // 30, 165 at 10 and 246 at 1, so the circle shrinks as it brightens.
    if (Charging && ChargeTimer >= 1) {
        SetBlendMode(BlendAdd, std::max(0, 255 - 9 * ChargeTimer));
        DrawCircleShape(ArmTipX - ScrollX, ArmTipY - ScrollY, ChargeTimer, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}
