/*
 * Runs the Dredger boss body as a state machine. It glides across the arena, orders its two hands
 * through LeftCommand and RightCommand and waits for each to write -1 back, fires sweeps and aimed
 * big bullets, and plays the defeat out through a fade and a sink. Each Update takes damage, runs
 * the state and moves the body, then publishes its velocity and arm anchors, which the hands read
 * by pointer every frame. The life gauge, built once on emergence, reads Hp and the guard meter
 * the same way, and the guard's state picks the core's picture.
 */
#include "bosses/DredgerTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/DredgerHandTask.h"
#include "bosses/EnemyBigBulletTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "effects/QuakeTask.h"
#include "effects/SpawnRandomEffect.h"
#include "effects/SplashHorizontalTask.h"
#include "effects/SplashWaterfallTask.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/JumpManInWaterfallTask.h"
#include "enemies/SwordTailInWaterfallTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
// Speed lost in each frame of a glide, in pixels per frame.
constexpr double GlideBrake = 0.075;
// Offsets from the body's top-left where emergence splashes are thrown.
constexpr int SplashPoints[DredgerTask::SplashPointCount][2] = {
    {16, 0},    {16, 32},  {0, 64},   {32, 64},   {8, 96},    {40, 96},   {0, 128},   {32, 128},
    {4, 160},   {80, 56},  {112, 56}, {64, 88},   {96, 88},   {128, 88},  {64, 120},  {96, 120},
    {128, 120}, {64, 152}, {96, 152}, {128, 152}, {80, 176},  {112, 176}, {176, 0},   {176, 32},
    {160, 64},  {192, 64}, {152, 96}, {184, 96},  {160, 128}, {192, 128}, {188, 160},
};
// The defeat's sweep reaches 64 px beyond the view on both sides.
constexpr int SweepWidth = 640;

// Drops a sword-tail enemy down the waterfall at x; the glides drop two behind the moving body.
void SweepingSwordTail(int x) {
    new SwordTailInWaterfallTask(x, 0, 0, 352, 20, nullptr);
}
} // namespace

// The passed coordinates are ignored: the body starts at (7440, 136), its rest height, as a
// silhouette with alpha 0 until the intro raises it. The guard starts at 48, the gauge's full
// value, and all 31 splash offsets are copied in.
DredgerTask::DredgerTask(int, int) : Character(-1, 7440, 136) {
    Graphic = Current().GetGraphic("dredger");
    GraphicStage = Current().StageValue;
    Hp = 80;
    Power = 2;
    GuardMeter = 48;
    Persistent = 1;
    Width = 224;
    Height = 208;
    SrcX = 0;
    SrcY = 0;
    BodyMode = Silhouette;
    BodyAlpha = 0;
    BodyBright = 255;
    CoreShadeGB = 255;
    CoreSrcX = 224;
    CoreVisible = 1;
    HomeY = 136;
    for (int i = 0; i < SplashPointCount; ++i) {
        SplashPointX[i] = SplashPoints[i][0];
        SplashPointY[i] = SplashPoints[i][1];
    }
    // The circle stands so far above any view that the body itself never touches the player; only its hurt box
    // over the core, used against player attacks, counts.
    HitShape = ShapeNone;
    HitX = 112;
    HitY = -19904;
    HitW = 32;
    HurtX = 112;
    HurtY = 96;
    HurtW = 32;
    HurtH = 32;
    CharRegist(TableEnemy);
    DrawLayer = 19;
}

DredgerTask::~DredgerTask() {
    ClearEnemyShots = 0;
}

void DredgerTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

// Nothing is taken once hit points have run out. A blow with a knock-back above 6 presses the body
// down, but only from a state numbered below PressedDown, so it cannot restart while already
// pressed down.
void DredgerTask::TakeDamage() {
    if (Hp <= 0)
        return;
    ProcessDamage(0, nullptr, 0, &GuardMeter, State == PressedDown ? 1 : 0, 0, 0);
    if (BossTakesDamage(*this, GuardMeter, SeSwing2, TruncatePosition(PosX) + 112, TruncatePosition(PosY) + 104)) {
        EnterState(Defeat);
        return;
    }
    if (State < PressedDown && KnockY > 6)
        EnterState(PressedDown);
}

// A glide starts at the speed that brakes to rest at the target.
void DredgerTask::StartGlide(double targetX, double direction) {
    VelX = direction * JumpSpeedForHeight(std::fabs(targetX - Centre()), GlideBrake);
}

// True once the glide has come to rest. A glide that started at rest (already on its target) would otherwise
// gather speed the wrong way for ever; it rests as soon as the brake has turned it round.
bool DredgerTask::GlideStep(double direction) {
    // With the brake of 0.075, a glide started at 3 px a frame comes to rest after about 40
    // frames, when its speed first drops below the brake.
    VelX -= direction * GlideBrake;
    if (std::fabs(VelX) < GlideBrake || VelX * direction < 0.0) {
        VelX = 0.0;
        return true;
    }
    return false;
}

// Two bullets leave from the cannons 74 px either side of the centre, the left one at the mirrored
// angle. The angle moves by step after each, so by 2 step per call.
void DredgerTask::SweepVolley(double step) {
    int x = TruncatePosition(PosX) + 112;
    int y = TruncatePosition(PosY) + 96;
    new EnemyBulletTask(x - 74, y, 1.2, 1, 1, -SweepAngle);
    SweepAngle += step;
    new EnemyBulletTask(x + 74, y, 1.2, 1, 0, SweepAngle);
    SweepAngle += step;
    PlaySE(28);
}

// Makes the body solid, spawns the platform hand 16 px left of the left anchor and the claw 16 px
// right of the right anchor, each bound to the body's own fields, and sends both home with command
// 1.
void DredgerTask::EmergeNow() {
    BodyMode = Normal;
    BodyAlpha = 255;
    BodyBright = 255;
    CoreGlow = 0;
    HitShape = ShapeCircle;
    PlaySE(42);
    new DredgerHandTask(int(LeftAnchorX) - 16, int(LeftAnchorY), DredgerHandTask::PlatformHand, 0, &LeftAnchorX,
                        &LeftAnchorY, &LeftCommand, &BodyVelX, &BodyVelY);
    new DredgerHandTask(int(RightAnchorX) + 16, int(RightAnchorY), DredgerHandTask::Claw, 1, &RightAnchorX,
                        &RightAnchorY, &RightCommand, &BodyVelX, &BodyVelY);
    LeftCommand = RightCommand = 1;
    if (!GaugeBuilt) {
        new BossLifeGaugeTask(&Hp, Hp, &GuardMeter);
        GaugeBuilt = 1;
    }
    for (int i = 0; i < SplashPointCount; ++i)
        new SplashWaterfallTask(TruncatePosition(PosX + SplashPointX[i] - 16),
                                TruncatePosition(PosY + SplashPointY[i] - 16), DrawLayer - 1);
}

// Frame 0 of the defeat. It stops the body, clears enemy shots and turns off generators, and sends
// both hands to Burst. It asks for sub-map 1 unless one is already pending, holds a 15-frame
// hit-stop and lays a wide attack over the view and 64 px beyond it.
void DredgerTask::StartDefeat() {
    ClearEnemyShots = 1;
    VelX = VelY = 0.0;
    HitShape = ShapeNone;
    GeneratorsEnabled = 0;
    PlaySE(31);
    new QuakeTask(40, 0, 4, 0);
    LeftCommand = RightCommand = DredgerHandTask::Burst;
    if (PendingSubMap == -1)
        PendingSubMap = 1;
    RequestHitStop(15);
    CannonCharge[0] = CannonCharge[1] = 0;
    ShotPending[0] = ShotPending[1] = 0;
    new WideAtkCollisionTask(ScrollX - 64, 0, SweepWidth, 480, 500);
}

// Effects spray over the body's 224 by 184 area every frame, with a second kind every 20 frames.
// From frame 8 the body drifts to ScrollX + 256 and its rest height over 192 frames, stopping at
// 200. At 308 the map switch is requested with tasks kept, and at 310 the core falls out, explodes
// and the body begins to fade.
void DredgerTask::DefeatStep() {
    if (Frame == 0) {
        StartDefeat();
    } else {
        int x = TruncatePosition(PosX);
        int y = TruncatePosition(PosY);
        SpawnRandomEffect(x + 112 - 112, y + 104 - 92, 224, 184, 0, DrawLayer - 1, nullptr, nullptr, 16);
        if (Frame % 20 == 2)
            SpawnRandomEffect(x + 112 - 112, y + 104 - 92, 224, 184, 2, DrawLayer - 1, nullptr, nullptr, 16);
        if (Frame % 16 == 0)
            PlaySE(SeDragon);
    }
    if (Frame == 8) {
        VelX = (ScrollX + 256 - Centre()) / 192;
        VelY = (HomeY - PosY) / 192;
    }
    if (Frame == 200)
        VelX = VelY = 0.0;
    if (Frame == 308) {
        ClearEnemyShots = 0;
        KeepTasks = 1;
        GameMode = ModeSwitchMap;
    }
    bool coreOut = Frame == 310;
    if (coreOut) {
        const MapData& map = Current();
        int x = TruncatePosition(PosX) + 112;
        int y = TruncatePosition(PosY) + 104;
        new FallingObjectTask(x, y, Graphic, 448, 64, 64, 96, 0, DrawLayer - 2, 0.0, -6.0, 0.0, Pi / 180, 0, 0.2, 0, 0,
                              0, map.Width * 16, map.Height * 16 - 32, 6.5, 0, map.Height * 16 - 62, 0, 0, 16);
        SpawnBigExplosion(x, y, DrawLayer - 1);
        PlaySE(32);
        CoreVisible = 0;
    }
    ShakeOffX = PickRandom(4) - 2;
    ShakeOffY = PickRandom(4) - 2;
    if (coreOut)
        EnterState(Fade);
}

void DredgerTask::RunState() {
    switch (State) {
    case Intro:
        // Three jumping enemies come down at x 7400, 7528 and 7656, 128 px apart, on frame 2.
        if (Frame == 2)
            for (int k = 0; k < 3; ++k)
                new JumpManInWaterfallTask(7400 + 128 * k, 0, 0, 0, 64 - 32 * k);
        // Frames 160 to 163 add 40 glow a frame, and any glow above 80 then fades by 2 a frame.
        // From frame 220 the silhouette gains 2 alpha a frame and reaches 100 after 50 frames,
        // when the body emerges.
        if (Frame >= 160 && Frame <= 163) {
            CoreGlow += 40;
            PlayBGM(5);
            if (Frame == 160)
                PlaySE(SeShot);
        }
        if (CoreGlow > 80)
            CoreGlow -= 2;
        if (Frame >= 220)
            BodyAlpha += 2;
        if (BodyAlpha >= 100)
            EnterState(Emerge);
        break;
    case Emerge:
        // Frame 20 makes the body solid and spawns the hands. Random splashes follow for 29
        // frames, with a sound on three of them, and frame 60 starts the first strike.
        if (Frame == 20)
            EmergeNow();
        if (Frame >= 21 && Frame <= 49) {
            int i = PickRandom(30);
            new SplashWaterfallTask(TruncatePosition(PosX + SplashPointX[i] - 16),
                                    TruncatePosition(PosY + SplashPointY[i] - 16), DrawLayer - 1);
            if (Frame == 21 || Frame == 24 || Frame == 27)
                PlaySE(42);
        }
        if (Frame == 60) {
            AfterState = GlideRight;
            EnterState(StrikeState);
        }
        break;
    case StrikeState:
        // The claw strikes while the platform steps aside, and the state waits for the claw alone.
        // Checking only from frame 3 keeps a -1 left over from the previous command from ending it
        // during frames 0 and 1.
        if (Frame == 2) {
            RightCommand = DredgerHandTask::Strike;
            LeftCommand = DredgerHandTask::StepOut;
        }
        if (Frame >= 3 && RightCommand == -1)
            EnterState(AfterState);
        break;
    case GlideRight:
    case GlideLeft: {
        // Gliding right, the claw steps out and the platform goes to the middle to slam. Gliding
        // left, the claw gets Done, which completes at once, and the platform goes to the left
        // edge to slam and fire. The body brakes onto 7696 or 7472, and sword tails fall behind it
        // at frames 5 and 45.
        bool right = State == GlideRight;
        double direction = right ? 1.0 : -1.0;
        if (Frame == 4) {
            RightCommand = right ? DredgerHandTask::StepOut : DredgerHandTask::Done;
            LeftCommand = right ? DredgerHandTask::ToMiddle : DredgerHandTask::ToLeftEdge;
            StartGlide(right ? 7696 : 7472, direction);
        }
        if (Frame == 5)
            SweepingSwordTail(right ? 7440 : 7664);
        if (Frame == 45)
            SweepingSwordTail(right ? 7376 : 7728);
        // At rest, Wait holds until both hands report -1, then the body glides back the other way.
        if (Frame >= 5 && GlideStep(direction)) {
            WentRight = right ? 1 : 0;
            AfterState = right ? GlideBackLeft : GlideBackRight;
            EnterState(Wait);
        }
        break;
    }
    case Wait:
        if (LeftCommand == -1 && RightCommand == -1)
            EnterState(AfterState);
        break;
    case GlideBackLeft:
    case GlideBackRight: {
        // Glides back to ScrollX + 256. Coming back leftward leads to another strike and a left
        // glide; coming back rightward leads to the sweep. The cycle runs strike, glide right,
        // back left, strike, glide left, back right, sweep, and again.
        double direction = State == GlideBackRight ? 1.0 : -1.0;
        if (Frame == 4)
            StartGlide(ScrollX + 256, direction);
        if (Frame >= 5 && GlideStep(direction)) {
            if (State == GlideBackLeft) {
                AfterState = GlideLeft;
                EnterState(StrikeState);
            } else {
                EnterState(Sweep);
            }
        }
        break;
    }
    case Sweep:
        // Two sweeps of 18 paired shots, every 8 frames over frames 80 to 216 and 370 to 506. The
        // first starts at 7π/6 and turns by -2π/5, the second starts at 2π/3 and turns by +2π/5.
        // The claw leaps at frame 60, and from frame 511 the state waits for both hands before
        // striking again.
        if (Frame == 60)
            RightCommand = DredgerHandTask::Leap;
        if (Frame == 20 || Frame == 310) {
            CannonCharge[0] = CannonCharge[1] = 1;
            PlaySE(SeCharge);
            SweepAngle = Frame == 20 ? 7 * Pi / 6 : 2 * Pi / 3;
        }
        if (Frame >= 80 && Frame <= 216 && Frame % 8 == 0)
            SweepVolley(-Pi / 90);
        if (Frame >= 370 && Frame <= 506 && (Frame - 370) % 8 == 0)
            SweepVolley(Pi / 90);
        if (Frame == 220 || Frame == 510)
            CannonCharge[0] = CannonCharge[1] = 0;
        if (Frame >= 511 && LeftCommand == -1 && RightCommand == -1) {
            AfterState = GlideRight;
            EnterState(StrikeState);
        }
        break;
    case Recover:
        // In the first 100 frames, a body left of ScrollX + 224 tells an idle platform hand to
        // hold still. From frame 101 the body rises 2 px a frame. Within 2 px of its rest height
        // it snaps to it and picks its move by position: left of 224 the platform patrols and the
        // body glides back right toward the sweep; right of 288 it glides back left; in between it
        // glides opposite to its last glide.
        if (Frame <= 100 && Centre() < ScrollX + 224 && LeftCommand == -1)
            LeftCommand = DredgerHandTask::Hold;
        if (Frame >= 101)
            VelY = -2.0;
        if (HomeY > PosY - 2) {
            PosY = HomeY;
            VelY = 0.0;
            if (Centre() < ScrollX + 224) {
                LeftCommand = DredgerHandTask::Patrol;
                EnterState(GlideBackRight);
            } else if (Centre() > ScrollX + 288) {
                EnterState(GlideBackLeft);
            } else {
                EnterState(WentRight ? GlideLeft : GlideRight);
            }
        }
        break;
    case PressedDown:
        // Falls at the knock speed every frame. Only frame 0 shoves it sideways, 6 px toward the
        // player when it is more than 6 px off, because VelX is zeroed again on every later frame.
        // That frame also resets both hands and drops charged and pending shots. The body stops at
        // a top of 208 and recovers.
        VelX = 0.0;
        VelY = KnockY;
        if (Frame == 0) {
            if (PosY + HitY > PlayerY + PlayerHeight / 2)
                VelY /= 2;
            double playerCentre = PlayerX + PlayerWidth / 2;
            if (std::fabs(Centre() - playerCentre) > 6)
                VelX = playerCentre > Centre() ? 6.0 : -6.0;
            LeftCommand = RightCommand = DredgerHandTask::Reset;
            CannonCharge[0] = CannonCharge[1] = 0;
            ShotPending[0] = ShotPending[1] = 0;
        }
        if (PosY + VelY > 208) {
            VelX = VelY = 0.0;
            PosY = 208;
            EnterState(Recover);
        }
        break;
    case Defeat:
        DefeatStep();
        break;
    case Fade:
        // Sinks 0.5 px a frame while dimming by 3 and fading by 2 a frame. From 255 the alpha
        // drops below 100 after 78 frames, and then the sinking sprite takes over at alpha 100.
        VelY = 0.5;
        if (BodyBright > 3)
            BodyBright -= 3;
        BodyAlpha -= 2;
        SprayDrops();
        if (BodyAlpha < 100) {
            BodyAlpha = 100;
            BodyBright = 0;
            BodyMode = Sinking;
            VelX = 0.0;
            EnterState(Sink);
        }
        break;
    case Sink:
        // Tilts by π/720 a frame while drifting left, until it reaches -π/6. It also fades by 1 a
        // frame and is removed once its alpha goes below 0, 101 frames after starting at 100.
        if (SinkAngle > -Pi / 6) {
            SinkAngle -= Pi / 720;
            VelX = -0.4;
        } else {
            VelX = VelY = 0.0;
        }
        BodyAlpha -= 1;
        if (Frame == 1) {
            new SplashHorizontalTask(ScrollX + 200, Current().Height * 16 - 92, 8, 7);
            PlaySE(42);
        }
        if (BodyAlpha < 0)
            DeadFlag = 1;
        break;
    default:
        break;
    }
}

bool DredgerTask::PlayerAbove() const {
    if (PlayerY >= PosY + 112)
        return false;
    switch (PlayerState) {
    case 1:
    case 3:
    case 5:
    case 9:
    case 10:
    case 11:
    case 14:
        return true;
    case 0:
        return PlayerOnGround != 0;
    default:
        return false;
    }
}

// ShotCounter has two uses. While no shot is pending it counts down the frames the player stays
// above the line. At -120, with the player above and the body alive, both cannons arm and the
// counter restarts at 0 counting up. At 60 the cannon on the player's side fires (the left one
// when the player is left of the centre), and at 100 the other, both aimed at the player's centre.
// Once neither is pending, a positive count is cleared.
void DredgerTask::BigBullets() {
    bool pending = ShotPending[0] || ShotPending[1];
    if (Hp > 0 && !pending && ShotCounter <= -120 && PlayerAbove()) {
        ShotPending[0] = ShotPending[1] = 1;
        ShotCounter = 0;
        PlaySE(SeCharge);
        pending = true;
    }
    if (!pending) {
        // Counts down the frames the player spends above the line y = PosY + 112.
        if (ShotCounter > 0 || PlayerY >= PosY + 112)
            ShotCounter = 0;
        else
            --ShotCounter;
        return;
    }
    if (Hp > 0) {
        if (ShotCounter == 60 || ShotCounter == 100) {
            bool playerLeft = Centre() > PlayerX + PlayerWidth / 2;
            int side = -1;
            if (ShotPending[0] && (!ShotPending[1] || playerLeft))
                side = 0;
            else if (ShotPending[1])
                side = 1;
            if (side >= 0) {
                int x = TruncatePosition(PosX) + 112 + (side == 0 ? -24 : 24);
                int y = TruncatePosition(PosY) + 56;
                new EnemyBigBulletTask(x, y, int(PlayerX) + PlayerWidth / 2, int(PlayerY) + PlayerHeight / 2, 3.0, 0,
                                       1.0, 1.5);
                PlaySE(33);
                ShotPending[side] = 0;
            }
        }
        ++ShotCounter;
    } else if (ShotCounter > 0) {
        --ShotCounter;
    }
    // The charge sprite steps through 8 pictures 32 px apart, one every 2 counts.
    ShotChargeSrcX = ((ShotCounter / 2) % 8) * 32;
}

// One drop of spray from the "splash" sheet that rises a little, falls and fades.
void DredgerTask::Drop(double x, double y, int layer, int speedPick) {
    int srcX = 112 + 8 * PickRandom(1);
    int srcY = 8 * PickRandom(1);
    double speedY = -0.1 * PickRandom(speedPick);
    new FallingObjectTask(TruncatePosition(x), TruncatePosition(y), Current().GetGraphic("splash"), srcX, srcY, 8, 8, 0,
                          layer, 0.0, speedY, 0.0, 0.0, 0, 0.2, 0, 0, 0, 0, 0, 4.0, 0, 0, 15, 4, -1);
}

// Four drops a frame along the base, in 7 columns 8 px apart with up to 12 px of jitter. For p = 0
// to 6 the extra height is 0, 3, 6, 9, 9, 6, 3, an arch that peaks in the middle.
void DredgerTask::Foam() {
    for (int i = 0; i < 4; ++i) {
        int p = PickRandom(7);
        int q = PickRandom(12);
        double x = PosX + 84 + 8 * p + q - 6;
        double y = PosY + 192 + (p <= 3 ? 3 * p : 21 - 3 * p);
        Drop(x, y, DrawLayer, 5);
    }
}

// 32 drops a frame from four areas: the two 48 px sides, the middle and the base.
void DredgerTask::SprayDrops() {
    for (int i = 0; i < 8; ++i) {
        double x = PosX + PickRandom(48);
        double y = PosY + PickRandom(184);
        Drop(x, y, DrawLayer - 1, 2);
        x = PosX + 176 + PickRandom(48);
        y = PosY + PickRandom(184);
        Drop(x, y, DrawLayer - 1, 2);
        x = PosX + 48 + PickRandom(128);
        y = PosY + 64 + PickRandom(96);
        Drop(x, y, DrawLayer - 1, 2);
        x = PosX + 64 + PickRandom(96);
        y = PosY + 160 + PickRandom(40);
        Drop(x, y, DrawLayer - 1, 2);
    }
}

// Damage comes first, so a defeat or press-down starts this frame. After the state moves the body,
// its velocity and anchors are copied into the fields the hands read: the anchors sit 16 and 208
// px across the body and 176 px down.
void DredgerTask::Update() {
    TakeDamage();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    PosX += VelX;
    PosY += VelY;
    BodyVelX = VelX;
    BodyVelY = VelY;
    LeftAnchorX = PosX + 16;
    RightAnchorX = PosX + 208;
    LeftAnchorY = RightAnchorY = PosY + 176;
    BigBullets();
    if (BodyMode == Normal)
        Foam();
    CoreShadeGB = FlashTimer >= 1 ? 128 : 255;
    // The core switches between picture 224 (guard at least full) and 352 (below full) as the
    // meter crosses full. Each switch starts a flash that fades by 8 a frame, for about 32 frames.
    if (GuardMeter >= BossLifeGaugeTask::GuardFull && CoreSrcX == 352) {
        CoreSrcX = 224;
        GuardFlash = 255;
    } else if (GuardMeter < BossLifeGaugeTask::GuardFull && CoreSrcX == 224) {
        CoreSrcX = 352;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;
    // The hurt box follows the player's height, kept between 98 and 116 px below the body's top.
    HurtY = std::clamp(int(PlayerY + 24 - PosY), 98, 116);
    ++Frame;
    DrawRegist();
}

void DredgerTask::Draw() {
    if (DeadFlag)
        return;
    MapData& map = Current();
    // The graphic is looked up again whenever the stage value has changed.
    if (map.StageValue != GraphicStage) {
        Graphic = map.GetGraphic("dredger");
        GraphicStage = map.StageValue;
    }
    int x = TruncatePosition(PosX) - ScrollX;
    int y = TruncatePosition(PosY) - ScrollY;
    SetBrightness(BodyBright, BodyBright, BodyBright);
    if (BodyMode == Silhouette) {
        SetBlendMode(BlendAlpha, BodyAlpha);
        // The silhouette uses a wider 288 px picture drawn 32 px to the left.
        DrawImageRect(x - 32, y, 0, 240, 288, 224, Graphic, 1, 0);
    } else if (BodyMode == Sinking) {
        // Below the water surface it is hidden.
        SetClipRect(0, 0, 512, map.Height * 16 - ScrollY - 32);
        SetBlendMode(BlendAlpha, BodyAlpha);
        DrawImageRectRotated(x + 112, y + 112, 288, 240, 224, 224, 1.0, SinkAngle, Graphic, 1, 0);
        ResetClipRect();
    } else if (BodyMode == Normal) {
        x += ShakeOffX;
        y += ShakeOffY;
        // The shadow under the body is drawn at 100/255 of the body's alpha.
        SetBlendMode(BlendAlpha, BodyAlpha * 100 / 255);
        DrawImageRect(x + 72, y + 184, 0, 208, 80, 32, Graphic, 1, 0);
        SetBlendMode(BlendAlpha, BodyAlpha);
        DrawImageRect(x, y, SrcX, SrcY, 224, 208, Graphic, 1, 0);
        if (CoreVisible) {
            // While FlashTimer runs, the core keeps its red and draws green and blue at 128/255.
            int gb = BodyBright * CoreShadeGB / 255;
            SetBrightness(BodyBright, gb, gb);
            DrawImageRect(x + 80, y + 56, CoreSrcX, 0, 64, 96, Graphic, 1, 0);
            if (GuardFlash >= 1) {
                SetBlendMode(BlendGlowSoft, GuardFlash * BodyAlpha / 255);
                DrawImageRect(x + 80, y + 56, CoreSrcX, 0, 64, 96, Graphic, 1, 0);
            }
        }
        SetBrightness(BodyBright, BodyBright, BodyBright);
        for (int i = 0; i < 2; ++i) {
            int cannonX = x + 112 + (i == 0 ? -75 : 74);
            // A charging cannon shows three rings of radius r, 2r and 3r, with r switching between
            // 5 and 7 every 3 frames.
            if (CannonCharge[i] && Hp > 0) {
                SetBlendMode(BlendAdd, 90);
                int r = Frame % 6 < 3 ? 5 : 7;
                for (int k = 1; k <= 3; ++k)
                    DrawCircleShape(cannonX, y + 96, r * k, MakeColor(255, 255, 255), 1);
            }
            if (ShotPending[i] && ShotCounter > 0) {
                SetBlendMode(BlendNone, 0);
                // The charging shot grows to full size over its first 20 counts.
                double scale = std::min(1.0, 0.05 * ShotCounter);
                DrawImageRectRotated(x + 112 + (i == 0 ? -24 : 24), y + 56, ShotChargeSrcX, 128, 32, 32, scale, 0.0,
                                     CommonSheet, 1, 0);
            }
        }
        x -= ShakeOffX;
        y -= ShakeOffY;
    }
    SetBrightness(255, 255, 255);
    // The intro's core glow is drawn additively in every body mode, after the brightness is reset.
    if (CoreGlow > 0) {
        SetBlendMode(BlendAdd, CoreGlow);
        DrawImageRect(x + 80, y + 56, 288, 0, 64, 96, Graphic, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
