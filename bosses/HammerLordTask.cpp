/*
 * Drives the first-stage boss as a frame-counted state machine. Each Update applies damage, runs
 * the current state and moves by the velocity, then derives the hammer's place, the head's solid
 * box, the burning hazard and the orbs from the pose (SrcX) and HammerState. HammerState is 0 for
 * a raised hammer and 1 for one lying on the floor, with 10 added while it burns. After a slam and
 * drag back come up to three jumps (at the player then orbs, at the player, back to a side) before
 * the next charge. A heavy hit from above turns any of these into a press and slide.
 */
#include "bosses/HammerLordTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/DrawPillarFrame.h"
#include "bosses/HammerAwayTask.h"
#include "bosses/HammerFirePillarTask.h"
#include "bosses/HammerGroundFireTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "effects/QuakeTask.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "effects/SpawnRandomEffect.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int Floor = 240;
constexpr double Gravity = 0.2;
// Inner bounds the drag-back uses to decide when the hammer has reached a wall.
constexpr int ArenaLeft = 2112, ArenaRight = 2624;
// A solid box whose left and top both lie beyond this is taken as parked off the map by
// ParkHeadBox.
constexpr int ParkedEdge = -2000;

// The two burning hammer states: 10 raised and 11 lying.
bool IsBurning(int hammerState) {
    return hammerState == 10 || hammerState == 11;
}

// The player's centre in whole pixels, as this boss aims at it.
int PlayerWholeCentreX() {
    return int(PlayerX) + PlayerWidth / 2;
}

// The player's centre lies within 8 pixels of the box.
bool PlayerNear(int x, int y, int w, int h) {
    int cx = int(PlayerX) + PlayerWidth / 2;
    int cy = int(PlayerY) + PlayerHeight / 2;
    return x < cx + 8 && y < cy + 8 && cx - 8 < x + w && cy - 8 < y + h;
}
} // namespace

// Starts at x 2688, right of ArenaRight; the first update hops it to 2576 on the floor. The head's
// solid box is made here with a zero rectangle and placed from the first Update on. OrbTimer -1
// marks an idle orb slot.
HammerLordTask::HammerLordTask() : Character(-1, 2688, 96) {
    Graphic = Current().GetGraphic("hammer");
    GraphicStage = Current().StageValue;
    Hp = 68;
    Power = 2;
    GuardMeter = 48;
    Persistent = 1;
    Width = 112;
    Height = 144;
    SrcX = 0;
    SrcY = 128;
    LegsSrcX = 400;
    LegsSrcY = 64;
    NextState = -1;
    HitX = Width / 2 - 14;
    HitY = 44;
    HitW = 28;
    HitH = 80;
    HurtX = Width / 2 - 22;
    HurtY = 36;
    HurtW = 44;
    HurtH = 96;
    BoxIndex = AddSolidBox(0, 0, 0, 0, BoxSolid, 0, 1);
    BoxActive = 1;
    OrbTimer[0] = OrbTimer[1] = -1;
    ShadeGB = 255;
    CharRegist(TableEnemy);
    DrawLayer = 19;
}

// Outside a delete-all it removes its head hazard and frees its pillars; ClearEnemyShots, raised
// by the defeat, is reset either way.
HammerLordTask::~HammerLordTask() {
    if (!DeletingAllTasks()) {
        if (HammerCollider)
            HammerCollider->DeadFlag = 1;
        ReleasePillars();
    }
    ClearEnemyShots = 0;
}

// A pillar reads its stop flag from the boss every frame: one still burning when the boss goes would read freed
// memory, so it is told to sink now instead.
void HammerLordTask::ReleasePillars() {
    for (int slot = 0; slot < TaskCounts[TableEnemyShot]; ++slot)
        if (auto* pillar = dynamic_cast<HammerFirePillarTask*>(TaskTables[TableEnemyShot][slot]))
            if (pillar->StopFlag == &PillarStop)
                pillar->LoseStopFlag();
}

void HammerLordTask::KeptThroughSwitch() {
    HammerCollider = nullptr;
}

void HammerLordTask::Shift(int dx, int dy) {
    Character::Shift(dx, dy);
    BoxIndex = -1;
}

void HammerLordTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void HammerLordTask::SetPose(int pose) {
    SrcX = pose;
    SrcY = pose == PoseRaised ? 128 : pose == PoseSwing ? 160 : 192;
}

void HammerLordTask::SetLegs(int x, int y) {
    LegsSrcX = x;
    LegsSrcY = y;
}

double HammerLordTask::CentreX() const {
    return PosX + Width / 2;
}

void HammerLordTask::FacePlayer() {
    Flip = CentreX() > PlayerX + PlayerWidth / 2 ? 1 : 0;
}

// Drops the burning 10 from HammerState, leaving 0 or 1.
void HammerLordTask::PutOutHammer() {
    if (HammerState >= 10)
        HammerState -= 10;
}

// Only a lying hammer (1 or 11) is raised, and it comes back cold in the raised pose.
void HammerLordTask::RaiseLyingHammer() {
    if (HammerState % 10 != 1)
        return;
    SetPose(PoseRaised);
    SetLegs(320, 0);
    HammerState = 0;
}

// Order matters: RunState sets the velocities before they move the body, and PlaceHammer follows
// the move so the head box and hazard use this frame's hammer place.
void HammerLordTask::Update() {
    TakeDamage();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    PosX += VelX;
    PosY += VelY;

    // In the drag pose the hitbox shifts toward the facing side; the hurtbox, 16 wider, stays
    // centred on it.
    if (SrcX == PoseDrag)
        HitX = Flip ? Width / 2 - 30 : Width / 2 + 2;
    else
        HitX = Width / 2 - 14;
    HurtX = HitX - 8;

    PlaceHammer();
    UpdateHeadBox();

    // The burn glow holds at 255 while the hammer burns and then fades 12 a frame: 243, 231, 219,
    // 207, then 195. The hazard needs more than 200, so it lingers four frames after the fire goes
    // out.
    if (IsBurning(HammerState))
        BurnAlpha = 255;
    else if (BurnAlpha > 0)
        BurnAlpha -= 12;
    // The ignition flare fades 12 a frame, about 22 frames from 255.
    FlareAlpha = FlareAlpha < 1 ? 0 : FlareAlpha - 12;

    UpdateHeadHazard();
    UpdateOrbs();
    // Green and blue drop to 128 while the hit flash runs, tinting the body red.
    ShadeGB = FlashTimer >= 1 ? 128 : 255;

    // GuardRow picks the sprite row: 0 with the guard full at 48, 128 once it is broken. Each
    // change starts a glow that fades 8 a frame, about 32 frames from 255.
    if (GuardMeter >= 48 && GuardRow == 128) {
        GuardRow = 0;
        GuardFlash = 255;
    } else if (GuardMeter < 48 && GuardRow == 0) {
        GuardRow = 128;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;

    // UpdateHeadBox compares against this next frame and does not carry the player on a frame the
    // hammer state changed.
    PrevHammerState = HammerState;
    ++Frame;
    DrawRegist();
}

void HammerLordTask::TakeDamage() {
    if (Hp <= 0)
        return;
    ProcessDamage(0, nullptr, 0, &GuardMeter, State == PressedDown ? 1 : 0, 0, 0);
    // A true result means the blow was fatal, and the defeat sequence takes over.
    if (BossTakesDamage(*this, GuardMeter, SeSwing2, int(PosX) + Width / 2, int(PosY) + Height / 2)) {
        EnterState(Defeat);
        return;
    }
    // A heavy hit from above presses the boss down.
    if (State < PressedDown && KnockY > 6)
        EnterState(PressedDown);
}

void HammerLordTask::RunState() {
    switch (State) {
    case StartOrCharge:
        // NextState is -1 only as built. The first pass creates the life gauge and hops low to
        // 2576. Landing comes back here with NextState 0, which means charge and then slam.
        // Recover takes the same route after its jump back to a side.
        if (NextState == -1) {
            new BossLifeGaugeTask(&Hp, Hp, &GuardMeter);
            JumpKind = 1;
            JumpTargetX = 2576;
            JumpTargetY = Floor;
            NextState = 0;
            EnterState(Jump);
        } else if (NextState == 0) {
            NextState = Slam;
            EnterState(Charge);
        }
        break;
    case Jump:
        UpdateJump();
        break;
    case Charge:
        if (Frame == 2)
            ChargeGlow = 1;
        // Frame 22 ignites the hammer, adding 10 unless it already burns, and starts the flare;
        // frame 52 moves on to NextState.
        if (Frame == 22) {
            ChargeGlow = 0;
            PlaySE(34);
            if (HammerState < 10)
                HammerState += 10;
            FlareAlpha = 255;
        }
        if (Frame == 52)
            EnterState(NextState);
        break;
    case Slam:
        UpdateSlam();
        break;
    case DragBack:
        UpdateDragBack();
        break;
    case Recover:
        UpdateRecover();
        break;
    case Orbs:
        if (Frame == 2) {
            ChargeGlow = 1;
            FacePlayer();
        }
        // Launches come at frames 22, 37, 52, 67, 82 and 97. With two slots and a 20-frame fuse
        // the slots alternate, and LaunchOrb skips a launch that finds both busy.
        if (Frame >= 22 && Frame <= 97 && (Frame - 22) % 15 == 0) {
            // Both slots start at the base point above the head, so the first orb's spacing check
            // is made against that point.
            if (Frame == 22) {
                OrbX[0] = OrbX[1] = int(HammerX) - 10;
                OrbY[0] = OrbY[1] = int(HammerY) - 90;
            }
            LaunchOrb();
            PlaySE(SeCharge);
        }
        if (Frame == 132)
            ChargeGlow = 0;
        if (Frame == 143)
            EnterState(Recover);
        break;
    case PressedDown:
        UpdatePressedDown();
        break;
    case Slide:
        UpdateSlide();
        break;
    case Defeat:
        UpdateDefeat();
        break;
    default:
        break;
    }
}

void HammerLordTask::UpdateJump() {
    if (Frame == 1) {
        // Kind 0 leaps high and kind 1 hops. With gravity 0.2 the peak is 7²/0.4 = 122.5 pixels
        // above the start, against 4²/0.4 = 40.
        VelY = JumpKind == 0 ? -7.0 : -4.0;
        // VelX comes from HorizontalSpeedToTarget, given the feet's centre, the target, VelY and
        // gravity.
        VelX = HorizontalSpeedToTarget(PosX + Width / 2, PosY + Height, JumpTargetX, JumpTargetY, VelY, Gravity);
        SetPose(PoseRaised);
        SetLegs(400, 64);
        FacePlayer();
    }
    // Frame 0 only waits.
    if (Frame < 2)
        return;
    // Lands when the next step, with gravity, would put the feet at or below the floor. It then
    // snaps exactly onto the target and counts the jump.
    if (VelY > 0 && PosY + Height + VelY + Gravity >= Floor) {
        VelX = VelY = 0.0;
        ++JumpCount;
        SetLegs(320, 0);
        PosX = JumpTargetX - Width / 2;
        PosY = Floor - Height;
        PlaySE(16);
        EnterState(NextState);
    } else {
        VelY += Gravity;
    }
}

void HammerLordTask::UpdateSlam() {
    const int side = Flip ? -1 : 1;
    if (Frame == 2) {
        // Faces across the arena: a boss right of the screen's middle turns left, so the fire runs
        // toward the far side.
        Flip = CentreX() >= ScrollX + 256 ? 1 : 0;
        SetLegs(400, 0);
        // Steps 8 back for the wind-up, and frame 22 gives the 8 back.
        PosX += Flip ? 8 : -8;
    }
    if (Frame == 22) {
        HammerState = 11;
        SetLegs(320, 64);
        SetPose(PoseSwing);
        PosX += Flip ? -8 : 8;
        PlaySE(SeCursor);
        new QuakeTask(20, 0, 4, 0);
        // Three copies of the hammer sprite are left along the blow, at 4·k pixels along and 18·k
        // down for k = 1 to 3.
        for (int k = 1; k <= 3; ++k)
            new ShrinkGraphicEffectTask(int(HammerX + 4 * k * side), int(HammerY + 18 * k), Graphic, 336, 192, 80, 192,
                                        DrawLayer + 1, 0.0, 16, 0, side * k * Pi / 8, BlendAlpha, 56 * k, 255, 255,
                                        255);
    }
    if (Frame == 23) {
        // The new pillar reads PillarStop, and 0 keeps it burning until Recover sets it to 1.
        PillarStop = 0;
        // Nine flames 34 pixels apart, from 110 to 382 pixels ahead of the hammer, each 4 frames
        // later than the last (0 to 32). The pillar at 416 with delay 36 extends the row.
        for (int i = 0; i < 9; ++i)
            new HammerGroundFireTask(int(HammerX) + side * (110 + 34 * i), Floor, 4 * i);
        new HammerFirePillarTask(int(HammerX) + side * 416, 0, 0, 36, &PillarStop);
        for (int k = 0; k < 7; ++k)
            new SmallSmokeEffectTask(HammerBoxX + 8 * k, HammerBoxY + 80, DrawLayer - 1, -(0.2 + 0.1 * PickRandom(5)),
                                     0, 8);
    }
    // The hammer stays lying but cools ten frames after the slam, so its head becomes a block
    // again.
    if (Frame == 32)
        HammerState = 1;
    if (Frame == 134)
        EnterState(DragBack);
}

void HammerLordTask::UpdateDragBack() {
    SetPose(PoseDrag);
    // Walks toward the wall it faces at 2.5 a frame, until the body reaches x 2192 on the left or
    // its right side reaches 2544 on the right.
    if (Flip)
        VelX = PosX >= 2192 ? -2.5 : 0.0;
    else
        VelX = PosX + Width <= 2544 ? 2.5 : 0.0;
    if (Frame >= 17)
        new SmallSmokeEffectTask(HammerBoxX + PickRandom(48), HammerBoxY + 80, DrawLayer - 1, -0.5, 0, 4);
    // While walking, the legs step every 8 frames through eight frames, four in each sprite row;
    // frame 40 gives step 5, legs (80, 64).
    if (std::abs(VelX) >= 0.1) {
        int n = (Frame / 8) % 8;
        if (n < 4)
            SetLegs(80 * n, 0);
        else
            SetLegs(80 * (n - 4), 64);
        return;
    }
    // Once the body stops, the hammer is pushed on alone until its head is within 96 pixels of the
    // arena edge.
    bool atWall = Flip ? !(HammerX - 96 > ArenaLeft) : !(HammerX + 96 < ArenaRight);
    if (!atWall) {
        HammerX += Flip ? -2.5 : 2.5;
        return;
    }
    SetPose(PoseSwing);
    SetLegs(320, 64);
    // The body then steps 16 toward the wall, into the swing pose.
    PosX += Flip ? -16 : 16;
    EnterState(Recover);
}

void HammerLordTask::UpdateRecover() {
    // Only after a slam, when the hammer still lies, is it raised and the jump count reset. A
    // Recover after a slide arrives with the hammer already raised and JumpCount 1.
    if (Frame == 6 && HammerState % 10 == 1) {
        SetPose(PoseRaised);
        SetLegs(320, 0);
        HammerState = 0;
        JumpCount = 0;
    }
    if (Frame == 12) {
        // Lets the slam's fire pillar sink.
        PillarStop = 1;
        FacePlayer();
    }
    if (Frame != 22)
        return;
    JumpTargetY = Floor;
    // Jump count 0 leads to a leap at the player and then orbs, and 1 to a leap and then this
    // state again. 2 or more leads to the hop back. The count grows on each landing.
    if (JumpCount <= 1) {
        JumpKind = 0;
        JumpTargetX = PlayerWholeCentreX();
        NextState = JumpCount == 0 ? Orbs : Recover;
    } else {
        // Back to one side of the arena, with a low hop when it already stands on that side.
        JumpTargetX = Flip ? 2576 : 2160;
        // Hops low when the body already stands in the half of the screen the target lies in.
        bool onThatSide = Flip ? CentreX() >= ScrollX + 256 : CentreX() < ScrollX + 256;
        JumpKind = onThatSide ? 1 : 0;
        NextState = StartOrCharge;
    }
    EnterState(Jump);
}

void HammerLordTask::LaunchOrb() {
    // Takes the first idle slot (timer below 0); with none idle there is no launch.
    int orb = OrbTimer[0] < 0 ? 0 : OrbTimer[1] < 0 ? 1 : -1;
    if (orb < 0)
        return;
    const int baseX = int(HammerX) - 10, baseY = int(HammerY) - 90;
    const int other = 1 - orb;
    OrbTimer[orb] = 20;
    // Redraws the position until it is at least 10 pixels from the other slot's last position,
    // idle or not.
    do {
        OrbX[orb] = baseX + PickRandom(20);
        OrbY[orb] = baseY + PickRandom(20);
    } while (Distance(OrbX[orb], OrbY[orb], OrbX[other], OrbY[other]) < 10);
}

void HammerLordTask::UpdatePressedDown() {
    // While pressed, VelY follows KnockY each frame and VelX is zero except on frame 0, where a
    // 6-pixel nudge toward the player applies once.
    VelX = 0.0;
    VelY = KnockY;
    if (Frame == 0) {
        ChargeGlow = 0;
        OrbTimer[0] = OrbTimer[1] = -1;
        PutOutHammer();
        // Falls at half speed when the boss's hitbox top is below the player's centre.
        if (PosY + HitY > PlayerY + PlayerHeight / 2)
            VelY /= 2;
        if (PlayerWholeCentreX() > CentreX() + 6)
            VelX = 6.0;
        else if (PlayerWholeCentreX() < CentreX() - 6)
            VelX = -6.0;
    }
    // Stops at the floor.
    if (PosY + Height > Floor - 1) {
        PosY = Floor - Height;
        VelY = 0.0;
    }
    // Slides once the fall is slower than 3 a frame, which landing guarantees.
    if (VelY >= 3)
        return;
    // A raised hammer keeps its pose; otherwise the boss takes the swing pose.
    if (SrcX == PoseRaised) {
        SetLegs(320, 0);
    } else {
        SetPose(PoseSwing);
        SetLegs(320, 64);
    }
    // It slides away from the player, but never out of the arena near a wall.
    if (CentreX() > 2528)
        VelX = -6.0;
    else if (CentreX() < 2208)
        VelX = 6.0;
    else
        VelX = CentreX() > PlayerWholeCentreX() ? 6.0 : -6.0;
    VelY = 0.0;
    EnterState(Slide);
}

void HammerLordTask::UpdateSlide() {
    PutOutHammer();
    if (PosY + Height > Floor - 1)
        PosY = Floor - Height;
    // Friction is 0.95 a frame, so from 6 the speed falls under 0.25 after 62 frames. The slide
    // then ends in Recover with one jump counted.
    VelX *= 0.95;
    RaiseLyingHammer();
    // Near a screen edge the move is cancelled in advance, since Update adds VelX after RunState;
    // the speed still decays.
    if ((VelX < 0 && ScrollX > PosX + 32) || (VelX > 0 && PosX + 80 > ScrollX + 512))
        PosX -= VelX;
    if (std::abs(VelX) < 0.25) {
        VelX = VelY = 0.0;
        JumpCount = 1;
        EnterState(Recover);
    }
}

void HammerLordTask::UpdateDefeat() {
    // Frame 0 stops every attack, clears enemy shots and switches generators off. It also sets the
    // pending sub-map to 1 unless one is already set.
    if (Frame == 0) {
        ChargeGlow = 0;
        OrbTimer[0] = OrbTimer[1] = -1;
        ClearEnemyShots = 1;
        PutOutHammer();
        GeneratorsEnabled = 0;
        VelX = VelY = 0.0;
        PlaySE(31);
        new QuakeTask(40, 0, 4, 0);
        if (PendingSubMap == -1)
            PendingSubMap = 1;
        RequestHitStop(15);
    }
    if (Frame == 4) {
        if (SrcX == PoseRaised) {
            SetLegs(320, 0);
        } else {
            SetPose(PoseSwing);
            SetLegs(320, 64);
        }
    }
    if (Frame == 10)
        RaiseLyingHammer();

    // Shakes on even frames, +2 on multiples of 4 and -2 otherwise, so it jitters in place.
    if (Frame % 2 == 0)
        PosX += Frame % 4 == 0 ? 2 : -2;
    // Three bursts come at 160, 180 and 200. Frame 218 covers the screen with a wide attack and
    // starts the kept-tasks map switch, and 220 blows the boss apart.
    if (Frame == 160 || Frame == 180 || Frame == 200) {
        SpawnRandomEffect(int(PosX) + 24, int(PosY) + 32, 64, 64, 2, DrawLayer - 1, nullptr, nullptr, 16);
        PlaySE(31);
    } else if (Frame == 218) {
        new WideAtkCollisionTask(0, 0, 512, 320, 2);
        if (HammerCollider) {
            HammerCollider->DeadFlag = 1;
            HammerCollider = nullptr;
        }
        KeepTasks = 1;
        GameMode = ModeSwitchMap;
    } else if (Frame == 220) {
        SpawnBigExplosion(int(PosX) + Width / 2, int(PosY) + Height / 2, DrawLayer - 1);
        PlaySE(32);
        new QuakeTask(60, 0, 4, 0);
        DeadFlag = 1;
        // Index 0 counts as no box here, as in UpdateHeadBox.
        if (BoxIndex > 0) {
            SolidBoxes[BoxIndex].Kind = BoxFree;
            SolidBoxes[BoxIndex].Breakable = 0;
            BoxIndex = -1;
        }
        new HammerAwayTask(int(HammerX), int(HammerY), std::min(int(HammerX + 224), 680), 240);
        ThrowPieces();
    } else if (Frame % 8 == 2) {
        for (int n = 0; n < 2; ++n)
            SpawnRandomEffect(int(PosX) + 24, int(PosY) + 32, 64, 104, 0, DrawLayer - 1, nullptr, nullptr, 16);
        if (Frame % 16 == 2 && Frame < 220)
            PlaySE(SeDragon);
    }

    // Falls under gravity while in the air and stops on the floor.
    if (PosY + Height + VelY + Gravity >= Floor) {
        VelY = 0.0;
        PosY = Floor - Height;
    } else {
        VelY += Gravity;
    }
}

void HammerLordTask::ThrowPieces() {
    struct Piece {
        int SrcX, W, H;
        int RightX, RightY, LeftX, LeftY;
        double VelX, VelY; // facing right; facing left the x velocity is mirrored
        double Spin;       // facing right; facing left it turns the other way
    };
    // Five armour pieces from the sprite row at y 384, each with a spawn offset for both facings.
    static const Piece pieces[] = {
        {0, 48, 48, 48, 64, 64, 64, -3.0, -4.5, -Pi / 90},   {48, 48, 64, 72, 32, 40, 32, 3.0, -4.5, Pi / 90},
        {176, 24, 32, 60, 40, 52, 40, 0.0, -8.0, 0.0},       {96, 24, 56, 44, 116, 68, 116, -3.0, -3.5, -Pi / 90},
        {128, 32, 56, 72, 116, 40, 116, 3.0, -3.5, Pi / 90},
    };
    // Facing left mirrors the x velocity and the spin.
    const double mirror = Flip ? -1.0 : 1.0;
    for (const Piece& p : pieces) {
        int x = int(PosX) + (Flip ? p.LeftX : p.RightX);
        int y = int(PosY) + (Flip ? p.LeftY : p.RightY);
        new FallingObjectTask(x, y, Graphic, p.SrcX, 384, p.W, p.H, Flip, DrawLayer, p.VelX * mirror, p.VelY, 0.0,
                              p.Spin * mirror, 0, 0.3, 0, -1, -1, -1, -1, 1024.0, 0, -1, 0, 0, -1);
    }
}

// Derives the hammer's anchor and its head's box from the pose. In the drag pose HammerX is kept
// from earlier frames.
void HammerLordTask::PlaceHammer() {
    switch (SrcX) {
    // Raised: an 80x48 head above the anchor.
    case PoseRaised:
        HammerX = PosX + (Flip ? 48 : 64);
        HammerY = PosY + 32;
        HammerBoxX = int(HammerX) - 40;
        HammerBoxY = int(HammerY) - 96;
        HammerBoxW = 80;
        HammerBoxH = 48;
        return;
    case PoseSwing:
        HammerX = Flip ? PosX + 32 : PosX + 80;
        HammerY = PosY + Height - 40;
        break;
    case PoseDrag:
        // The hammer stays where it lies; the body only pushes it along.
        if (Flip) {
            // Snaps the anchor to the body only once the body's leading edge, plus 32, passes the
            // head's far edge.
            if (HammerX - 96 > PosX - 32)
                HammerX = PosX + 64;
        } else if (PosX + Width + 32 > HammerX + 96) {
            HammerX = PosX + Width - 64;
        }
        break;
    default:
        return;
    }
    // Swing and drag: a 48x80 head beside the anchor, on the facing side.
    HammerBoxX = Flip ? int(HammerX) - 96 : int(HammerX) + 48;
    HammerBoxY = int(HammerY) - 40;
    HammerBoxW = 48;
    HammerBoxH = 80;
}

void HammerLordTask::ParkHeadBox() {
    // Parks the box at (-2020, -2020). Both edges lie beyond ParkedEdge, which is how
    // UpdateHeadBox recognises it.
    MoveSolidBox(BoxIndex, -2020, -2020, -2010, -2010, false);
}

void HammerLordTask::UpdateHeadBox() {
    // The head is solid only while cold; a burning head is a hazard instead.
    BoxActive = IsBurning(HammerState) ? 0 : 1;
    if (BoxIndex <= 0)
        return;
    // The player inside the head's box (or about to be) would be caught in it: the box steps aside until the
    // player has left.
    if (!BoxActive || PlayerNear(HammerBoxX, HammerBoxY, HammerBoxW, HammerBoxH)) {
        ParkHeadBox();
        return;
    }
    const SolidBox& box = SolidBoxes[BoxIndex];
    // A move out of parking, or on a frame the hammer state changed, is a jump and not motion: it
    // is not recorded and does not carry the player.
    bool wasParked = box.Left < ParkedEdge && box.Top < ParkedEdge;
    bool record = HammerState == PrevHammerState && !wasParked;
    MoveSolidBox(BoxIndex, HammerBoxX, HammerBoxY, HammerBoxX + HammerBoxW, HammerBoxY + HammerBoxH, record);
    if (record)
        CarryPlayer(HammerBoxX, HammerBoxY, HammerBoxW, HammerBoxH, box.Dx, box.Dy, 0.0);
}

void HammerLordTask::UpdateHeadHazard() {
    // Above 200 the hazard covers the head box padded by 10 pixels each side and 6 above and
    // below. Otherwise it is moved far off rather than deleted, so the one task is reused.
    if (BurnAlpha <= 200) {
        if (HammerCollider)
            HammerCollider->PosY = -20000;
        return;
    }
    int x = HammerBoxX - 10, y = HammerBoxY - 6, w = HammerBoxW + 20, h = HammerBoxH + 12;
    // A new one is made only while the boss lives.
    if (HammerCollider)
        HammerCollider->SetRect(x, y, w, h, -1);
    else if (Hp > 0)
        HammerCollider = new OnlyCollisionTask(x, y, w, h, ShapeBox, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
}

void HammerLordTask::UpdateOrbs() {
    for (int i = 0; i < 2; ++i) {
        // Each slot's timer counts from 20 down to 0. At 0 it fires a bullet at the player's
        // centre x, a third of the way down, and goes idle (-1).
        if (OrbTimer[i] > 0) {
            --OrbTimer[i];
        } else if (OrbTimer[i] == 0) {
            OrbTimer[i] = -1;
            PlaySE(28);
            new EnemyBulletTask(OrbX[i], OrbY[i], PlayerWholeCentreX(), int(PlayerY) + PlayerHeight / 3, 3.5, 11, Flip);
        }
    }
}

// ---- Drawing ----

void HammerLordTask::Draw() {
    if (DeadFlag)
        return;
    // Reloads the sheet when the stage value has changed since it was fetched.
    if (Current().StageValue != GraphicStage) {
        Graphic = Current().GetGraphic("hammer");
        GraphicStage = Current().StageValue;
    }
    // nf is 1 when Flip is 0 and 0 when Flip is 1, shifting the mirrored pieces.
    const int nf = Flip ? 0 : 1;
    // A second pass repeats the layer with a glow of GuardFlash strength while the guard change
    // flash runs.
    const int passes = GuardFlash >= 1 ? 2 : 1;

    for (int pass = 0; pass < passes; ++pass)
        DrawBodyPass(pass, nf);
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);

    // The hammer goes between the body and the front pieces.
    DrawHammer(nf);

    for (int pass = 0; pass < passes; ++pass) {
        SetBrightness(255, ShadeGB, ShadeGB);
        if (pass == 1)
            SetBlendMode(BlendGlowSoft, GuardFlash);
        DrawFrontPass(nf);
    }
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);

    for (int i = 0; i < 2; ++i) {
        int t = OrbTimer[i];
        if (t <= 0)
            continue;
        // The orb shrinks with its fuse and brightens: radius 20 at alpha 75, radius 1 at alpha
        // 246.
        SetBlendMode(BlendAdd, std::max(0, 255 - 9 * t));
        DrawCircleShape(OrbX[i] - ScrollX, OrbY[i] - ScrollY, t, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}

void HammerLordTask::DrawBodyPass(int pass, int nf) {
    SetBrightness(255, ShadeGB, ShadeGB);
    if (pass == 1)
        SetBlendMode(BlendGlowSoft, GuardFlash);
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawImageRect(x + 16, y + Height - 64, LegsSrcX, LegsSrcY, 80, 64, Graphic, 1, Flip);
    switch (SrcX) {
    case PoseRaised:
        DrawImageRect(x + 16, y, 0, SrcY + GuardRow, 80, 96, Graphic, 1, Flip);
        break;
    case PoseSwing:
        DrawImageRect(x + 16 * nf - 8, y + 32, 80, SrcY + GuardRow, 112, 80, Graphic, 1, Flip);
        break;
    case PoseDrag:
        DrawDragPieces(nf);
        break;
    default:
        break;
    }
    // The broken guard crackles on the armour.
    if (pass != 0 || GuardRow < 1 || Frame % 4 > 1)
        return;
    if (SrcX == PoseRaised) {
        DrawImageRect(x + 16 * nf + 40, y + 24, 432, 128, 16, 48, Graphic, 1, Flip);
    } else if (SrcX == PoseSwing) {
        DrawImageRect(x + 16 * nf + 40, y + 33, 432, 128, 16, 48, Graphic, 1, Flip);
    } else if (SrcX == PoseDrag) {
        // The crackle's height follows the body's one-pixel bob by leg frame; other leg frames
        // draw none.
        int d = LegsSrcX == 0 ? 32 : LegsSrcX == 80 || LegsSrcX == 160 ? 31 : LegsSrcX == 240 ? 33 : -1;
        if (d >= 0)
            DrawImageRect(x + 64 * nf + 16, y + d, 448, 128, 16, 48, Graphic, 1, Flip);
    }
}

void HammerLordTask::DrawDragPieces(int nf) {
    struct Row {
        int ASrcY, AY;
        int BSrcX, BY;
        int CSrcX, CY;
        int DSrcX, DY;
    };
    // By the legs' walking step: the body bobs by a pixel.
    static const Row rows[] = {
        {192, 32, 240, 80, 264, 72, 240, 48}, // legs x 0
        {192, 31, 272, 79, 288, 71, 288, 47}, // legs x 80 and 160
        {192, 33, 240, 81, 240, 73, 192, 49}, // legs x 240
    };
    // Only the four walking leg frames have a row; any other leaves the drag body undrawn.
    int r = LegsSrcX == 0 ? 0 : LegsSrcX == 80 || LegsSrcX == 160 ? 1 : LegsSrcX == 240 ? 2 : -1;
    if (r < 0)
        return;
    const Row& row = rows[r];
    const int g = GuardRow;
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawImageRect(x + 32 * nf + 16, y + row.AY, 192, row.ASrcY + g, 48, 64, Graphic, 1, Flip);
    DrawImageRect(x + 16 * nf + 32, y + row.BY, row.BSrcX, 232, 32, 24, Graphic, 1, Flip);
    DrawImageRect(x + 56 * nf + 16, y + row.CY, row.CSrcX, 192 + g, 24, 40, Graphic, 1, Flip);
    DrawImageRect(x + 32, y + row.DY, row.DSrcX, 128 + g, 48, 64, Graphic, 1, Flip);
}

void HammerLordTask::DrawHammer(int nf) {
    // Lying covers 1 and 11, and the hammer is drawn turned a quarter turn toward the facing side.
    const bool lying = HammerState % 10 == 1;
    const int hx = int(HammerX) - ScrollX, hy = int(HammerY) - ScrollY;
    if (lying)
        DrawImageRectRotated(hx, hy, 336, 192, 80, 192, 1.0, Flip ? -Pi / 2 : Pi / 2, Graphic, 1, 0);
    else
        DrawImageRectRotated(hx, hy, 336, 192, 80, 192, 1.0, 0.0, Graphic, 1, Flip);

    // The charge glow blinks two frames of every four at the head: beside it when lying, above it
    // when raised.
    if (ChargeGlow && Frame % 4 < 2) {
        SetBlendMode(BlendAdd, 180);
        if (lying)
            DrawImageRectRotated(hx + 160 * nf - 80, hy, 480, 0, 32, 32, 1.0, 0.0, Graphic, 1, 0);
        else
            DrawImageRectRotated(hx, hy - 80, 480, 0, 32, 32, 1.0, 0.0, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }

    if (BurnAlpha < 1)
        return;
    // The fire frame alternates style every 3 frames and sits where PlaceHammer puts the head box;
    // the flare draws it again, added on top.
    const int style = (Frame / 3) % 2;
    auto frame = [&](int mode, int alpha) {
        if (lying)
            DrawPillarFrame(Flip ? hx - 96 : hx + 48, hy - 40, 3, 5, style, alpha, mode);
        else
            DrawPillarFrame(hx - 40, hy - 96, 5, 3, style, alpha, mode);
    };
    frame(BlendAlpha, BurnAlpha);
    if (FlareAlpha >= 1)
        frame(BlendAdd, FlareAlpha);
}

void HammerLordTask::DrawFrontPass(int nf) {
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    switch (SrcX) {
    case PoseSwing:
        DrawImageRect(x + 96 * nf - 8, y + 80, 368, 128, 32, 32, Graphic, 1, Flip);
        DrawImageRect(x + (nf ? 8 : 72), y + 80, 368, 160, 32, 32, Graphic, 1, Flip);
        break;
    case PoseDrag:
        DrawImageRect(x + 56 * nf + 16, y + 88, 400, 128, 24, 24, Graphic, 1, Flip);
        DrawImageRect(x + (nf ? 32 : 48), y + 80, 400, 160, 32, 32, Graphic, 1, Flip);
        break;
    case PoseRaised:
        DrawImageRect(x + 16 * nf + 32, y, 336, 128, 32, 32, Graphic, 1, Flip);
        DrawImageRect(x + 16 * nf + 32, y + 64, 336, 160, 32, 32, Graphic, 1, Flip);
        break;
    default:
        break;
    }
}
