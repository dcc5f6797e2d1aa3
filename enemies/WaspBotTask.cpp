/*
 * Drives robot wasps and the area that releases them. A WaspBotTask goes through Enter, Patrol,
 * Attack and Leave: it flies vertically to TargetY, patrols in its facing direction while
 * springing back to that height, stops to charge and fire one EnemyThunderTask when the player is
 * just ahead, and finally rises off the top of the view. The shared EnemyReaction handles hits,
 * stun, knock-down and burn-out. A WaspGenerateTask counts frames only while the player's centre
 * is inside its box, and gives each wasp it releases a pointer to its LiveCount.
 */
#include "enemies/WaspBotTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyThunderTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr BoxOffsets BodyBox = {8, 0, 40, 48}; // the platform a stunned or knocked-back wasp becomes
constexpr HookOffsets Hook = {8, 0, 32};
constexpr int WaspPower = 2;
constexpr double EnterSpeed = 2.0;

// Only the stun platform differs from the default rules; a fresh copy is built for each React
// call.
EnemyHitRules WaspHitRules() {
    EnemyHitRules rules;
    rules.StunBox = BodyBox;
    return rules;
}
} // namespace

WaspBotTask::WaspBotTask(int x, int y, int targetY, bool faceLeft, int limitX, int32_t* liveCounter, int waterLayer)
    : Character(58, x, y) {
    Graphic = Current().GetGraphic("enemy4");
    SrcX = 0;
    SrcY = 160;
    Width = 48;
    Height = 48;
    Hp = 1;
    Power = WaspPower;
    HitX = 16;
    HitY = 5;
    HitW = 16;
    HitH = 34;
    HurtX = 8;
    HurtY = 0;
    HurtW = 32;
    HurtH = 48;
    HookX = x + 8;
    HookY = y;
    HookSize = 32;
    Flip = faceLeft ? 1 : 0;
    // Enter moves only vertically, toward targetY from whichever side the wasp starts.
    VelY = y < targetY ? EnterSpeed : -EnterSpeed;
    TargetY = targetY;
    LimitX = limitX;
    WaterLayer = waterLayer;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

WaspBotTask::~WaspBotTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

void WaspBotTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

bool WaspBotTask::PassedLimit() const {
    double centre = PosX + 24;
    // Tests the sprite centre (the sprite is 48 wide) against LimitX on the side it is heading to:
    // a left-facing wasp passes once its centre is left of LimitX.
    return Flip ? centre < LimitX : centre > LimitX;
}

bool WaspBotTask::PlayerJustAhead() const {
    // The player's top must be less than 288 below the wasp's top, so a player above it also
    // qualifies; horizontally the player's left edge must lie within 72 px ahead of the wasp's
    // left edge.
    if (!(PlayerY < PosY + 288))
        return false;
    if (Flip)
        return PosX - 72 < PlayerX && PlayerX < PosX;
    return PosX < PlayerX && PlayerX < PosX + 72;
}

void WaspBotTask::RunState() {
    switch (State) {
    case Enter:
        if ((VelY > 0.0 && PosY > TargetY) || (VelY < 0.0 && PosY < TargetY))
            EnterState(Patrol);
        break;
    case Patrol:
        // Sideways speed builds by 0.15 per step up to 1.5 in the facing direction, reaching full
        // speed from rest in 10 steps.
        VelX = std::clamp(VelX + (Flip ? -0.15 : 0.15), -1.5, 1.5);
        // Vertical speed is pushed 0.2 toward TargetY each step and capped at 2, so the wasp bobs
        // around its patrol height instead of stopping on it.
        if (PosY > TargetY)
            VelY -= 0.2;
        else if (PosY < TargetY)
            VelY += 0.2;
        VelY = std::clamp(VelY, -2.0, 2.0);
        // Passing the limit takes priority over attacking.
        if (PassedLimit())
            EnterState(Leave);
        else if (PlayerJustAhead())
            EnterState(Attack);
        break;
    case Leave:
        // Leave bleeds off sideways speed by 10% a step and speeds upward to 2; the wasp is
        // removed once it is 64 px above the view's top.
        VelX *= 0.9;
        VelY = std::max(VelY - 0.2, -2.0);
        if (PosY < ScrollY - 64)
            DeadFlag = 1;
        break;
    case Attack:
        // The wasp hangs still for the whole attack: the spark from frame 1, the bolt at 40 from
        // its underside on the facing side, and Leave at 80, so each wasp attacks only once.
        VelX = 0.0;
        VelY = 0.0;
        if (Frame == 1) {
            PlaySE(SeCharge);
            Charging = 1;
        }
        if (Frame == 40) {
            Charging = 0;
            PlaySE(39);
            int x = TruncatePosition(PosX);
            new EnemyThunderTask(Flip ? x + 12 : x + 20, TruncatePosition(PosY), WaterLayer);
        }
        if (Frame == 80)
            EnterState(Leave);
        break;
    case EnemyKnockedDown:
        // A knocked-down wasp blinks while KnockedDownStep works with Landed, which the falling
        // body in Move keeps up to date.
        DrawLayer = BlinkLayer(Frame, 16);
        Reaction().KnockedDownStep(Landed, 5.9);
        break;
    case EnemyBurnOut:
        if (Reaction().BurnOutStep(Flames, {8, 0, 32, 42}, 15, 16))
            break;
        // From frame 16 of the burn-out the burnt cell at (48, 160) replaces the body, and Draw
        // leaves out the stinger and wings because SrcX is no longer 0.
        if (Frame >= 16) {
            SrcX = 48;
            SrcY = 160;
        }
        break;
    case EnemyStunned:
        if (Reaction().StunnedStep(ShapeBox, WaspPower)) {
            // A recovered wasp heads back toward its patrol height at entry speed and resumes
            // patrolling; it never returns to Enter.
            VelY = PosY > TargetY ? -EnterSpeed : EnterSpeed;
            EnterState(Patrol);
        }
        break;
    default:
        break;
    }
}

void WaspBotTask::Move() {
    // A live wasp flies through everything; only a knocked-down one falls against the map.
    if (Hp <= 0)
        MoveFallingBody(*this, Contact, Landed, 15.0, 0.0, 18, 48);
    PosX += VelX;
    PosY += VelY;
    if (Hp > 0)
        return;
    // Brings the fallen body to rest or keeps it falling; only a beaten wasp is removed when it
    // leaves the play area.
    SettleOrFall(*this, Landed, HardHit, 0.4, 6.0);
    if (OutOfPlayArea(*this, Width))
        DeadFlag = 1;
}

void WaspBotTask::Update() {
    switch (Reaction().React(WaspHitRules())) {
    case EnemyHit::BoxTaken:
        return;
    case EnemyHit::Stunned:
        // Clearing both flags drops the attack stinger and the spark as the stun starts.
        Attacking = 0;
        Charging = 0;
        break;
    default:
        break;
    }
    RunState();
    if (State != EnemyStunned && !DeadFlag)
        Move();
    // Recomputed after the state step, so the stinger cell matches this frame's state.
    Attacking = State == Attack ? 1 : 0;
    // Live states cycle wing frames 2, 1, 0, one every two frames (frames 0–1 give 2, 2–3 give 1,
    // 4–5 give 0); from EnemyKnockedDown up the wings stay at 2.
    WingFrame = State >= EnemyKnockedDown ? 2 : 2 - (Frame / 2) % 3;
    Reaction().FinishUpdate(BodyBox, Hook);
}

void WaspBotTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawEnemySprite(*this, Alpha);
    if (SrcX == 0) {
        // The stinger cell comes from row 160 while attacking and from row 176 otherwise; the
        // wings after it are drawn at two thirds of Alpha, which is 170 at full 255.
        DrawImageRect(Flip ? sx + 8 : sx + 24, sy + 40, 96, Attacking ? 160 : 176, 16, 16, Graphic, 1, Flip);
        SetBlendMode(BlendAlpha, 2 * Alpha / 3);
        switch (WingFrame) {
        case 0:
            DrawImageRect(Flip ? sx + 16 : sx, sy - 32, 112, 160, 32, 40, Graphic, 1, Flip);
            break;
        case 1:
            DrawImageRect(Flip ? sx + 16 : sx - 16, sy - 16, 144, 160, 48, 24, Graphic, 1, Flip);
            break;
        default:
            DrawImageRect(Flip ? sx + 16 : sx, sy, 192, 160, 32, 32, Graphic, 1, Flip);
            break;
        }
    }
    SetBlendMode(BlendNone, 0);
    if (Charging)
        DrawImageRect(Flip ? sx + 4 : sx + 12, sy + 30, 64 + 32 * ((Frame / 3) % 2), 208, 32, 32, CommonSheet, 1, 0);
}

WaspGenerateTask::WaspGenerateTask(int spawnX, int, int targetY, int limitX, int, int areaX, int, int areaW, int areaH,
                                   bool early)
    : Character(59, areaX, -64) {
    Width = areaW;
    Height = areaH;
    Flip = 1;
    // Phase is the frame within each 240-frame Period at which a wasp is released. The box sits at
    // areaX with its top at -64, and the unnamed parameters are ignored.
    Phase = early ? 36 : 20;
    Early = early ? 1 : 0;
    SpawnX = spawnX;
    SpawnY = -64;
    LimitX = limitX;
    TargetY = targetY;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

bool WaspGenerateTask::PlayerInside() const {
    double cx = PlayerX + PlayerWidth / 2;
    double cy = PlayerY + PlayerHeight / 2;
    return PosX < cx && cx < PosX + Width && PosY < cy && cy < PosY + Height;
}

void WaspGenerateTask::Release(int x) {
    // Stage values from 22 up give the wasps' bolts water layer 3; lower values give them none.
    int waterLayer = Current().StageValue < 22 ? -1 : 3;
    auto* wasp = new WaspBotTask(x, SpawnY, TargetY, true, LimitX, &LiveCount, waterLayer);
    // One that a full table refused would never run; it is dropped rather than kept aside for good.
    if (wasp->TaskTable == 255)
        DiscardRefusedTask(wasp);
}

void WaspGenerateTask::Update() {
    // Outside the area nothing runs, not even the count: the period goes on where it stopped.
    if (!PlayerInside())
        return;
    if (Early) {
        // The first wasp of an early area comes at once, as far along as if it had flown since the last period.
        Early = 0;
        // VelX serves only as scratch here. An early area has Phase 36, so (240 - 36) * 1.5 = 306,
        // and the first wasp starts 306 px left of SpawnX: the ground a left-facing wasp at top
        // patrol speed 1.5 would have covered.
        VelX = std::floor((Period - Phase) * 1.5);
        Release(SpawnX - int(VelX));
    }
    // Wasps are released only at Phase within each Period, and only while fewer than 20 of this
    // area's wasps are counted; a skipped slot waits a full period.
    if (Frame % Period == Phase && LiveCount < LiveLimit)
        Release(SpawnX);
    ++Frame;
}

void BuildWaspGenerateTask(const MapObjectData& record) {
    static constexpr struct {
        int TargetY, Margin, ExtraWidth, Height;
        bool Early;
    } Areas[3] = {{24, 1024, 1536, 368, false}, {64, 512, 1024, 368, false}, {220, 1536, 2048, 576, true}};
    // P1 selects one of three area presets; any other value builds nothing.
    if (record.P1 < 0 || record.P1 > 2)
        return;
    const auto& area = Areas[record.P1];
    int distance = std::abs(record.X - record.P2);
    // For every preset the area runs from Margin left of the smaller of X and P2 to 512 right of
    // the larger: with preset 1, X 3000 and P2 2000, it spans 1488 to 3512.
    new WaspGenerateTask(record.X, 0, area.TargetY, record.P2, 0, std::min(record.X, record.P2) - area.Margin, 0,
                         distance + area.ExtraWidth, area.Height, area.Early);
}
