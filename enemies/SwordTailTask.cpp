/*
 * Runs the sword-tail fish after it leaves the waterfall. It dashes along its angle, slows, spins
 * a full turn, rises to the player's height and hovers, then sweeps its tail to aim and dashes
 * again until it is off screen. Each Update reacts to hits, runs the state, moves the body with
 * MoveFlyingBody and then grows, shrinks or places the tail line, a segment collider rotated with
 * the body. The body cannot be hit until frame 10 of its first dash lowers HitY.
 */
#include "enemies/SwordTailTask.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/SwordTailInWaterfallTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr BoxOffsets BodyBox = {-16, -24, 16, 24};
constexpr int FishPower = 2;
constexpr int BodyHitY = -12;
constexpr int UntouchableHitY = -100012; // out of reach until its first dash
// The first dash lasts the distance to the player divided by this, at least 30 frames: a player
// 210 px away gives 60 frames.
constexpr double DashSpeed = 3.5;
// The tail grows and shrinks in 24 px steps, so it has five lengths, each with its reach in
// TailReach.
constexpr int TailStep = 24;
constexpr int TailMax = 120;
constexpr double FinAngle = 0.017453; // 1 degree

EnemyHitRules FishHitRules() {
    EnemyHitRules rules;
    rules.StunBox = BodyBox;
    // The position is the fish's centre, as the negative body offsets show.
    rules.CentreAtPosition = true;
    return rules;
}

// How far the tip of the tail line reaches beyond its root for each length.
double TailReach(int length) {
    switch (length) {
    case 24:
        return 4;
    case 48:
        return 6;
    case 72:
        return 14;
    case 96:
        return 24;
    default:
        return 38;
    }
}
} // namespace

SwordTailTask::SwordTailTask(int x, int y, double angle, int32_t* liveCounter) : Character(-1, x, y) {
    Graphic = Current().GetGraphic("enemy8");
    SrcX = 64;
    SrcY = 0;
    Width = 64;
    Height = 64;
    Hp = 1;
    Power = FishPower;
    HitX = -12;
    HitY = UntouchableHitY;
    HitW = 24;
    HitH = 24;
    HurtX = -22;
    HurtY = -22;
    HurtW = 44;
    HurtH = 44;
    HookX = x - 16;
    HookY = y - 24;
    HookSize = 32;
    Angle = angle;
    DrawLayer = 14;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
}

SwordTailTask::~SwordTailTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
    // In a bulk deletion the tail line may already be gone.
    if (TailLine && !DeletingAllTasks())
        TailLine->DeadFlag = 1;
}

void SwordTailTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

// True when a square of half-size half around the centre lies wholly outside the 512 x 288 view.
bool SwordTailTask::BoxOutsideView(int half) const {
    return PosX + half < ScrollX || PosX - half > ScrollX + 512 || PosY + half < ScrollY || PosY - half > ScrollY + 288;
}

// The knocked-down, burning and stunned fish straightens up toward angle 0.
void SwordTailTask::TurnUpright() {
    if (std::fabs(Angle) <= TurnRate)
        Angle = 0.0;
    else
        Angle += Angle > 0.0 ? -TurnRate : TurnRate;
}

void SwordTailTask::RunState() {
    switch (State) {
    case Dash:
        // The tail starts growing at frame 6; the body launches at frame 10.
        if (Frame == 6)
            TailGrow = 1;
        if (Frame == 10) {
            // Angle 0 faces down, so the velocity is (0, 3.5) rotated by the angle.
            Vec2 v = RotatePoint(0.0, DashSpeed, 0.0, 0.0, Angle);
            VelX = v.X;
            VelY = v.Y;
            HitY = BodyHitY;
            if (DashCount == 0) {
                double d = Distance(PosX, PosY, PlayerX + PlayerWidth / 2, PlayerY + 16);
                DashLength = std::max(int(std::floor(d / DashSpeed)), 30);
            } else {
                DashLength = 150;
            }
            PlaySE(30);
        }
        // Only the first dash ends in Slow, DashLength frames after launch; any later dash runs
        // until the fish is past the margin.
        if (DashCount == 0 && Frame > DashLength + 10) {
            ++DashCount;
            EnterState(Slow);
        } else if (Frame >= 11) {
            // The first dash may still turn back, so it is let go only far off; the last one leaves for good.
            int margin = DashCount == 0 ? 256 : 160;
            if (PosX <= ScrollX - margin || PosX >= ScrollX + 512 + margin || PosY <= ScrollY - margin ||
                PosY >= ScrollY + 288 + margin)
                DeadFlag = 1;
        }
        break;
    case Slow:
        VelX *= 0.95;
        VelY *= 0.95;
        // Going straight down at 3.5, a factor of 0.95 a frame takes 17 frames to fall below 1.5.
        if (std::fabs(VelX) < 1.5 && std::fabs(VelY) < 1.5)
            EnterState(Spin);
        break;
    case Spin:
        VelX *= 0.97;
        VelY *= 0.97;
        if (std::fabs(VelX) < 0.2 && std::fabs(VelY) < 0.2)
            VelX = VelY = 0.0;
        if (Frame == 2) {
            Angle = WrapAngle(Angle, -Pi, Pi);
            // The spin turns the way the angle already leans, by pi/20 a frame, until a full turn
            // is passed; from an angle of 0 to pi that takes 20 to 40 frames.
            TurnRate = Angle < 0.0 ? -Pi / 20 : Pi / 20;
        }
        if (Frame >= 3)
            Angle += TurnRate;
        if ((TurnRate > 0.0 && Angle > 2 * Pi) || (TurnRate < 0.0 && Angle < -2 * Pi)) {
            TailGrow = 0;
            Angle = TurnRate = 0.0;
            VelX = VelY = 0.0;
            EnterState(Rise);
        }
        break;
    case Rise:
        SrcX = 0;
        SrcY = 0;
        // Accelerates upward by 0.3 a frame to at most 2.5 until it is level with PlayerY or above
        // it.
        if (PosY > PlayerY)
            VelY = std::max(VelY - 0.3, -2.5);
        if (PosY <= PlayerY)
            EnterState(Hover);
        break;
    case Hover:
        VelY *= 0.95;
        if (std::fabs(VelY) < 0.5)
            VelY = 0.0;
        if (BoxOutsideView(28))
            DeadFlag = 1;
        if (Frame == 44) {
            VelX = VelY = 0.0;
            EnterState(TailSweep);
        }
        break;
    case TailSweep:
        // Frame 8 points it straight down. Frames 9 to 28 turn it toward the player by up to pi/20
        // each, at most pi in all, and frame 29 dashes again.
        if (Frame == 8) {
            SrcX = 64;
            SrcY = 0;
            TurnRate = Pi / 20;
            Angle = 0.0;
        }
        if (Frame >= 9 && Frame <= 28)
            Angle = TurnTowardPlayer(PosX, PosY, Angle, TurnRate);
        if (Frame == 29)
            EnterState(Dash);
        break;
    case EnemyKnockedDown:
        if (Frame == 0) {
            // Knock-down and stun straighten at pi/10 a frame from an angle wrapped first, so
            // TurnUpright takes the shorter way to 0.
            TurnRate = Pi / 10;
            SrcX = 64;
            SrcY = 0;
            Angle = WrapAngle(Angle, -Pi, Pi);
        } else {
            TurnUpright();
        }
        ReleaseLiveCount(LiveCounter);
        DrawLayer = BlinkLayer(Frame, 16);
        ProbeClearOfWalls(Contact, ClearOfWalls, PosX - 16, PosY - 24, 32, 48);
        Reaction().KnockedDownStep(Landed, 5.9);
        break;
    case EnemyBurnOut:
        TurnUpright();
        if (Reaction().BurnOutStep(Flames, {-16, -24, 32, 48}, 15, 16))
            break;
        if (Frame >= 16)
            SrcX = 192;
        break;
    case EnemyStunned:
        if (Frame == 0) {
            Angle = WrapAngle(Angle, -Pi, Pi);
            TurnRate = Pi / 10;
            SrcX = 64;
            SrcY = 0;
        } else {
            TurnUpright();
        }
        if (Reaction().StunnedStep(ShapeBox, FishPower)) {
            HitY = BodyHitY;
            Angle = 0.0;
            EnterState(Rise);
        }
        break;
    default:
        break;
    }
}

void SwordTailTask::Move() {
    // A stunned or box-lost body stays where it is.
    if (State == EnemyStunned || State == EnemyBoxLost)
        return;
    // A live fish flies through tiles; a knocked-down one falls through rock until it has once been clear of it.
    MoveFlyingBody(*this, Contact, Landed, ClearOfWalls, HardHit, -16.0, -24.0, 32, 48);
}

void SwordTailTask::EndTail() {
    if (TailLine)
        TailLine->DeadFlag = 1;
    TailLine = nullptr;
}

void SwordTailTask::ParkTail() {
    if (TailLine)
        TailLine->SetRect(-20000, -20000, 0, 0, ShapeNone);
}

void SwordTailTask::RunTail() {
    if (TailGrow) {
        // The tail appears at 24 px and then grows 24 on every third counter step, so it reaches
        // 120 twelve steps later. A dead fish stops growing.
        if (Hp > 0) {
            if (TailLength == 0)
                TailLength = TailStep;
            else if (TailCounter % 3 == 0 && TailLength < TailMax)
                TailLength += TailStep;
        } else {
            TailGrow = 0;
        }
    } else if (TailCounter % 2 == 0 && TailLength > 0) {
        TailLength -= TailStep;
    }
    // The counter restarts whenever the tail is fully gone, so each growth starts from step 0.
    TailCounter = TailLength == 0 ? 0 : TailCounter + 1;

    // A dying fish removes its line, while a fully shrunk tail only parks the line far away with
    // no shape, so the same collider serves again.
    if (DeadFlag || Hp <= 0) {
        EndTail();
        return;
    }
    if (TailLength == 0) {
        ParkTail();
        return;
    }
    // The root is 24 px behind the centre (above it at angle 0) and the tip TailReach further,
    // both rotated by Angle; at length 120 the tip is 62 px from the centre.
    Vec2 root = RotatePoint(PosX, PosY - 24, PosX, PosY, Angle);
    Vec2 tip = RotatePoint(PosX, PosY - 24 - TailReach(TailLength), PosX, PosY, Angle);
    TailRootX = root.X;
    TailRootY = root.Y;
    TailTipX = tip.X;
    TailTipY = tip.Y;
    if (TailLine) {
        TailLine->SetRect(int(std::floor(root.X)), int(std::floor(root.Y)), int(std::floor(tip.X - root.X)),
                          int(std::floor(tip.Y - root.Y)), ShapeSegment);
    } else {
        TailLine = new OnlyCollisionTask(int(root.X), int(root.Y), int(tip.X - root.X), int(tip.Y - root.Y),
                                         ShapeSegment, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
        // A line the full table refused never runs: try again next frame rather than hold on to it.
        if (TailLine->TaskTable == 255) {
            DiscardRefusedTask(TailLine);
            TailLine = nullptr;
        }
    }
    // A stunned fish keeps its line, but parked.
    if (State == EnemyStunned)
        ParkTail();
}

void SwordTailTask::Update() {
    switch (Reaction().React(FishHitRules())) {
    case EnemyHit::Stunned:
        TailGrow = 0;
        break;
    default:
        break;
    }
    RunState();
    Move();
    RunTail();
    // Fins show only in cell 0,0 held within a degree of level, alternating columns 192 and 224
    // every three frames; -1 hides them.
    bool level = SrcX == 0 && SrcY == 0 && std::fabs(Angle) <= FinAngle;
    FinX = level ? 192 + 32 * ((Frame / 3) % 2) : -1;
    // In a boss fight a live fish more than 32 px out of view is removed at once.
    if (BossFight && Hp > 0 && BoxOutsideView(32))
        DeadFlag = 1;
    Reaction().FinishUpdate(BodyBox, {-16, -24, 32});
}

void SwordTailTask::Draw() {
    if (DeadFlag)
        return;
    // The tail sprite's source column is the length itself (24 to 120), 24 wide and 96 tall,
    // pulsing between scale 0.9 and 1 every two frames.
    if (TailLength > 23) {
        double scale = Frame % 4 <= 1 ? 0.9 : 1.0;
        DrawImageRectRotated(int(TailRootX) - ScrollX, int(TailRootY) - ScrollY, TailLength, 64, 24, 96, scale, Angle,
                             Graphic, 1, 0);
    }
    SetEnemyBlend(*this, Alpha);
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawImageRectRotated(sx, sy, SrcX, SrcY, 64, 64, 1.0, Angle, Graphic, 1, Flip);
    // The two fins are mirror images, drawn on either side of the body.
    if (FinX > 0) {
        DrawImageRect(sx + 17, sy - 8, FinX, 64, 24, 16, Graphic, 1, 0);
        DrawImageRect(sx - 41, sy - 8, FinX, 64, 24, 16, Graphic, 1, 1);
    }
    SetBlendMode(BlendNone, 0);
}
