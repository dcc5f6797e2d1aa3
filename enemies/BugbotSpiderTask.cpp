/*
 * Spawns a spider on a thread above its generator, lowers it at 3 pixels a frame until it passes
 * TargetY, then lets it bob around that height. Every VolleyPeriod hover frames in which it is on
 * screen, it stops, charges, and fires three bullets. Update runs the shared enemy reaction, then
 * the state machine, then movement, and finally stores Hp in PrevHp so Move can spot the frame of
 * defeat. SpiderGenerateTask counts frames only while its LiveCount is zero and hands the spider a
 * pointer to that count, which the spider releases at knock-down and again in its destructor.
 */
#include "enemies/BugbotSpiderTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/SmallSmokeEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr BoxOffsets BodyBox = {8, 0, 40, 48}; // the platform a stunned or knocked-back spider becomes
constexpr double BobSpeed = 0.5;
// Hover tests Frame modulo this value, so a hovering spider on screen stops to shoot once every 70
// frames of hovering.
constexpr int VolleyPeriod = 70;
constexpr int SpiderPower = 2;

// Only StunBox is set, so a stunned spider offers BodyBox as its platform; every other rule keeps
// the EnemyHitRules default.
EnemyHitRules SpiderHitRules() {
    EnemyHitRules rules;
    rules.StunBox = BodyBox;
    return rules;
}
} // namespace

BugbotSpiderTask::BugbotSpiderTask(int x, int y, int targetY, int32_t* liveCounter) : Character(60, x, y) {
    Graphic = Current().GetGraphic("enemy6");
    SrcX = 0;
    SrcY = 112;
    Width = 48;
    Height = 56;
    Hp = 1;
    Power = SpiderPower;
    HitX = 12;
    HitY = 10;
    HitW = 24;
    HitH = 28;
    HurtX = 6;
    HurtY = 4;
    HurtW = 36;
    HurtH = 40;
    HookX = x + 8;
    HookY = y;
    HookSize = 32;
    VelX = 0.0;
    VelY = 3.0;
    TargetY = targetY;
    // This raises the generator's count through liveCounter; SpiderGenerateTask relies on that to
    // stop building spiders.
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

BugbotSpiderTask::~BugbotSpiderTask() {
    // Releasing again here covers a spider that is removed without ever reaching the knock-down
    // state.
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

void BugbotSpiderTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

bool BugbotSpiderTask::OnScreen() const {
    // Needs horizontal overlap with a 512-wide view and the bottom edge inside a 288-high view;
    // with ScrollY 0, a spider at PosY -60 has its bottom at -4 and does not count.
    return PosX + Width > ScrollX && PosX < ScrollX + 512 && ScrollY < PosY + Height && PosY + Height < ScrollY + 288;
}

void BugbotSpiderTask::Fire() {
    // Bullets leave 24 right and 40 down from the sprite corner, at speed 2 and 30 degrees apart,
    // centred on angle Pi.
    int x = TruncatePosition(PosX) + 24;
    int y = TruncatePosition(PosY) + 40;
    for (double angle : {Pi - Pi / 6, Pi, Pi + Pi / 6})
        new EnemyBulletTask(x, y, 2.0, 0, 0, angle);
}

void BugbotSpiderTask::RunState() {
    switch (State) {
    case Descend:
        // Coming down at 3 pixels a frame, it can pass TargetY by up to 3 pixels; Hover then pulls
        // it back.
        if (PosY > TargetY)
            EnterState(Hover);
        break;
    case Hover:
        // Accelerating 0.05 toward TargetY and capped at 0.5, it swings past the target and back;
        // from full speed, a reversal takes 20 frames.
        if (PosY < TargetY)
            VelY += 0.05;
        else if (PosY > TargetY)
            VelY -= 0.05;
        VelY = std::clamp(VelY, -BobSpeed, BobSpeed);
        // The frame advances every 12 frames through 0, 48, 96, 144, and 144 is shown as 48, so
        // the cycle is 0, 48, 96, 48.
        SrcX = 48 * ((Frame / 12) % 4);
        if (SrcX == 144)
            SrcX = 48;
        SrcY = 112;
        if (Frame % VolleyPeriod == 0 && OnScreen()) {
            VelX = VelY = 0.0;
            SrcX = 48;
            SrcY = 112;
            EnterState(Shoot);
        }
        break;
    case Shoot:
        // At Frame 4 the charge circle starts at radius 30. It shrinks by one each frame to 0 by
        // Frame 34; the shot follows at 44, and hovering resumes at 64.
        if (Frame == 4) {
            SrcX = 0;
            SrcY = 168;
            ChargeRadius = 30;
            PlaySE(SeCharge);
        } else if (Frame > 4) {
            ChargeRadius = std::max(ChargeRadius - 1, 0);
        }
        if (Frame == 44) {
            SrcX = 48;
            SrcY = 112;
            PlaySE(28);
            Fire();
        }
        if (Frame == 64) {
            // It restarts hovering already moving toward TargetY.
            VelY = PosY > TargetY ? -BobSpeed : BobSpeed;
            EnterState(Hover);
        }
        break;
    case EnemyKnockedDown:
        // The generator starts counting toward the next spider from the knock-down, not from the removal.
        ReleaseLiveCount(LiveCounter);
        SrcX = 96;
        SrcY = 168;
        ChargeRadius = 0;
        DrawLayer = BlinkLayer(Frame, 16);
        Reaction().KnockedDownStep(Landed, 5.9);
        break;
    case EnemyBurnOut:
        ChargeRadius = 0;
        // When BurnOutStep returns true the frame ends without the sprite change below; otherwise,
        // from Frame 16 on, the burnt sprite is shown.
        if (Reaction().BurnOutStep(Flames, {8, 8, 32, 32}, 15, 16))
            break;
        if (Frame >= 16) {
            SrcX = 144;
            SrcY = 56;
        }
        break;
    case EnemyStunned:
        SrcX = 96;
        SrcY = 168;
        ChargeRadius = 0;
        // StunnedStep returns true when the stun ends; the spider then hovers again, heading for
        // TargetY.
        if (Reaction().StunnedStep(ShapeBox, SpiderPower)) {
            VelY = PosY > TargetY ? -BobSpeed : BobSpeed;
            SrcX = 48;
            SrcY = 112;
            EnterState(Hover);
        }
        break;
    default:
        break;
    }
}

// Puffs are placed every 16 pixels from the spider's top up to 80 pixels above the view, but never
// above y -16, so the thread seems to burst.
void BugbotSpiderTask::BurstThread() {
    int x = TruncatePosition(PosX) + Width / 2;
    int top = std::max(ScrollY - 80, -16);
    for (int s = TruncatePosition(PosY); s > top; s -= 16)
        new SmallSmokeEffectTask(x, s, 16, 0.0, 0, 4);
}

void BugbotSpiderTask::Move() {
    if (State == EnemyStunned || State == EnemyBoxLost)
        return;
    if (Hp < 1)
        MoveFallingBody(*this, Contact, Landed, 8.0, 8.0, 32, 40);
    PosX += VelX;
    PosY += VelY;
    if (Hp >= 1)
        return;
    // PrevHp is stored after Move, so this holds only on the first frame Hp is below 1.
    if (PrevHp > 0)
        BurstThread();
    SettleOrFall(*this, Landed, HardHit, 0.4, 6.0);
    if (OutOfPlayArea(*this, Width))
        DeadFlag = 1;
}

void BugbotSpiderTask::Update() {
    Reaction().React(SpiderHitRules());
    RunState();
    Move();
    PrevHp = Hp;
    Reaction().FinishUpdate(BodyBox, {8, 0, 32});
}

void BugbotSpiderTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    // While alive, the 16-pixel thread tile repeats from the spider's top up past the top of the
    // view.
    if (Hp > 0)
        for (int s = TruncatePosition(PosY); s > ScrollY - 16; s -= 16)
            DrawImageRect(sx + 16, s - ScrollY, 240, 0, 16, 16, Graphic, 1, 0);
    DrawEnemySprite(*this, Alpha);
    if (ChargeRadius > 0) {
        // The circle brightens as it shrinks: alpha is 255 minus 9 per pixel of radius, so radius
        // 10 gives 165 and radius 30 is clamped to 0.
        SetBlendMode(BlendAdd, std::max(255 - 9 * ChargeRadius, 0));
        DrawCircleShape(sx + 24, sy + 40, ChargeRadius, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}

// The generator sits at y -56, one spider height above the map top, and new spiders start there;
// targetY is where they stop.
SpiderGenerateTask::SpiderGenerateTask(int x, int targetY) : Character(MapObjectTypeId(61), x, -56) {
    Jitter = PickRandom(20) - 10;
    TargetY = targetY;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void SpiderGenerateTask::Update() {
    // It ignores GeneratorsEnabled and the view: a spider comes wherever the generator is.
    if (LiveCount == 0 && Counter >= Wait + Jitter) {
        // The spider raises LiveCount itself as it is built. One that a full table refused is dropped at once:
        // the generator tries again next frame instead of piling up spiders that never run.
        auto* spider = new BugbotSpiderTask(TruncatePosition(PosX), TruncatePosition(PosY), TargetY, &LiveCount);
        if (spider->TaskTable == 255)
            DiscardRefusedTask(spider);
        Jitter = PickRandom(10) - 5;
    }
    // Counter restarts while a spider lives. With Wait 300 and Jitter 3, the next spider comes 303
    // frames after LiveCount returns to 0; the initial Counter of 260 shortens the first wait.
    Counter = LiveCount > 0 ? 0 : Counter + 1;
}

void BuildSpiderGenerateTask(const MapObjectData& record) {
    // The record's Y is used as the spiders' target height, not as the generator's position.
    new SpiderGenerateTask(record.X, record.Y);
}
