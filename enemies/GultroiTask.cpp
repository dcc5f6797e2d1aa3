/*
 * Runs a standing turret that counts Reload frames in Idle, then fires if it is in view or waits
 * in WaitForView until it is. Update stops early if LoseTakenBox reports true. Otherwise it
 * applies hits, counts down the flash, runs the state step, moves unless stunned or dead, fixes
 * the sprite and layer in Pose, and hands FinishUpdate the body box and hook. A shot shows a
 * charge circle shrinking from radius 30, fires at frame 40, then slides the muzzle piece back in
 * 16-pixel steps before Idle resumes at frame 60.
 */
#include "enemies/GultroiTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/StandingEnemy.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr BoxOffsets BodyBox = {8, 0, 40, 64}; // the platform a stunned or knocked-back turret becomes
constexpr HookOffsets Hook = {8, 0, 32};
constexpr int TurretPower = 2;
constexpr int HitBoxY = 14;
constexpr int Reload = 150; // frames of state 0 between shots
constexpr StandingBody Body = {17, 8, 14, 56, 16, 32, 64 + 3};

// The lamp's sprite x changes every 8 frames through 240, 245, 250, 245. For example, frame 20
// gives 20/8 = 2, so 250.
int LampBlink(int frame) {
    static constexpr int Steps[4] = {240, 245, 250, 245};
    return Steps[(frame / 8) % 4];
}
} // namespace

GultroiTask::GultroiTask(int x, int y, bool faceLeft) : Character(69, x, y) {
    Graphic = Current().GetGraphic("enemy7");
    SrcX = 0;
    SrcY = 96;
    Width = 48;
    Height = 64;
    Hp = 1;
    Power = TurretPower;
    Flip = faceLeft ? 1 : 0;
    HitX = 16;
    HitY = HitBoxY;
    HitW = 16;
    HitH = 44;
    HurtX = 8;
    HurtY = 8;
    HurtW = 32;
    HurtH = 54;
    HookX = x + 8;
    HookY = y;
    HookSize = 32;
    Frame = 60; // the first shot comes 90 frames after it appears
    CharRegist(TableEnemy);
    DrawLayer = 14;
}

GultroiTask::~GultroiTask() {
    Reaction().FreeBox();
}

void GultroiTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

// This is true when the turret's box, x+8 to x+40 and y+8 to y+62, overlaps the area from ScrollX
// to ScrollX+512 and from ScrollY to ScrollY+288.
bool GultroiTask::InView() const {
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    return x + 8 < ScrollX + 512 && x + 40 > ScrollX && y + 8 < ScrollY + 288 && y + 62 > ScrollY;
}

// The bullet starts just beyond the muzzle, 4 to the left or 52 to the right and 16 down, with
// -π/2 when facing left and π/2 when facing right.
void GultroiTask::Shoot() {
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    constexpr double Pi = std::numbers::pi;
    if (Flip)
        new EnemyBulletTask(x - 4, y + 16, 3.5, 22, 0, -Pi / 2);
    else
        new EnemyBulletTask(x + 52, y + 16, 3.5, 22, 0, Pi / 2);
}

void GultroiTask::TakeHits() {
    if (Hp < 1)
        return;
    EnemyHitRules rules;
    rules.StunBox = BodyBox;
    rules.StopWhenStunned = false; // a turret stunned in mid-fall keeps its velocity for after the stun
    switch (Reaction().TakeHits(rules)) {
    case EnemyHit::Stunned:
        // A stun clears any charge circle.
        ChargeRadius = 0;
        break;
    case EnemyHit::KnockedDown:
        // A knock-down while moving up takes the turret off the ground, so it falls.
        if (VelY < 0.0)
            OnSurface = 0;
        break;
    default:
        break;
    }
    // The lamp follows Frame here. RunState runs afterwards, so during Fire the lamp is held at
    // 250.
    LampX = LampBlink(Frame);
}

void GultroiTask::RunState() {
    switch (State) {
    case Idle:
        SrcX = 0;
        MuzzleY = 112;
        // When the count ends out of view the turret waits. Once seen, Frame is set to 60, so the
        // shot comes 90 Idle frames later.
        if (Frame >= Reload)
            EnterState(InView() ? Fire : WaitForView);
        break;
    case WaitForView:
        if (InView()) {
            Frame = 60;
            State = Idle;
        }
        break;
    case Fire:
        // The charge circle is set to 30 at frame 1 and shrinks by 1 a frame from frame 2,
        // reaching 0 at frame 31, well before the shot at frame 40.
        if (Frame == 1) {
            SrcX = 0;
            ChargeRadius = 30;
            PlaySE(SeCharge);
        } else if (Frame >= 2) {
            LampX = 250;
            ChargeRadius = std::max(ChargeRadius - 1, 0);
        }
        if (Frame == 40) {
            MuzzleY = 64;
            ChargeRadius = 0;
            PlaySE(28);
            Shoot();
        }
        // The muzzle sprite y goes 64, 80, 96, 112, ending back at Idle's value.
        if (Frame == 46 || Frame == 52 || Frame == 58)
            MuzzleY += 16;
        if (Frame == 60)
            EnterState(Idle);
        break;
    case EnemyKnockedDown:
        SrcX = 96;
        Reaction().KnockedDownStep(OnSurface, 5.9);
        break;
    case EnemyBurnOut:
        // When BurnOutStep returns true the rest is skipped. Once the sprite reaches column 192,
        // Pose keeps it steady on layer 16.
        if (Reaction().BurnOutStep(Flames, {8, 8, 32, 48}, 15, 16))
            break;
        if (Frame >= 16)
            SrcX = 192;
        break;
    case EnemyStunned:
        // On recovery the hit box and upright sprite come back, and the Idle count restarts at 0,
        // so the next shot is 150 frames away.
        if (Reaction().StunnedStep(ShapeBox, TurretPower)) {
            HitY = HitBoxY;
            SrcX = 0;
            EnterState(Idle);
        }
        break;
    default:
        break;
    }
}

void GultroiTask::Move() {
    MoveStandingBody(*this, Body, Contact, OnSurface, HardHit);
    PosX += VelX;
    PosY += VelY;
    // A knocked-down turret stays in the locked view instead of being thrown out of the arena.
    if (Hp <= 0 && Current().ScrollLock > 3)
        PosX = std::clamp(PosX, double(ScrollX - 16), double(ScrollX + 528 - Width));
    StandOrFall(*this, OnSurface, HardHit);
    // A knocked-down turret is removed once it leaves the play area.
    if (Hp <= 0 && OutOfPlayArea(*this, Width))
        DeadFlag = 1;
}

// Stunned and knocked-down turrets show column 96. A burning turret blinks until its sprite
// reaches 192.
void GultroiTask::Pose() {
    if (State == EnemyStunned) {
        SrcX = 96;
        ChargeRadius = 0;
    } else if (State == EnemyKnockedDown || State == EnemyBurnOut) {
        ChargeRadius = 0;
        if (State == EnemyKnockedDown)
            SrcX = 96;
        if (SrcX == 192) {
            DrawLayer = 16;
        } else {
            SrcX = 96;
            DrawLayer = BlinkLayer(Frame, 16);
        }
    }
}

void GultroiTask::Update() {
    if (Reaction().LoseTakenBox())
        return;
    TakeHits();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    if (State != EnemyStunned && !DeadFlag)
        Move();
    Pose();
    Reaction().FinishUpdate(BodyBox, Hook);
}

void GultroiTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawEnemySprite(*this, Alpha);
    if (SrcX == 0)
        DrawImageRect(Flip ? sx - 8 : sx + 40, sy + 8, 240, MuzzleY, 16, 16, Graphic, 1, Flip);
    if (State < 10)
        DrawImageRect(Flip ? sx + 30 : sx + 13, sy + 11, LampX, 128, 5, 4, Graphic, 1, Flip);
    // Alpha is 255-9*r, clamped at 0: radius 30 gives 0 and radius 10 gives 165.
    if (ChargeRadius > 0) {
        SetBlendMode(BlendAdd, std::max(255 - 9 * ChargeRadius, 0));
        DrawCircleShape(Flip ? sx - 4 : sx + 52, sy + 16, ChargeRadius, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}

// A non-zero P1 builds a turret facing left.
void BuildGultroiTask(const MapObjectData& record) {
    new GultroiTask(record.X, record.Y, record.P1 != 0);
}
