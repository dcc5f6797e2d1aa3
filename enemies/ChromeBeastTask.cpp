/*
 * Runs one chrome beast from its drop to its burst. Each Update first lets the shared enemy
 * reaction handle hits: a stun turns it back into a ball, a knock-down resets its look. RunState
 * then advances the behaviour states: Materialise, Airborne, Grounded, Unfold, Run, CurlUp and
 * Burst. Move applies velocity through MoveBox, gravity and despawn bounds, and FinishUpdate comes
 * last. Height switches between BallSize and RunnerHeight, and IsBall, the body box and the
 * collision box all follow it. LiveCounter is shared with the hatch and is released at knock-down
 * and in the destructor.
 */
#include "enemies/ChromeBeastTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/ExplodeCircle2Task.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int BeastPower = 2;
constexpr int HitRadius = 16, HurtRadius = 24;
constexpr double SpinStep = Pi / 15;
constexpr double HopSpeedX = 1.7, HopSpeedY = -7.0;
constexpr int HopCount = 3;
constexpr double RunSpeed = 2.5;
constexpr double Gravity = 0.3, MaxFall = 6.0;
constexpr double MaxStep = 24.0;
constexpr int SolidTile = 16;
constexpr int SeBurst = 31;

} // namespace

ChromeBeastTask::ChromeBeastTask(int x, int y, int32_t* liveCounter) : Character(-1, x, y) {
    Graphic = Current().GetGraphic("enemy9");
    SrcX = 0;
    SrcY = 16;
    Width = BallSize;
    Height = BallSize;
    Hp = 1;
    Power = BeastPower;
    // The beast cannot be hit at first; Materialise gives it a circle once its scale passes 0.8.
    HitShape = ShapeNone;
    HitW = HitRadius;
    HurtW = HurtRadius;
    FacePlayer();
    // A 48-pixel square hook centred on the drop point.
    HookX = x - 24;
    HookY = y - 24;
    HookSize = 48;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 19;
}

ChromeBeastTask::~ChromeBeastTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

void ChromeBeastTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

// Flip 1 (facing left) when the beast is at or to the right of the player's centre.
void ChromeBeastTask::FacePlayer() {
    Flip = PosX >= PlayerCentreX() ? 1 : 0;
}

void ChromeBeastTask::BecomeBall() {
    // A ball, curled for its burst or not, keeps the picture it has.
    if (Height == RunnerHeight) {
        Height = BallSize;
        SrcX = 0;
        SrcY = 16;
    }
    Landed = 0;
    Blink = 0;
    DrawLayer = 14;
    Scale = 1.0;
    Brightness = 255;
    Alpha = 255;
}

void ChromeBeastTask::Hop() {
    FacePlayer();
    // Each hop goes toward the player at 1.7 across and 7 up, and Grounded counts hops against
    // HopCount.
    VelX = Flip ? -HopSpeedX : HopSpeedX;
    VelY = HopSpeedY;
    ++Hops;
    Landed = 0;
    EnterState(Airborne);
}

// Where the floor under a foot begins: the top of a solid tile's row, the top of a solid box, or the probe's own
// height when there is neither.
int ChromeBeastTask::FloorLineAt(int x, int y) const {
    int tile = MapTileAt(0, x, y, true);
    if (tile == SolidTile)
        return int(std::floor(y / 16.0)) * 16;
    if (tile < 0)
        return SolidBoxes[-tile].Top;
    return y;
}

// Probes 32 below the ball's centre under both feet, shifted by this frame's VelX. It stands on
// the higher floor, placing the 64-tall runner's centre 32 above it: a floor at 96 puts PosY at
// 64.
void ChromeBeastTask::UnfoldOnFloor() {
    int probeY = TruncatePosition(PosY) + 32;
    int left = FloorLineAt(TruncatePosition(PosX - 16 + VelX), probeY);
    int right = FloorLineAt(TruncatePosition(PosX + 16 + VelX), probeY);
    PosY = std::min(left, right) - 32;
    SrcX = 48;
    SrcY = 0;
    Height = RunnerHeight;
    Angle = 0.0;
    VelX = VelY = 0.0;
    Brightness = 255;
    Scale = 1.0;
    EnterState(Unfold);
}

void ChromeBeastTask::RunStep() {
    VelX = Flip ? -RunSpeed : RunSpeed;
    // Every 4 frames it steps 0, 48, 96, then wraps to 0 and toggles the row between 64 and 128.
    // Entering from Unfold at SrcX 144 and row 0, the first step wraps at once to 0 on row 64.
    if (Frame % 4 == 1) {
        SrcX += 48;
        if (SrcX > 143) {
            SrcX = 0;
            SrcY = SrcY == 64 ? 128 : 64;
        }
    }
    // It runs at least 40 frames. It then curls when it has run over 150 frames, is within 144
    // pixels of the player, or is within 48 pixels of the view edge it is heading to.
    if (Frame <= 40)
        return;
    bool playerNear = std::fabs(PosX - PlayerCentreX()) < 144;
    bool atEdge = Flip ? PosX < ScrollX + 48 : PosX > ScrollX + 512 - 48;
    if (Frame > 150 || playerNear || atEdge) {
        SrcX = 144;
        SrcY = 0;
        VelX = 0.0;
        Blink = 1;
        EnterState(CurlUp);
    }
}

void ChromeBeastTask::BurstNow() {
    // The 512 by 288 view widened by 80 on every side; outside it the beast vanishes without
    // effects or bullets.
    bool inSight = PosY > ScrollY - 80 && PosY < ScrollY + 368 && PosX > ScrollX - 80 && PosX < ScrollX + 592;
    if (inSight) {
        const int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
        PlaySE(SeBurst);
        new ExplodeCircle2Task(x, y, 28, DrawLayer + 1, 3, 4);
        new ExplodeCircle2Task(x, y, 14, DrawLayer + 1, 3, 2);
        // Three to the left, mirrored, and three to the right.
        new EnemyBulletTask(x, y, 3.5, 0, 1, -Pi / 2);
        new EnemyBulletTask(x, y, 3.0, 0, 1, -Pi / 3);
        new EnemyBulletTask(x, y, 3.0, 0, 1, -2 * Pi / 3);
        new EnemyBulletTask(x, y, 3.5, 0, 0, Pi / 2);
        new EnemyBulletTask(x, y, 3.0, 0, 0, 2 * Pi / 3);
        new EnemyBulletTask(x, y, 3.0, 0, 0, Pi / 3);
    }
    DeadFlag = 1;
}

void ChromeBeastTask::RunState() {
    switch (State) {
    case Materialise:
        // From 0.3 and 0 these reach 1.0 and 255 in about seven and five frames; Move does nothing
        // in this state.
        Scale = std::min(Scale + 0.1, 1.0);
        Brightness = std::min(Brightness + 51, 255);
        if (Scale > 0.8)
            HitShape = ShapeCircle;
        if (Brightness > 254 && Scale > 0.99) {
            Scale = 1.0;
            Brightness = 255;
            EnterState(Airborne);
        }
        break;
    case Airborne:
        // A full turn every 30 frames; near the 6.0 fall cap the sideways speed loses 5% a frame.
        Angle += Flip ? -SpinStep : SpinStep;
        if (VelY > 5.99)
            VelX *= 0.95;
        if (Landed) {
            VelX = VelY = 0.0;
            Brightness = 255;
            Scale = 1.0;
            DrawLayer = 14;
            EnterState(Grounded);
        }
        break;
    case Grounded:
        if (Hops < HopCount) {
            // It hops again only when landed and not rising.
            if (Landed && VelY > -0.1)
                Hop();
        } else if (Landed) {
            UnfoldOnFloor();
        }
        break;
    case Unfold:
        // From 48 the picture steps every 4 frames; past 191 (at 192, the third step) it becomes
        // the runner's first frame, 144.
        if (Frame > 0 && Frame % 4 == 0)
            SrcX += 48;
        if (SrcX > 191) {
            SrcX = 144;
            FacePlayer();
            EnterState(Run);
        }
        break;
    case Run:
        RunStep();
        break;
    case CurlUp:
        // From 144 it steps back to 96 and then 48; at 48 it takes the ball's size and picture and
        // waits in Burst.
        if (Frame > 0 && Frame % 4 == 0 && SrcX > 48)
            SrcX -= 48;
        if (SrcX == 48) {
            Height = BallSize;
            PosY += 12;
            SrcY = 19;
            EnterState(Burst);
        }
        break;
    case Burst:
        if (Frame >= 40)
            BurstNow();
        break;
    case EnemyKnockedDown:
        if (Frame == 0) {
            SrcX = 0;
            SrcY = 16;
            Height = BallSize;
        }
        // The hatch's count is released here, every frame of the knock-down.
        ReleaseLiveCount(LiveCounter);
        DrawLayer = BlinkLayer(Frame, 14);
        Reaction().KnockedDownStep(Landed, 5.9);
        break;
    case EnemyBurnOut:
        if (Reaction().BurnOutStep(Flames, {-16, -16, 32, 32}, 15, 14))
            break;
        // While BurnOutStep does not end the frame, from frame 16 on it shows the picture at 144,
        // 80.
        if (Frame >= 16) {
            SrcX = 144;
            SrcY = 80;
        }
        break;
    case EnemyStunned:
        Brightness = 255;
        if (Reaction().StunnedStep(ShapeCircle, BeastPower)) {
            // A stunned beast never unfolds again: it bursts 40 frames after the stun.
            Angle = 0.0;
            VelX = VelY = 0.0;
            SrcX = 48;
            SrcY = 19;
            Blink = 1;
            EnterState(Burst);
        }
        break;
    default:
        break;
    }
}

void ChromeBeastTask::Move() {
    // No motion while materialising, stunned, box-lost or already dead.
    if (State <= Materialise || State == EnemyStunned || State == EnemyBoxLost || DeadFlag)
        return;
    const bool alive = Hp > 0;
    // b is the ball's centre, or 12 above the runner's centre. Until a probe finds it clear of
    // walls, the beast keeps moving unhindered.
    const double b = IsBall() ? PosY : PosY - 12;
    if (!ClearOfWalls)
        ProbeClearOfWalls(Contact, ClearOfWalls, PosX - 14, b - 14, 28, IsBall() ? 32 : 56);
    if (ClearOfWalls) {
        const double top = alive ? b - 16 : b - 20;
        // The box is 32 wide and 36 tall as a ball or 60 as a runner. A dead beast's box starts 4
        // higher and is 8 taller.
        const int h = alive ? (IsBall() ? 36 : 60) : (IsBall() ? 44 : 68);
        const double left = PosX - 16;
        // MoveBox returns the contact flags and writes the moved box's corner to AuxX and AuxY.
        // The velocity is then taken as the distance really moved.
        Contact = Current().MoveBox(left, top, 32, h, VelX, VelY, &AuxX, &AuxY, nullptr, 0, true);
        if ((Contact & ContactFloor) && VelY > 0)
            Landed = 1;
        // The feet are probed on the landing frame too, as the standing enemies do.
        if (Landed) {
            int footY = TruncatePosition(PosY) + Height / 2 + 3;
            int leftFoot = MapTileAt(0, TruncatePosition(PosX - 16 + VelX), footY, true);
            int rightFoot = MapTileAt(0, TruncatePosition(PosX + 16 + VelX), footY, true);
            // With no tile under either foot, it is falling again, and it stops sideways unless
            // hit hard.
            if (leftFoot == 0 && rightFoot == 0) {
                Landed = 0;
                if (!HardHit)
                    VelX = 0.0;
            }
        }
        if (!alive) {
            if (std::fabs(VelX) > 0.01)
                VelX = AuxX - left;
        } else if (IsBall() &&
                   ((VelX > 0 && (Contact & ContactRightWall)) || (VelX < 0 && (Contact & ContactLeftWall)))) {
            VelX = 0.0;
        } else {
            VelX = AuxX - left;
        }
        VelY = AuxY - top;
    }
    // Any step over 24 pixels is dropped, and so is a live beast's sideways step over 4; its own
    // speeds stay under 2.5.
    if (std::fabs(VelX) > MaxStep)
        VelX = 0.0;
    if (std::fabs(VelY) > MaxStep)
        VelY = 0.0;
    if (alive && std::fabs(VelX) > 4)
        VelX = 0.0;
    PosX += VelX;
    PosY += VelY;
    if (Landed) {
        VelY = 0.0;
        if (!alive && !HardHit)
            VelX = 0.0;
    } else {
        VelY = std::min(VelY + Gravity, MaxFall);
    }
    if (DrawLayer != 0 && (ClearOfWalls || !alive))
        DrawLayer = 14;
    // Gone once more than 480 pixels left of the view, 992 past its left edge, or 448 below its
    // top; there is no upper bound.
    if (PosX + Width - ScrollX < -480 || PosX - ScrollX > 992 || PosY - ScrollY > 448)
        DeadFlag = 1;
}

void ChromeBeastTask::Update() {
    EnemyHitRules rules;
    rules.StunBox = BodyBox();
    rules.KnockDownLayer = 14;
    rules.CentreAtPosition = true;
    // Hit handling comes first, so a stun or knock-down reshapes the beast before this frame's
    // state step and move.
    switch (Reaction().React(rules)) {
    case EnemyHit::Stunned:
        BecomeBall();
        break;
    case EnemyHit::KnockedDown:
        Scale = 1.0;
        Brightness = 255;
        Landed = 0;
        Blink = 0;
        Angle = 0.0;
        break;
    default:
        break;
    }
    if (State != EnemyBoxLost)
        RunState();
    Move();
    Reaction().FinishUpdate(BodyBox(), {-24, -Height / 2, 48});
}

void ChromeBeastTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    SetEnemyBlend(*this, Alpha);
    SetBrightness(Brightness, Brightness, Brightness);
    DrawImageRectRotated(sx, sy, SrcX, SrcY, Width, Height, Scale, Angle, Graphic, 1, Flip);
    // A strong glow copy on 3 of every 6 frames. Blend and brightness are reset after it so later
    // draws are not tinted.
    if (Blink && Frame % 6 < 3) {
        SetBlendMode(BlendGlowStrong, 128);
        DrawImageRectRotated(sx, sy, SrcX, SrcY, Width, Height, Scale, Angle, Graphic, 1, Flip);
    }
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}
