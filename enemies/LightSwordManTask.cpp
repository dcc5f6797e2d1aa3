/*
 * Runs the light-sword soldier. Each Update first takes hits, then steps the state machine and
 * moves the body against the map. It then picks the sprite cell, and only after that places or
 * removes the slash colliders, because their test reads that cell. The walk goes Materialise,
 * Patrol, RaiseBlade, Slash, Recover and back to Patrol, with knock-down, burn-out and stun run
 * through EnemyReaction. The cell doubles as the pose: row 64 (AttackPose) stops walking and
 * turning, and Draw adds the growing blade or the slash sheet over the body only in that row.
 */
#include "enemies/LightSwordManTask.h"

#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
// Frames that must pass since the last turn before a wall turns it round again; until then a wall
// only stops it.
constexpr int TurnPause = 40;
// The blade grows 3 px a frame to this cap: from 0 it reaches 33 after 11 frames, is capped at 34
// on the 12th, and Slash starts the frame after.
constexpr int BladeMax = 34;
// HitY at rest; Materialise lifts the box by Untouchable and then puts this value back.
constexpr int HitBoxY = 16;
constexpr int Untouchable = 1000000; // how far up the hit box sits while it materialises

} // namespace

// Starts invisible with no hit shape, in Materialise, facing the player (Flip 0 is right, 1 is
// left).
LightSwordManTask::LightSwordManTask(int x, int y, int32_t* liveCounter) : Character(32, x, y) {
    Graphic = Current().GetGraphic("enemy1");
    Hp = 1;
    Power = 2;
    SrcX = 0;
    SrcY = 0;
    Width = 48;
    Height = 64;
    HitShape = ShapeNone;
    HitX = 16;
    HitY = HitBoxY;
    HitW = 16;
    HitH = 40;
    HurtX = 12;
    HurtY = 8;
    HurtW = 24;
    HurtH = 54;
    HookX = x + 8;
    HookY = y;
    HookSize = 32;
    Flip = PlayerX > x ? 0 : 1;
    State = Materialise;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

// The slash colliders are not touched here: every update that ends the slash or the sword man removes them.
LightSwordManTask::~LightSwordManTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

// Patrol entered with frame 120 sits right at its Frame > 120 attack threshold, so after
// materialising or a stun it can attack almost at once; after Recover it enters with 0 and must
// count up again.
void LightSwordManTask::EnterState(int32_t next, int32_t frame) {
    State = next;
    Frame = frame;
}

void LightSwordManTask::FacePlayer() {
    Flip = PlayerX > PosX ? 0 : 1;
}

void LightSwordManTask::Update() {
    if (!Reaction().LoseTakenBox())
        TakeHits();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    // Materialise is -1, so the body hangs in place until it is fully visible; a stunned body is
    // not moved here either.
    if (State >= Patrol && State != Stunned)
        Move();
    SetSprite();
    // The colliders exist only while the first slash row shows: SlashFrame is 128 from Slash frame
    // 28 until frame 31 changes it, which gives three frames. Death, stun or any other frame
    // removes them.
    if (!DeadFlag && State != Stunned && SlashFrame == 128 && SrcX == 96 && SrcY == 64)
        PlaceSlashColliders();
    else
        RemoveSlashColliders();
    // TurnTimer counts every update; Move compares it with TurnPause before turning at a wall.
    ++TurnTimer;
    Reaction().FinishUpdate({8, 0, 40, 64}, {8, 0, 32});
}

void LightSwordManTask::TakeHits() {
    if (Hp <= 0)
        return;
    // Contact is refreshed from the body box before the hit rules run.
    Contact = Current().BoxHitsSolid(TruncatePosition(PosX) + 17, TruncatePosition(PosY) + 12, 14, 49, false, 0);
    EnemyHitRules rules;
    rules.StunBox = {8, 0, 40, 64};
    // On the knock-down the live count is given back. If it is knocked upward it also leaves the
    // surface, or Move would zero the upward speed on the next frame.
    if (Reaction().TakeHits(rules) == EnemyHit::KnockedDown) {
        ReleaseLiveCount(LiveCounter);
        if (VelY < 0.0)
            OnSurface = 0;
    }
}

void LightSwordManTask::RunState() {
    switch (State) {
    case Materialise:
        // Alpha rises 9 a frame from 0. At frame 6 (54) the box exists but is lifted out of reach.
        // At frame 29 (261) Alpha is clamped to 255, the box drops back to HitBoxY and patrol
        // starts.
        Alpha += 9;
        if (Alpha > 50) {
            HitShape = ShapeBox;
            HitY = HitBoxY - Untouchable;
        }
        if (Alpha > 255) {
            Alpha = 255;
            HitY = HitBoxY;
            EnterState(Patrol, 120);
            FacePlayer();
        }
        break;

    case Patrol: {
        if (!OnSurface)
            break;
        // Walks at 1 px a frame only on a surface; in the air it keeps whatever velocity it had.
        VelX = Flip ? -1.0 : 1.0;
        bool inFront = Flip ? PlayerX < PosX : PlayerX > PosX;
        // An attack needs a settled patrol, Health above 0, the player within 32 px vertically,
        // and the player in front of it within 88 px.
        if (Frame > 120 && Health > 0 && std::fabs(PlayerY - PosY) < 32 && inFront && std::fabs(PlayerX - PosX) < 88) {
            // Row 64 is the attack pose: Move stops it at walls and after each step, and Draw adds
            // the blade from it.
            SrcX = 0;
            SrcY = 64;
            VelX = 0.0;
            EnterState(RaiseBlade);
            PlaySE(SeShot);
        }
        break;
    }

    case RaiseBlade:
        if (Blade >= BladeMax)
            EnterState(Slash);
        else
            Blade = std::min(Blade + 3, BladeMax);
        break;

    case Slash:
        // Frame 16 moves to the middle cell. Frame 28 is the strike: the third cell, the first
        // slash row and an 8 px lunge that Move lets act for one step only.
        if (Frame == 16)
            SrcX = 48;
        if (Frame == 28) {
            SrcX = 96;
            SlashFrame = 128;
            PlaySE(SeDamage);
            VelX = Flip ? -8.0 : 8.0;
        }
        // The slash rows advance every three frames. At 320 Blade is reused as the height of the
        // fading strip that Draw cuts from row 352.
        if (Frame == 31)
            SlashFrame = 192;
        if (Frame == 34)
            SlashFrame = 256;
        if (Frame == 37) {
            SlashFrame = 320;
            Blade = 24;
        }
        // From 24 at 2 a frame the blade reaches 0 at frame 49, twelve frames after 37, which ends
        // the slash.
        if (Frame > 37)
            Blade = std::max(Blade - 2, 0);
        if (Blade <= 0)
            EnterState(Recover);
        break;

    case Recover:
        // Holds the attack pose just past 20 frames, then restores the walking cell and patrols
        // from frame 0.
        if (Frame > 20) {
            SrcX = 0;
            SrcY = 0;
            EnterState(Patrol);
        }
        break;

    case KnockedDown:
        Reaction().KnockedDownStep(OnSurface, 5.9);
        break;

    case BurnOut:
        // From frame 16 the burnt cell 272 is shown, which SetSprite then draws steadily instead
        // of blinking.
        if (Frame >= 16)
            SrcX = 272;
        // Flames at the draw layer below its own (16), 16 px apart over 33 x 49 px.
        Reaction().BurnOutStep(Flames, {8, 8, 33, 49}, 15, 16);
        break;

    case Stunned:
        // When the stun ends, the box height, blade and slash are reset and patrol resumes at the
        // attack threshold.
        if (Reaction().StunnedStep(ShapeBox)) {
            HitY = HitBoxY;
            Blade = 0;
            SlashFrame = 0;
            SrcX = 0;
            SrcY = 0;
            EnterState(Patrol, 120);
        }
        break;

    default:
        break;
    }
}

// Moves the 14 x 52 body box, offset 17,12 from the position, through MoveBox; the new position
// comes from what MoveBox allowed, not from the raw velocity.
void LightSwordManTask::Move() {
    MapData& map = Current();
    double boxX = PosX + 17;
    double boxY = PosY + 12;
    Contact = map.MoveBox(boxX, boxY, 14, 52, VelX, VelY, &AuxX, &AuxY, nullptr, 0, true);

    bool movedRight = VelX > 0.0;
    bool movedLeft = VelX < 0.0;
    // On a wall ahead, in the attack pose it just stops. Alive, it turns round only once TurnPause
    // frames have passed since the last turn, and otherwise stands. A knocked-down body keeps its
    // velocity.
    if ((movedRight && (Contact & ContactRightWall)) || (movedLeft && (Contact & ContactLeftWall))) {
        if (AttackPose()) {
            VelX = 0.0;
        } else if (Hp > 0) {
            if (TurnTimer >= TurnPause) {
                VelX = movedLeft ? 1.0 : -1.0;
                Flip = movedLeft ? 0 : 1;
                TurnTimer = 0;
            } else {
                VelX = 0.0;
            }
        }
    }

    // Landing while patrolling makes it face the player again.
    if (VelY > 0.0 && (Contact & ContactFloor)) {
        OnSurface = 1;
        if (State == Patrol)
            FacePlayer();
    } else if (OnSurface) {
        // It does not look for ledges: with nothing under either foot it walks off and falls.
        int x = TruncatePosition(PosX);
        int y = TruncatePosition(PosY) + 67;
        // The feet are probed on layer 0, 3 px below the 64 px sprite, at x + 16 and x + 32, one
        // step ahead by VelX.
        FootLeft = MapTileAt(0, int(x + 16 + VelX), y, true);
        FootRight = MapTileAt(0, int(x + 32 + VelX), y, true);
        if (FootLeft == 0 && FootRight == 0) {
            OnSurface = 0;
            if (!HardHit)
                VelX = 0.0;
        }
    }

    // Alive, or still moving faster than 0.1, the horizontal speed becomes the distance MoveBox
    // actually allowed; a knocked-down body nearly at rest keeps its small value.
    if (Hp > 0 || std::fabs(VelX) > 0.1)
        VelX = AuxX - boxX;
    // Always from the move, so that a body that falls straight down stops on the floor instead of sinking in.
    VelY = AuxY - boxY;
    // A step of more than 24 px on either axis is dropped to 0 for that frame.
    if (std::fabs(VelX) > 24.0)
        VelX = 0.0;
    if (std::fabs(VelY) > 24.0)
        VelY = 0.0;
    PosX += VelX;
    PosY += VelY;
    if (AttackPose() && Hp > 0)
        VelX = 0.0; // the lunge is a single step

    if (OnSurface) {
        VelY = 0.0;
        if (Hp <= 0 && !HardHit)
            VelX = 0.0;
    } else {
        // Gravity adds 0.4 a frame, capped at 6.
        VelY = std::min(VelY + 0.4, 6.0);
    }

    RideConveyor();

    // Removed once the sprite is more than 128 px left of or above the scroll position, or its
    // corner is more than 640 px right or 416 px below it.
    if (PosX + 48 - ScrollX < -128 || PosX - ScrollX > 640 || PosY + 64 - ScrollY < -128 || PosY - ScrollY > 416)
        DeadFlag = 1;
}

void LightSwordManTask::RideConveyor() {
    // Cleared first, so the early return leaves no belt speed from an earlier frame.
    BeltVx = 0.0;
    MapData& map = Current();
    // Belts act only in stage values 30 to 39, and only on a live, standing body in states 0 to 9.
    if (Hp <= 0 || !OnSurface || State < 0 || State > 9 || map.StageValue < 30 || map.StageValue > 39)
        return;
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY) + 67;
    // Layer 1 tiles under both feet give the belt direction, carried at 0.9 px a frame.
    int left = MapTileAt(1, x + 16, y, false);
    int right = MapTileAt(1, x + 32, y, false);
    if (int direction = ConveyorDirection(left, right))
        BeltVx = direction * 0.9;
    double boxX = PosX + 17;
    double movedX = boxX;
    Contact = map.MoveBox(boxX, PosY + 12, 14, 52, BeltVx, 0.0, &movedX, nullptr, nullptr, 0, true);
    // BeltVx keeps only the distance MoveBox allowed, so a wall stops the belt's push.
    BeltVx = movedX - boxX;
    PosX += BeltVx;
}

void LightSwordManTask::SetSprite() {
    // In patrol the slash row is cleared. In the air the cell is 96; standing still keeps the last
    // stride cell.
    if (State == Patrol) {
        SlashFrame = 0;
        if (!OnSurface) {
            SrcX = 96;
        } else if (std::fabs(VelX) > 0.5) {
            // 0, 48, 96, 144, 96, 48: the stride swings out and back.
            int step = (Frame / 8) % 6;
            // At frame 40 the step is 5, giving 6 - 5 = 1, so cell 48.
            SrcX = (step <= 3 ? step : 6 - step) * 48;
        }
    } else if (State == Stunned) {
        SrcX = 144;
        SrcY = 64;
    } else if (State >= KnockedDown) {
        // From KnockedDown onward (Stunned is handled above) row 64 is used. Until the burnt cell
        // shows, the body blinks by switching DrawLayer between 16 and 0 every two frames.
        SrcY = 64;
        if (SrcX == 272) {
            DrawLayer = 16;
        } else {
            SrcX = 144;
            DrawLayer = Frame % 4 < 2 ? 16 : 0;
        }
    }
}

void LightSwordManTask::PlaceSlashColliders() {
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    bool left = Flip != 0;
    // The 40 x 36 box sits in front of the body: at x + 40 facing right, at x - 32 facing left.
    int boxX = left ? x - 32 : x + 40;
    // Each collider is created once per slash, with Power and the enemy-shot table, and then only
    // moved.
    if (!SwordBox)
        SwordBox =
            new OnlyCollisionTask(boxX, y + 8, 40, 36, ShapeBox, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
    if (!SwordEdgeUpper)
        SwordEdgeUpper =
            new OnlyCollisionTask(0, 0, 36, 18, ShapeSegment, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
    if (!SwordEdgeLower)
        SwordEdgeLower =
            new OnlyCollisionTask(0, 0, 36, -18, ShapeSegment, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
    SwordBox->SetRect(boxX, y + 8, 40, 36, -1);
    // Facing right the two edges meet at the tip (x + 116, y + 26); facing left they spread from the tip back.
    if (left) {
        // Facing left both edges start at x - 68, y + 26, and their signed heights of 18 and -18
        // spread them to y + 44 and y + 8.
        SwordEdgeUpper->SetRect(x - 68, y + 26, 36, 18, -1);
        SwordEdgeLower->SetRect(x - 68, y + 26, 36, -18, -1);
    } else {
        SwordEdgeUpper->SetRect(x + 80, y + 8, 36, 18, -1);
        SwordEdgeLower->SetRect(x + 80, y + 44, 36, -18, -1);
    }
}

void LightSwordManTask::RemoveSlashColliders() {
    // Marks each existing collider dead and forgets it, so the next slash creates new ones.
    for (OnlyCollisionTask** collider : {&SwordBox, &SwordEdgeUpper, &SwordEdgeLower}) {
        if (*collider)
            (*collider)->DeadFlag = 1;
        *collider = nullptr;
    }
}

void LightSwordManTask::Draw() {
    SetEnemyBlend(*this, Alpha);
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawImageRect(sx, sy, SrcX, SrcY, 48, 64, Graphic, 1, Flip);
    // The extras are drawn only in the attack pose with a grown blade, alive and not stunned.
    if (SrcY == 64 && Blade > 0 && Hp > 0 && StunTimer <= 0) {
        if (SrcX == 0) {
            // While raising, a 16 px wide blade strip Blade + 12 tall keeps its bottom at sy + 38,
            // is cut from source row 98 - Blade, and flickers between columns 192 and 208 every
            // three frames.
            int bladeX = Flip ? sx : sx + 32;
            DrawImageRect(bladeX, sy - Blade + 26, Frame % 6 < 3 ? 192 : 208, 98 - Blade, 16, Blade + 12, Graphic, 1,
                          Flip);
        } else if (SrcX == 96 && SlashFrame > 0) {
            // While slashing, a 160 px wide sheet starts 32 px behind the body facing right, or 80
            // px ahead facing left. At 320 only a strip Blade tall from row 352 is drawn, 32 px
            // lower.
            int slashX = Flip ? sx - 80 : sx - 32;
            if (SlashFrame == 320)
                DrawImageRect(slashX, sy + 32, 160, 352, 160, Blade, Graphic, 1, Flip);
            else
                DrawImageRect(slashX, sy, 160, SlashFrame, 160, 64, Graphic, 1, Flip);
        }
    }
    SetBlendMode(BlendNone, 0);
}
