/*
 * Runs a ground-standing caster through a small state machine. Idle turns it toward the player
 * and, after its wait, moves to Cast or to WaitForView. Cast charges a shrinking circle, fixes its
 * aim, fires one EnemyMagicBulletTask and returns to Idle. Each Update first lets the shared
 * EnemyReaction deal with a taken box and with hits, then runs the state, moves the body unless it
 * is stunned, sets the pose and hands the box and hook back to the reaction.
 */
#include "enemies/WandWizardTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyMagicBulletTask.h"
#include "enemies/StandingEnemy.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr BoxOffsets BodyBox = {24, 16, 56, 80}; // the platform a stunned or knocked-back wizard becomes
constexpr HookOffsets Hook = {24, 16, 32};
constexpr StandingBody Body = {33, 24, 14, 56, 32, 48, 80 + 3};
constexpr int WizardPower = 2;
constexpr int HitBoxY = 32;
constexpr int TurnPeriod = 40;
constexpr double CastSpeed = 3.5;
constexpr double Cos45 = 0.70710678;
// Equal to CastSpeed times Cos45 (3.5 × 0.70710678), so the diagonal shot moves down as fast as it
// moves sideways.
constexpr double DiagonalVy = 2.4748737;
} // namespace

WandWizardTask::WandWizardTask(int x, int y) : Character(39, x, y) {
    Graphic = Current().GetGraphic("enemy4");
    SrcX = 0;
    SrcY = 0;
    Width = 80;
    Height = 80;
    Hp = 1;
    Power = WizardPower;
    HitX = 32;
    HitY = HitBoxY;
    HitW = 16;
    HitH = 40;
    HurtX = 24;
    HurtY = 24;
    HurtW = 32;
    HurtH = 54;
    HookX = x + 24;
    HookY = y + 16;
    HookSize = 32;
    Frame = 90; // the first look for the view comes 60 frames after it appears
    FacePlayer();
    CharRegist(TableEnemy);
    DrawLayer = 14;
}

WandWizardTask::~WandWizardTask() {
    Reaction().FreeBox();
}

void WandWizardTask::EnterState(int32_t next) {
    Frame = 0;
    State = next;
}

void WandWizardTask::FacePlayer() {
    // Compares the player's centre with the middle of the 80-wide sprite; Flip 1 faces left, and a
    // player exactly at the middle also counts as left.
    Flip = PlayerX + PlayerWidth / 2 > PosX + 40 ? 0 : 1;
}

bool WandWizardTask::InView() const {
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    // True when the body span from x+24 to x+56 and from y+24 to y+78 overlaps a 512 by 288 view
    // at ScrollX, ScrollY; a wizard wholly out of view never casts.
    return x + 24 < ScrollX + 512 && x + 56 > ScrollX && y + 24 < ScrollY + 288 && y + 78 > ScrollY;
}

void WandWizardTask::CastShot() {
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    double side = Flip ? -1.0 : 1.0;
    if (Diagonal) {
        SrcY = 80;
        new EnemyMagicBulletTask(Flip ? x + 2 : x + 78, y + 62, DiagonalVy, side * CastSpeed * Cos45);
    } else {
        SrcY = 0;
        // The straight shot starts 6 px past the sprite's edge on the facing side (x - 6 or x +
        // 86), at wand height, with no vertical speed.
        new EnemyMagicBulletTask(Flip ? x - 6 : x + 86, y + 30, 0.0, side * CastSpeed);
    }
}

void WandWizardTask::TakeHits() {
    EnemyHitRules rules;
    rules.StunBox = BodyBox;
    // A wizard knocked down while moving up is marked off the ground, so the knock-down step lets
    // it fall back rather than treating it as standing.
    if (Reaction().TakeHits(rules) == EnemyHit::KnockedDown && VelY < 0.0)
        OnSurface = 0;
}

void WandWizardTask::RunState() {
    switch (State) {
    case Idle:
        SrcX = 0;
        SrcY = 0;
        // With Frame counting from 0, it turns at 0, 40, 80 and 120, and once more as it leaves
        // Idle at 150.
        if (Frame % TurnPeriod == 0)
            FacePlayer();
        if (Frame > 149) {
            FacePlayer();
            EnterState(InView() ? Cast : WaitForView);
        }
        break;
    case WaitForView:
        if (InView()) {
            // Frame is set here rather than reset by EnterState, so a wizard that comes into view
            // waits only from 90 to 150, which is 60 frames, before casting.
            Frame = 90;
            State = Idle;
        }
        break;
    case Cast:
        if (Frame == 1) {
            SrcX = 80;
            SrcY = 0;
            // The charge circle starts at radius 30 and shrinks by one on each later step, never
            // below 0; the shot at frame 40 clears whatever is left of it.
            ChargeRadius = 30;
            PlaySE(SeCharge);
        } else if (Frame >= 2) {
            ChargeRadius = std::max(ChargeRadius - 1, 0);
        }
        // The aim is taken while the wand is still charging, not as the shot leaves it.
        if (Frame == 20)
            Diagonal = PlayerY + 32 > PosY + 80 ? 1 : 0;
        // The wand pose and the shot come together at 40; Diagonal, chosen at 20 when the player's
        // top plus 32 lies below the wizard's foot at PosY + 80, picks which cast is used.
        if (Frame == 40) {
            ChargeRadius = 0;
            PlaySE(28);
            SrcX = 160;
            CastShot();
        }
        // EnterState restarts Frame at 0, so the next Idle wait is the full 150.
        if (Frame > 59) {
            SrcX = 0;
            SrcY = 0;
            EnterState(Idle);
        }
        break;
    case EnemyKnockedDown:
        Reaction().KnockedDownStep(OnSurface, 5.9);
        break;
    case EnemyBurnOut:
        // While BurnOutStep returns true nothing more happens this step; otherwise from frame 16
        // the cell at SrcX 80 is shown, which Pose then draws steadily on layer 16 instead of
        // blinking.
        if (Reaction().BurnOutStep(Flames, {24, 24, 32, 48}, 15, 16))
            break;
        if (Frame >= 16)
            SrcX = 80;
        break;
    case EnemyStunned:
        if (Reaction().StunnedStep(ShapeBox, WizardPower)) {
            HitY = HitBoxY;
            SrcX = 0;
            SrcY = 0;
            EnterState(Idle);
        }
        break;
    default:
        break;
    }
}

void WandWizardTask::Move() {
    MoveStandingBody(*this, Body, Contact, OnSurface, HardHit);
    PosX += VelX;
    PosY += VelY;
    StandOrFall(*this, OnSurface, HardHit);
    // Only a beaten wizard is removed, once it leaves the play area.
    if (Hp <= 0 && OutOfPlayArea(*this, Width))
        DeadFlag = 1;
}

// Runs after Move, so the charge circle is anchored to the position reached this step: 39 or 41 px
// in, depending on facing, and 6 px down.
void WandWizardTask::Pose() {
    if (State == EnemyStunned) {
        SrcX = 0;
        SrcY = 80;
        ChargeRadius = 0;
    } else if (State == EnemyKnockedDown || State == EnemyBurnOut) {
        ChargeRadius = 0;
        SrcY = 80;
        if (State == EnemyKnockedDown)
            SrcX = 0;
        // A knock-down has just forced SrcX to 0, so only a burn-out past frame 16 keeps SrcX 80
        // and a fixed layer; the rest blink through BlinkLayer.
        if (SrcX == 80) {
            DrawLayer = 16;
        } else {
            SrcX = 0;
            DrawLayer = BlinkLayer(Frame, 16);
        }
    }
    if (ChargeRadius > 0) {
        ChargeX = TruncatePosition(PosX) + (Flip ? 39 : 41);
        ChargeY = TruncatePosition(PosY) + 6;
    }
}

void WandWizardTask::Update() {
    // A taken box ends the step at once, with no hit, state, move or pose work.
    if (Reaction().LoseTakenBox())
        return;
    if (Hp > 0)
        TakeHits();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    if (State != EnemyStunned && !DeadFlag)
        Move();
    Pose();
    Reaction().FinishUpdate(BodyBox, Hook);
}

void WandWizardTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawEnemySprite(*this, Alpha);
    // The straight-cast pose adds a 16 by 48 piece from (240, 0) just outside the sprite on the
    // facing side; the diagonal pose sets SrcY 80 and gets none.
    if (SrcX == 160 && SrcY == 0) {
        if (Flip)
            DrawImageRect(sx - 16, sy, 240, 0, 16, 48, Graphic, 1, 1);
        else
            DrawImageRect(sx + 80, sy, 240, 0, 16, 48, Graphic, 1, 0);
    }
    if (ChargeRadius > 0) {
        // Drawn additively and brighter as it shrinks: radius 30 gives 255 - 270, clamped to 0,
        // while radius 10 gives 165.
        SetBlendMode(BlendAdd, std::max(255 - 9 * ChargeRadius, 0));
        DrawCircleShape(ChargeX - ScrollX, ChargeY - ScrollY, ChargeRadius, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}

void BuildWandWizardTask(const MapObjectData& record) {
    new WandWizardTask(record.X, record.Y);
}
