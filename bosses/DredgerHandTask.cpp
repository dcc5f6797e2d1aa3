/*
 * Runs one hand of the Dredger as a state machine driven by a command word it shares with the
 * body. TakeCommand adopts a new positive command, RunState sets the velocities for the current
 * state, and each command ends by writing -1 back. Each Update moves the hand point by its own
 * velocity and, on each axis where following is on, by the body's copied velocity. From that point
 * it then places the sprite, ten arm points reaching toward the anchor, the platform's solid box
 * or the claw's collider, and the muzzle points. Burst ends in BurstApart, which deletes the hand.
 */
#include "bosses/DredgerHandTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/ExplodeCircle2Task.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FallingObjectTask.h"
#include "effects/QuakeTask.h"
#include "effects/SplashHorizontalTask.h"
#include "effects/SplashWaterfallTask.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/EnemyThunderWaterRunTask.h"
#include "enemies/SwordTailInWaterfallTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
// Arena limits and water heights in world pixels: StepOut and Strike stop at the sides, and the
// slam lands on the bottom and splashes at the surface.
constexpr double ArenaLeft = 7328;
constexpr double ArenaRight = 7776;
constexpr double WaterSurface = 404;
constexpr double WaterBottom = 448;
constexpr int Turret = 0;
} // namespace

// Only the platform hand gets a solid box, an 80 by 48 area placed from the spawn point. The claw
// hits with a circle instead, plus a collider that ClawHazard builds later.
DredgerHandTask::DredgerHandTask(int x, int y, int kind, int flip, double* anchorX, double* anchorY,
                                 int32_t* commandWord, double* bodyVelX, double* bodyVelY)
    : Character(-1, x, y) {
    HandKind = kind;
    CommandWord = commandWord;
    AnchorXRef = anchorX;
    AnchorYRef = anchorY;
    BodyVelXRef = bodyVelX;
    BodyVelYRef = bodyVelY;
    Graphic = Current().GetGraphic("dredger");
    Hp = 1;
    Power = 2;
    HandX = x;
    HandY = y;
    Flip = flip != 0;
    if (kind == Claw) {
        SrcX = 320;
        SrcY = 96;
        Width = 110;
        Height = 64;
        HitShape = ShapeCircle;
        HitX = 56;
        HitY = 36;
        HitW = 22;
    } else {
        SrcX = 224;
        SrcY = 96;
        Width = 96;
        Height = 64;
        HitShape = ShapeNone;
        HitX = 16;
        HitY = 16;
        HitW = 64;
        HitH = 32;
        int d = Flip ? x - 64 : x - 32;
        int e = y - 24;
        BoxIndex = AddSolidBox(d + 8, e, d + 88, e + 48, BoxSolid, 0, 1);
    }
    CharRegist(TableEnemyShot);
    DrawLayer = 18;
}

// The box is not given back; it is moved far above and to the right of the view, so it no longer
// holds up or blocks the player.
DredgerHandTask::~DredgerHandTask() {
    // In a bulk deletion the collider may already be gone.
    if (Collider && !DeletingAllTasks())
        Collider->DeadFlag = 1;
    if (BoxIndex > 0 && BoxIndex <= SolidBoxCount) {
        SolidBox& box = SolidBoxes[BoxIndex];
        box.Left = ScrollX + 2000;
        box.Top = -1000;
        box.Right = ScrollX + 2010;
        box.Bottom = -1010;
    }
}

// Home is 48 px outward from the anchor (left of it unflipped, right of it flipped) and 32 px
// below it.
double DredgerHandTask::HomeX() const {
    return Flip ? *AnchorXRef + 48 : *AnchorXRef - 48;
}

double DredgerHandTask::HomeY() const {
    return *AnchorYRef + 32;
}

void DredgerHandTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

// A command is complete: the body sees -1 in the word.
void DredgerHandTask::Finish() {
    *CommandWord = -1;
    EnterState(Idle);
}

// A positive word that differs from the current state becomes the new state and is answered with
// 0, so the body can see it was received. A word of 0 or -1, or one that repeats the current
// state, changes nothing. Taking a command clears the phase and the shot timers and makes the hand
// follow the body on both axes again.
void DredgerHandTask::TakeCommand() {
    int32_t command = *CommandWord;
    if (command <= 0 || command == State)
        return;
    State = command;
    *CommandWord = 0;
    HandPhase = 0;
    std::fill(std::begin(ShotTimer), std::end(ShotTimer), 0);
    FollowX = FollowY = 1;
    Frame = 0;
}

// Heads home at the speed; true on arrival, where the hand point is put on home.
bool DredgerHandTask::MoveHome(double speed) {
    double hx = HomeX(), hy = HomeY();
    Vec2 v = VelocityToward(HandX, HandY, hx, hy, speed);
    VelX = v.X;
    VelY = v.Y;
    if (Distance(HandX, HandY, hx, hy) >= 2.2)
        return false;
    // Put on home, it stays there: the last step's speed would carry it up to 2 px past.
    HandX = hx;
    HandY = hy;
    VelX = VelY = 0.0;
    return true;
}

void DredgerHandTask::RiseAndSlamStep(int32_t next) {
    if (Frame == 8) {
        PlaySE(34);
        VelX = 0.0;
        VelY = -0.8571428;
        HandPhase = 1;
        GlowAngle = 0.0;
    }
    if (Frame == 64) {
        VelY = 0.0;
        PlaySE(39);
        HandPhase = 2;
    }
    if (Frame == 184)
        VelY = -4.0;
    // The glow angle turns a quarter turn every 5 frames and rotates the sparks that Draw lays
    // over phase 2.
    if (Frame % 5 == 0)
        GlowAngle += Pi / 2;
    if (Frame < 185)
        return;
    VelY = std::min(VelY + 0.5, 8.0);
    double b = PosY + Height - 8;
    if (b + VelY > WaterBottom) {
        HandPhase = 0;
        new QuakeTask(60, 0, 4, 0);
        PlaySE(15);
        VelY = WaterBottom - b;
        new EnemyThunderWaterRunTask(TruncatePosition(PosX) + Width / 2, 408, 0, 0, 3, 18);
        PlaySE(40);
        EnterState(next);
    } else if (b <= WaterSurface && WaterSurface < b + VelY) {
        new SplashHorizontalTask(TruncatePosition(PosX), 388, 8, 6);
        PlaySE(42);
    }
}

// The turret fires 45 degrees off its own angle, mirrored when flipped. Cannon i fires at the
// fixed angle of plus or minus π/2 at speed 3 + 0.1i, so cannon 3 is the fastest at 3.3.
void DredgerHandTask::FireVolleyShot(int i) {
    PlaySE(28);
    if (i == Turret) {
        double angle = Flip ? TurretAngle - Pi / 4 : TurretAngle + Pi / 4;
        new EnemyBulletTask(ShotX[i], ShotY[i], 2.5, 1, Flip, angle);
    } else {
        new EnemyBulletTask(ShotX[i], ShotY[i], 3 + 0.1 * i, 11, Flip, Flip ? -Pi / 2 : Pi / 2);
    }
}

void DredgerHandTask::VolleyStep() {
    if (Frame < 60) {
        VelX = VelY = 0.0;
        return;
    }
    // The timers run on even frames only, the turret's from after its charge at frame 90: the cannons charged at
    // frame 60 fire at frame 100 and the turret at frame 130.
    if (Frame > 60 && Frame % 2 == 0) {
        for (int i = 0; i < 4; ++i)
            if (ShotTimer[i] > 0 && --ShotTimer[i] == 0)
                FireVolleyShot(i);
    }
    if (Frame == 60) {
        PlaySE(SeCharge);
        ShotTimer[1] = ShotTimer[2] = ShotTimer[3] = 20;
    }
    if (Frame == 90) {
        PlaySE(SeCharge);
        ShotTimer[Turret] = 20;
    }
    if (Frame < 140)
        return;
    // Here the phase counts volleys. Phases 1 and 2 rewind to frame 55, which replays the charge
    // cycle with a sword tail each time, and the third reaches the end, so three volleys fire in
    // all.
    ++HandPhase;
    if (HandPhase < 3) {
        Frame = 55;
        new SwordTailInWaterfallTask(7696, 0, 0, 352, 20, nullptr);
        return;
    }
    HandPhase = 0;
    // The body is told the command is complete while the hand goes on patrolling by itself, no
    // longer carried sideways by the body.
    FollowX = 0;
    *CommandWord = -1;
    EnterState(Patrol);
}

void DredgerHandTask::RunState() {
    double playerCentre = PlayerX + PlayerWidth / 2;
    double outward = Flip ? 1.0 : -1.0;
    switch (State) {
    case Idle:
        VelX = VelY = 0.0;
        break;
    case Home:
        if (MoveHome(2.0))
            EnterState(Done);
        break;
    case StepOut: {
        // Moves outward at 0.5 px a frame until it reaches the edge: the platform tests its sprite
        // edge, the claw its hand point. The command completes on the first frame the hand stands
        // still.
        VelY = 0.0;
        bool atEdge;
        if (!Flip)
            atEdge = HandKind == PlatformHand ? PosX - 0.5 < ArenaLeft : HandX < ArenaLeft;
        else
            atEdge = HandKind == PlatformHand ? PosX + Width + 0.5 > ArenaRight : HandX > ArenaRight;
        VelX = atEdge ? 0.0 : 0.5 * outward;
        if (std::fabs(VelX) < 0.1)
            Finish();
        break;
    }
    case Strike:
        // Frame 2 sets a backswing: speed 4 aimed at the point 24 px below the player's top, but
        // turned outward and reversed vertically. The hand then slows by 10% a frame up to frame
        // 22 and stops at frame 23.
        if (Frame == 2) {
            Vec2 v = VelocityToward(HandX, HandY, playerCentre, PlayerY + 24, 4.0);
            VelX = std::fabs(v.X) * outward;
            VelY = -v.Y;
        } else if (Frame >= 3 && Frame <= 22) {
            VelX *= 0.9;
            VelY *= 0.9;
        } else if (Frame == 23) {
            VelX = VelY = 0.0;
        } else if (Frame == 24) {
            // The lunge accelerates at 0.3 px a frame toward the player, with its sideways part
            // forced inward. It starts at 8 times that, 2.4 px a frame, and keeps speeding up only
            // while below 6 px a frame (36 is 6 squared).
            Vec2 a = VelocityToward(HandX, HandY, playerCentre, PlayerY + 24, 0.3);
            if (a.X * outward > 0.0)
                a.X = -a.X;
            StrikeAccelX = a.X;
            StrikeAccelY = a.Y;
            VelX = 8 * a.X;
            VelY = 8 * a.Y;
            PlaySE(30);
        } else if (Frame >= 25) {
            if (VelX * VelX + VelY * VelY < 36) {
                VelX += StrikeAccelX;
                VelY += StrikeAccelY;
            }
            double ax = *AnchorXRef, ay = *AnchorYRef;
            double dx = HandX - ax, dy = HandY - ay;
            // The hand returns on leaving the arena, on straying more than 80 px above or below
            // the anchor, on passing the water bottom, or on getting more than 160 px (25600 is
            // 160 squared) from the anchor.
            if (HandX < ArenaLeft || HandX > ArenaRight || HandY < ay - 80 || HandY > ay + 80 || HandY > WaterBottom ||
                dx * dx + dy * dy > 25600)
                EnterState(Return);
        }
        break;
    case Return:
        // After braking for 15 frames it speeds up toward home by 0.3 px a frame, up to 4, with
        // AuxX holding that speed. It completes once within 12 px of home on both axes.
        if (Frame <= 14) {
            VelX *= 0.9;
            VelY *= 0.9;
        } else if (Frame == 15) {
            VelX = VelY = 0.0;
            AuxX = 0.0;
        } else {
            AuxX = std::min(AuxX + 0.3, 4.0);
            Vec2 v = VelocityToward(HandX, HandY, HomeX(), HomeY(), AuxX);
            VelX = v.X;
            VelY = v.Y;
            if (std::fabs(HandX - HomeX()) < 12 && std::fabs(HandY - HomeY()) < 12) {
                VelX = VelY = 0.0;
                Finish();
            }
        }
        break;
    case ToMiddle:
    case ToLeftEdge:
        // The hand stops following the body and covers the distance in exactly 60 frames. ToMiddle
        // centres its sprite on ScrollX + 256; ToLeftEdge brings its sprite's left edge plus 8 to
        // ScrollX - 32.
        if (Frame == 0) {
            FollowX = 0;
            VelY = 0.0;
            double target = State == ToMiddle ? ScrollX + 256 - Width / 2 - PosX : ScrollX - 32 - (PosX + 8);
            VelX = target / 60;
        }
        if (Frame == 60) {
            VelX = 0.0;
            EnterState(State == ToMiddle ? RiseAndSlam : RiseAndSlamThenFire);
        }
        break;
    case RiseAndSlam:
        RiseAndSlamStep(RiseBack);
        break;
    case RiseAndSlamThenFire:
        RiseAndSlamStep(Volleys);
        break;
    case RiseBack:
        // Waits 60 frames, then rises 2 px a frame until above its home height. Reaching it
        // restores sideways following and completes the command.
        if (Frame < 60) {
            VelX = VelY = 0.0;
        } else {
            VelY = -2.0;
        }
        if (HandY < *AnchorYRef + 32) {
            VelX = VelY = 0.0;
            FollowX = 1;
            Finish();
        }
        break;
    case Volleys:
        VolleyStep();
        break;
    case Done:
        VelX = VelY = 0.0;
        Finish();
        break;
    case Patrol:
        // Not carried by the body. For the first 8 frames it rises 2 px a frame while its top plus
        // 8 is below 384. From frame 9 it paces at 0.5 px a frame, turning at 7344 and 7504, until
        // frame 709 sends it back up. Patrol writes no -1 itself; RiseBack does.
        FollowX = 0;
        if (Frame <= 8)
            VelY = PosY + 8 > 384 ? -2.0 : 0.0;
        else
            VelY = 0.0;
        if (Frame == 9)
            VelX = 0.5;
        if (Frame >= 10 && Frame <= 708) {
            if (PosX + 8 > 7504)
                VelX = -0.5;
            else if (PosX + 8 < 7344)
                VelX = 0.5;
        }
        if (Frame == 709)
            EnterState(RiseBack);
        break;
    case Leap:
        // Frame 2 jumps right and up. Gravity of 0.2 (capped at 4) and 5% drag apply while the
        // hand is above 368, and reaching 368 starts the prowl.
        if (Frame == 2) {
            VelX = 4.0;
            VelY = -5.0;
        } else if (Frame >= 3 && HandY < 368) {
            VelY = std::min(VelY + 0.2, 4.0);
            VelX *= 0.95;
        }
        if (HandY >= 368) {
            VelX = 0.0;
            EnterState(Prowl);
        }
        break;
    case Prowl: {
        // Steers a point 32 px from the hand (left when flipped, right otherwise) toward the
        // player's centre at 0.2 px a frame. It has an 8 px dead zone and stays within 7584 to
        // 7776. Its vertical speed is nudged so it bobs between 304 and 392. At frame 681 it
        // settles.
        double t = Flip ? HandX - 32 : HandX + 32;
        if (t < playerCentre - 8 && t < 7776)
            VelX = 0.2;
        else if (t > playerCentre + 8 && t > 7584)
            VelX = -0.2;
        else
            VelX = 0.0;
        if (HandY < 304)
            VelY = std::min(VelY + 0.1, 2.0);
        if (HandY > 392)
            VelY = std::max(VelY - 0.1, -2.0);
        if (Frame == 681)
            EnterState(Settle);
        break;
    }
    case Settle:
        // Slows by 10% a frame until both speeds are at most 0.3, then heads home.
        VelX *= 0.9;
        VelY *= 0.9;
        if (std::fabs(VelX) <= 0.3 && std::fabs(VelY) <= 0.3)
            EnterState(Home);
        break;
    case Reset:
        // A forced return from any state: it cancels the phase and charging shots and follows the
        // body again while it heads home.
        FollowX = FollowY = 1;
        HandPhase = 0;
        std::fill(std::begin(ShotTimer), std::end(ShotTimer), 0);
        if (MoveHome(2.0))
            EnterState(Done);
        break;
    case Hold:
        // Stops without completing and no longer follows the body vertically, so the hand stays
        // put while the body rises or sinks.
        VelX = VelY = 0.0;
        FollowY = 0;
        break;
    case Burst:
        // From frame 0 the hand no longer hurts. Its arm shakes every frame until frame 200 for
        // the platform or 240 for the claw, when it comes apart.
        if (Frame == 0) {
            VelX = VelY = 0.0;
            ShotTimer[0] = ShotTimer[1] = 0;
            HandPhase = 0;
            HitShape = ShapeNone;
        }
        for (int k = 0; k < ArmPoints; ++k) {
            ArmShakeX[k] = PickRandom(4) - 2;
            ArmShakeY[k] = PickRandom(4) - 2;
        }
        if (Frame == (HandKind == PlatformHand ? 200 : 240))
            BurstApart();
        break;
    default:
        break;
    }
}

// Unflipped, the hand point lies 32 px in from the sprite's left. Flipped, the sprite is shifted
// 64 px (platform, 96 wide) or 80 px (claw, 110 wide) left of it. The point sits at the sprite's
// vertical middle in every case.
void DredgerHandTask::PlaceSprite() {
    if (!Flip)
        PosX = HandX - 32;
    else
        PosX = HandKind == PlatformHand ? HandX - 64 : HandX - 80;
    PosY = HandY - Height / 2;
}

// True only when the player's top is below 376 and neither the current nor the previous player
// state is excluded. The player's box, narrowed to 20 px around its centre and to 16 below its top
// through 8 above its bottom, must also overlap the sprite inset by 8 px.
bool DredgerHandTask::PlayerInWater() const {
    if (PlayerY <= 376)
        return false;
    for (int s : {1, 5, 6, 9, 10, 11, 14})
        if (PlayerState == s)
            return false;
    if (PlayerPrevState == 14)
        return false;
    double centre = PlayerX + PlayerWidth / 2;
    return centre + 10 > PosX + 8 && PosX + Width - 8 > centre - 10 && PosY + Height - 8 > PlayerY + 16 &&
           PlayerY + PlayerHeight - 8 > PosY + 8;
}

// The platform's solid box rides with the hand; a player caught under it in the water is hit by the hand
// instead of being pushed out by the box.
void DredgerHandTask::PlatformBox() {
    if (BoxIndex < 0)
        return;
    int bx = Flip ? int(HandX - 64) : int(HandX - 32);
    double by = HandY - Height / 2 + 8;
    // The box is the 80 by 48 area 8 px in from the sprite's left and 8 px below its top, and it
    // moves with the hand every frame.
    MoveSolidBox(BoxIndex, bx + 8, int(by), bx + 88, int(by + 48), true);
    if (PlayerInWater()) {
        ParkSolidBox(BoxIndex, 0, 0);
        if (State < Burst)
            HitShape = ShapeBox;
        return;
    }
    const SolidBox& box = SolidBoxes[BoxIndex];
    // Only a move of at most 20 px in a frame carries the player, so a box coming back from its
    // parked spot does not drag the player along. The carry area is 8 px wider than the box on
    // each side.
    if (box.Dx >= -20 && box.Dx <= 20)
        CarryPlayer(box.Left - 8, box.Top, box.Right - box.Left + 16, box.Bottom - box.Top, box.Dx, box.Dy, 0);
    HitShape = ShapeNone;
}

void DredgerHandTask::ClawHazard() {
    // Once bursting, the claw's circle and its collider are both removed and not rebuilt.
    if (State >= Burst) {
        HitShape = ShapeNone;
        if (Collider)
            Collider->DeadFlag = 1;
        Collider = nullptr;
        return;
    }
    double centre = PlayerX + PlayerWidth / 2;
    // The circle is live only while the player's centre is on the inner side of the claw, up to 20
    // px past its middle.
    bool inFront = Flip ? centre < PosX + Width / 2 + 20 : centre > PosX + Width / 2 - 20;
    HitShape = inFront ? ShapeCircle : ShapeNone;
    if (!Collider) {
        Collider = new OnlyCollisionTask(0, 0, 36, 12, ShapeBox, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
        // One the full table refused never runs: try again next frame rather than hold on to it.
        if (Collider->TaskTable == 255) {
            DiscardRefusedTask(Collider);
            Collider = nullptr;
            return;
        }
    }
    // The collider is a 36 by 12 strip 46 px below the sprite's top and 64 px from its left.
    // Flipped, it starts at Width - 100 = 10, so it ends 64 px from the right edge.
    int x = Flip ? TruncatePosition(PosX) + Width - 100 : TruncatePosition(PosX) + 64;
    Collider->SetRect(x, TruncatePosition(PosY) + 46, 36, 12, -1);
}

void DredgerHandTask::EmergenceSplash() {
    // Runs once, on the hand's first update, one layer behind the hand: the claw throws two
    // staggered rows of three splashes, the platform a 3 by 2 grid at 32 px spacing.
    if (SplashDone)
        return;
    SplashDone = 1;
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    if (HandKind == Claw) {
        for (int k = 0; k < 3; ++k) {
            if (Flip) {
                new SplashWaterfallTask(x + 24 * k + 16, y - 16, DrawLayer - 1);
                new SplashWaterfallTask(x + 32 * k - 16, y + 16, DrawLayer - 1);
            } else {
                new SplashWaterfallTask(x + 24 * k - 16, y - 16, DrawLayer - 1);
                new SplashWaterfallTask(x + 32 * k, y + 16, DrawLayer - 1);
            }
        }
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            new SplashWaterfallTask(x + 32 * i - 16, y + 32 * j - 16, DrawLayer - 1);
}

void DredgerHandTask::PlaceMuzzles() {
    // Muzzle points are refreshed only while their timers charge, so Draw's charge circles and the
    // shot fired when a timer runs out both follow the moving hand. Cannon i sits 16i px below the
    // sprite's top, 12 or 84 px from its left. The turret's muzzle is the point 18 px out and 18
    // px up from its pivot, turned by TurretAngle.
    if (HandKind != PlatformHand)
        return;
    for (int i = 1; i <= 3; ++i) {
        if (ShotTimer[i] <= 0)
            continue;
        ShotX[i] = TruncatePosition(PosX) + (Flip ? 12 : 84);
        ShotY[i] = TruncatePosition(PosY) + 16 * i;
    }
    if (ShotTimer[Turret] > 0) {
        double px = PosX + (Flip ? Width - 32 : 32) + 4;
        double py = PosY + 12;
        Vec2 muzzle = RotatePoint(Flip ? px - 18 : px + 18, py - 18, px, py, TurretAngle);
        ShotX[Turret] = int(muzzle.X);
        ShotY[Turret] = int(muzzle.Y);
    }
}

// Arm points 1 to 9 and the hand become falling pieces, pushed away from (ScrollX + 256, 512) at
// 0.025 of their distance plus a random part. A joint 200 px right of that point and 112 px above
// it starts at about 5 px right and 2.8 px up a frame. The claw's pieces spin one way and the
// platform's the other. The hand then completes its command and removes itself.
void DredgerHandTask::BurstApart() {
    const double cx = ScrollX + 256, cy = 512;
    const double spin = HandKind == Claw ? Pi / 120 : -Pi / 120;
    auto scatter = [&](double x, double y, int srcX, int srcY, int w, int h, int layer) {
        double vx = (x - cx) * 0.025 + (PickRandom(20) - 10) * 0.1;
        double vy = (y - cy) * 0.025 + (PickRandom(20) - 10) * 0.1;
        new FallingObjectTask(int(x), int(y), Graphic, srcX, srcY, w, h, Flip, layer, vx, vy, 0.0, spin, 0, 0.3, 0, 0,
                              0, 0, 0, 1024.0, 0, 0, 0, 0, -1);
    };
    for (int n = ArmPoints - 1; n >= 1; --n) {
        if (n % 2 == 1)
            scatter(ArmX[n], ArmY[n], 224, 160, 48, 48, DrawLayer);
        else
            scatter(ArmX[n], ArmY[n], 416, 64, 32, 32, DrawLayer);
        new ExplodeCircle2Task(int(ArmX[n]), int(ArmY[n]), 20, DrawLayer, 6, 2);
    }
    int centreX = TruncatePosition(PosX) + Width / 2;
    int centreY = TruncatePosition(PosY) + Height / 2;
    scatter(centreX, centreY, SrcX, SrcY, Width, Height, DrawLayer - 1);
    new ExplodeEffectTask(centreX, centreY, 0, DrawLayer);
    PlaySE(32);
    *CommandWord = -1;
    DeadFlag = 1;
}

void DredgerHandTask::Update() {
    // The command is read before the state runs, and the hand point is moved before the sprite,
    // arm, box, collider and muzzles are placed from it, so all of them use this frame's position.
    TakeCommand();
    RunState();
    HandX += VelX;
    HandY += VelY;
    if (FollowX)
        HandX += *BodyVelXRef;
    if (FollowY)
        HandY += *BodyVelYRef;
    PlaceSprite();
    // The arm runs from the hand (point 0) toward the anchor in tenths, so point 9 stops 10% short
    // of the anchor.
    double sx = (*AnchorXRef - HandX) / 10, sy = (*AnchorYRef - HandY) / 10;
    for (int k = 0; k < ArmPoints; ++k) {
        ArmX[k] = HandX + k * sx;
        ArmY[k] = HandY + k * sy;
    }
    PlatformBox();
    if (HandKind == Claw)
        ClawHazard();
    EmergenceSplash();
    PlaceMuzzles();
    ++Frame;
    DrawRegist();
}

void DredgerHandTask::Draw() {
    if (DeadFlag)
        return;
    // Joints are drawn from the anchor end down to point 1, so nearer joints cover the ones
    // further up. Odd points use the large segment, the only one that mirrors with the hand.
    for (int n = ArmPoints - 1; n >= 1; --n) {
        int x = int(ArmX[n]) + ArmShakeX[n] - ScrollX;
        int y = int(ArmY[n]) + ArmShakeY[n] - ScrollY;
        if (n % 2 == 1)
            DrawImageRectRotated(x, y, 224, 160, 48, 48, 1.0, 0.0, Graphic, 1, Flip);
        else
            DrawImageRectRotated(x, y, 416, 64, 32, 32, 1.0, 0.0, Graphic, 1, 0);
    }
    int x = TruncatePosition(PosX) - ScrollX;
    int y = TruncatePosition(PosY) - ScrollY;
    // The turret is drawn before the hand sprite, which covers its base.
    if (HandKind == PlatformHand)
        DrawImageRectRotated(x + ArmShakeX[0] + (Flip ? Width - 32 : 32), y + ArmShakeY[0] + 8, 272, 160, 48, 48, 1.0,
                             TurretAngle, Graphic, 1, Flip);
    DrawImageRect(x + ArmShakeX[0], y + ArmShakeY[0], SrcX, SrcY, Width, Height, Graphic, 1, Flip);
    if (HandKind == Claw)
        return;
    // Phase 1 flashes an additive overlay 3 frames in 6. Phase 2 flickers a subtractive one 2
    // frames in 4 and lays on a 5 by 3 grid of sparks turning with GlowAngle. The State < Volleys
    // test keeps the phase 2 overlay off while the volleys use the phase as a counter.
    if (HandPhase == 1 && Frame % 6 < 3) {
        SetBlendMode(BlendAdd, 255);
        DrawImageRect(x, y, 416, 0, Width, Height, Graphic, 1, 0);
    }
    if (HandPhase == 2 && State < Volleys) {
        if (Frame % 4 < 2) {
            SetBlendMode(BlendSub, 128);
            DrawImageRect(x, y, 416, 0, Width, Height, Graphic, 1, 0);
        }
        SetBlendMode(BlendAdd, 255);
        int sparkY = 80 + 16 * ((Frame / 3) % 2);
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 3; ++b)
                DrawImageRectRotated(x + 16 + 16 * a, y + 16 + 16 * b, 240, sparkY, 16, 16, 1.0, GlowAngle, CommonSheet,
                                     1, 0);
    }
    for (int i = 0; i < 4; ++i) {
        int t = ShotTimer[i];
        if (t <= 0)
            continue;
        // Each charging muzzle shows a circle whose radius is its timer, shrinking as the shot
        // nears. Its strength, 255 - 9t, grows from 75 at t = 20 to 246 at t = 1.
        SetBlendMode(BlendAdd, std::max(0, 255 - 9 * t));
        DrawCircleShape(ShotX[i] - ScrollX, ShotY[i] - ScrollY, t, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}
