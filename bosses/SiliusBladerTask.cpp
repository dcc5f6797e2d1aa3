/*
 * Runs a helicopter in one of two modes, chosen from the stage value at construction. In the
 * sequence stage it waits for the scroll lock, opens its hatch to release a ValvarmTask that
 * shares HeliPhase by pointer, sweeps its gun with harmless shots, whites out into a kept map
 * switch and flies away. In the boss stage it enters, patrols, aims and fires in a charge cycle,
 * launches soldiers from its hatch, and can be hurt only at the gun's pivot. Once beaten it burns
 * or crashes, carries itself into the next map, smashes the floor and leaves wreckage. Every state
 * runs off State and Frame, both reset together by EnterState.
 */
#include "bosses/SiliusBladerTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/EnemyBigBulletTask.h"
#include "bosses/HeliWreckageTask.h"
#include "bosses/ValvarmTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FallingObjectTask.h"
#include "effects/QuakeTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "effects/SpawnRandomEffect.h"
#include "effects/WhiteOutExplodeEffectTask.h"
#include "enemies/JumpManTask.h"
#include "platform/Platform.h"
#include "screens/StageTitleTask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180.0;
// The two stage values the task acts on: the first plays the stage-end sequence, the second is the
// boss fight.
constexpr int SequenceStage = 10;
constexpr int BossStage = 11;
constexpr int CrashSiteFloor = 3104; // the bottom of the map the beaten helicopter falls into
// Gravity and speed cap shared by every falling piece this file throws, so the rotor, gun and
// floor debris all fall alike.
constexpr double DebrisGravity = 0.15;
constexpr double DebrisTopSpeed = 6.75;

// Turns an angle toward a target by at most step, landing on it when it is that close.
double TurnToward(double angle, double target, double step) {
    // Returning the target exactly, instead of overshooting by a fraction, lets callers test for
    // equality: angle 0.05, target 0, step 0.0349 gives 0.0151, and the next call gives exactly 0.
    if (std::fabs(target - angle) <= step)
        return target;
    return angle + (target > angle ? step : -step);
}

// A piece of the crash that falls on the crash site: clipped to the site and resting on its floor.
void ThrowCrashDebris(int x, int y, int graphic, int srcX, int srcY, int w, int h, int layer, double vx, double vy,
                      double spin, double topSpeed) {
    new FallingObjectTask(x, y, graphic, srcX, srcY, w, h, 0, layer, vx, vy, 0.0, spin, 0, DebrisGravity, 0, 0, 0, 864,
                          CrashSiteFloor, topSpeed, 1, CrashSiteFloor, 0, 0, -1);
}
} // namespace

// SpawnSiliusBlader uses this to delete a task built for any other stage, because the constructor
// only files it in a task table for these two values.
bool SiliusBladerTask::ActsOnStage(int stageValue) {
    return stageValue == SequenceStage || stageValue == BossStage;
}

// The map gives the top-left corner, so adding half of the 424 by 208 body puts PosX and PosY at
// its centre; every offset below is taken from that centre.
SiliusBladerTask::SiliusBladerTask(int x, int y) : Character(36, x + 212, y + 104) {
    Hp = 44;
    Power = 2;
    Persistent = 1;
    Width = 424;
    Height = 208;
    Graphic = Current().GetGraphic("heli");
    // Draw and the falling states compare this against the current map's stage value to notice
    // that a kept map switch has happened.
    HeliStageValue = Current().StageValue;
    if (HeliStageValue == SequenceStage) {
        HeliMode = SequenceMode;
        Flip = 1;
        HeliShade = 80;
        CharRegist(TableGeneral);
        DrawLayer = 23;
    } else if (HeliStageValue == BossStage) {
        HeliMode = BossMode;
        Flip = 0;
        HeliShade = 255;
        HeliGroundY = 384;
        CharRegist(TableEnemy);
        DrawLayer = 20;
        int cx = int(PosX), cy = int(PosY);
        // These rectangles must match the ones RunBoxes moves the boxes to each frame, or the
        // boxes jump on the first update.
        SkidBox = AddSolidBox(cx - 196, cy + 88, cx - 20, cy + 104, BoxSolid, 0, 0);
        TailBox = AddSolidBox(cx + 140, cy - 40, cx + 172, cy + 24, BoxSolid, 0, 0);
        // Its hit circle lies far off the map, so its body touches nothing; only the gun's pivot can be hurt.
        HitShape = ShapeCircle;
        HitX = -4;
        HitY = -20018;
        HitW = HitH = 24;
        // The hurt box sits on the gun pivot (centre -4, -18), the same point BossTakesDamage and
        // BossAim use.
        HurtX = -4;
        HurtY = -18;
        HurtW = HurtH = 32;
    }
}

SiliusBladerTask::~SiliusBladerTask() {
    // Only handles from 1 to SolidBoxCount are freed; RunBoxes sets a released handle to -1, so a
    // box is never freed twice.
    for (int32_t box : {SkidBox, TailBox}) {
        if (box > 0 && box <= SolidBoxCount) {
            SolidBoxes[box].Kind = BoxFree;
            SolidBoxes[box].Breakable = 0;
        }
    }
}

void SiliusBladerTask::EnterState(int32_t next) {
    // Update adds one to Frame after the state has run, so a state entered here first runs with
    // Frame 1, unless it is entered by BossTakeHits, whose new state runs in the same update with
    // Frame 0.
    State = next;
    Frame = 0;
}

// The mode logic sets the velocities first, then the position moves, and only then do the gun and
// the solid boxes follow the new position and angle.
void SiliusBladerTask::Update() {
    if (HeliMode == SequenceMode)
        RunSequence();
    else
        RunBoss();
    PosX += VelX;
    PosY += VelY;
    RunGun();
    RunGuardLook();
    RunBoxes();
    ++Frame;
    DrawRegist();
}

void SiliusBladerTask::RunGun() {
    // The muzzle offset is kept only while firing or charging, because Draw places the charge glow
    // on it; when flipped the angle is negated and the x mirrored.
    if (FireRequest || ChargeGlow > 0) {
        Vec2 muzzle = RotatePoint(-20.0, 20.0, 0.0, 0.0, Flip ? -GunAngle : GunAngle);
        MuzzleX = int(muzzle.X);
        MuzzleY = int(muzzle.Y);
        if (Flip)
            MuzzleX = -MuzzleX;
    }
    if (!FireRequest)
        return;
    // Each request fires exactly one shot and is then cleared.
    FireRequest = 0;
    if (HeliMode == SequenceMode) {
        // The sweep is a show for the stage's end: its shots touch nothing.
        auto* shot = new EnemyBigBulletTask(int(PosX + 4 + MuzzleX), int(PosY - 18 + MuzzleY), 4.5, -1, 0.5, 1.0,
                                            GunAngle + 3.0 * Pi / 4.0);
        shot->HitShape = ShapeNone;
    } else {
        new EnemyBigBulletTask(int(PosX - 4 + MuzzleX), int(PosY - 18 + MuzzleY), 3.5, 1, 0.5, 1.5,
                               GunAngle + 5.0 * Pi / 4.0);
    }
}

void SiliusBladerTask::RunGuardLook() {
    // GunLook is the source x of the gun picture: 0 once the guard is full, 112 below it. Each
    // switch restarts a flash at 255 that falls by 8 a frame, so it shows for 32 frames.
    if (HeliGuard >= GuardFull && GunLook == 112) {
        GunLook = 0;
        GuardFlash = 255;
    } else if (HeliGuard < GuardFull && GunLook != 112) {
        GunLook = 112;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;
}

void SiliusBladerTask::RunBoxes() {
    // Each box rides with the body and carries the player by this frame's velocity, until the boss
    // is out of health and ReleaseBoxes is set; then the box is freed and its handle marked -1.
    int cx = int(PosX), cy = int(PosY);
    auto follow = [&](int32_t& box, int left, int top, int right, int bottom) {
        if (box <= 0)
            return;
        if (Hp < 1 && ReleaseBoxes) {
            if (box <= SolidBoxCount) {
                SolidBoxes[box].Kind = BoxFree;
                SolidBoxes[box].Breakable = 0;
            }
            box = -1;
            return;
        }
        MoveSolidBox(box, left, top, right, bottom, true);
        CarryPlayer(left, top, right - left, bottom - top, VelX, VelY, 0.0);
    };
    follow(SkidBox, cx - 196, cy + 88, cx - 20, cy + 104);
    follow(TailBox, cx + 140, cy - 40, cx + 172, cy + 24);
}

// ---- The stage sequence ----

void SiliusBladerTask::RunSequence() {
    switch (State) {
    case WaitingForLock:
        // The sequence starts only once the view is locked and at the top of the map.
        if (Current().ScrollLock == LockDown && Current().CameraY == 0)
            EnterState(OpeningHatch);
        break;
    case OpeningHatch:
        if (Frame == 60)
            PlaySE(2);
        // From frame 60 the hatch picture steps by 64 every other frame; reaching exactly 256
        // releases the Valvarm at body offset 284, 156 and starts the fight.
        if (Frame >= 60 && Frame % 2 == 0 && HatchFrame < 256) {
            HatchFrame += 64;
            if (HatchFrame == 256) {
                // HeliPhase is handed over by pointer; the Fighting state waits for it to read 1.
                new ValvarmTask(int(PosX - 212) + 284, int(PosY - 104) + 156, &HeliPhase);
                EnterState(Fighting);
            }
        }
        break;
    case Fighting:
        // The hatch closes again from frame 91, a step every third frame, down to -64, where Draw
        // stops showing it.
        if (Frame >= 91 && Frame % 3 == 0 && HatchFrame > -64)
            HatchFrame -= 64;
        if (HeliPhase == 1) {
            EnterState(Sweeping);
            // Leaving the fight clears the screen with a wide attack and turns the generators off.
            new WideAtkCollisionTask(0, 0, 512, 320, 2);
            GeneratorsEnabled = 0;
        }
        break;
    case Sweeping:
        // The first 60 frames of the sweep are an idle pause before bobbing and sweeping start
        // together.
        if (Frame >= 60) {
            SequenceBob();
            SequenceSweep();
        }
        break;
    case WhitingOut:
        // Timeline: at 60 the white-out effect, at 65 the pending sub-map and a hit-stop, at 70 a
        // kept map switch if still in play, at 80 the climb away.
        if (Frame == 60) {
            PlaySE(32);
            auto* white = new WhiteOutExplodeEffectTask();
            white->DrawLayer = 4;
            white->WhiteAlpha = 0.0;
            white->WhiteFadeIn = 0;
            white->WhiteHold = 20;
            white->WhiteFadeOut = 90;
            white->WhiteLocksView = 1;
        } else if (Frame == 65) {
            if (PendingSubMap < 0)
                PendingSubMap = 1;
            RequestHitStop(10);
        } else if (Frame == 70) {
            if (GameMode == ModePlay) {
                KeepTasks = 1;
                GameMode = ModeSwitchMap;
            }
        } else if (Frame == 80) {
            GunGlow = 0;
            GunLightAlpha = 0;
            VelX = 0.3;
            VelY = -1.0;
            EnterState(FlyingAway);
        }
        break;
    case FlyingAway:
        // The scale shrinks by 0.005 a frame to 0.7 and the shade brightens with it: at scale 1.0
        // it is 20 times 4, the starting 80; at 0.9 it is (20 + 17) times 4, 148; by 0.8 and below
        // it is capped at 255.
        HeliScale = std::max(HeliScale - 0.005, 0.7);
        HeliShade = std::min(255, (20 - int((HeliScale - 1.0) * 175.0)) * 4);
        // A dip at 3.0 on frame 40, then each frame the climb and the drift right both gain 0.1.
        if (Frame == 40) {
            VelY = 3.0;
        } else if (Frame > 40) {
            VelY -= 0.1;
            VelX += 0.1;
        }
        if (Frame == 50)
            new StageTitleTask();
        // Removed once the hull's bottom, 104 below the centre, has passed the top of the screen.
        if (PosY < -104.0)
            DeadFlag = 1;
        RotorFrame = (RotorFrame + 8) % 32;
        // Smoke rises twice in every ten frames, alternating between a band starting at x 352 and
        // one starting at 56.
        if (Frame % 10 == 0 || Frame % 10 == 5) {
            int x = (Frame % 10 == 0 ? 352 : 56) + PickRandom(280);
            int y = 200 - PickRandom(8);
            double vy = -(0.4 + 0.1 * PickRandom(8));
            new SmallSmokeEffectTask(x, y, 8, vy, 0, 12);
        }
        break;
    default:
        break;
    }
}

// Hovers up and down around a hull bottom of 200 once the Valvarm is beaten.
void SiliusBladerTask::SequenceBob() {
    // Phase 1 becomes 2 only after the sweep's climb lifts the hull bottom above 200; phases 2 and
    // 3 then ease down and up at up to 0.5, turning at 204 and 196, so it sways about 200 without
    // jitter.
    double bottom = PosY + 104;
    if (HeliPhase == 1 && bottom < 200)
        HeliPhase = 2;
    if (HeliPhase == 2) {
        VelY = std::min(VelY + 0.05, 0.5);
        if (bottom > 204)
            HeliPhase = 3;
    } else if (HeliPhase == 3) {
        VelY = std::max(VelY - 0.05, -0.5);
        if (bottom < 196)
            HeliPhase = 2;
    }
}

void SiliusBladerTask::SequenceSweep() {
    // Timeline: climb at 60, gun light blinks and glow builds from 120, charge from 210, firing
    // 254 to 374, then the gun settles.
    if (Frame == 60) {
        VelY = -1.0;
        PlaySE(30);
    }
    // The light alternates every two frames, and the glow gains 5 a frame up to 160.
    if (Frame >= 120 && Frame <= 209) {
        if (Frame == 120)
            PlaySE(5);
        GunLightAlpha = Frame % 4 < 2 ? 255 : 80;
        if (Frame >= 121)
            GunGlow = std::min(GunGlow + 5, 160);
    } else if (Frame >= 210 && Frame <= 253) {
        GunLightAlpha = 255;
        if (Frame == 210)
            PlaySE(34);
        // At 12 a frame the charge hits the 160 cap on the 14th frame.
        ChargeGlow = std::min(ChargeGlow + 12, 160);
    } else if (Frame >= 254 && Frame <= 374) {
        // Fires on frames 254, 264 and so on to 374: 13 shots.
        if ((Frame - 254) % 10 == 0) {
            PlaySE(33);
            FireRequest = 1;
        }
        if (GunSweepDir == 0)
            GunSweepDir = 1;
        // The gun turns 2 degrees a frame and reverses once past 85 degrees up or 35 degrees down.
        if (GunAngle > 85.0 * Degree)
            GunSweepDir = -1;
        else if (GunAngle < -35.0 * Degree)
            GunSweepDir = 1;
        GunAngle += GunSweepDir * 2.0 * Degree;
    } else if (Frame >= 375) {
        ChargeGlow = std::max(ChargeGlow - 15, 0);
        GunAngle = TurnToward(GunAngle, 0.0, 2.0 * Degree);
        // The exact test works because TurnToward lands on 0; the glow falls 15 a frame, so a full
        // 160 is gone in 11 frames.
        if (GunAngle == 0.0 && ChargeGlow == 0) {
            VelX = VelY = 0.0;
            EnterState(WhitingOut);
        }
    }
}

// ---- The boss ----

bool SiliusBladerTask::PlayerAboveSkids() const {
    // True when the player's top is above the skid box's top edge.
    return PlayerY < int(PosY) + 88;
}

void SiliusBladerTask::RunBoss() {
    // Damage is taken before the state switch, so a knock or death it triggers is handled this
    // same frame with Frame 0.
    BossTakeHits();
    switch (State) {
    case Entrance:
        // The first frame sets a speed that would reach height 160 in 60 frames, starts the sound
        // and ties a life gauge to Hp and HeliGuard.
        if (Frame == 0) {
            VelX = -5.0;
            VelY = (160.0 - PosY) / 60.0;
            PlaySE(30);
            new BossLifeGaugeTask(&Hp, Hp, &HeliGuard);
        }
        if (Frame == 20)
            HatchTimer = 1;
        // From 60 both speeds decay by 5% a frame; horizontal speed is clamped at -0.75 (from -5.0
        // about 37 frames later), and Patrol begins once vertical speed is below 0.5.
        if (Frame >= 60) {
            VelX *= 0.95;
            VelY *= 0.95;
            if (VelX > -0.75) {
                VelX = -0.75;
                if (VelY < 0.5) {
                    // Set directly, not through EnterState, so the attack cycle starts at 120, 120
                    // frames from its charge window.
                    State = Patrol;
                    Frame = 120;
                }
            }
        }
        break;
    case Patrol:
        BossPatrol();
        BossAim();
        BossAttackCycle();
        break;
    case Recovering:
        if (Frame >= 121) {
            // Patrol restarts toward the screen's centre: rightward when the centre at ScrollX +
            // 256 lies right of the gun pivot.
            VelX = ScrollX + 256 > PosX - 4 ? 0.75 : -0.75;
            // Phase 0 makes Patrol climb back to its cruising height.
            HeliPhase = 0;
            EnterState(Patrol);
        }
        break;
    case KnockedDown:
    case HeavyCrash:
        BossKnockedDown();
        break;
    case Burning:
        BossBurning();
        break;
    case FallingInNextMap:
    case HeavyFallInNextMap:
        BossFallingInNextMap();
        break;
    case WreckBurning:
        BossWreckBurning();
        break;
    case AfterHeavyCrash:
        BossAfterHeavyCrash();
        break;
    default:
        break;
    }
    BossAfterState();
}

void SiliusBladerTask::BossTakeHits() {
    if (Hp > 0) {
        // Hits are counted only while alive.
        ProcessDamage(0, nullptr, 1, &HeliGuard, State == KnockedDown, 0, 0);
        if (BossTakesDamage(*this, HeliGuard, 7, int(PosX + (Flip ? 4 : -4)), int(PosY - 18))) {
            Current().ScrollLock = LockUp | LockRight | LockLeft;
            // Destroyed from full health in one burst and sent flying: the heavy crash.
            bool oneBurst = BossBurstDamage[0] + Damage >= 44;
            EnterState(oneBurst && KnockY > 6.0 ? HeavyCrash : Burning);
        } else if (KnockY > 6.0 && State < KnockedDown) {
            EnterState(KnockedDown);
        }
    }
    // FlashTimer gives the red tint Draw shows after a hit.
    if (FlashTimer > 0)
        --FlashTimer;
}

void SiliusBladerTask::BossPatrol() {
    double bottom = PosY + 104;
    // Phase 0 climbs, gaining up to 0.1 a frame to -1.5, until the hull bottom is above 264; phase
    // 2 then brakes by 5% a frame and stops dead below 0.25.
    if (HeliPhase == 0) {
        if (bottom < 264)
            HeliPhase = 2;
        else
            VelY = std::max(VelY - 0.1, -1.5);
    }
    if (HeliPhase == 2) {
        VelY *= 0.95;
        if (VelY > -0.25)
            VelY = 0.0;
    }
    // Past the left edge it turns right, past a point 106 right of the centre beyond the right
    // edge it turns left, both at 0.025 a frame; otherwise speed snaps back to 0.75 in its current
    // direction.
    if (PosX - 212 < ScrollX)
        VelX = std::min(VelX + 0.025, 0.75);
    else if (PosX + 106 > ScrollX + 512)
        VelX = std::max(VelX - 0.025, -0.75);
    else if (VelX > 0.0)
        VelX = 0.75;
    else if (VelX < 0.0)
        VelX = -0.75;
}

void SiliusBladerTask::BossAim() {
    if (PlayerAboveSkids() || ChargeGlow > 0) {
        double px = PlayerX + PlayerWidth / 2, py = PlayerY + PlayerHeight / 2;
        double target = AngleBetween(-32.0, 0.0, px - (PosX - 4), py - (PosY - 18));
        // With no defined angle the gun stays put this frame.
        if (target == NoAngle)
            return;
        // Shifting by a full turn makes it turn the short way: at 3.0 aiming at -3.0 the
        // difference is 6 above pi, so it becomes -3.283 and turns 4 degrees to -3.213, within
        // range after wrapping.
        if (GunAngle - target > Pi)
            GunAngle -= TwoPi;
        else if (target - GunAngle > Pi)
            GunAngle += TwoPi;
        GunAngle = WrapAngle(TurnToward(GunAngle, target, 4.0 * Degree), -Pi, Pi);
    } else {
        // With the player below the skids and no charge, the gun returns level at 4 degrees a
        // frame.
        GunAngle = TurnToward(GunAngle, 0.0, 4.0 * Degree);
    }
}

void SiliusBladerTask::BossAttackCycle() {
    bool charging = ChargeGlow > 0;
    // In Patrol, Frame is the attack clock. Frames 240 to 331 charge only while the player is
    // above the skids or a charge has begun.
    if (Frame >= 240 && Frame <= 331 && (PlayerAboveSkids() || charging)) {
        // If the player climbs up partway through, the clock goes back to 240, so the charge
        // always gets its full run and its sound.
        if (!charging && Frame > 240)
            Frame = 240;
        if (Frame == 240)
            PlaySE(34);
        // At 12 a frame the charge reaches its 224 cap in 19 frames.
        ChargeGlow = std::min(ChargeGlow + 12, 224);
    } else if (charging && Frame >= 332 && Frame <= 451) {
        // Fires on 332, 372 and 412: three shots per cycle.
        if ((Frame - 332) % 40 == 0) {
            PlaySE(33);
            FireRequest = 1;
        }
    } else if (Frame >= 453) {
        // If the player never came up, the glow is already 0, so this resets the clock on frame
        // 453 and the next window opens 240 frames later.
        ChargeGlow -= 15;
        if (ChargeGlow <= 0) {
            ChargeGlow = 0;
            Frame = 0;
        }
    }
}

void SiliusBladerTask::BossKnockedDown() {
    VelX = 0.0;
    // The fall speed follows KnockY every frame, while the sideways speed is zeroed every frame.
    VelY = KnockY;
    if (Frame == 0) {
        ChargeGlow = 0;
        FireRequest = 0;
        if (State == HeavyCrash) {
            ReleaseBoxes = 1;
            ClearEnemyShots = 1;
            new WideAtkCollisionTask(ScrollX, 0, 512, 480, 2);
            if (PendingSubMap < 0)
                PendingSubMap = 1;
            RequestHitStop(15);
        }
        double px = PlayerX + PlayerWidth / 2, py = PlayerY + PlayerHeight / 2;
        // If the pivot is below the player's centre, the first frame's drop is halved; a player
        // more than 6 from the pivot sets a sideways speed of 6 toward their side.
        if (PosY - 18 > py)
            VelY *= 0.5;
        if (px > PosX - 4 + 6)
            VelX = 6.0;
        else if (px < PosX - 4 - 6)
            VelX = -6.0;
    }
    if (State == KnockedDown) {
        // A normal knock ends, and Recovering starts, once the hull is below the ground or KnockY
        // falls under 3.
        if (PosY + 104 > HeliGroundY)
            VelY = 0.0;
        if (VelY < 3.0) {
            VelY = 0.0;
            EnterState(Recovering);
        }
        return;
    }
    const MapData& map = Current();
    // The heavy crash falls with the view until the camera is within 18 tiles of the map's bottom:
    // with Height 100 that is CameraY 1312.
    if (map.CameraY >= (map.Height - 18) * 16 && GameMode == ModePlay) {
        SwitchToNextMap();
        RotorSpinning = 0;
        EnterState(HeavyFallInNextMap);
    }
}

// The wreck falls on into the map after this one, which the hit-stop of its defeat has loaded.
void SiliusBladerTask::SwitchToNextMap() {
    // KeepTasks lets this task survive the switch, and the other map slot's camera takes sub-map
    // 1's position when the map lists at least two.
    KeepTasks = 1;
    GameMode = ModeSwitchMap;
    const MapData& map = Current();
    if (map.SubMapCount >= 2 && map.SubMaps) {
        Other().CameraX = map.SubMaps[1].CameraX;
        Other().CameraY = map.SubMaps[1].CameraY;
    }
    PlaySE(32);
    // From now on the ground line is the crash site's floor.
    HeliGroundY = CrashSiteFloor;
}

void SiliusBladerTask::BossBurning() {
    // First frame: clear enemy shots, stop, drop the charge, hit the whole screen, quake and hold
    // a hit-stop.
    if (Frame == 0) {
        ClearEnemyShots = 1;
        VelX = VelY = 0.0;
        ChargeGlow = 0;
        new WideAtkCollisionTask(ScrollX, 0, 512, 480, 2);
        if (PendingSubMap < 0)
            PendingSubMap = 1;
        PlaySE(31);
        new QuakeTask(40, 0, 4, 0);
        RequestHitStop(15);
    } else if (Frame < 180) {
        if (Frame == 60)
            ReleaseBoxes = 1;
        // Lurches on frames 2, 22 and so on to 162, nine times in all, each at 1.25 toward the
        // nearest of four random points 25 from the centre.
        if (Frame % 20 == 2) {
            // It lurches toward whichever of four random points around it lies nearest the crash direction.
            Vec2 best{PosX, PosY};
            double bestDistance = -1.0;
            for (int i = 0; i < 4; ++i) {
                Vec2 p = RotatePoint(PosX, PosY - 25.0, PosX, PosY, PickRandom(359) * Degree);
                double d = Distance(p.X, p.Y, 6400.0, 128.0);
                if (bestDistance < 0.0 || d < bestDistance) {
                    best = p;
                    bestDistance = d;
                }
            }
            Vec2 v = VelocityToward(PosX, PosY, best.X, best.Y, 1.25);
            VelX = v.X;
            VelY = v.Y;
        }
        // A new jitter of a pixel or so every four frames, applied only in Draw.
        if (Frame % 4 == 0) {
            ShakeOffX = PickRandom(2) - 1;
            ShakeOffY = PickRandom(2) - 1;
        }
    } else if (Frame == 180) {
        // At 180 the rotor stops and a small upward kick precedes the fall.
        RotorSpinning = 0;
        VelX = 0.0;
        VelY = -1.0;
        new WideAtkCollisionTask(ScrollX, 0, 512, 480, 2);
    } else {
        // Falls with gravity 0.15 to a cap of 12, and switches maps once the hull bottom passes
        // the ground line while still in play.
        VelY = std::min(VelY + 0.15, 12.0);
        if (PosY + 104 > HeliGroundY) {
            VelY = 0.0;
            if (GameMode == ModePlay) {
                SwitchToNextMap();
                EnterState(FallingInNextMap);
            }
        }
    }
}

void SiliusBladerTask::BossFallingInNextMap() {
    bool heavy = State == HeavyFallInNextMap;
    // Frame 1 is the first update after the switch.
    if (Frame == 1) {
        if (heavy)
            VelY = 12.0;
        // A changed stage value means the map slot changed, so the graphic handle is fetched
        // again.
        if (HeliStageValue != Current().StageValue) {
            Graphic = Current().GetGraphic("heli");
            GeneratorsEnabled = 0;
            HeliStageValue = Current().StageValue;
        }
        new QuakeTask(40, 0, 4, 0);
        BreakFloor();
    }
    // The rotor breaks at frame 60 in the heavy fall and at 210 in the normal one.
    if (Frame == (heavy ? 60 : 210))
        BreakRotor();
    if (!heavy) {
        // In the normal fall the gun drops off at 160 at its current angle; a tilt of 0.25 degrees
        // a frame starts at 211.
        if (Frame == 160) {
            new FallingObjectTask(int(PosX) - 4, int(PosY) - 18, Graphic, GunLook, 272, 112, 112, 0, DrawLayer - 1, 3.0,
                                  VelY - 4.0, GunAngle, 4.0 * Degree, 0, DebrisGravity, 0, 0, 0, 0, 0, DebrisTopSpeed,
                                  0, 0, 0, 0, -1);
            new ExplodeEffectTask(int(PosX) - 4, int(PosY) - 18, 0, DrawLayer - 2);
            PlaySE(31);
            HeliHasGun = 0;
        }
        if (Frame >= 211)
            HeliTilt += 0.25 * Degree;
        // Only the normal fall gains gravity; the heavy one keeps the 12 set on frame 1.
        VelY = std::min(VelY + 0.15, DebrisTopSpeed);
    }
    // Crashes once the hull bottom is 40 below the crash floor.
    if (PosY + 104 > HeliGroundY + 40)
        CrashAtBottom();
}

// The floor of the next map's first screen gives way under the falling wreck.
void SiliusBladerTask::BreakFloor() {
    bool heavy = State == HeavyFallInNextMap;
    // Eight explosions along y 1368, 64 apart.
    for (int k = 0; k < 8; ++k)
        new ExplodeEffectTask(32 + 64 * k, 1368, 0, 9);
    struct Piece {
        int Y, SrcY, H;
        double Vy;
    };
    const Piece pieces[3] = {{1344, 240, 16, -2.0}, {1352, 256, 20, -1.0}, {1368, 280, 24, 0.0}};
    // Sixteen columns by three rows gives 48 pieces; sideways speed spreads from the middle, from
    // -2.4 at x 0 to +2.4 at x 480, plus a small random part.
    for (int x0 = 0; x0 <= 480; x0 += 32) {
        for (const Piece& p : pieces) {
            double vx = (x0 - 240) * 0.01 + (PickRandom(10) - 5) * 0.1;
            double spin = PickRandom(10) * 0.1 * Degree;
            double topSpeed = 6.75 + (PickRandom(10) - 5) * 0.1;
            // In the heavy fall every piece is thrown down at 4 instead of its row's speed.
            ThrowCrashDebris(x0, p.Y, Graphic, 480, p.SrcY, 32, p.H, 10, vx, heavy ? 4.0 : p.Vy, spin, topSpeed);
        }
    }
}

void SiliusBladerTask::BreakRotor() {
    // The same rows Draw uses for the blades, so they fall as last drawn.
    int v = (RotorFrame + 16) % 32;
    for (int i = 0; i < 2; ++i) {
        int blade = i == 0 ? 24 - v : v;
        new FallingObjectTask(int(PosX) - 54, int(PosY) - 114 - 14 * i, Graphic, 0, blade, 432, 8, Flip, DrawLayer - 1,
                              -3.0, VelY - 4.0 - 2.0 * i, 0.0, -2.0 * Degree, 0, DebrisGravity, 0, 0, 0, 0, 0,
                              DebrisTopSpeed, 1, 0, 0, 0, -1);
    }
    new ExplodeEffectTask(int(PosX) - 54, int(PosY) - 114, 0, DrawLayer - 2);
    PlaySE(31);
    HasRotor = 0;
}

// The wreck hits the bottom of the crash site: it turns into its broken picture and throws debris about.
void SiliusBladerTask::CrashAtBottom() {
    if (!HeliWrecked) {
        // The broken picture is fetched once, on the first crash.
        Graphic = Current().GetGraphic("heli2");
        HeliWrecked = 1;
    }
    int x = int(PosX), y = int(PosY);
    // Ten bursts, each throwing one piece left on layer 10 and one right on layer 9.
    for (int n = 0; n < 10; ++n) {
        SpawnRandomEffect(x - 204, y - 112, 408, 160, 2, DrawLayer - 1, &EffectDx, &EffectDy, 64);
        int px = x - 204 + EffectDx, py = y - 112 + EffectDy;
        for (int i : {-1, 1}) {
            int r = PickRandom(4);
            // r of 0 or 1 picks a 32-wide piece at x 432 or 464 on row 48; a larger r picks a
            // 24-wide one on row 80, such as x 432 for r 2.
            int srcX = r <= 1 ? 432 + 32 * r : 384 + 24 * r;
            int srcY = r <= 1 ? 48 : 80;
            int w = r <= 1 ? 32 : 24;
            int h = 24;
            double vx = i * (PickRandom(8) + 2) * 0.2;
            double spin = (PickRandom(20) - 10) * 0.2 * Degree;
            ThrowCrashDebris(px, py, Graphic, srcX, srcY, w, h, i < 0 ? 10 : 9, vx, -5.0, spin, DebrisTopSpeed);
        }
    }
    new QuakeTask(60, 0, 4, 0);
    PlaySE(32);
    ClearEnemyShots = 0;
    VelY = 0.0;
    // The state changes here, so the crash runs only once.
    EnterState(State == FallingInNextMap ? WreckBurning : AfterHeavyCrash);
}

void SiliusBladerTask::BossWreckBurning() {
    int x = int(PosX), y = int(PosY);
    if (Frame < 30 && Frame % 2 == 0)
        SpawnRandomEffect(x - 204, y - 128, 408, 160, 2, DrawLayer - 1, &EffectDx, &EffectDy, 64);
    // Smoke thins out: every other frame until 90, every fourth until 130, every eighth until 180.
    bool smoke = (Frame < 60 && Frame % 2 == 1) || (Frame >= 60 && Frame < 90 && Frame % 2 == 0) ||
                 (Frame >= 90 && Frame < 130 && Frame % 4 == 0) || (Frame >= 130 && Frame < 180 && Frame % 8 == 0);
    if (smoke)
        SpawnRandomEffect(x - 204, y - 128, 408, 160, 3, DrawLayer - 1, &EffectDx, &EffectDy, 64);
    // Dims by one a frame to 176: 79 frames from a full 255.
    HeliShade = std::max(HeliShade - 1, 176);
    if (Frame == 90)
        GeneratorsEnabled = 1;
}

void SiliusBladerTask::BossAfterHeavyCrash() {
    int x = int(PosX), y = int(PosY);
    if ((Frame < 30 && Frame % 2 == 0) || (Frame < 90 && Frame % 4 == 0))
        SpawnRandomEffect(x - 204, y - 128, 408, 160, 2, 15, nullptr, nullptr, 0);
    if (Frame == 1) {
        // Unlike the rest of the wreck the gun is not kept for the whole map: it goes once the view has left it.
        new FallingObjectTask(x - 4, y - 18, Graphic, 400, 144, 112, 112, 0, 15, 0.25, VelY - 6.0, GunAngle,
                              3.0 * Degree, 0, DebrisGravity, 0, 0, 0, 864, CrashSiteFloor, DebrisTopSpeed, 0, 3080, 0,
                              0, -1);
        new ExplodeEffectTask(x - 4, y - 18, 0, 16);
        PlaySE(31);
        HeliHasGun = 0;
    }
    // At 90 the body hides and four wreckage tasks take its place; State is set directly, as
    // Resting needs no reset of Frame.
    if (Frame == 90) {
        DrawLayer = 0;
        for (int piece = 0; piece < 4; ++piece)
            new HeliWreckageTask(x, y, piece);
        GeneratorsEnabled = 1;
        State = Resting;
    }
}

void SiliusBladerTask::BossAfterState() {
    if (RotorSpinning)
        RotorFrame = (RotorFrame + 8) % 32;
    // While burning or falling: an effect each frame, an explosion every 20 frames, a sound every
    // 16.
    if (State == Burning || State == FallingInNextMap || State == HeavyCrash || State == HeavyFallInNextMap) {
        int32_t dx = 0, dy = 0;
        int x = int(PosX), y = int(PosY);
        SpawnRandomEffect(x - 204, y - 80, 408, 160, 0, DrawLayer - 1, &dx, &dy, 0);
        if (Frame % 20 == 2)
            new ExplodeEffectTask(x - 204 + dx, y - 80 + dy, 0, std::max(DrawLayer - 1, 0));
        if (Frame % 16 == 0)
            PlaySE(8);
    }
    RunHatch();
    // The beaten body is hidden once it rests in a later map past Burning and the camera is back
    // at the top.
    if (DrawLayer != 0 && Hp <= 0 && Current().StageValue > BossStage && State > Burning && Current().CameraY < 1)
        DrawLayer = 0;
}

// The hatch opens, lets a soldier ride out and closes again, over and over while the boss fights.
void SiliusBladerTask::RunHatch() {
    // HatchTimer counts frames in a cycle, and 0 keeps the hatch idle.
    if (HatchTimer <= 0)
        return;
    int c = HatchTimer;
    // While alive and entering or patrolling, the hatch opens between 60 and 149, and the soldier
    // is released at 74 carried by this task's velocity.
    if (c >= 60 && c <= 149 && Hp > 0 && (State == Entrance || State == Patrol)) {
        if (c == 60)
            PlaySE(2);
        if (c % 2 == 0)
            HatchFrame = std::min(HatchFrame + 64, 256);
        if (c == 74)
            new JumpManTask(int(PosX - 212) + 92, int(PosY - 104) + 120, JumpManTask::CarriedByHelicopter,
                            &JumpManCount, &VelX, &VelY, 0);
    }
    // From 151 it closes a step every third frame, reaching -64 five steps after a full 256.
    if (c >= 151 && c % 3 == 0)
        HatchFrame = std::max(HatchFrame - 64, -64);
    // Closed after 209: the cycle restarts from 1.
    if (HatchFrame == -64 && c > 209) {
        HatchTimer = 1;
        return;
    }
    // At the start of a cycle the hatch waits while the counter handed to the soldiers is above 5.
    if (c == 1 && JumpManCount > 5 && HatchFrame == -64)
        return;
    ++HatchTimer;
}

// ---- Drawing ----

void SiliusBladerTask::Draw() {
    if (DeadFlag)
        return;
    if (Current().StageValue != HeliStageValue) {
        // The handle belongs to the map slot that loaded it: after a kept switch, take the new map's picture.
        Graphic = Current().GetGraphic("heli");
        HeliStageValue = Current().StageValue;
    }
    // The shade dims every body part drawn before the gun resets brightness.
    SetBrightness(HeliShade, HeliShade, HeliShade);
    double s = HeliScale;
    int jx = ShakeOffX, jy = ShakeOffY;
    double f = Flip ? 54.0 : -54.0;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;

    // Each part's offset is scaled by HeliScale about the centre, so the shrinking climb keeps
    // them together; the rotor is skipped once its top is above the view.
    if (HasRotor && PosY - 104 * s > ScrollY - 8) {
        int rx = int(f * s + PosX) + jx - ScrollX;
        DrawImageRectRotated(rx, int(-107 * s + PosY) + jy - ScrollY, 208, 32, 16, 16, s, 0.0, Graphic, 1, 0);
        DrawImageRectRotated(rx, int(-121 * s + PosY) + jy - ScrollY, 208, 32, 16, 16, s, 0.0, Graphic, 1, 0);
        DrawImageRectRotated(rx, int(PosY - 132 * s) + jy - ScrollY, 192, 32, 16, 16, s, 0.0, Graphic, 1, 0);
        int v = (RotorFrame + 16) % 32;
        DrawImageRectRotated(rx, int(-114 * s + PosY) + jy - ScrollY, 0, 24 - v, 432, 8, s, 0.0, Graphic, 1, Flip);
        DrawImageRectRotated(rx, int(-128 * s + PosY) + jy - ScrollY, 0, v, 432, 8, s, 0.0, Graphic, 1, Flip);
    }

    // Once fallen into the next map the body sinks out of sight below the ground line.
    bool clipped = State > Burning;
    if (clipped)
        SetClipRect(0, 0, 512, HeliGroundY - ScrollY);
    DrawImageRectRotated(x + jx, y + jy, 0, 48, 424, 208, s, HeliTilt, Graphic, 1, Flip);
    if (clipped)
        ResetClipRect();

    // A negative HatchFrame means closed; 0 to 256 picks the hatch picture's source x.
    if (HatchFrame >= 0 && !HeliWrecked)
        DrawImageRect(int(PosX - 212) + jx + (Flip ? 276 : 84) - ScrollX, int(PosY - 104) + jy + 112 - ScrollY,
                      HatchFrame, 384, 64, 80, Graphic, 1, Flip);

    if (HeliHasGun) {
        int px = int((Flip ? 4 : -4) * s + PosX) + jx - ScrollX;
        int py = int(PosY - 18 * s) + jy - ScrollY;
        auto piece = [&](int srcX, int srcY) {
            DrawImageRectRotated(px, py, srcX, srcY, 112, 112, s, GunAngle, Graphic, 1, Flip);
        };
        if (!HeliWrecked) {
            // A half-strength subtractive copy under the gun gives it a shadow.
            SetBlendMode(BlendSub, 128);
            piece(336, 272);
            SetBlendMode(BlendNone, 0);
        }
        // The sweep's glow wins over the shade; otherwise a hit shows a red tint.
        if (GunGlow > HeliShade)
            SetBrightness(GunGlow, GunGlow, GunGlow);
        else if (FlashTimer > 0)
            SetBrightness(255, 128, 128);
        if (HeliWrecked)
            piece(400, 144);
        else
            piece(GunLook, 272);
        SetBrightness(255, 255, 255);
        if (GuardFlash > 0) {
            SetBlendMode(BlendGlowSoft, GuardFlash);
            piece(336, 384);
        }
        if (GunLightAlpha > 0 && !HeliWrecked) {
            SetBlendMode(BlendAlpha, GunLightAlpha);
            piece(224, 272);
        }
        if (ChargeGlow > 0) {
            SetBlendMode(BlendAdd, ChargeGlow);
            // The charge ball sits at the muzzle and swaps between two pictures every two frames.
            DrawImageRectRotated(px + MuzzleX, py + MuzzleY, 464, (Frame / 2) % 2 == 0 ? 112 : 160, 48, 48, 1.0, 0.0,
                                 Graphic, 1, 0);
        }
    }
    // Blending and brightness are reset so the next task's drawing is unaffected.
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}

void SpawnSiliusBlader(int x, int y) {
    auto* heli = new SiliusBladerTask(x, y);
    // Filed nowhere on other maps: nothing would ever delete it.
    if (!SiliusBladerTask::ActsOnStage(heli->HeliStageValue))
        delete heli;
}

void BuildSiliusBladerTask(const MapObjectData& record) {
    // The record's X and Y are the top-left corner, which the constructor turns into the centre.
    SpawnSiliusBlader(record.X, record.Y);
}
