/*
 * Builds a carrier that flies in diagonally from above toward the player and slows as it nears
 * them on each axis. Once stopped, it hovers 16 frames, drops its jumper, then climbs away and is
 * removed above the view. Update takes hits unless the box is lost, then runs the state machine,
 * moves unless stunned or box-lost, and picks the sprite in Look. CarrierGenerateTask sends
 * carriers on a jittered period while the player's centre is inside its rectangle and fewer than
 * LiveLimit jumpers live. Its count pointer passes through each carrier to the JumpManTask it
 * drops, and a carrier that is stunned or knocked down drops its jumper leaping away.
 */
#include "enemies/CarrierTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/JumpManTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr BoxOffsets BodyBox = {8, 0, 40, 48}; // the platform a stunned or knocked-back carrier becomes
constexpr int CarrierPower = 2;
constexpr double Slow = 0.25; // below this a carrier counts as stopped
} // namespace

CarrierTask::CarrierTask(int x, int y, int cargo, int32_t* liveCounter, bool first) : Character(42, x, y) {
    Graphic = Current().GetGraphic("enemy3");
    Hp = 1;
    Power = CarrierPower;
    Width = 48;
    Height = 64;
    // Cargo 0 shows the loaded flying sprite at once; Look later switches to the empty one when
    // Cargo becomes -1.
    SrcX = cargo == 0 ? 144 : 0;
    SrcY = cargo == 0 ? 128 : 0;
    HitX = 16;
    HitY = 8;
    HitW = 16;
    HitH = 34;
    HurtX = 6;
    HurtY = 0;
    HurtW = 36;
    HurtH = 56;
    HookX = x + 8;
    HookY = y;
    HookSize = 32;
    Cargo = cargo;
    LiveCounter = liveCounter;
    // The generator's first carrier stops at the same distances every time.
    if (!first) {
        // Stop distances become 80 to 80 plus PickRandom(32) horizontally and 64 to 64 plus
        // PickRandom(32) vertically, so later carriers spread out.
        StopDistX += PickRandom(32);
        StopDistY += PickRandom(32);
    }
    CharRegist(TableEnemy);
    DrawLayer = 14;
}

CarrierTask::~CarrierTask() {
    Reaction().FreeBox();
}

void CarrierTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

// True once the carrier is fully outside a margin around the view: its bottom more than 64 above
// ScrollY, its top below ScrollY + 336, or more than 80 pixels beyond either side.
bool CarrierTask::OffScreen() const {
    return PosY + 64 < ScrollY - 64 || PosY > ScrollY + 336 || PosX + 48 < ScrollX - 80 || PosX > ScrollX + 592;
}

void CarrierTask::DropJumper(int kind) {
    // The jumper appears 2 pixels below the carrier's top and shares the generator's count; the
    // carrier moves to layer 15 to stay drawn in front of it.
    new JumpManTask(TruncatePosition(PosX), TruncatePosition(PosY) + 2, kind, LiveCounter, nullptr, nullptr, 0);
    DrawLayer = 15;
}

void CarrierTask::FlyingIn() {
    double centre = PosX + Width / 2;
    double playerCentre = PlayerX + PlayerWidth / 2;
    if (Frame == 0) {
        // Only the first frame sets speed: 4 down and 4 toward the player's side.
        VelX = centre > playerCentre ? -4.0 : 4.0;
        VelY = 4.0;
        PlaySE(35);
    } else {
        // A player running toward it makes it brake earlier.
        if ((PlayerVelX > 0.9 && VelX < 0.0) || (PlayerVelX < -0.9 && VelX > 0.0))
            StopExtra = 56;
        // Braking latches, so the horizontal speed keeps decaying by 0.9 a frame once started. It
        // starts within 80 pixels, or 136 with StopExtra; from 4, it falls below Slow after 27
        // frames.
        if (Braking || StopDistX + StopExtra > std::fabs(centre - playerCentre)) {
            VelX *= 0.9;
            Braking = 1;
        }
        // Vertically it slows once its bottom is within StopDistY of the player's top; otherwise
        // it speeds up 5% a frame, up to 6.
        if (PosY + 64 > PlayerY - StopDistY)
            VelY *= 0.9;
        else
            VelY = std::min(VelY * 1.05, 6.0);
    }
    // VelY is only positive while flying in, so no absolute value is taken.
    bool slowX = std::fabs(VelX) < Slow;
    bool slowY = VelY < Slow;
    if (slowX && slowY) {
        VelX = VelY = 0.0;
        EnterState(HoverAndDrop);
    } else if (slowX != slowY && OffScreen()) {
        DeadFlag = 1;
    }
}

void CarrierTask::RunState() {
    switch (State) {
    case FlyIn:
        FlyingIn();
        break;
    case FlyAway:
        // It climbs faster by 0.3 a frame, up to 6, and is removed once its bottom is 64 above the
        // view.
        VelY = std::max(VelY - 0.3, -6.0);
        if (PosY + 64 < ScrollY - 64)
            DeadFlag = 1;
        break;
    case HoverAndDrop:
        if (Frame == 16) {
            if (Cargo == 0)
                DropJumper(JumpManTask::Dropped);
            // Cargo -1 makes Look show the empty sprite and keeps DropJumper from running again.
            Cargo = -1;
            EnterState(FlyAway);
        }
        break;
    case EnemyKnockedDown:
        // Its jumper falls with it and leaps away from the player.
        if (Cargo == 0)
            DropJumper(JumpManTask::DroppedLeapingAway);
        Cargo = -1;
        // Like the other flyers it does not slide on the frame it moves on to burning out.
        Reaction().KnockedDownStep(Landed, 5.9, true);
        break;
    case EnemyBurnOut:
        Reaction().BurnOutStep(Flames, {8, 8, 32, 32}, 15, 16);
        break;
    case EnemyStunned:
        // When the stun ends it flies away; until then, the first stunned frame releases any
        // jumper still on board.
        if (Reaction().StunnedStep(ShapeBox, CarrierPower)) {
            EnterState(FlyAway);
            break;
        }
        if (Cargo == 0)
            DropJumper(JumpManTask::DroppedLeapingAway);
        Cargo = -1;
        break;
    default:
        break;
    }
}

void CarrierTask::Move() {
    if (Hp > 0) {
        // Flying, it passes through everything.
        PosX += VelX;
        PosY += VelY;
        return;
    }
    // Only a defeated carrier falls and collides with the map.
    MoveFallingBody(*this, Contact, Landed, 10.0, 3.0, 28, 46);
    PosX += VelX;
    PosY += VelY;
    SettleOrFall(*this, Landed, HardHit, 0.4, 6.0);
    if (OutOfPlayArea(*this, Width))
        DeadFlag = 1;
}

void CarrierTask::Look() {
    // The rotor row cycles through 96, 100 … 120 over 7 frames.
    RotorY = (Frame % 7) * 4 + 96;
    if (State == EnemyBurnOut) {
        SrcX = Frame < 16 ? 0 : 96;
        SrcY = 192;
        DrawLayer = Frame < 16 ? BlinkLayer(Frame, 16) : 16;
    } else if (State == EnemyStunned) {
        SrcX = 0;
        SrcY = 192;
        DrawLayer = 16;
    } else if (State >= EnemyKnockedDown) {
        SrcX = 0;
        SrcY = 192;
        DrawLayer = BlinkLayer(Frame, 16);
    } else if (Cargo == 0) {
        SrcX = 144;
        SrcY = 128;
    } else if (Cargo == -1) {
        SrcX = 0;
        SrcY = 128;
    }
}

void CarrierTask::Update() {
    // While LoseTakenBox reports the box lost, hits are not taken.
    if (!Reaction().LoseTakenBox()) {
        EnemyHitRules rules;
        rules.StunBox = BodyBox;
        Reaction().TakeHits(rules);
    }
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    if (State >= 0 && State != EnemyStunned && State != EnemyBoxLost)
        Move();
    Look();
    Reaction().FinishUpdate(BodyBox, {8, 0, 32});
}

void CarrierTask::Draw() {
    DrawEnemySprite(*this, Alpha);
    // The rotor strip is drawn only with the flying sprites in row 128.
    if (SrcY == 128)
        DrawImageRect(TruncatePosition(PosX) - ScrollX, TruncatePosition(PosY) - ScrollY, 192, RotorY, 48, 4, Graphic,
                      1, 0);
    SetBlendMode(BlendNone, 0);
}

CarrierGenerateTask::CarrierGenerateTask(int x, int y, int w, int h, int carrierKind, int fixedSide)
    : Character(43, x, y) {
    Width = w;
    Height = h;
    CarrierKind = carrierKind;
    FixedSide = fixedSide;
    // A generator on a fixed side keeps the rhythm of the others and sends its carriers from the right.
    Flip = fixedSide == 0 ? 1 : 0;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

// Uses strict comparisons, so a player centre exactly on an edge is outside.
bool CarrierGenerateTask::PlayerInside() const {
    double cx = PlayerX + PlayerWidth / 2;
    double cy = PlayerY + PlayerHeight / 2;
    return PosX < cx && cx < PosX + Width && PosY < cy && cy < PosY + Height;
}

// The first carrier always comes from the right (Flip 0). Afterwards it comes from the left when
// the player's feet are above 448, or when their centre is at 1248 or beyond and either the feet
// are at 800 or lower or the centre is at 1696 or beyond; otherwise the side is random.
void CarrierGenerateTask::ChooseSide(bool first) {
    if (first) {
        Flip = 0;
        return;
    }
    double feet = PlayerY + PlayerHeight;
    double cx = PlayerX + PlayerWidth / 2;
    if (feet < 448 || (cx >= 1248 && (feet >= 800 || cx >= 1696)))
        Flip = 1;
    else
        Flip = PickRandom(1) == 0 ? 1 : 0;
}

void CarrierGenerateTask::Update() {
    // Its rhythm stands still while the player is elsewhere.
    if (!PlayerInside())
        return;
    int t = Frame;
    // With Period 240, Phase 40 and no jitter, carriers come at frames 40, 280, 520…; only frame
    // 40 counts as first.
    if (Period > 0 && t % Period == Phase + PhaseJitter && LiveCount < LiveLimit) {
        bool first = t == Phase;
        if (FixedSide == 0)
            ChooseSide(first);
        int r = PickRandom(4);
        // Four start points 24 apart: ScrollX + 40 down to −32 on the left, or ScrollX + 424 up to
        // 496 on the right, one carrier height above the view.
        int x = Flip ? ScrollX + 40 - 24 * r : ScrollX + 424 + 24 * r;
        new CarrierTask(x, ScrollY - 64, CarrierKind, &LiveCount, first);
    }
    Frame = t + 1;
    // Jitter is redrawn at each period start. If Phase plus jitter would be negative it becomes
    // Phase / 2; with Phase 40 and a draw of −35, the spawn moves to t % 240 == 60, which t can
    // reach.
    if (Period > 0 && Frame % Period == 0) {
        PhaseJitter = PickRandom(60) - 30;
        if (Phase + PhaseJitter < 0)
            PhaseJitter = Phase / 2;
    }
}

void BuildCarrierGenerateTask(const MapObjectData& record) {
    new CarrierGenerateTask(record.X, record.Y, record.W, record.H, record.P1, record.P2);
}
