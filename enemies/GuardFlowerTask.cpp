/*
 * Drives a flower head that grows out of an anchor point, then bobs on the player's side of it and
 * fires at the player, with its stem drawn as points between the anchor and the head. Update first
 * applies the shared hit reaction, then runs the step for the current state (growth, bobbing, or
 * the knocked-down, burn-out and stunned handling), then moves the head, then hands FinishUpdate
 * the head's box and, once it is hookable, its hook. Growth steps the sprite column every 4
 * frames. At column 144 the head becomes hookable, picks a side and moves 3 per frame until it
 * reaches its reach distance, where it switches to Bob. The stem bursts into fire effects at most
 * once, when the head is cut, burned or loses its box, and is not drawn after that.
 */
#include "enemies/GuardFlowerTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr BoxOffsets HeadBox = {-24, -24, 24, 24}; // the platform a stunned or knocked-back head becomes
// This hook is set on the head when it leaves the bud. FinishUpdate receives it only once HookSize
// is non-zero, and empty offsets before that.
constexpr HookOffsets HeadHook = {-24, -24, 48};
constexpr int FlowerPower = 2;
constexpr int HeadHitY = -14;
constexpr int UntouchableY = -1000000; // the head's hit box while it is still inside the bud
// These are the distances from AnchorY that the head grows to, below or above the anchor. Half of
// each is where the head becomes touchable. For example, growing downward it is touchable at 44
// below the anchor and starts bobbing at 88.
constexpr double ReachBelow = 88, ReachAbove = 56;
// SlowSpeed is the usual bob limit and SpeedLimit's starting value. CrossingSpeed is the limit set
// after a side change, until the head passes its new level.
constexpr double SlowSpeed = 0.5, CrossingSpeed = 2.5;
// Shoot receives Frame % 160, so the charge at cycle 50 and the shot at cycle 90 repeat every 160
// Bob frames.
constexpr int ShotCycle = 160;
constexpr int SeGrow = 37;
constexpr int SeFire = 28;

EnemyHitRules FlowerHitRules() {
    EnemyHitRules rules;
    rules.StunBox = HeadBox;
    return rules;
}

// This is the player's vertical centre in map coordinates, which is compared with AnchorY to pick
// a side.
double PlayerCentreY() {
    return PlayerY + PlayerHeight / 2;
}
} // namespace

// HitShape starts as ShapeNone, so the head cannot be touched inside the bud until GrowStep turns
// its box on. The anchor is the construction point, where the stem is rooted.
GuardFlowerTask::GuardFlowerTask(int x, int y, int32_t* liveCounter) : Character(52, x, y) {
    Graphic = Current().GetGraphic("enemy7");
    SrcX = 0;
    SrcY = 0;
    Width = 48;
    Height = 48;
    Hp = 1;
    Power = FlowerPower;
    HitShape = ShapeNone;
    HitX = -14;
    HitY = HeadHitY;
    HitW = 28;
    HitH = 28;
    HurtX = -24;
    HurtY = -24;
    HurtW = 48;
    HurtH = 48;
    AnchorX = x;
    AnchorY = y;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

GuardFlowerTask::~GuardFlowerTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

// Frame is reset so that each state's frame timings count from zero.
void GuardFlowerTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

void GuardFlowerTask::ChooseSide() {
    // Larger y is lower, so with AnchorY 200 and a player centre at 230 Below becomes 1.
    Below = PlayerCentreY() > AnchorY ? 1 : 0;
}

// The Stem flag makes this run once. It places six fires at stem points 0 to 5 sevenths of the way
// from the anchor to the head.
void GuardFlowerTask::BurstStem() {
    if (!Stem)
        return;
    for (int i = 0; i < 6; ++i)
        new FireEffectTask(TruncatePosition(StemX(i)), TruncatePosition(StemY(i)), 15, 0);
    Stem = 0;
}

void GuardFlowerTask::GrowStep() {
    // The column goes 0, 48, 96, 144, 192 on frames 4, 8, 12 and 16 of growth.
    if (Frame > 0 && Frame % 4 == 0 && SrcX < 192) {
        SrcX += 48;
        if (SrcX == 144) {
            // Out of the bud: it can be hooked and stunned, but not touched until it is half way out.
            HitShape = ShapeBox;
            HitY = UntouchableY;
            HookSize = HeadHook.Size;
            HookX = TruncatePosition(PosX) + HeadHook.X;
            HookY = TruncatePosition(PosY) + HeadHook.Y;
            ChooseSide();
            // The sound plays only inside a 64-pixel margin around the area from ScrollX to
            // ScrollX+512 and from ScrollY to ScrollY+288.
            if (PosX > ScrollX - 64 && PosX < ScrollX + 576 && PosY > ScrollY - 64 && PosY < ScrollY + 352)
                PlaySE(SeGrow);
        }
    }
    if (SrcX < 144)
        return;
    VelY = Below ? 3.0 : -3.0;
    // d is the distance from the anchor after this frame's move. Growing down from AnchorY 200, at
    // PosY 285 d is 88, so the head starts bobbing at 1 per frame. At PosY 241 d is 44, so the hit
    // box drops back to HeadHitY.
    double d = std::fabs(PosY + VelY - AnchorY);
    if (d >= (Below ? ReachBelow : ReachAbove)) {
        VelY = Below ? 1.0 : -1.0;
        EnterState(Bob);
    } else if (d >= (Below ? ReachBelow / 2 : ReachAbove / 2)) {
        HitY = HeadHitY;
    }
}

// A value of -1 means no charge. The charge starts at cycle 50 only if the head is within 32
// pixels of the view, then loses 2 per call and reaches 0 at cycle 80. Only a charge that has run
// down to exactly 0 fires at cycle 90. Out of view at cycle 50, no shot comes that cycle.
void GuardFlowerTask::Shoot(int cycle) {
    if (cycle == 50 && PosX > ScrollX - 32 && PosX < ScrollX + 544 && PosY > ScrollY - 32 && PosY < ScrollY + 320) {
        ChargeTimer = 60;
        PlaySE(SeCharge);
        return;
    }
    if (ChargeTimer > 0)
        ChargeTimer -= 2;
    if (ChargeTimer == 0 && cycle == 90) {
        ChargeTimer = -1;
        PlaySE(SeFire);
        // The bullet is aimed at the player's horizontal centre and a third of the way down the
        // player. The last argument is 1 when the head is right of that centre.
        double playerCentreX = PlayerX + PlayerWidth / 2;
        new EnemyBulletTask(TruncatePosition(PosX), TruncatePosition(PosY), TruncatePosition(playerCentreX),
                            TruncatePosition(PlayerY + PlayerHeight / 3), 3.0, 0, PosX > playerCentreX ? 1 : 0);
    }
}

void GuardFlowerTask::BobStep() {
    SrcY = 48;
    SrcX = (Frame / 12) % 2 * 48;
    HitY = HeadHitY;
    // The side is checked every 20 frames. On a change the limit rises to 2.5, so the head crosses
    // quickly.
    if (Frame % 20 == 0) {
        double centre = PlayerCentreY();
        if (!Below && AnchorY < centre) {
            Below = 1;
            SpeedLimit = CrossingSpeed;
        } else if (Below && AnchorY > centre) {
            Below = 0;
            SpeedLimit = CrossingSpeed;
        }
    }
    // The head swings about its level; after a side change it crosses fast and slows once past the new level.
    if (Below) {
        // Past its level the head accelerates back by 0.05 a frame. On the first frame past after
        // a crossing, the limit drops to 0.5 and the speed is reset to 0.5 as well, so it stops
        // rushing.
        if (PosY > AnchorY + ReachBelow) {
            if (SpeedLimit > SlowSpeed) {
                SpeedLimit = SlowSpeed;
                VelY = SlowSpeed;
            }
            VelY -= 0.05;
        } else {
            // While the head is still far on the other side it may only drift toward its own side
            // at up to 0.5 a frame, before the 0.05 pull is added.
            if (PosY < AnchorY - ReachBelow && VelY < -SlowSpeed)
                VelY = -SlowSpeed;
            VelY += 0.05;
        }
    } else {
        if (PosY < AnchorY - ReachAbove) {
            if (SpeedLimit > SlowSpeed) {
                SpeedLimit = SlowSpeed;
                VelY = -SlowSpeed;
            }
            VelY += 0.05;
        } else {
            if (PosY > AnchorY + ReachAbove && VelY > SlowSpeed)
                VelY = SlowSpeed;
            VelY -= 0.05;
        }
    }
    // Under the clamp, a crossing builds up by 0.05 a frame to at most 2.5.
    VelY = std::clamp(VelY, -SpeedLimit, SpeedLimit);
    // Frame restarts at each EnterState(Bob), so the first charge comes 50 frames after growth or
    // a stun ends.
    Shoot(Frame % ShotCycle);
}

void GuardFlowerTask::RunState() {
    // Heads on the bob row, or at the last growth column, switch to the sprite at (96,48) when
    // hit. A head hit mid-growth keeps its column, which the step at the end keeps advancing.
    bool lowered = SrcY == 48 || SrcX == 192;
    switch (State) {
    case Grow:
        GrowStep();
        break;
    case Bob:
        BobStep();
        break;
    case EnemyKnockedDown:
        if (lowered) {
            SrcX = 96;
            SrcY = 48;
        }
        ReleaseLiveCount(LiveCounter);
        DrawLayer = BlinkLayer(Frame, 16);
        // Walls are probed with a 40x44 box around the head centre until the first clear result.
        if (!ClearOfWalls)
            ProbeClearOfWalls(Contact, ClearOfWalls, PosX - 20, PosY - 20, 40, 44);
        Reaction().KnockedDownStep(Landed, 5.9);
        // From the 9th knocked-down frame, or at once if the step has switched to burn-out, the
        // stem bursts. Repeat calls do nothing.
        if (Frame >= 9 || State == EnemyBurnOut)
            BurstStem();
        break;
    case EnemyBurnOut:
        BurstStem();
        // When BurnOutStep returns true the rest is skipped. Otherwise, from the 16th frame the
        // head shows the sprite at (192,48).
        if (Reaction().BurnOutStep(Flames, {-16, -16, 32, 32}, 15, 16))
            break;
        if (Frame >= 16) {
            SrcX = 192;
            SrcY = 48;
        }
        break;
    case EnemyStunned:
        if (lowered) {
            SrcX = 96;
            SrcY = 48;
        }
        // On recovery the head picks its side again, and the shot cycle restarts from frame 0.
        if (Reaction().StunnedStep(ShapeBox, FlowerPower)) {
            ChooseSide();
            EnterState(Bob);
        }
        break;
    default:
        break;
    }
    // Cut or stunned while it still grows, the head goes on through its growth frames.
    bool hit = State == EnemyKnockedDown || State == EnemyBurnOut || State == EnemyStunned;
    if (hit && SrcY == 0 && Frame > 0 && Frame % 4 == 0 && SrcX < 192)
        SrcX += 48;
}

// A head that is stunned or has lost its box stays still. Otherwise its 40x44 body, offset -20
// from the centre, is moved.
void GuardFlowerTask::Move() {
    if (State == EnemyStunned || State == EnemyBoxLost)
        return;
    MoveFlyingBody(*this, Contact, Landed, ClearOfWalls, HardHit, -20.0, -20.0, 40, 44);
}

// A taken box bursts the stem first. A stun cancels any charge, so no circle shows and that cycle
// fires nothing.
void GuardFlowerTask::Update() {
    if (Reaction().BoxWasTaken())
        BurstStem();
    switch (Reaction().React(FlowerHitRules())) {
    case EnemyHit::Stunned:
        ChargeTimer = -1;
        break;
    default:
        break;
    }
    if (State != EnemyBoxLost)
        RunState();
    Move();
    Reaction().FinishUpdate(HeadBox, HookSize > 0 ? HeadHook : HookOffsets{});
}

// The seven stem pieces at 0 to 6 sevenths are centred 16x16 cuts from (240,16). The charge circle
// has radius 2*ChargeTimer/3 and alpha 255-4*ChargeTimer: at 60 that is radius 40 and alpha 15,
// and at 30 it is radius 20 and alpha 135, so the circle shrinks as it brightens.
void GuardFlowerTask::Draw() {
    if (Stem)
        for (int i = 0; i < 7; ++i)
            DrawImageRect(TruncatePosition(StemX(i)) - ScrollX - 8, TruncatePosition(StemY(i)) - ScrollY - 8, 240, 16,
                          16, 16, Graphic, 1, 0);
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    SetEnemyBlend(*this, Alpha);
    DrawImageRect(sx - 24, sy - 24, SrcX, SrcY, 48, 48, Graphic, 1, Flip);
    if (ChargeTimer > 0 && Hp > 0) {
        SetBlendMode(BlendAdd, std::max(255 - 4 * ChargeTimer, 0));
        DrawCircleShape(sx, sy, 2 * ChargeTimer / 3, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}
