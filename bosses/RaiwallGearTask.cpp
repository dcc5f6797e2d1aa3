/*
 * Runs a rail-riding boss through its entrance, a looping attack cycle, knock-downs and a
 * two-stage death. Each frame Update takes damage, steps the state machine, moves the body, then
 * advances the timers that the states set (mouth shots, joint beams, emitters, side beams) and
 * turns them into enemy-shot colliders, before rebuilding the hit box and the rail's solid boxes.
 * The boss builds its walls and doors and talks to them only through WallSignal and DoorSignal,
 * whose addresses they hold. Draw writes ArmX, the map x of each joint, which RunJointBeams reads
 * on the next frame.
 */
#include "bosses/RaiwallGearTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/HammerGroundFireTask.h"
#include "bosses/RaiwallGearWallTask.h"
#include "bosses/RingBoundBulletTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/QuakeTask.h"
#include "effects/SpawnRandomEffect.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/EnemyDoor3Task.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;

// The arena, in map pixels.
constexpr int ArenaLeft = 8112;  // the left wall's inner face
constexpr int ArenaRight = 8528; // the right wall
constexpr int FloorY = 256;

// The rail's span is centred on the view: starting from ShortRail it grows 7 a frame during the
// entrance, 212 + 7 * 30 passing 416 on the 30th step and being clamped, and it shrinks back by 4
// a frame while dying.
constexpr int FullRail = 416;
constexpr int ShortRail = 212;
// At or above this guard the body shows the intact row BodyRowUp; below it Tint switches to
// BodyRowBroken.
constexpr int GuardFull = 48;
constexpr int BodyRowUp = 32, BodyRowBroken = 120;

// Effect ids; those past the sound table play nothing.
constexpr int SeHit = 7, SeCharging = 4, SeBulletOut = 28, SeBeamCharge = 34, SeJointFire = 45, SeBeamHum = 36,
              SeDrop = 30, SeRailOut = 37, SeRailLocked = 16, SeRingOut = 33, SeBlow = 31, SeBurning = 8,
              SeBigBlast = 32;

enum BossState : int {
    Waiting = 0,
    Entering = 1,
    JointBeams = 2,
    RunAndDrop = 3,
    Crossing = 4,
    Emitters = 5,
    Climbing = 6,
    Recentring = 7,
    RingShot = 8,
    Recovering = 9,
    Returning = 10,
    KnockedDown = 20,
    Dying = 30,
    Bursting = 31,
};

// Ids outside the table count as not playing, so the hum checks simply start the effect again.
bool EffectPlaying(int id) {
    return id >= 0 && id < SeCount && IsSoundPlaying(SeHandles[id]) == 1;
}

double PlayerCentreY() {
    return PlayerY + PlayerHeight / 2;
}

// A null collider is left alone; a live one is marked dead and forgotten, so the next PlaceSegment
// builds a fresh one.
void KillCollider(OnlyCollisionTask*& collider) {
    if (!collider)
        return;
    collider->DeadFlag = 1;
    collider = nullptr;
}

// Keeps a segment collider in the enemy shots' table at (x, y) along (dx, dy), building it when missing. The boss
// holds its colliders by plain pointer and persists through a kept-task switch, so they persist with it: the boss
// alone ends them.
void PlaceSegment(OnlyCollisionTask*& collider, int x, int y, int dx, int dy, int power) {
    if (!collider) {
        // Built empty and placed by the SetRect below in the same call.
        collider = new OnlyCollisionTask(0, 0, 0, 0, ShapeSegment, TableEnemyShot, 0, power, 0, nullptr, nullptr, 0);
        collider->Persistent = 1;
    }
    collider->SetRect(x, y, dx, dy, -1);
}

// The ground fire each joint beam lights along the floor.
void LightGroundFire(int x, int delay) {
    new HammerGroundFireTask(x, FloorY, delay);
}

// Example: ScrollX 8000 and span 416 give left = max(8112, 8048) = 8112 and right = min(8528,
// 8464) = 8464.
int RailLeft(int span) {
    return std::max(ArenaLeft, ScrollX + 256 - span / 2);
}

int RailRight(int span) {
    return std::min(ArenaRight, ScrollX + 256 + span / 2);
}
} // namespace

// Starts far above the view; Waiting moves it to y -131 once the fight begins.
RaiwallGearTask::RaiwallGearTask() : Character(-1, 8280, -288) {
    Graphic = Maps[CurrentMap].GetGraphic("raiwall");
    // Remembered so that Draw fetches the sheet again when the map's stage value changes.
    SheetStage = Maps[CurrentMap].StageValue;
    Hp = 48;
    Power = 2;
    SrcX = 128;
    SrcY = BodyRowUp;
    Width = 80;
    Height = 88;
    // No shape until the gauge stands: the boss cannot be hurt before its fight.
    HitShape = ShapeNone;
    HitX = 0;
    HitY = 32;
    HitW = 80;
    HitH = 40;
    HurtX = 0;
    HurtY = 32;
    HurtW = 80;
    HurtH = 48;
    BeamColour = MakeColor(189, 255, 255);
    Persistent = 1;
    CharRegist(TableEnemy);
    DrawLayer = 18;
}

// The colliders are held by plain pointer and are persistent, so nothing but this destructor marks
// them dead.
RaiwallGearTask::~RaiwallGearTask() {
    for (auto*& collider : EmitCollider)
        KillCollider(collider);
    for (auto*& collider : SideCollider)
        KillCollider(collider);
    // A joint beam ends with its phase; a boss gone mid-beam takes it along, or nothing would ever end it.
    for (auto*& collider : ArmCollider)
        KillCollider(collider);
    // Dying raises this flag; it is lowered when the boss goes so that it does not outlast the
    // fight.
    ClearEnemyShots = 0;
    // A wall that outlives its boss (a defeat whose map switch did not happen) stops reading the boss.
    for (RaiwallGearWallTask* wall : Walls) {
        if (!wall)
            continue;
        wall->Signal = nullptr;
        wall->GearY = nullptr;
        wall->OwnerLink = nullptr;
    }
    // Its doors stop listening for its signal; in a sweep of every task they go along with it.
    if (!DeletingAllTasks())
        for (int table = 0; table < TaskTableCount; ++table)
            for (int slot = 0; slot < TaskCounts[table]; ++slot)
                if (auto* door = dynamic_cast<EnemyDoor3Task*>(TaskTables[table][slot]))
                    if (door->Trigger == &DoorSignal[0] || door->Trigger == &DoorSignal[1])
                        door->Trigger = nullptr;
}

void RaiwallGearTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// True when the view's centre lies right of the body's centre PosX + 40: with ScrollX 8000 and
// PosX 8200, 8256 > 8240.
bool RaiwallGearTask::LeftOfCentre() const {
    return ScrollX + 256 > PosX + 40;
}

// Alternates between 0 and 1; any other value, such as the -1 set by Recentring and Returning, is
// drawn from PickRandom(1).
void RaiwallGearTask::PickSide() {
    if (Side == 0)
        Side = 1;
    else if (Side == 1)
        Side = 0;
    else
        Side = PickRandom(1);
}

// With every timer at zero, the next pass of each Run method drops that beam's phase and its
// collider.
void RaiwallGearTask::StopAllBeams() {
    for (int k = 0; k < 2; ++k) {
        ArmTimer[k] = 0;
        SideTimer[k] = 0;
    }
    for (auto& timers : EmitTimer)
        timers[0] = timers[1] = 0;
}

// The order matters: damage comes first so that a knock-down or death steers this frame's state,
// the beams run after the move so their colliders follow the new position, and the rail boxes are
// placed last from the final position.
void RaiwallGearTask::Update() {
    TakeDamage();
    if (FlashTimer > 0)
        --FlashTimer;
    RunStates();
    PosX += VelX;
    PosY += VelY;
    FireMouthBullets();
    RunJointBeams();
    RunEmitters();
    RunSideBeams();
    SetHitBox();
    if (RailActive)
        PlaceRail();
    else
        FreeRail();
    TurnWheels();
    Tint();
    ++Frame;
    DrawRegist();
}

void RaiwallGearTask::TakeDamage() {
    if (Hp <= 0)
        return;
    ProcessDamage(0, nullptr, HitShape != ShapeBox ? 1 : 0, &GuardMeter, State == KnockedDown ? 1 : 0, 0, 0);
    // A blow that BossTakesDamage reports as true starts Dying at once.
    if (BossTakesDamage(*this, GuardMeter, SeHit, int(PosX) + 40, int(PosY) + 44))
        EnterState(Dying);
    // Only the fight states below KnockedDown can be knocked down, so a knock-down or death is
    // never restarted this way; KnockY must exceed 6.
    if (Hp > 0 && State < KnockedDown && KnockY > 6.0)
        EnterState(KnockedDown);
}

void RaiwallGearTask::RunStates() {
    switch (State) {
    case Waiting:
        // The first Waiting frame only builds the parts; each wall receives its signal, the boss's
        // PosY and the address of its own slot in Walls.
        if (!PartsBuilt) {
            for (int side = 0; side < 2; ++side) {
                Walls[side] = new RaiwallGearWallTask(side, &WallSignal[side], &PosY);
                Walls[side]->OwnerLink = &Walls[side];
            }
            new EnemyDoor3Task(8112, 176, 3, 40, &DoorSignal[0]);
            new EnemyDoor3Task(8448, 176, 3, 40, &DoorSignal[1]);
            PartsBuilt = 1;
        } else if (Maps[CurrentMap].ScrollLock == LockLeft && Maps[CurrentMap].CameraX > 8016) {
            PosY = -131;
            // The walls see 1 for two frames, then 0, then 2 once the rail locks.
            WallSignal[0] = WallSignal[1] = 1;
            PlaySE(SeDrop);
            EnterState(Entering);
        }
        break;

    case Entering:
        if (Frame == 2)
            WallSignal[0] = WallSignal[1] = 0;
        // The gauge is built once, at frame 30, and its existence also lets SetHitBox give the
        // boss a shape. The fall then runs at 8 a frame, slowed by 0.2 a frame, which carries it
        // about 164 pixels, from -131 to around 33.
        if (Frame == 30) {
            if (!GaugeBuilt) {
                new BossLifeGaugeTask(&Hp, Hp, &GuardMeter);
                GaugeBuilt = 1;
            }
            VelY = 8.0;
        } else if (Frame > 30) {
            VelY = std::max(0.0, VelY - 0.2);
        }
        if (Frame > 59 && VelY < 0.01) {
            // The rail is switched on only when it starts from ShortRail; it then grows 7 a frame,
            // and HomeY is taken from wherever the body came to rest.
            if (RailSpan == ShortRail) {
                PlaySE(SeRailOut);
                RailActive = 1;
            }
            RailSpan += 7;
            if (RailSpan >= FullRail) {
                RailSpan = FullRail;
                PlaySE(SeRailLocked);
                HomeY = int(PosY);
                WallSignal[0] = WallSignal[1] = 2;
                EnterState(JointBeams);
            }
        }
        break;

    // Frame is reset every 132 frames without leaving the state, so the frame-2 and frame-22 steps
    // repeat each cycle: count the cycle, switch the side, open the opposite door and start that
    // side's joint beam. Entered with Cycle 0 from RingShot, it runs two cycles before RunAndDrop.
    case JointBeams:
        if (Frame == 2) {
            ++Cycle;
            PickSide();
            DoorSignal[1 - Side] = 1;
        }
        if (Frame == 22)
            ArmTimer[Side] = 1;
        if (Frame == 132) {
            Frame = 0;
            if (Cycle > 1)
                EnterState(RunAndDrop);
        }
        break;

    case RunAndDrop: {
        if (Frame == 50)
            SideTimer[0] = SideTimer[1] = 1;
        if (Frame == 60) {
            // A random stop at least 48 pixels from the body, reached in 50 frames: from x 8100 to
            // 8300 gives VelX 4.
            int target;
            do
                target = ScrollX + 96 + PickRandom(240);
            while (std::fabs(target - PosX) < 48);
            VelX = (target - PosX) / 50;
        }
        // Kept as the fight has always played: this rise already meets the exit below, so the run ends at frame
        // 110, before the side beams charged from frame 50 fire and before the aimed drop of frames 170 to 270.
        if (Frame == 110) {
            VelX = 0.0;
            VelY = (HomeY - 24 - PosY) / 10;
        }
        if (Frame == 120)
            VelY = 0.0;
        if (Frame == 170) {
            double target = PlayerCentreX() < PosX + 40 ? PlayerCentreX() - 80 : PlayerCentreX() + 80;
            target = std::clamp(target, double(ScrollX + 96), double(ScrollX + 336));
            VelX = (target - PosX) / 100;
            VelY = 3.0;
            PlaySE(SeDrop);
        }
        if (Frame == 270)
            VelX = 0.0;
        if (Frame >= 171)
            VelY -= 0.05;
        // Only while rising can it meet HomeY; it then snaps there, stops the side beams and
        // starts crossing.
        if (VelY < 0 && PosY + VelY < HomeY) {
            VelX = VelY = 0.0;
            PosY = HomeY;
            SideTimer[0] = SideTimer[1] = 0;
            EnterState(Crossing);
        }
        break;
    }

    // Frame 30 sends the body to the stop on the far side over 180 frames: with ScrollX 8000 and
    // PosX 8100 the centre is left, so VelX = (8320 - 8100) / 180, about 1.22. At frame 210 the
    // centre test sees the far side, so the snap lands on that same stop.
    case Crossing:
        if (Frame == 1) {
            if (LeftOfCentre())
                Side = 1;
            // Right after a knock-down the side is still unset: only the door of frame 61 opens then.
            if (Side >= 0)
                DoorSignal[Side] = 1;
        }
        if (Frame == 30)
            VelX = ((LeftOfCentre() ? ScrollX + 320 : ScrollX + 112) - PosX) / 180;
        if (Frame == 61)
            DoorSignal[(Side + 1) % 2] = 1;
        if (Frame == 210) {
            VelX = 0.0;
            PosX = LeftOfCentre() ? ScrollX + 112 : ScrollX + 320;
            EnterState(Emitters);
        }
        break;

    // Side 0 means the body waits at the left stop. Every emitter except the second fires both
    // ways, then the pair nearest the body is switched off entirely and the pair beside it only
    // upward: for Side 0, emitters 2 and 3 go silent and emitters 0 and 4 fire only downward.
    case Emitters:
        if (Frame == 2) {
            Side = LeftOfCentre() ? 0 : 1;
            for (int i = 0; i < EmitterCount - 1; ++i)
                EmitTimer[i][0] = EmitTimer[i][1] = 1;
            SideTimer[0] = SideTimer[1] = 1;
            // The beams under the body stay off, and so do the upward beams beside it.
            EmitTimer[1][0] = EmitTimer[1][1] = 0;
            const int pair[2][2] = {{2, 3}, {7, 8}};
            const int upOnly[2][2] = {{0, 4}, {6, 10}};
            for (int i : pair[Side])
                EmitTimer[i][0] = EmitTimer[i][1] = 0;
            for (int i : upOnly[Side])
                EmitTimer[i][0] = 0;
        }
        if (Frame == 60)
            VelY = (HomeY - 24 - PosY) / 10;
        if (Frame == 70)
            VelY = 0.0;
        // The drop starts at 4 a frame and slows by 0.075 a frame down to 0.5, ending at y 112.
        if (Frame == 110) {
            VelY = 4.0;
            PlaySE(SeDrop);
        } else if (Frame > 110) {
            VelY = std::max(0.5, VelY - 0.075);
        }
        if (PosY + VelY > 112) {
            PosY = 112;
            VelY = 0.0;
            EnterState(Climbing);
        }
        break;

    case Climbing:
        // The climb runs at 0.75 a frame while the joint on the far side fires; reaching HomeY
        // ends every emitter and side beam.
        if (Frame == 30) {
            VelY = -0.75;
            if (LeftOfCentre())
                ArmTimer[1] = 1;
            else
                ArmTimer[0] = 1;
        }
        if (Frame > 30 && HomeY >= PosY + VelY) {
            VelY = 0.0;
            PosY = HomeY;
            for (auto& timers : EmitTimer)
                timers[0] = timers[1] = 0;
            SideTimer[0] = SideTimer[1] = 0;
            EnterState(Recentring);
        }
        break;

    case Recentring:
        // The body glides to the view's centre over 120 frames; Side -1 makes the ring shot's
        // first PickSide random.
        if (Frame == 10)
            VelX = (ScrollX + 256 - (PosX + 40)) / 120;
        if (Frame == 130) {
            VelX = 0.0;
            Cycle = 0;
            Side = -1;
            EnterState(RingShot);
        }
        break;

    case RingShot:
        // Two 132-frame cycles, each switching the side and opening the opposite door; only the
        // first charges the mouth, with ChargeGlow rising 0.05 a frame to 1.0 in 20 frames, and
        // fires one ring bullet at 3.5 a frame, tilted 0.8 pi plus up to 15 degrees either way and
        // mirrored at random. After the second cycle the loop returns to JointBeams.
        if (Frame == 2) {
            PickSide();
            ++Cycle;
            DoorSignal[1 - Side] = 1;
        }
        if (Cycle == 1) {
            if (Frame >= 10 && Frame <= 69)
                ChargeGlow = std::min(1.0, ChargeGlow + 0.05);
            if (Frame == 10)
                PlaySE(SeCharging);
            if (Frame == 70) {
                ChargeGlow = 0.0;
                PlaySE(SeRingOut);
                double a = (PickRandom(30) - 15) * Pi / 180 + 0.8 * Pi;
                if (PickRandom(1) == 0)
                    a = -a;
                Vec2 v = RotatePoint(0.0, -3.5, 0.0, 0.0, a);
                new RingBoundBulletTask(int(PosX) + 40, int(PosY) + 68, v.X, v.Y, v.X <= 0 ? 1 : 0);
            }
        }
        if (Frame == 132) {
            Frame = 0;
            if (Cycle >= 2) {
                Cycle = 0;
                EnterState(JointBeams);
            }
        }
        break;

    case Recovering:
        // After 40 frames the body stays down as long as any of the previous frame's hit records
        // has an OtherType of 17.
        if (Frame > 40) {
            bool heldByPull = false;
            for (const HitRecord& record : PrevHits)
                heldByPull = heldByPull || record.OtherType == 17;
            if (!heldByPull) {
                // It heads for the stop on the far side over 120 frames.
                VelX = ((LeftOfCentre() ? ScrollX + 320 : ScrollX + 112) - PosX) / 120;
                EnterState(Returning);
            }
        }
        break;

    case Returning:
        if (Frame == 120) {
            VelX = 0.0;
            PosX = LeftOfCentre() ? ScrollX + 112 : ScrollX + 320;
        }
        // The dead band from HomeY - 0.5 to HomeY + 0.6 is wider than the 1-pixel step, so the
        // body settles rather than swinging across HomeY.
        if (PosY > HomeY + 0.6) {
            VelY = -1.0;
        } else if (PosY < HomeY - 0.5) {
            VelY = 1.0;
        } else {
            PosY = HomeY;
            VelY = 0.0;
        }
        if (Frame > 120 && PosY == HomeY && VelY == 0.0) {
            Cycle = 0;
            Side = -1;
            EnterState(RunAndDrop);
        }
        break;

    case KnockedDown:
        // The body goes only as far as this frame's blow carries it: a single blow moves it one frame, a held one
        // drives it on down; the sideways push comes with the first blow alone.
        VelX = 0.0;
        VelY = KnockY;
        if (Frame == 0) {
            // The fall is halved when the body's hit box starts below the player's centre; the
            // push needs the player more than 6 pixels off the centre.
            if (PosY + HitY > PlayerCentreY())
                VelY /= 2;
            double centre = PosX + 40;
            if (PlayerCentreX() > centre + 6)
                VelX = 6.0;
            else if (PlayerCentreX() < centre - 6)
                VelX = -6.0;
            StopAllBeams();
            ChargeGlow = 0.0;
        }
        // The body slamming past the line of y 192 sweeps the screen once.
        if (PosY + 88 < 192 && 192 <= PosY + 88 + VelY)
            new WideAtkCollisionTask(ScrollX - 64, 0, 640, 480, 1);
        // The fall ends at y 176 at most, or as soon as the blow pushes less than 0.1.
        if (PosY + VelY > 176 || VelY < 0.1) {
            VelX = VelY = 0.0;
            PosY = std::min(PosY, 176.0);
            EnterState(Recovering);
        }
        break;

    case Dying:
        // Everything for the death starts at once: shots are cleared, the shape removed, the
        // screen shaken and struck, and a sub-map switch requested unless one is already pending.
        // The body then centres over 51 frames: from PosX 8100 with ScrollX 8000 that is VelX =
        // 116 / 51.
        if (Frame == 0) {
            ClearEnemyShots = 1;
            VelX = VelY = 0.0;
            HitShape = ShapeNone;
            GeneratorsEnabled = 0;
            PlaySE(SeBlow);
            new QuakeTask(40, 0, 4, 0);
            if (PendingSubMap < 0)
                PendingSubMap = 1;
            RequestHitStop(15);
            StopAllBeams();
            new WideAtkCollisionTask(ScrollX - 64, 0, 640, 480, 300);
            VelX = (ScrollX + 256 - (PosX + 40)) / 51;
        }
        if (Frame == 51) {
            VelX = 0.0;
            PosX = ScrollX + 256 - 40;
        }
        // The rise to y 64 takes 120 frames, from frame 53 to 173.
        if (Frame == 53)
            VelY = (64 - PosY) / 120;
        if (Frame == 173) {
            VelY = 0.0;
            PosY = 64;
        }
        // A 2-pixel shake that nets zero over each 4 frames.
        if (Frame > 52) {
            if (Frame % 4 == 0)
                PosX += 2;
            else if (Frame % 4 == 2)
                PosX -= 2;
        }
        RailSpan = std::max(ShortRail, RailSpan - 4);
        // Every 8 frames three random effects burst over the body, and every 16 frames the burning
        // sound plays until frame 233.
        if (Frame % 8 == 2) {
            for (int n = 0; n < 3; ++n)
                SpawnRandomEffect(int(PosX) - 32, int(PosY) + 8, 160, 72, 0, 17, nullptr, nullptr, 16);
            if (Frame % 16 == 2 && Frame < 233)
                PlaySE(SeBurning);
        }
        if (Frame == 233)
            EnterState(Bursting);
        break;

    // The left rail breaks at frame 1 and throws the body right; the right breaks at frame 31 and
    // throws it left, after which it falls at 0.1 a frame and turns one degree a frame. The map
    // switch at frame 89 keeps persistent tasks, so the boss lives on to explode at frame 91.
    case Bursting:
        if (Frame == 1) {
            new WideAtkCollisionTask(0, 0, 512, 320, 2);
            LeftRail = 0;
            RailActive = 0;
            PlaySE(SeBlow);
            new ExplodeEffectTask(int(PosX) - 56, int(PosY) + 48, 0, 17);
            new ExplodeEffectTask(int(PosX) - 16, int(PosY) + 16, 0, 17);
            new ExplodeEffectTask(int(PosX) - 8, int(PosY) + 64, 0, 17);
            VelX = 7.5;
            VelY = -2.5;
        }
        if (Frame == 31) {
            RightRail = 0;
            PlaySE(SeBlow);
            new ExplodeEffectTask(int(PosX) + 136, int(PosY) + 48, 0, 17);
            new ExplodeEffectTask(int(PosX) + 96, int(PosY) + 16, 0, 17);
            new ExplodeEffectTask(int(PosX) + 88, int(PosY) + 64, 0, 17);
            VelX = -7.5;
            VelY = -2.5;
        }
        if (Frame == 89) {
            KeepTasks = 1;
            GameMode = ModeSwitchMap;
        }
        if (Frame <= 30) {
            VelX *= 0.925;
            VelY *= 0.925;
        } else {
            VelX *= 0.925;
            VelY += 0.1;
            BodyAngle -= Pi / 180;
        }
        if (Frame % 3 == 2)
            SpawnRandomEffect(int(PosX) + 4, int(PosY) + 4, 72, 80, 0, 17, nullptr, nullptr, 16);
        if (Frame == 91) {
            SpawnBigExplosion(int(PosX) + 40, int(PosY) + 44, 17);
            PlaySE(SeBigBlast);
            new QuakeTask(60, 0, 4, 0);
            DeadFlag = 1;
        }
        break;

    default:
        break;
    }
}

// On a 180-frame clock, beats 60, 75 and 90 arm the first idle timer (-1) with 20 and a random
// mouth offset; the charge sound plays even when both are busy. The clock is held at zero while
// the boss recovers, is knocked down or dies, or while the player is below PosY + 60; pending
// timers still count down.
void RaiwallGearTask::FireMouthBullets() {
    if (Hp < 1) {
        ShotTimer[0] = ShotTimer[1] = -1;
        return;
    }
    int justSet = -1;
    if (State == Recovering || State > Returning || PlayerCentreY() > PosY + 60) {
        ShotClock = 0;
    } else {
        int beat = ShotClock % 180;
        if (beat == 60 || beat == 75 || beat == 90) {
            for (int k = 0; k < 2; ++k) {
                if (ShotTimer[k] >= 0)
                    continue;
                int other = 1 - k;
                do {
                    ShotOffX[k] = PickRandom(18);
                    ShotOffY[k] = PickRandom(18);
                } while (Distance(ShotOffX[k], ShotOffY[k], ShotOffX[other], ShotOffY[other]) < 9);
                ShotTimer[k] = 20;
                justSet = k;
                break;
            }
            PlaySE(SeCharging);
        }
        ++ShotClock;
    }
    // A bullet leaves the mouth 21 frames after its timer was set.
    for (int k = 0; k < 2; ++k) {
        // A timer armed this frame is not counted: 20 falls to 0 over the next 20 frames and the
        // bullet leaves on the 21st.
        if (k == justSet)
            continue;
        if (ShotTimer[k] > 0) {
            --ShotTimer[k];
        } else if (ShotTimer[k] == 0) {
            ShotTimer[k] = -1;
            PlaySE(SeBulletOut);
            // Aimed at the player's centre x, a third of the way down the player.
            new EnemyBulletTask(int(PosX) + 31 + ShotOffX[k], int(PosY) + 7 + ShotOffY[k], int(PlayerCentreX()),
                                int(PlayerY + PlayerHeight / 3), 3.5, 1, 0);
        }
    }
}

// A running timer climbs from 1 to 180 and then stops at 0: the joint opens 32 every third tick up
// to 192 (JointOpen of 64 or more opens the rail's joint box), charges at 60, fires at 140 and
// fades at 160, the width falling one a frame from 16. A stopped joint closes by 32 every third
// frame.
void RaiwallGearTask::RunJointBeams() {
    for (int k = 0; k < 2; ++k) {
        int& t = ArmTimer[k];
        if (t <= 0) {
            if (Frame % 3 == 0 && JointOpen[k] > 0)
                JointOpen[k] -= 32;
            ArmWidth[k] = 0;
            t = 0;
            ArmBeam[k] = 0;
        } else {
            if (t % 3 == 1 && JointOpen[k] < 192)
                JointOpen[k] += 32;
            if (t == 60) {
                ArmBeam[k] = 1;
                PlaySE(SeBeamCharge);
            }
            if (t == 140) {
                ArmBeam[k] = 2;
                ArmWidth[k] = 16;
                PlaySE(SeJointFire);
                if (Hp >= 1) {
                    int delay = 4;
                    // The fires run outward from the joint every 34 pixels, each 4 frames later:
                    // from ArmX 8200 they start at 8217 and 8183, both with delay 4.
                    for (int x = ArmX[k] + 17; x < ArenaRight; x += 34, delay += 4)
                        LightGroundFire(x, delay);
                    delay = 4;
                    for (int x = ArmX[k] - 17; x > ArenaLeft; x -= 34, delay += 4)
                        LightGroundFire(x, delay);
                }
            }
            if (t == 160)
                ArmBeam[k] = 3;
            if (t >= 160 && t <= 179 && ArmWidth[k] > 0)
                --ArmWidth[k];
            if (t >= 180)
                t = 0;
            else
                ++t;
        }

        // The collider lives only while the beam fires: a 16-wide box from 48 below the body's top
        // to the floor.
        if (Hp >= 1 && ArmBeam[k] == 2 && !ArmCollider[k]) {
            int top = int(PosY) + 48;
            ArmCollider[k] = new OnlyCollisionTask(ArmX[k] - 8, top, 16, FloorY - top, ShapeBox, TableEnemyShot, 0,
                                                   Power, 0, nullptr, nullptr, 0);
            ArmCollider[k]->Persistent = 1;
        }
        if (ArmBeam[k] != 2 || Hp <= 0)
            KillCollider(ArmCollider[k]);
    }
}

// Each emitter has an upward beam [0] and a downward beam [1]. A running timer charges at 1, fires
// from 61 with its animation flipping between 1 and 2 every third frame, and keeps the hum going.
// One collider per emitter follows the beam on the player's side of PosY + 48; the outermost
// emitters slant their downward segment outward.
void RaiwallGearTask::RunEmitters() {
    for (int i = 0; i < EmitterCount - 1; ++i) {
        for (int j = 0; j < 2; ++j) {
            int& t = EmitTimer[i][j];
            if (t <= 0) {
                EmitBeam[i][j] = 0;
                EmitAnim[i][j] = 0;
                t = 0;
                continue;
            }
            if (t == 1) {
                EmitBeam[i][j] = 1;
                PlaySE(SeCharging);
            }
            if (t == 61) {
                EmitBeam[i][j] = 2;
                EmitAnim[i][j] = 0;
                PlaySE(SeBeamCharge);
            }
            if (t >= 61) {
                if (t % 3 == 0)
                    EmitAnim[i][j] = EmitAnim[i][j] == 1 ? 2 : 1;
                if (!EffectPlaying(SeBeamHum))
                    PlaySE(SeBeamHum);
            }
            ++t;
        }

        if (Hp <= 0) {
            KillCollider(EmitCollider[i]);
            continue;
        }
        double playerY = PlayerCentreY();
        int x = ScrollX + EmitX[i];
        // The segment leans 3 pixels toward the player.
        int nudge = x > PlayerCentreX() ? -3 : 3;
        if (playerY < PosY + 48 && EmitAnim[i][0] > 0) {
            PlaceSegment(EmitCollider[i], x + nudge, int(PosY) - 32, 0, 60, Power);
        } else if (playerY >= PosY + 48 && EmitAnim[i][1] > 0) {
            int y = int(PosY) + 64;
            if (i == 0)
                PlaceSegment(EmitCollider[i], x - 5, y, -15, 48, Power);
            else if (i == 10)
                PlaceSegment(EmitCollider[i], x + 5, y, 15, 48, Power);
            else
                PlaceSegment(EmitCollider[i], x + nudge, y, 0, 60, Power);
        } else {
            KillCollider(EmitCollider[i]);
        }
    }
}

// Side beams count like the emitters. A firing beam with the player below PosY + 64 gets a segment
// slanting down and outward; otherwise each side keeps a short segment jutting out from the body,
// whether or not its beam fires.
void RaiwallGearTask::RunSideBeams() {
    for (int k = 0; k < 2; ++k) {
        int& t = SideTimer[k];
        if (t <= 0) {
            SideBeam[k] = 0;
            SideAnim[k] = 0;
            t = 0;
        } else {
            if (t == 1) {
                SideBeam[k] = 1;
                PlaySE(SeCharging);
            }
            if (t == 61) {
                SideBeam[k] = 2;
                SideAnim[k] = 0;
            }
            if (t >= 61) {
                if (t % 3 == 0)
                    SideAnim[k] = SideAnim[k] == 1 ? 2 : 1;
                if (!EffectPlaying(SeBeamHum))
                    PlaySE(SeBeamHum);
            }
            ++t;
        }

        if (Hp < 1) {
            KillCollider(SideCollider[k]);
            continue;
        }
        int x = int(PosX);
        int y = int(PosY);
        if (PlayerCentreY() > PosY + 64 && SideAnim[k] > 0) {
            if (k == 0)
                PlaceSegment(SideCollider[k], x + 5, y + 82, -15, 48, Power);
            else
                PlaceSegment(SideCollider[k], x + 75, y + 82, 15, 48, Power);
        } else if (k == 0) {
            PlaceSegment(SideCollider[k], x - 40, y + 20, 40, -16, Power);
        } else {
            PlaceSegment(SideCollider[k], x + 80, y + 4, 40, 16, Power);
        }
    }
}

// Once the gauge stands and the boss lives, the shape is always a box; a knock-down keeps the
// boxes it had.
void RaiwallGearTask::SetHitBox() {
    if (!GaugeBuilt || Hp <= 0)
        return;
    HitShape = ShapeBox;
    if (State == KnockedDown)
        return;
    // From below the rail only the underside can be reached; from above, the core behind the mouth.
    if (PlayerCentreY() > PosY + 60) {
        HitX = 0, HitY = 32, HitW = 80, HitH = 40;
        HurtX = 0, HurtY = 32, HurtW = 80, HurtH = 48;
    } else {
        HitX = 24, HitY = 12, HitW = 32, HitH = 32;
        HurtX = 16, HurtY = 8, HurtW = 48, HurtH = 40;
    }
}

// Six solid boxes make the rail: two end pieces, two joints and two body halves meeting at the
// body's centre. With the body knocked down below the player's centre, d puts the rail top at 208
// whatever PosY is; with the player in that one pose, d moves the rail 800 pixels down.
void RaiwallGearTask::PlaceRail() {
    int d = 0;
    if (State == KnockedDown && PosY + 88 > PlayerCentreY())
        d = int(208 - (PosY + 32));
    else if (PlayerState == 6 && PlayerSrcX == 384 && PlayerSrcY == 400)
        d = 800;

    int left = RailLeft(RailSpan);
    int right = RailRight(RailSpan);
    int centre = int(PosX) + 40 + RailCentreShift;
    int top = int(PosY) + d + 32;
    int bottom = int(PosY) + d + 64;
    // An opened joint's box is only 16 high.
    int jointBottom[2] = {JointOpen[0] >= 64 ? int(PosY) + d + 48 : bottom,
                          JointOpen[1] >= 64 ? int(PosY) + d + 48 : bottom};

    // The edges come from the same formulas for every box, so a box that found no room in the table leaves
    // nothing for its neighbours to read.
    int edge0 = std::min(centre, left + 48);
    // Example: left 8112 and centre 8280 give edges 8160, 8208, 8368 and 8416 with right 8464, so
    // the joints span 8160 to 8208 and 8368 to 8416.
    int edge1 = edge0 + 48;
    int edge3 = std::max(right - 96, centre);
    int edge4 = std::max(right - 48, centre);
    const int rects[RailBoxCount][4] = {
        {left, top, edge0, bottom},
        {edge0, top, edge1, jointBottom[0]},
        {edge1, top, std::min(ArenaRight, centre), bottom},
        {centre, top, edge3, bottom},
        {edge3, top, edge4, jointBottom[1]},
        {edge4, top, right, bottom},
    };
    for (int b = 0; b < RailBoxCount; ++b) {
        // A box missing from the table is requested again every frame until one is granted.
        if (RailBox[b] < 1)
            RailBox[b] = AddSolidBox(rects[b][0], rects[b][1], rects[b][2], rects[b][3], BoxSolid, 0, 0);
        MoveSolidBox(RailBox[b], rects[b][0], rects[b][1], rects[b][2], rects[b][3], true);
    }

    // A player hanging under a closed joint pulls through it.
    if (PlayerState == 3 && PlayerY > PosY + 36 && PlayerY < PosY + 52) {
        int bodyLeft = int(PlayerX) + 16;
        int bodyRight = int(PlayerX) + PlayerWidth - 16;
        int bodyTop = int(PlayerY);
        int bodyBottom = int(PlayerY) + PlayerHeight;
        for (int k = 0; k < 2; ++k) {
            const int* r = rects[k == 0 ? 1 : 4];
            if (JointOpen[k] < 64 && RectsOverlap(bodyLeft, bodyTop, bodyRight, bodyBottom, r[0], r[1], r[2], r[3]))
                MoveSolidBox(RailBox[k == 0 ? 1 : 4], -2000, -2000, -2000, -2000, false);
        }
    }

    // While the body moves up or down it carries the player along a band FullRail wide from
    // ScrollX + 48; a player hanging near an open joint gets a 16-high band instead of 32.
    if (VelY != 0.0) {
        bool jointOpen = JointOpen[0] >= 64 || JointOpen[1] >= 64;
        int height = PlayerState == 3 && jointOpen && PlayerY > PosY + 32 && PlayerY < PosY + 52 ? 16 : 32;
        CarryPlayer(ScrollX + 48, top, FullRail, height, 0.0, VelY, std::fabs(VelY) + 1);
    }
}

// Held boxes are returned to the table and every slot set to -1, so a rail switched back on
// requests new boxes.
void RaiwallGearTask::FreeRail() {
    for (int& index : RailBox) {
        if (index >= 1 && index <= SolidBoxMax) {
            SolidBoxes[index].Kind = BoxFree;
            SolidBoxes[index].Breakable = 0;
        }
        index = -1;
    }
}

// The angle falls as the body moves right, at VelX / 13 a frame, and each quarter turn is split
// into three 32-pixel frames: a quarter of 0.6 lies between pi/6 and pi/3 and picks 32. The second
// wheel reads frames 96 pixels further on.
void RaiwallGearTask::TurnWheels() {
    WheelAngle = WrapAngle(WheelAngle - VelX / 13, 0.0, TwoPi);
    double quarter = std::fmod(WheelAngle, Pi / 2);
    WheelSrcX = quarter < Pi / 6 ? 0 : quarter < Pi / 3 ? 32 : 64;
    WheelSrcX2 = WheelSrcX + 96;
}

void RaiwallGearTask::Tint() {
    // A hit's flash halves green and blue. Crossing GuardFull either way swaps the body row and
    // starts a flash that loses 8 a frame, from 255 to below zero after 32 frames.
    TintG = TintB = FlashTimer >= 1 ? 128 : 255;
    if (GuardMeter < GuardFull && SrcY == BodyRowUp) {
        SrcY = BodyRowBroken;
        GuardFlash = 255;
    } else if (GuardMeter >= GuardFull && SrcY == BodyRowBroken) {
        SrcY = BodyRowUp;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;
}

// ---- Drawing ----

void RaiwallGearTask::Draw() {
    // The sheet is fetched again whenever the map's stage value changes.
    if (Maps[CurrentMap].StageValue != SheetStage) {
        Graphic = Maps[CurrentMap].GetGraphic("raiwall");
        SheetStage = Maps[CurrentMap].StageValue;
    }
    const int x = int(PosX) - ScrollX;
    const int y = int(PosY) - ScrollY;
    const int left = RailLeft(RailSpan);
    const int right = RailRight(RailSpan);
    // Charge circles pulse between radius 5 and 7 every 3 frames.
    const int r = Frame % 6 < 3 ? 5 : 7;
    const unsigned white = MakeColor(255, 255, 255);

    // Emitters along the rail; the second and the tenth have no beam.
    for (int i = 0; i < EmitterCount - 1; ++i) {
        if (i == 1 || i == 9)
            continue;
        // Screen x of emitter i is 96 + 32i, with the outermost two pushed 16 pixels further out:
        // emitter 0 sits at 80 and emitter 5 at 256.
        int e = 96 + 32 * i + (i == 0 ? -16 : 0) + (i == 10 ? 16 : 0);
        for (int j = 0; j < 2; ++j) {
            bool diagonal = j == 1 && (i == 0 || i == 10);
            if (EmitBeam[i][j] == 1) {
                SetBlendMode(BlendAdd, 80);
                int cx = diagonal ? (i == 0 ? 78 : 434) : e;
                int cy = diagonal ? y + 60 : y + 64 - (j == 0 ? 32 : 0);
                DrawCircleShape(cx, cy, r, white, 1);
                DrawCircleShape(cx, cy, 2 * r, white, 1);
            } else if (EmitBeam[i][j] == 2) {
                // Animation 0, 1 and 2 pick source x 64, 80 and 96.
                int src = (EmitAnim[i][j] + 4) * 16;
                if (diagonal)
                    DrawDiagonalBeam(i == 0 ? 56 : 432, y + 55, EmitAnim[i][j], i == 0);
                else if (j == 1)
                    DrawImageRect(e - 8, y + 64, src, 176, 16, 80, Graphic, 1, 0);
                else
                    DrawImageRect(e - 8, y - 48, src, 176, 16, 80, Graphic, 1, 0, 1);
            }
        }
    }

    // The rail, from each end in toward the body.
    if (LeftRail && PosX > left) {
        int m = left;
        for (int p = 0; p < PieceCount && m < PosX; m += PieceWidth[p], ++p) {
            int sx = m - ScrollX;
            if (p == 0) {
                DrawImageRect(sx - 8, y + 16, 0, 32, 56, 64, Graphic, 1, 0);
            } else if (p == 1) {
                DrawImageRect(sx, y + 32, 208, JointOpen[0], 48, 32, Graphic, 1, 0);
                DrawJointBeam(sx, y + 32, ArmBeam[0], ArmWidth[0]);
                ArmX[0] = m + 24;
            } else {
                DrawImageRect(sx, y + 32, 0, 224, 32, 32, Graphic, 1, 0);
            }
        }
    }
    // The right rail's pieces are drawn only while the left rail stands; after the left breaks,
    // just the right end piece is drawn beside the body.
    if (RightRail && LeftRail) {
        int m = right;
        for (int p = 0; p < PieceCount && m > PosX + 80; m -= PieceWidth[p], ++p) {
            int sx = m - PieceWidth[p] - ScrollX;
            if (p == 0) {
                DrawImageRect(sx, y + 16, 56, 32, 56, 64, Graphic, 1, 0);
            } else if (p == 1) {
                DrawImageRect(sx, y + 32, 208, JointOpen[1], 48, 32, Graphic, 1, 1);
                DrawJointBeam(sx, y + 32, ArmBeam[1], ArmWidth[1]);
                ArmX[1] = m - 24;
            } else {
                DrawImageRect(sx, y + 32, 0, 224, 32, 32, Graphic, 1, 0);
            }
        }
    } else if (RightRail) {
        DrawImageRect(x + 98, y + 16, 56, 32, 56, 64, Graphic, 1, 0);
    }

    // Wheels and their clamps.
    SetBlendMode(BlendSub, 128);
    if (LeftRail)
        DrawImageRect(x - 26, y + 32, 48, 160, 8, 32, Graphic, 1, 0);
    if (RightRail)
        DrawImageRect(x + 98, y + 32, 56, 160, 8, 32, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
    DrawImageRect(x - 24, y + 48, WheelSrcX, 0, 32, 32, Graphic, 1, 0);
    DrawImageRect(x + 72, y + 48, WheelSrcX2, 0, 32, 32, Graphic, 1, 0);
    DrawImageRect(x - 56, y, 0, 96, 64, 64, Graphic, 1, 0);
    DrawImageRect(x + 72, y, 0, 96, 64, 64, Graphic, 1, 1);

    // The body, tinted by a hit, with the guard flash over it. Until the mouth and the side beams set their own
    // blend, they draw in whatever mode was left here.
    SetBrightness(TintR, TintG, TintB);
    DrawImageRectRotated(x + 40, y + 44, SrcX, SrcY, 80, 88, 1.0, BodyAngle, Graphic, 1, 0);
    if (GuardFlash >= 1) {
        // The guard flash is scaled by BodyAlpha: 255 and 128 give 128.
        SetBlendMode(BlendGlowSoft, GuardFlash * BodyAlpha / 255);
        DrawImageRectRotated(x + 40, y + 44, SrcX, SrcY, 80, 88, 1.0, BodyAngle, Graphic, 1, 0);
    }
    SetBrightness(255, 255, 255);

    // The mouth's charge grows with ChargeGlow and flickers every 3 frames while the boss lives.
    if (ChargeGlow > 0.1 && Hp > 0) {
        DrawImageRectRotated(x + 40, y + 68, 416, 112, 32, 32, ChargeGlow, 0.0, EffectSheet, 1, 0);
        if (Frame % 6 < 3) {
            SetBlendMode(BlendAdd, 255);
            DrawImageRect(x + 32, y + 56, 240, 232, 16, 24, Graphic, 1, 0);
            DrawImageRectRotated(x + 40, y + 68, 416, 112, 32, 32, ChargeGlow, 0.0, EffectSheet, 1, 0);
        }
        SetBlendMode(BlendNone, 0);
    }

    for (int k = 0; k < 2; ++k) {
        if (SideBeam[k] == 1) {
            SetBlendMode(BlendAdd, 80);
            for (int cx : {x + 7, x + 72}) {
                DrawCircleShape(cx, y + 80, r, white, 1);
                DrawCircleShape(cx, y + 80, 2 * r, white, 1);
            }
        } else if (SideBeam[k] == 2) {
            if (k == 0)
                DrawDiagonalBeam(x - 14, y + 77, SideAnim[k], true);
            else
                DrawDiagonalBeam(x + 70, y + 77, SideAnim[k], false);
        }
    }

    // The mouth flashes while either shot is pending.
    if ((ShotTimer[0] > 0 || ShotTimer[1] > 0) && Frame % 6 < 3) {
        SetBlendMode(BlendAdd, 180);
        DrawImageRect(x + 24, y, 144, 224, 32, 32, Graphic, 1, 0);
    }
    for (int k = 0; k < 2; ++k) {
        int t = ShotTimer[k];
        if (t <= 0)
            continue;
        // Each pending shot shrinks from radius 20 to 1 as it brightens: 255 - 180 = 75 at t 20
        // and 246 at t 1.
        SetBlendMode(BlendAdd, std::max(0, 255 - 9 * t));
        DrawCircleShape(x + 31 + ShotOffX[k], y + 7 + ShotOffY[k], t, white, 1);
    }
    SetBlendMode(BlendNone, 0);
}

void RaiwallGearTask::DrawDiagonalBeam(int x, int y, int step, bool mirrored) const {
    static const int sources[3][4] = {{32, 208, 24, 48}, {64, 96, 24, 72}, {88, 96, 24, 72}};
    // The step is clamped into the three frames of the table.
    const int* s = sources[std::clamp(step, 0, 2)];
    DrawImageRect(x, y, s[0], s[1], s[2], s[3], Graphic, 1, mirrored ? 1 : 0);
}

// A joint's beam: a thin charging line, a full column while it fires, then a fading column. Every column falls
// from the joint to the floor, whatever the rail's height.
void RaiwallGearTask::DrawJointBeam(int x, int y, int phase, int width) const {
    const int top = y + 16;
    const int bottom = FloorY - ScrollY;
    auto column = [&](int x1, int x2) { DrawRectangle(x1, top, x2, bottom, BeamColour, 1); };
    if (phase == 1) {
        if (Frame % 4 < 2) {
            SetBlendMode(BlendAdd, 255);
            DrawImageRect(x + 8, y + 8, 208, 232, 32, 8, Graphic, 1, 0);
            SetBlendMode(BlendAdd, 128);
            column(x + 22, x + 26);
        } else {
            SetBlendMode(BlendAdd, 128);
            column(x + 23, x + 25);
        }
    } else if (phase == 2) {
        SetBlendMode(BlendAdd, 255);
        DrawImageRect(x + 8, y + 8, 208, 232, 32, 8, Graphic, 1, 0);
        SetBlendMode(BlendAdd, 60);
        // Nested columns of half-width 16 down to 2, or 12 down to 2 on alternate 3-frame spans,
        // stack at 60 each so the centre shines brightest.
        for (int n = Frame % 6 >= 3 ? 12 : 16; n >= 2; n -= 2)
            column(x + 24 - n, x + 24 + n);
    } else if (phase == 3) {
        SetBlendMode(BlendAdd, 60);
        // Up to three columns, each 4 narrower: width 10 draws half-widths 10, 6 and 2, and a
        // width of 0 draws one empty column and stops.
        for (int c = 0, m = width; c < 3; ++c, m -= 4) {
            column(x + 24 - m, x + 24 + m);
            if (m < 1)
                break;
        }
    }
    SetBlendMode(BlendNone, 0);
}
