/*
 * Runs the flyer as a state machine over Frame, which EnterState resets so that each state's
 * timings count from its own start. Each Update first hands hits to EnemyReaction, which works on
 * this task's fields through Reaction(). It then runs the state's step, moves by VelX and VelY,
 * and lets FinishUpdate close the frame. Materialise leads to Crawl and Pause in turn until four
 * crawls are done, then to OpenWings, Fly and Brake. HopCount counts crawls first and then passes.
 */
#include "enemies/BugbotFlyerTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int SolidTile = 16;
constexpr int CrawlCount = 4;
constexpr double CrawlSpeed = 1.5;
constexpr double MaxKick = 6.0;
constexpr double PassSpeed = 3.0;
constexpr int TakeOffFrame = 8;
constexpr int TakeOffSound = 35;
constexpr int WingsOpen = 64;
// Flapping cycles WingY through 96, 100, ... 120. Draw treats a WingY below this as the 16-px
// spread-wing row, and this or more as the 4-px flap strip.
constexpr int FlapBase = 96;
constexpr BoxOffsets StunBox = {8, 0, 40, 48};

// Layer 0 at a map point, without solid boxes and without extending its edges: it crawls only inside the rock.
int RockAt(double x, double y) {
    return MapTileAt(0, TruncatePosition(x), TruncatePosition(y), false, false);
}
} // namespace

BugbotFlyerTask::BugbotFlyerTask(int x, int y, int32_t* liveCounter) : Character(50, x, y) {
    Graphic = Current().GetGraphic("enemy6");
    Hp = 1;
    Power = 2;
    SrcX = 0;
    SrcY = 56;
    Width = 48;
    Height = 56;
    HitShape = ShapeNone;
    HitX = 12;
    HitY = 10;
    HitW = 24;
    HitH = 28;
    HurtX = 6;
    HurtY = 4;
    HurtW = 36;
    HurtH = 40;
    HookX = -100;
    HookY = -100;
    HookSize = 0;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

BugbotFlyerTask::~BugbotFlyerTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

void BugbotFlyerTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

bool BugbotFlyerTask::ProbeAhead() {
    // Probes one step ahead at the hit box's edge in the direction of travel: its top (HitY 10)
    // going up, its bottom (10 + 28) going down, at side columns 12 and 36. E.g. PosY 100 with
    // VelY -1.5 probes y 108.5.
    const double y = VelY < 0 ? PosY + 10 + VelY : PosY + 38 + VelY;
    Contact = RockAt(PosX + 12, y);
    ContactRight = RockAt(PosX + 36, y);
    return Contact == SolidTile && ContactRight == SolidTile;
}

void BugbotFlyerTask::CrawlStep() {
    if (Frame == 2) {
        VelY = PlayerY + PlayerHeight / 2 > PosY + 24 ? CrawlSpeed : -CrawlSpeed;
        // A crawl that met the edge of the rock sets off the other way next time.
        if (Blocked) {
            VelY = -VelY;
            Blocked = 0;
        }
    }
    // The wriggle: every third Frame, SrcX goes 0, 48, then back to 0 with the sprite mirrored.
    if (Frame % 3 == 0) {
        SrcX += 48;
        if (SrcX >= 96) {
            SrcX = 0;
            Flip ^= 1;
        }
    }
    bool done = false;
    // Moving updates run from Frame 2 to 23, at most 22 steps of 1.5 px (33 px). A tile ahead that
    // isn't solid ends the crawl early and marks it Blocked.
    if (Frame >= 2 && Frame <= 23 && !ProbeAhead()) {
        VelX = 0.0;
        VelY = 0.0;
        Blocked = 1;
        done = true;
    } else if (Frame >= 24) {
        VelX = 0.0;
        VelY = 0.0;
        done = true;
    }
    if (done) {
        ++HopCount;
        EnterState(HopCount >= CrawlCount ? OpenWings : Pause);
    }
}

bool BugbotFlyerTask::HasCrossedPlayer() const {
    return Flip ? CentreX() < PlayerCentreX() : CentreX() > PlayerCentreX();
}

void BugbotFlyerTask::FlyStep() {
    SrcX = 192;
    SrcY = 128;
    WingY = (Frame % 7) * 4 + FlapBase;
    // Only the first pass plays the sound. A second Fly after Brake re-aims and re-kicks but keeps
    // HopCount 1, so it never brakes again and ends only off screen.
    if (Frame == TakeOffFrame) {
        if (HopCount == 0)
            PlaySE(TakeOffSound);
        Flip = CentreX() > PlayerCentreX() ? 1 : 0;
        VelY = PlayerY > PosY ? CrawlSpeed : -CrawlSpeed;
        // A kick away from the player, the harder the closer it is; level with it, the hardest.
        double apart = CentreX() - PlayerCentreX();
        // E.g. 64 px right of the player gives 256 / 64 = 4; 32 px gives 8, clamped to 6; 128 px
        // left gives -2.
        VelX = apart == 0.0 ? MaxKick : std::clamp(256.0 / apart, -MaxKick, MaxKick);
        HookX = TruncatePosition(PosX) + 8;
        HookY = TruncatePosition(PosY);
        HookSize = 32;
    }
    if (Frame >= TakeOffFrame) {
        // It swings back toward the player, unless the player outruns it.
        if (Flip) {
            // Returning from a kick of 4 at 0.2 per update takes 35 updates to reach -3. While the
            // player's VelX leads its own by more than 6.5, it follows instead, gaining 0.3 per
            // update.
            if (PlayerVelX - VelX > 6.5)
                VelX += 0.3;
            else if (VelX > -PassSpeed)
                VelX = std::max(VelX - 0.2, -PassSpeed);
        } else {
            if (PlayerVelX - VelX < -6.5)
                VelX -= 0.3;
            else if (VelX < PassSpeed)
                VelX = std::min(VelX + 0.2, PassSpeed);
        }
    }
    // After Frame 120 it is dropped once it lies wholly 64 px beyond the 512 x 288 view on any
    // side.
    if (Frame > 120 &&
        (PosX + 48 < ScrollX - 64 || PosX > ScrollX + 576 || PosY + 56 < ScrollY - 64 || PosY > ScrollY + 352))
        DeadFlag = 1;
    // Before its take-off it hovers still, facing wherever its crawl's wriggle left it: only the take-off sets
    // the way it faces, so only from then on can it have crossed the player (else a first pass could end before
    // it began, without its take-off sound).
    if (HopCount == 0 && Frame >= TakeOffFrame && HasCrossedPlayer()) {
        ++HopCount;
        EnterState(Brake);
    }
}

void BugbotFlyerTask::BrakeStep() {
    SrcX = 192;
    SrcY = 128;
    VelX *= 0.95;
    VelY *= 0.95;
    WingY = (Frame % 7) * 4 + FlapBase;
    // Slowing by 5% an update, a VelX of 3 falls under 0.2 after 53 updates. Once stopped, it ends
    // if it is off screen (64 px past left or right, 32 px past top or bottom), or else flies
    // again.
    if (std::fabs(VelX) < 0.2) {
        VelX = 0.0;
        VelY = 0.0;
        if (PosX - ScrollX > 576 || PosX + 48 - ScrollX < -64 || PosY - ScrollY > 320 || PosY + 56 - ScrollY < -32)
            DeadFlag = 1;
        else
            EnterState(Fly);
    }
}

void BugbotFlyerTask::Update() {
    EnemyHitRules rules;
    rules.StunBox = StunBox;
    const int32_t before = State;
    if (Reaction().React(rules) == EnemyHit::Stunned && before < EnemyKnockedDown)
        StateBeforeStun = before;

    switch (State) {
    case Materialise:
        // At 18 per update the hit box turns on at the third update (54), and sprite steps start
        // after the eleventh (198). Alpha may run past 255 until SrcY reaches 0, and is then set
        // back to 255.
        Alpha += 18;
        if (Alpha > 180 && Frame % 4 == 0) {
            if (SrcX == 0)
                SrcX = 48;
            else if (SrcY == 56)
                SrcY = 0;
        }
        if (Alpha > 50)
            HitShape = ShapeBox;
        if (Alpha >= 255 && SrcY == 0) {
            Alpha = 255;
            EnterState(Crawl);
        }
        break;
    case Crawl:
        CrawlStep();
        break;
    case Pause:
        if (Frame > 30)
            EnterState(Crawl);
        break;
    case OpenWings:
        SrcX = 48;
        SrcY = 0;
        // WingOffset slides to -16 by 2 over eight updates, then WingY climbs by 16 every second
        // update, from 0 to 64.
        if (WingOffset > -16)
            WingOffset = std::max(WingOffset - 2, -16);
        else if (Frame % 2 == 0)
            WingY = std::min(WingY + 16, WingsOpen);
        if (WingY >= WingsOpen) {
            HopCount = 0;
            WingY = FlapBase;
            EnterState(Fly);
        }
        break;
    case Fly:
        FlyStep();
        break;
    case Brake:
        BrakeStep();
        break;
    case EnemyKnockedDown:
        SrcX = 96;
        SrcY = WingOffset < 0 ? 0 : 56;
        ReleaseLiveCount(LiveCounter);
        DrawLayer = BlinkLayer(Frame, 16);
        ProbeClearOfWalls(Contact, ClearOfWalls, PosX + 8, PosY + 8, 32, 40);
        Reaction().KnockedDownStep(Landed, 5.9, true);
        break;
    case EnemyBurnOut:
        if (Reaction().BurnOutStep(Flames, {8, 8, 32, 32}, 15, 16))
            break;
        if (Frame >= 16)
            SrcX = 144;
        break;
    case EnemyStunned:
        SrcX = 96;
        SrcY = 56;
        if (Reaction().StunnedStep(ShapeBox, 2))
            EnterState(StateBeforeStun >= Fly ? Fly : OpenWings);
        break;
    default:
        break;
    }

    // Velocity is applied after the state's step, so a step that zeroes it stops the body in this
    // same update; a stunned one stays put.
    if (State >= 0 && State != EnemyStunned) {
        // Knocked down, it falls through walls until its body has once been clear of them.
        if (Hp <= 0 && ClearOfWalls)
            MoveFallingBody(*this, Contact, Landed, 8, 8, 32, 40);
        PosX += VelX;
        PosY += VelY;
        if (Hp <= 0) {
            SettleOrFall(*this, Landed, HardHit, 0.4, 6.0);
            if (OutOfPlayArea(*this, 48))
                DeadFlag = 1;
        }
    }

    // In a boss fight, a live one goes as soon as it is wholly outside the 512 x 288 view, with no
    // margin.
    if (Hp > 0 && BossFight &&
        (ScrollX > PosX + 48 || PosX > ScrollX + 512 || ScrollY > PosY + 56 || PosY > ScrollY + 288))
        DeadFlag = 1;

    Reaction().FinishUpdate(StunBox, HookSize > 0 ? HookOffsets{8, 0, 32} : HookOffsets{});
}

void BugbotFlyerTask::Draw() {
    if (DeadFlag)
        return;
    SetEnemyBlend(*this, Alpha);
    const int sx = TruncatePosition(PosX) - ScrollX;
    const int sy = TruncatePosition(PosY) - ScrollY;
    if (WingOffset < 0 && Hp > 0) {
        if (WingY < FlapBase)
            DrawImageRect(sx, sy + 4 + WingOffset, 192, WingY, 48, 16, Graphic, 1, 0);
        else
            DrawImageRect(sx, sy, 192, WingY, 48, 4, Graphic, 1, 0);
    }
    DrawImageRect(sx, sy, SrcX, SrcY, 48, 56, Graphic, 1, Flip);
    SetBlendMode(BlendNone, 0);
}
