/*
 * Runs a jumping enemy that is either placed by the map, starting on the ground, or arrives
 * carried or dropped, fading in first. On the ground it looks about on a 90-frame cycle. It turns,
 * hops toward a player at its height, or leaps down at a player below. Update skips hits on a
 * frame when LoseTakenBox is true, then runs the state step, moves, sets the sprite row for
 * stunned and knocked-down poses, and calls FinishUpdate. Movement runs a 14x52 box through
 * MoveBox, except while PassThrough lets a leap drop through its own floor. Gravity is 0.3 a
 * frame, up to 8.
 */
#include "enemies/JumpManTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr BoxOffsets BodyBox = {8, 0, 40, 64}; // the platform a stunned or knocked-back jumper becomes
constexpr int HitBoxY = 16;
constexpr int Untouchable = 1000000; // how far up its hit box goes while it materialises
constexpr int JumperPower = 2;
constexpr int Cycle = 90; // the rhythm of its looking about on the ground
constexpr double Gravity = 0.3;
constexpr double MaxFall = 8.0;
// A resolved move longer than 24 in one frame is discarded as 0.
constexpr double MaxStep = 24.0;

// Layer 0 at a map point, solid boxes included, the edge cells extended outward.
int GroundAt(double x, double y) {
    return MapTileAt(0, TruncatePosition(x), TruncatePosition(y), true);
}
} // namespace

JumpManTask::JumpManTask(int x, int y, int kind, int32_t* liveCounter, double* carrierVx, double* carrierVy,
                         uint8_t fromWaterfall)
    : Character(35, x, y) {
    Graphic = Current().GetGraphic("enemy3");
    Hp = 1;
    Power = JumperPower;
    SrcX = 0;
    SrcY = 0;
    Width = 48;
    Height = 64;
    HitX = 16;
    HitY = HitBoxY;
    HitW = 16;
    HitH = 40;
    HurtX = 8;
    HurtY = 8;
    HurtW = 32;
    HurtH = 54;
    HookX = x + 8;
    HookY = y;
    HookSize = 32;
    ArrivalKind = kind;
    // Dropped kinds start opaque. Alpha goes past 255 on their first Arriving frame, so they
    // arrive at once, while a carried jumper takes 29 frames.
    Alpha = kind == CarriedByHelicopter ? 0 : 255;
    FromWaterfall = fromWaterfall;
    CarrierVx = carrierVx;
    CarrierVy = carrierVy;
    switch (kind) {
    case CarriedByHelicopter:
        HitShape = ShapeNone;
        State = Arrive;
        // A jumper carried with carrier velocities starts in column 144.
        if (carrierVx && carrierVy)
            SrcX = 144;
        break;
    case Dropped:
    case DroppedLeapingAway:
        State = Arrive;
        HitShape = kind == Dropped ? ShapeBox : ShapeNone;
        break;
    default:
        HitShape = ShapeBox;
        State = Ground;
        break;
    }
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

JumpManTask::~JumpManTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

void JumpManTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

bool JumpManTask::FacesPlayer() const {
    double playerCentre = PlayerX + PlayerWidth / 2;
    double centre = PosX + Width / 2;
    // Flip set means the jumper faces left.
    return Flip ? playerCentre < centre : playerCentre > centre;
}

bool JumpManTask::BodyIsFree() const {
    return Current().BoxHitsSolid(PosX + 17, PosY + 12, 14, 52, false, 0) == 0;
}

// The leap is capped at ±1.5 horizontally and starts at -3 upward. PassThrough lets it leave its
// floor without colliding.
void JumpManTask::AimedLeap() {
    double vx = HorizontalSpeedToTarget(PosX, PosY, PlayerX, PlayerY, VelY, Gravity);
    VelX = std::clamp(vx, -1.5, 1.5);
    VelY = -3.0;
    JumpVx = VelX;
    PassThrough = 1;
    OnSurface = 0;
}

void JumpManTask::TakeHits() {
    if (Hp <= 0)
        return;
    // This probe box is 3 pixels shorter than the moving box.
    Contact = PassThrough ? 0 : Current().BoxHitsSolid(PosX + 17, PosY + 12, 14, 49, false, 0);
    // Out of a waterfall into rock: it cannot live there.
    if (FromWaterfall && Contact != 0) {
        FlashTimer = 6;
        Hp = 0;
        Alpha = 255;
        HitShape = ShapeNone;
        DrawLayer = 16;
        VelX = VelY = 0.0;
        PlaySE(SeSwing2);
        EnterState(EnemyKnockedDown);
        return;
    }
    EnemyHitRules rules;
    rules.StunBox = BodyBox;
    // A knock-down releases the live count.
    if (Reaction().TakeHits(rules) == EnemyHit::KnockedDown) {
        ReleaseLiveCount(LiveCounter);
        if (VelY < 0.0)
            OnSurface = 0;
    }
}

void JumpManTask::Arriving() {
    // At +9 a frame a carried jumper becomes hookable but untouchable after 6 frames (alpha 54),
    // and opaque after 29.
    Alpha += 9;
    // A dropped jumper leaping away stays harmless until it lands (see Ground).
    if (Alpha > 50 && ArrivalKind != DroppedLeapingAway) {
        HitShape = ShapeBox;
        HitY = HitBoxY - Untouchable;
    }
    // While arriving, the jumper moves with its carrier through the carrier's velocity pointers.
    if (CarrierVx && CarrierVy) {
        PosX += *CarrierVx;
        PosY += *CarrierVy;
    }
    if (Alpha <= 255)
        return;
    Alpha = 255;
    HitY = HitBoxY;
    bool carried = ArrivalKind == CarriedByHelicopter && CarrierVx && CarrierVy;
    // A carried jumper without carrier pointers just lands in Ground standing.
    if (ArrivalKind == Dropped || ArrivalKind == DroppedLeapingAway || carried) {
        SrcX = 192;
        SrcY = 0;
        if (ArrivalKind == DroppedLeapingAway) {
            // The jumper leaps away from the player at 4 a frame, falling with no aim.
            VelX = PlayerX + PlayerWidth / 2 > PosX + Width / 2 ? -4.0 : 4.0;
            VelY = 0.0;
            JumpVx = VelX;
            PassThrough = 1;
            OnSurface = 0;
        } else {
            AimedLeap();
        }
    }
    // With this start, collision returns once the jumper is more than 48 below where it arrived
    // and its body is free.
    JumpStartY = PosY + 32;
    EnterState(Ground);
}

void JumpManTask::OnGround() {
    // A leaping-away jumper also becomes touchable after 12 frames in the air.
    if (ArrivalKind == DroppedLeapingAway && HitShape == ShapeNone && (OnSurface || Frame > 12))
        HitShape = ShapeBox;
    if (!OnSurface) {
        SrcX = 192;
        SrcY = 0;
        // The jump's horizontal speed is restored each airborne frame, since Move can zero VelX.
        VelX = JumpVx;
        // A leap through its own floor collides again only well below where it started, and in the open.
        if (PassThrough && PosY > JumpStartY + 16 && BodyIsFree())
            PassThrough = 0;
        return;
    }
    VelX = 0.0;
    JumpVx = 0.0;
    SrcY = 0;
    double dx = std::fabs(PlayerX - PosX);
    // At cycle frame 12 the jumper looks down (column 96) at a player more than 64 below and
    // within 112 across, and otherwise looks ahead (column 48). At frame 0 a downward look leaps
    // only if the player is within 80. With the player 100 below and 90 across it looks down but
    // neither leaps nor turns.
    switch (Frame % Cycle) {
    case 12:
        SrcX = PosY > ScrollY - 48 && PlayerY > PosY + 64 && dx < 112 ? 96 : 48;
        break;
    case 0:
        if (SrcX == 96) {
            if (PosY > ScrollY - 32 && PlayerY > PosY + 64 && dx < 80)
                EnterState(LeapDown);
        } else if (SrcX == 48 && PlayerY < PosY + 64 && PlayerY > PosY - 72 && FacesPlayer()) {
            EnterState(Hop);
        } else {
            SrcX = 0;
            Flip = Flip ? 0 : 1;
        }
        break;
    default:
        // Jump columns 144 and 192 are reset on landing.
        if (SrcX != 0 && SrcX != 48 && SrcX != 96)
            SrcX = 0;
        break;
    }
}

void JumpManTask::RunState() {
    switch (State) {
    case Arrive:
        Arriving();
        break;
    case Ground:
        OnGround();
        break;
    case Hop:
        // Leaving the ground before the jump cancels the hop.
        if (!OnSurface) {
            EnterState(Ground);
            break;
        }
        if (Frame == 2) {
            SrcX = 144;
            SrcY = 0;
        }
        if (Frame == 20) {
            JumpStartY = PosY;
            SrcX = 192;
            SrcY = 0;
            // A hop is a plain jump of ±2 across and -6.4 up, with collision left on.
            JumpVx = VelX = Flip ? -2.0 : 2.0;
            VelY = -6.4;
            OnSurface = 0;
            EnterState(Ground);
        }
        break;
    case LeapDown:
        if (!OnSurface) {
            EnterState(Ground);
            break;
        }
        if (Frame == 2) {
            SrcX = 144;
            SrcY = 0;
        }
        if (Frame == 20) {
            SrcX = 192;
            SrcY = 0;
            AimedLeap();
            JumpStartY = PosY;
            EnterState(Ground);
        }
        break;
    case EnemyKnockedDown:
        Reaction().KnockedDownStep(OnSurface, 7.9);
        break;
    case EnemyBurnOut:
        if (Reaction().BurnOutStep(Flames, {8, 8, 32, 48}, 15, 16))
            break;
        if (Frame >= 16)
            SrcX = 96;
        break;
    case EnemyStunned:
        // On recovery the jumper stands in Ground and keeps no jump speed.
        if (Reaction().StunnedStep(ShapeBox, JumperPower)) {
            HitY = HitBoxY;
            JumpVx = 0.0;
            SrcX = 0;
            SrcY = 0;
            EnterState(Ground);
        }
        break;
    default:
        break;
    }
}

void JumpManTask::Move() {
    if (!PassThrough) {
        double boxX = PosX + 17;
        double boxY = PosY + 12;
        // A knocked-down jumper from a waterfall falls through platforms as well.
        bool solidBoxes = !(Hp <= 0 && FromWaterfall);
        // MoveBox gives back the resolved box position in AuxX and AuxY, and the velocity becomes
        // the actual displacement.
        Contact = Current().MoveBox(boxX, boxY, 14, 52, VelX, VelY, &AuxX, &AuxY, nullptr, 0, solidBoxes);
        if ((VelX > 0.0 && (Contact & ContactRightWall)) || (VelX < 0.0 && (Contact & ContactLeftWall)))
            VelX = 0.0;
        if (VelY > 0.0 && (Contact & ContactFloor)) {
            OnSurface = 1;
        } else if (OnSurface && GroundAt(PosX + 16 + VelX, PosY + 67) == 0 &&
                   GroundAt(PosX + 32 + VelX, PosY + 67) == 0) {
            OnSurface = 0;
            if (!HardHit)
                VelX = 0.0;
        }
        if (Hp > 0 || std::fabs(VelX) > 0.1)
            VelX = AuxX - boxX;
        VelY = AuxY - boxY;
    }
    if (std::fabs(VelX) > MaxStep)
        VelX = 0.0;
    if (std::fabs(VelY) > MaxStep)
        VelY = 0.0;
    PosX += VelX;
    PosY += VelY;
    if (OnSurface) {
        VelY = 0.0;
        if (Hp <= 0 && !HardHit)
            VelX = 0.0;
    } else {
        VelY = std::min(VelY + Gravity, MaxFall);
    }
    // A PlacedHigh jumper is removed once its bottom is more than 128 above ScrollY or its top is
    // more than 416 below it.
    bool gone =
        ArrivalKind == PlacedHigh ? PosY + 64 - ScrollY < -128 || PosY - ScrollY > 416 : OutOfPlayArea(*this, Width);
    if (gone)
        DeadFlag = 1;
}

void JumpManTask::Update() {
    if (!Reaction().LoseTakenBox())
        TakeHits();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    if (State >= 0 && State != EnemyStunned && State != EnemyBoxLost)
        Move();
    // The sprite row of a knocked-down or stunned jumper; it blinks until it burns.
    if (State == EnemyStunned) {
        SrcX = 0;
        SrcY = 64;
        PassThrough = 0;
    } else if (State >= EnemyKnockedDown) {
        SrcY = 64;
        PassThrough = 0;
        if (SrcX != 96 || State == EnemyKnockedDown) {
            SrcX = 0;
            DrawLayer = BlinkLayer(Frame, 16);
        }
    } else {
        SrcY = 0;
    }
    Reaction().FinishUpdate(BodyBox, {8, 0, 32});
}

void JumpManTask::Draw() {
    DrawEnemySprite(*this, Alpha);
    SetBlendMode(BlendNone, 0);
}

void BuildJumpManTask(const MapObjectData& record) {
    // A record whose P1 is 4 builds a PlacedHigh jumper, which uses the off-view removal bounds.
    new JumpManTask(record.X, record.Y, record.P1 == 4 ? JumpManTask::PlacedHigh : JumpManTask::PlacedByMap, nullptr,
                    nullptr, nullptr, 0);
}
