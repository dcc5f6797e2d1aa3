/*
 * Runs a serpent boss: the head is the character, and a long chain of segments trails it between
 * two pillars. It swims across the arena, spirals up and down the pillars, fires turning lasers
 * and tail shots, and when beaten sheds its body and flies into the right pillar. Each Update
 * takes damage, runs one state handler, moves the head by its velocity, then places the head
 * shapes, moves the segments, updates the jaw, rib and tail collision tasks, and moves a solid box
 * that lets the player ride the body. The states share Frame, which EnterState resets, and carry
 * the attack cycle from state to state through NextStop, TurnCount and AtEdge. SegLastX holds a
 * segment's previous x, or its fall speed once it is falling.
 */
#include "bosses/UroboneTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "bosses/TurnLaserTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/QuakeTask.h"
#include "effects/SpawnRandomEffect.h"
#include "enemies/EnemyBulletTask.h"
#include "gimmicks/BridgeTreeTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.141592653589793;
// Guard meter value at or above which the head uses sheet column 0; below it the head switches to
// column 96 with a flash.
constexpr int GuardFull = 48;
constexpr int LaserSe = 41;
// Segments that carry rib colliders; DrawSegment adds rib pieces at the same indices.
constexpr int RibSegments[3] = {17, 35, 53};
constexpr int Tail = UroboneTask::SegmentCount - 1;
// Y the body's solid box is moved to when nothing should stand on it, far above the play area.
constexpr int ParkTop = -1000;

// The head's shapes by its sprite row (side view, then the two turned frames), facing right, as offsets from
// the position: hit circle, hurt circle (x, y, radius) and the two jaw lines (x, y, dx, dy).
struct HeadShapes {
    int Hit[3];
    int Hurt[3];
    int Jaw[2][4];
};
// Row 0 serves SrcY 0, row 1 SrcY 80 and row 2 SrcY 160; PlaceHeadShapes mirrors them about the
// 96-pixel width when the head is flipped.
constexpr HeadShapes Shapes[3] = {
    {{60, 40, 24}, {66, 42, 26}, {{39, 8, 1, 46}, {48, 56, 20, 20}}},
    {{56, 40, 16}, {56, 40, 21}, {{46, 8, 1, 24}, {45, 56, 8, 17}}},
    {{56, 36, 16}, {56, 36, 20}, {{44, 8, 1, 24}, {48, 54, 12, 21}}},
};

// True when a and b lie on opposite sides of line, with a point on the line counting as past it:
// 255.5 to 256 straddles 256, but 256 to 257 does not.
bool Straddles(double a, double b, double line) {
    return (a < line && b >= line) || (a >= line && b < line);
}
} // namespace

// Starts at y -8 moving left at 8 px a frame, with every segment stacked on the head and dragged;
// the solid box starts parked at ParkTop until MoveBodyPlatform places it.
UroboneTask::UroboneTask(int x) : Character(-1, x, -8) {
    Graphic = Current().GetGraphic("urobone");
    SheetStage = Current().StageValue;
    Hp = 60;
    Power = 2;
    Width = 96;
    Height = 80;
    SrcX = 0;
    SrcY = 0;
    HitShape = ShapeCircle;
    Flip = 1;
    VelX = -8.0;
    Persistent = 1;
    BodyBox = AddSolidBox(x, ParkTop, x + 16, ParkTop + 16, BoxSolid, 0, 0);
    for (int i = 0; i < SegmentCount; ++i) {
        SegX[i] = SegLastX[i] = HeadCentreX();
        SegY[i] = HeadCentreY();
        SegState[i] = Dragged;
        SegLayer[i] = 20;
        SegFacing[i] = 1;
        SegCrossed[i] = 0;
    }
    DrawLayer = 20;
    CharRegist(TableEnemy);
}

// Resets ClearEnemyShots, which StartDefeat sets. Unless all tasks are being deleted, each
// collider still held is flagged dead.
UroboneTask::~UroboneTask() {
    ClearEnemyShots = 0;
    // While every task goes at once the colliders may already be gone.
    if (DeletingAllTasks())
        return;
    for (OnlyCollisionTask* collider :
         {JawCollider[0], JawCollider[1], RibCollider[0], RibCollider[1], RibCollider[2], TailCollider})
        if (collider)
            collider->DeadFlag = 1;
}

void UroboneTask::KeptThroughSwitch() {
    ForgetColliders();
}

void UroboneTask::Shift(int dx, int dy) {
    Character::Shift(dx, dy);
    BodyBox = -1;
}

// Drops the pointers without flagging the tasks dead; NoColliders then stops PlaceHeadShapes and
// PlaceBodyColliders from making new ones.
void UroboneTask::ForgetColliders() {
    JawCollider[0] = JawCollider[1] = nullptr;
    RibCollider[0] = RibCollider[1] = RibCollider[2] = nullptr;
    TailCollider = nullptr;
    NoColliders = 1;
}

void UroboneTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// Middle of the 512-pixel view, whose right edge RunSlide takes as ScrollX + 512.
double UroboneTask::ViewCentre() const {
    return ScrollX + 256;
}

// Effect 41 has no handle: the volume is set only where there is one.
void UroboneTask::PlayLaserSound() {
    if (LaserSe < SeCount)
        SetNextPlayVolume(int(SeVolume * 180), SeHandles[LaserSe]);
    PlaySE(LaserSe);
}

void UroboneTask::Update() {
    // When the sheet stage no longer matches the one Draw last loaded, the colliders are
    // forgotten; TailCollider serves as the test that any exist.
    if (Current().StageValue != SheetStage && TailCollider)
        ForgetColliders();
    if (Hp > 0) {
        ProcessDamage(0, nullptr, 0, &GuardMeter, State == Knocked ? 1 : 0, 0, 0);
        // A finishing blow goes straight to Flee, whose first frame runs StartDefeat in this same
        // update. A knock stronger than 6 only counts in the states ordered before Knocked.
        if (BossTakesDamage(*this, GuardMeter, SeSwing2, int(PosX) + 48, int(PosY) + 40))
            EnterState(Flee);
        else if (State < Knocked && KnockY > 6.0) {
            EnterState(Knocked);
        }
    }
    if (FlashTimer > 0)
        --FlashTimer;

    RunState();
    if (State >= Flee && State <= DeathFlight)
        DeathEffects();
    // Velocity is applied after the state handler, so a change a handler makes to VelX or PosX
    // takes effect this same frame.
    PosX += VelX;
    PosY += VelY;
    PlaceHeadShapes();

    TintG = TintB = FlashTimer > 0 ? 128 : 255;
    // SrcX picks the sheet column: 0 while the guard meter is full, 96 once it drops below
    // GuardFull. Each switch restarts GuardFlash at 255, which fades by 8 a frame and so shows for
    // 32 frames.
    if (GuardMeter < GuardFull && SrcX == 0) {
        SrcX = 96;
        GuardFlash = 255;
    } else if (GuardMeter >= GuardFull && SrcX == 96) {
        SrcX = 0;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;

    if (!LaserStance)
        MoveSegments();
    PlaceBodyColliders();
    // Frame / 6 steps through 0, 4, 8, 12, 16, 20; the remap turns this into 0, 4, 8, 12, 8, 4, so
    // the row DrawSegment uses swings back and forth, each step held for 6 frames.
    BodyAnim = ((Frame / 6) % 6) * 4;
    if (BodyAnim == 16)
        BodyAnim = 8;
    else if (BodyAnim == 20)
        BodyAnim = 4;
    MoveBodyPlatform();

    ++Frame;
    // BodyDx is the carry MoveBodyPlatform passes to the player; the states set it anew each
    // frame.
    BodyDx = 0.0;
    DrawRegist();
}

void UroboneTask::RunState() {
    switch (State) {
    case Swim:
        RunSwim();
        break;
    case SpiralDown:
    case SpiralUp:
        RunSpiral();
        break;
    case VerticalLasers:
        RunVerticalLasers();
        break;
    case Brake:
        // Drifts up 1 px a frame while VelX shrinks by 0.775 a frame: from 8 it falls under 0.5
        // after 11 frames. The y reached then becomes the floor that RunHover and RunHop keep to.
        VelY = -1.0;
        VelX *= 0.775;
        if (std::fabs(VelX) < 0.5) {
            VelX = VelY = 0.0;
            LaserCount = 0;
            BodySquash = BobUp = 1;
            HoverFloor = int(PosY);
            EnterState(Hover);
        }
        break;
    case Hover:
        RunHover();
        break;
    case Hop:
        RunHop();
        break;
    case Resume:
        RunResume();
        break;
    case Knocked:
        RunKnocked();
        break;
    case SlideAway:
        RunSlide();
        break;
    case Flee:
        RunFlee();
        break;
    case ShedBody:
        RunShedBody();
        break;
    case Settle:
        RunSettle();
        break;
    case DeathFlight:
        RunDeathFlight();
        break;
    default:
        break;
    }
}

void UroboneTask::RunSwim() {
    // The life gauge is made once, on the first swim.
    if (!GaugeBuilt) {
        new BossLifeGaugeTask(&Hp, Hp, &GuardMeter);
        GaugeBuilt = 1;
    }
    if (Frame == 1 && std::fabs(VelX) > 3)
        PlaySE(30);
    double hc = HeadCentreX();
    // Between the pillars the head eases toward 3 px a frame, 0.2 per frame, in the way it faces;
    // Flip set means facing and moving left.
    if (hc > ArenaLeft && hc < ArenaRight) {
        if (Flip && VelX < -3)
            VelX = std::min(-3.0, VelX + 0.2);
        else if (!Flip && VelX > 3)
            VelX = std::max(3.0, VelX - 0.2);
    }
    BodyDx = VelX;
    const double vc = ViewCentre();
    // Passing a pillar starts a climb: down the left pillar, or up the right one with NextStop 2,
    // so that RunSpiral later brakes into the hover attack.
    if (Flip && hc < ArenaLeft) {
        VelY = 1.6;
        AtEdge = 0;
        TurnCount = 0;
        EnterState(SpiralDown);
    } else if (!Flip && hc > ArenaRight) {
        VelY = -1.6;
        AtEdge = 0;
        TurnCount = 0;
        NextStop = 2;
        EnterState(SpiralUp);
    } else if (NextStop == 1 && VelX < 0 && hc >= vc && hc + VelX < vc) {
        LaserStance = 1;
        NextStop = 0;
        PosX = vc - 48;
        VelX = VelY = 0.0;
        EnterState(VerticalLasers);
    }
}

void UroboneTask::RunSpiral() {
    // The head swings around the pillar's x. Within d of it the side frame shows at full speed;
    // outside it the head accelerates back by 0.8 a frame and shows a turned frame. After four
    // turns d grows from 8 to 32, widening the loops.
    const double d = TurnCount < 4 ? 8 : 32;
    const double hc = HeadCentreX();
    const bool leftPillar = ViewCentre() > hc;
    const double pillar = leftPillar ? ArenaLeft : ArenaRight;
    if (hc < pillar - d) {
        VelX = std::min(8.0, VelX + 0.8);
        SrcY = 80;
    } else if (hc > pillar + d) {
        VelX = std::max(-8.0, VelX - 0.8);
        SrcY = 160;
    } else {
        SrcY = 0;
        VelX = Flip ? -8.0 : 8.0;
    }
    // Coming up the left pillar (after a knock-down) the serpent turns down again at the top.
    bool turnedDown = false;
    if (leftPillar && State == SpiralUp && PosY < 8) {
        AtEdge = 0;
        TurnCount = 0;
        VelY = std::min(1.6, VelY + 0.2);
        turnedDown = true;
    }

    // Leaving a pillar needs AtEdge, the side frame and near full speed away from it: rightward
    // off the left pillar, or leftward off the right one, which sets NextStop 1 for the laser
    // stop. Rising left of the right pillar with NextStop 2 brakes instead.
    if (leftPillar) {
        if (!turnedDown && AtEdge && SrcY == 0 && VelX > 7.2) {
            AtEdge = 0;
            EnterState(Swim);
            return;
        }
    } else if (hc < pillar - d && NextStop == 2 && VelY < 0) {
        AtEdge = 0;
        TurnCount = 0;
        NextStop = 0;
        SegState[Tail] = Dragged;
        VelY = 0.0;
        EnterState(Brake);
        return;
    } else if (AtEdge && SrcY == 0 && VelX < -7.2) {
        NextStop = 1;
        AtEdge = 0;
        EnterState(Swim);
        return;
    }

    // Facing flips whenever velocity points against it; each flip counts as a turn, both for d and
    // for the segment switch in MoveSegments.
    if ((VelX < 0 && !Flip) || (VelX > 0 && Flip)) {
        Flip = Flip ? 0 : 1;
        ++TurnCount;
    }
    // Moving left puts the head on layer 20, drawn before the pillars; moving right puts it on
    // layer 18, drawn after them.
    if (VelX < 0)
        DrawLayer = 20;
    else if (VelX > 0)
        DrawLayer = 18;
    // The climb ends at y 176 going down or y -8 going up, and AtEdge marks this for the exit
    // tests.
    if (VelY > 0 && PosY + VelY >= 176) {
        PosY = 176;
        VelY = 0.0;
        AtEdge = 1;
    } else if (VelY < 0 && PosY + VelY <= -8) {
        PosY = -8;
        VelY = 0.0;
        AtEdge = 1;
    }
    BodyDx = leftPillar ? -8.0 : 8.0;
}

void UroboneTask::RunVerticalLasers() {
    // From frame 2 the head tips down by pi/25 a frame, stopping at -pi/2 after 13 frames.
    if (Frame >= 2 && Frame <= 61)
        HeadAngle = std::max(-Pi / 2, HeadAngle - Pi / 25);
    if (Frame == 22) {
        PlaySE(SeCharge);
        LaserArmed = 1;
    }
    // Four beams fire 45 frames apart, each a vertical turning beam running down from below the
    // head; the charge glow ends with the last one.
    if (Frame == 62 || Frame == 107 || Frame == 152 || Frame == 197) {
        if (Frame == 197)
            LaserArmed = 0;
        PlayLaserSound();
        new TurnLaserTask(int(PosX) + 52, int(PosY) + 56, 16, 48, 4, 2, 0, 9);
    }
    // From frame 243 the head rises pi/18 a frame, is level again after 9 frames, then swims left
    // at 6.
    if (Frame >= 243) {
        HeadAngle += Pi / 18;
        if (HeadAngle > 0) {
            HeadAngle = 0.0;
            AtEdge = 0;
            LaserStance = 0;
            VelX = -6.0;
            EnterState(Swim);
        }
    }
}

void UroboneTask::RunHover() {
    // Frame is sent back to 23 at frame 102, so frames 23 to 102 form an 80-frame loop: the tail
    // shot is charged at 30 and fired at 60, 32 px out from the tail on the side it faces.
    if (Frame >= 24) {
        if (Frame % 80 == 30) {
            PlaySE(SeCharge);
            ShotArmed = 1;
        }
        if (ShotArmed && Frame % 80 == 60) {
            if (SegFacing[Tail])
                new EnemyBulletTask(int(SegX[Tail]) + 32, int(SegY[Tail]), 1.5, 0, 0, Pi / 2);
            else
                new EnemyBulletTask(int(SegX[Tail] - 32), int(SegY[Tail]), 1.5, 0, 1, -Pi / 2);
            PlaySE(28);
            ShotArmed = 0;
        }
    }
    // At frame 54 a laser is charged only if PlayerY + 32 > PosY; otherwise the loop restarts at
    // 23 without one.
    if (Frame == 54) {
        if (PlayerY + 32 > PosY) {
            PlaySE(SeCharge);
            LaserArmed = 1;
        } else {
            Frame = 23;
        }
    }
    // Fires at frame 84 as a horizontal beam of speed -5, which runs left and ends at the given
    // point.
    if (Frame == 84 && LaserArmed) {
        LaserArmed = 0;
        PlayLaserSound();
        VelY = 0.0;
        new TurnLaserTask(int(PosX) + 32, int(PosY) + 44, 16, 48, -5, 1, 0, 9);
        ++LaserCount;
    } else if (Frame < 85) {
        if (LaserArmed) {
            VelY = 0.0;
        } else if (PlayerState == 1 && PlayerX > ArenaRight) {
            VelY = -2.5;
            LaserCount = std::max(LaserCount, 4);
        } else if (PosY + 40 > PlayerY + 28) {
            VelY = -2.5;
        } else if (PosY + 40 < PlayerY + 20) {
            VelY = 2.5;
        } else {
            VelY = 0.0;
        }
        // The step is cut so that y stays between 0 and HoverFloor.
        if (PosY + VelY < 0)
            VelY = -PosY;
        else if (PosY + VelY > HoverFloor)
            VelY = HoverFloor - PosY;
    }
    if (Frame >= 102) {
        if (LaserCount >= 5) {
            ShotArmed = 0;
            EnterState(Hop);
        } else {
            Frame = 23;
        }
    }
}

void UroboneTask::RunHop() {
    if (Frame < 10)
        return;
    // VelY starts at -2.9 on frame 10 and gains 0.1 a frame, so the head rises about 43 px over 29
    // frames before falling; once past 2.5 it drops to 2.0.
    VelY = Frame == 10 ? -3 + 0.1 : VelY + 0.1;
    if (VelY > 2.5)
        VelY = 2.0;
    if (PosY + VelY < 0) {
        PosY = 0.0;
        VelY = 0.0;
    }
    // Landing on HoverFloor ends the squash and climbs the pillar with TurnCount 1 and NextStop 0.
    // The spiral's edge exit then returns to Swim with NextStop 1.
    if (VelY > 0 && PosY + VelY >= HoverFloor) {
        PosY = HoverFloor;
        BodySquash = 0;
        PlaySE(30);
        VelY = -1.6;
        TurnCount = 1;
        AtEdge = 0;
        NextStop = 0;
        EnterState(SpiralUp);
    }
}

void UroboneTask::RunResume() {
    const double hc = HeadCentreX();
    if (Frame >= 20) {
        // On frame 20 the head faces the view centre, judged from its hit point, then eases to 3
        // px a frame that way.
        if (Frame == 20)
            Flip = PosX + HitX >= ViewCentre() ? 1 : 0;
        if (Flip)
            VelX = VelX < -3 ? std::min(-3.0, VelX + 0.2) : std::max(-3.0, VelX - 0.2);
        else
            VelX = VelX > 3 ? std::max(3.0, VelX - 0.2) : std::min(3.0, VelX + 0.2);
        // The platform carries the player only while the player is behind the head.
        double playerCentre = PlayerX + PlayerWidth / 2;
        if ((Flip && playerCentre > hc) || (!Flip && playerCentre < hc))
            BodyDx = VelX;
    }
    // From frame 20, segments more than 32 px inside both pillars go back to being dragged; once
    // the head passes a pillar, every segment does and the head climbs.
    bool leaving = (Flip && hc < ArenaLeft) || (!Flip && hc > ArenaRight);
    if (Frame >= 20 || leaving)
        for (int i = 0; i < SegmentCount; ++i)
            if (leaving || (SegX[i] > ArenaLeft + 32 && SegX[i] < ArenaRight - 32))
                SegState[i] = Dragged;
    if (leaving) {
        VelY = -1.6;
        AtEdge = 0;
        TurnCount = 0;
        EnterState(SpiralUp);
    }
}

void UroboneTask::RunKnocked() {
    VelX = 0.0;
    // Knocked holds Frame at 0 and drops the head at KnockY, or at 12 when KnockY is under 3,
    // until it passes y 175.
    BodySquash = LaserStance = LaserArmed = ShotArmed = 0;
    Frame = 0;
    if (PosY <= 175) {
        VelY = KnockY < 3 ? 12 : KnockY;
        return;
    }
    PosY = 176;
    // SegFacing is set on segments last moving left. If 10 or more of the first 19 are set, the
    // head slides right at 6 with Flip 1; otherwise it slides left.
    int facingLeft = 0;
    for (int i = 0; i <= 18; ++i)
        facingLeft += SegFacing[i] ? 1 : 0;
    if (facingLeft > 9) {
        VelX = 6.0;
        Flip = 1;
    } else {
        VelX = -6.0;
        Flip = 0;
    }
    for (int32_t& state : SegState)
        state = Dragged;
    SrcY = 0;
    DrawLayer = 18;
    VelY = 0.0;
    EnterState(SlideAway);
}

void UroboneTask::RunSlide() {
    // Speed falls 5% a frame: from 6 it drops under 0.25 after 62 frames. Past a screen edge the
    // step is undone before Update applies VelX, so the head stays in view.
    VelX *= 0.95;
    double hitCentre = PosX + HitX;
    if ((VelX < 0 && hitCentre < ScrollX) || (VelX > 0 && hitCentre > ScrollX + 512))
        PosX -= VelX;
    // The tilt returns to level by pi/12 a frame.
    if (HeadAngle > 0)
        HeadAngle = std::max(0.0, HeadAngle - Pi / 12);
    else if (HeadAngle < 0)
        HeadAngle = std::min(0.0, HeadAngle + Pi / 12);
    if (std::fabs(VelX) < 0.25) {
        VelX = VelY = 0.0;
        TurnCount = 0;
        AtEdge = 0;
        EnterState(Resume);
    }
}

void UroboneTask::StartDefeat() {
    // Clearing HitShape makes PlaceHeadShapes and PlaceBodyColliders set every collider to
    // ShapeNone. The head then heads toward x 6400 at 4, and every segment is carried so the body
    // follows it.
    ClearEnemyShots = 1;
    HitShape = ShapeNone;
    GeneratorsEnabled = 0;
    PlaySE(31);
    new QuakeTask(40, 0, 4, 0);
    // PendingSubMap is set only while it still holds -1.
    if (PendingSubMap == -1)
        PendingSubMap = 1;
    RequestHitStop(15);
    VelX = HeadCentreX() < 6400 ? 4.0 : -4.0;
    VelY = -1.0;
    BodySquash = 0;
    BobUp = 1;
    ShotArmed = LaserArmed = LaserStance = 0;
    for (int32_t& state : SegState)
        state = Carried;
}

void UroboneTask::RunFlee() {
    if (Frame == 0)
        StartDefeat();
    if (Frame == 1) {
        Flip = VelX < 0 ? 1 : 0;
        SrcY = 0;
    }
    // A rising head stops at y 40; one beaten above that line has passed it already and stops where it is.
    if (VelY < 0 && PosY + VelY < 40) {
        PosY = std::min(PosY, 40.0);
        VelY = 0.0;
    }
    double hc = HeadCentreX();
    // Once the head centre passes x 6400 in its direction of travel, the arena bounds become 6400
    // to 6912 and the body is shed.
    if (Frame >= 1 && ((VelX > 0 && hc > 6400) || (VelX < 0 && hc < 6400))) {
        ArenaLeft = 6400;
        ArenaRight = 6912;
        EnterState(ShedBody);
    }
}

void UroboneTask::RunShedBody() {
    // Bobs between y 8 and y 88 with a pull of 0.1 a frame, speed capped at 1.1, while weaving 24
    // px either side of x 6400, as RunSpiral does round a pillar.
    if (PosY + VelY < 8)
        BobUp = 0;
    else if (PosY + VelY > 88)
        BobUp = 1;
    VelY = std::clamp(VelY + (BobUp ? -0.1 : 0.1), -1.1, 1.1);
    double hc = HeadCentreX();
    if (hc < 6376) {
        VelX = std::min(4.0, VelX + 0.2);
        SrcY = 80;
    } else if (hc > 6424) {
        VelX = std::max(-4.0, VelX - 0.2);
        SrcY = 160;
    } else {
        SrcY = 0;
        VelX = Flip ? -4.0 : 4.0;
    }
    Flip = VelX < 0 ? 1 : 0;
    // From frame 100, on every third frame (frames 102 to 279, at most 60 times), the outermost
    // segment not yet falling starts falling from rest; segment 0 never falls.
    if (Frame >= 100 && Frame % 3 == 0)
        for (int i = Tail; i >= 1; --i)
            if (SegState[i] != Falling) {
                SegState[i] = Falling;
                SegLastX[i] = 0.0;
                break;
            }
    if (Frame == 281)
        EnterState(Settle);
}

void UroboneTask::RunSettle() {
    bool xStopped = false, yStopped = false;
    // Moves left at up to 3 until the head centre is at or left of 6344, then damps by 0.9; y
    // likewise rises to 8, then damps. Once both are stopped in the same frame, the death flight
    // starts.
    if (HeadCentreX() > 6344) {
        VelX = std::max(-3.0, VelX - 0.2);
    } else {
        VelX *= 0.9;
        if (std::fabs(VelX) < 0.5) {
            VelX = 0.0;
            xStopped = true;
        }
    }
    if (PosY > 8) {
        VelY = std::max(-2.5, VelY - 0.2);
    } else {
        VelY *= 0.9;
        if (std::fabs(VelY) < 0.5) {
            VelY = 0.0;
            yStopped = true;
        }
    }
    // Every 8 frames the head turns toward facing left: through the turned frame 160, then Flip,
    // then the side frame.
    if (Frame % 8 == 0) {
        if (Flip) {
            SrcY = 0;
        } else if (SrcY == 0) {
            SrcY = 160;
        } else {
            Flip = 1;
        }
    }
    if (xStopped && yStopped)
        EnterState(DeathFlight);
}

void UroboneTask::RunDeathFlight() {
    // On frame 2 the push toward (6560, 112) at 0.2 is worked out once and kept in Scratch; it is
    // added each frame while VelX is under 6.
    if (Frame == 2) {
        Vec2 v = VelocityToward(HeadCentreX(), HeadCentreY(), 6560, 112, 0.2);
        Scratch[0] = v.X;
        Scratch[1] = v.Y;
    }
    if (Frame == 14)
        PlaySE(30);
    if (Frame > 14 && SrcY == 0)
        HeadAngle += Pi / 180;
    if (VelX < 6) {
        VelX += Scratch[0];
        VelY += Scratch[1];
    }
    // Every 8 frames the head turns toward facing right through frame 80, the mirror of RunSettle.
    if (Frame % 8 == 0) {
        if (!Flip) {
            SrcY = 0;
        } else if (SrcY == 0) {
            SrcY = 80;
        } else {
            Flip = 0;
        }
    }
    // At x 6560, the right pillar's inner edge, the head leaves a bridge tree at the pillar, an
    // explosion, a quake and a 512 by 320 attack area, then asks for a map switch with KeepTasks
    // set and removes itself.
    if (HeadCentreX() + VelX > 6560) {
        new BridgeTreeTask(6584, 104);
        SpawnBigExplosion(int(HeadCentreX()), int(HeadCentreY()), DrawLayer - 1);
        PlaySE(32);
        new QuakeTask(60, 0, 4, 1);
        new WideAtkCollisionTask(0, 0, 512, 320, 2);
        KeepTasks = 1;
        GameMode = ModeSwitchMap;
        DeadFlag = 1;
    }
}

void UroboneTask::DeathEffects() {
    if (State <= Settle && HeadAngle < 0)
        HeadAngle = std::min(0.0, HeadAngle + Pi / 18);
    // AuxX keeps the head's x from before this frame's move; during defeat MoveSegments places
    // segment 0 at AuxX + 48.
    AuxX = PosX;
    AuxY = PosY;
    if (State >= ShedBody)
        DrawLayer = Flip ? 20 : 18;
    const int layer = DrawLayer - 1;
    if (Frame % 4 == 2)
        SpawnRandomEffect(int(PosX) + 8, int(PosY) + 8, 80, 64, 0, layer, nullptr, nullptr, 16);
    // Every fourth segment from 0 to 56 smokes once each 13 frames, on the frame where i % 13
    // equals Frame % 13, so at most two smoke in any frame.
    for (int i = 0; i <= 56; i += 4)
        if (i % 13 == Frame % 13)
            SpawnRandomEffect(int(SegX[i]) - 8, int(SegY[i]) - 8, 16, 16, 0, layer, nullptr, nullptr, 16);
    if (State <= Settle && Frame % 16 == 2)
        PlaySE(SeDragon);
}

void UroboneTask::PlaceHeadShapes() {
    // The shapes are recomputed only while the head can be hit; after that the last JawLine values
    // stay and the jaw colliders are switched to ShapeNone.
    if (HitShape != ShapeNone) {
        HitShape = ShapeCircle;
        const HeadShapes& shape = Shapes[SrcY == 80 ? 1 : SrcY == 160 ? 2 : 0];
        const bool mirror = Flip != 0;
        // Flipping mirrors across the 96-pixel sprite: x becomes 96 - x and the jaw's dx changes
        // sign, so the side row's hit circle moves from x 60 to x 36.
        auto mx = [&](int x) { return mirror ? 96 - x : x; };
        double hitX = mx(shape.Hit[0]), hitY = shape.Hit[1];
        double hurtX = mx(shape.Hurt[0]), hurtY = shape.Hurt[1];
        double jaw[2][4];
        for (int j = 0; j < 2; ++j) {
            jaw[j][0] = mx(shape.Jaw[j][0]);
            jaw[j][1] = shape.Jaw[j][1];
            jaw[j][2] = mirror ? -shape.Jaw[j][2] : shape.Jaw[j][2];
            jaw[j][3] = shape.Jaw[j][3];
        }
        // A tilt turns each point by HeadAngle about (48, 40), the sprite's middle. Each jaw line
        // is turned by both its ends, then turned back into deltas. Tilts within 0.01 are ignored.
        if (std::fabs(HeadAngle) > 0.01) {
            auto turn = [&](double& x, double& y) {
                Vec2 p = RotatePoint(x, y, 48, 40, HeadAngle);
                x = p.X;
                y = p.Y;
            };
            turn(hitX, hitY);
            turn(hurtX, hurtY);
            for (auto& line : jaw) {
                double endX = line[0] + line[2], endY = line[1] + line[3];
                turn(line[0], line[1]);
                turn(endX, endY);
                line[2] = endX - line[0];
                line[3] = endY - line[1];
            }
        }
        HitX = int(hitX);
        HitY = int(hitY);
        HitW = shape.Hit[2];
        HurtX = int(hurtX);
        HurtY = int(hurtY);
        HurtW = shape.Hurt[2];
        // JawLine is indexed as [coordinate][jaw].
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 4; ++k)
                JawLine[k][j] = int(jaw[j][k]);
    }
    const bool alive = HitShape != ShapeNone;
    for (int j = 0; j < 2; ++j) {
        int x = int(PosX) + JawLine[0][j], y = int(PosY) + JawLine[1][j];
        if (JawCollider[j])
            JawCollider[j]->SetRect(x, y, JawLine[2][j], JawLine[3][j], alive ? ShapeSegment : ShapeNone);
        else if (alive && !NoColliders)
            JawCollider[j] = new OnlyCollisionTask(x, y, JawLine[2][j], JawLine[3][j], ShapeSegment, TableEnemyShot, 0,
                                                   Power, 0, nullptr, nullptr, 0);
    }
}

void UroboneTask::MoveSegments() {
    if (BodySquash) {
        // Each segment above y 215 takes its share of the head's rise or fall toward the line y 216; one lying at
        // 215 or below is down on the floor and stays there.
        double span = 216 - (HeadCentreY() - VelY);
        // span is the head centre's previous distance above y 216, and zero would divide by zero.
        // With span 100 and VelY -2.5, a segment at y 166 moves -1.25 and one level with the head
        // moves the full -2.5; none is raised above y 40.
        if (span == 0)
            return;
        for (int i = 0; i < SegmentCount; ++i)
            if (SegY[i] < 215)
                SegY[i] = std::max(40.0, SegY[i] + VelY * (216 - SegY[i]) / span);
        return;
    }
    const double vc = ViewCentre();
    // While alive, a segment whose x crossed the view centre or a pillar line since last frame is
    // flagged, and SegLastX keeps its previous x.
    if (State < Flee) {
        for (int i = 0; i < SegmentCount; ++i) {
            if (Straddles(SegLastX[i], SegX[i], vc) || Straddles(SegLastX[i], SegX[i], ArenaLeft) ||
                Straddles(SegLastX[i], SegX[i], ArenaRight))
                SegCrossed[i] = 1;
            SegLastX[i] = SegX[i];
        }
    }
    // Tail to head: each segment reads its inner neighbour before that one moves.
    for (int i = Tail; i >= 0; --i) {
        const double innerX = i == 0 ? HeadCentreX() : SegX[i - 1];
        const double innerY = i == 0 ? HeadCentreY() : SegY[i - 1];
        switch (SegState[i]) {
        case Carried:
            // In Swim, carried segments from 18 on sit off their inner neighbour, away from the
            // view centre, by (i - 17) * 0.025 px: segment 37 sits 0.5 px off.
            if (State == Swim && i >= 18) {
                double away = std::min((i - 17) * 0.025, 8.0);
                SegX[i] = SegX[i] < vc ? innerX - away : innerX + away;
                SegY[i] = innerY;
            } else if (State < Flee) {
                SegX[i] = innerX;
                SegY[i] = innerY;
            } else {
                // During defeat each segment takes the x its inner neighbour stored in SegLastX
                // and that neighbour's y; segment 0 follows AuxX + 48 and PosY + 40.
                SegLastX[i] = SegX[i];
                SegX[i] = i == 0 ? AuxX + 48 : SegLastX[i - 1];
                SegY[i] = i == 0 ? PosY + 40 : SegY[i - 1];
            }
            break;
        case Falling:
            // A falling segment drops by its stored speed, which grows 0.1 a frame up to 5; it
            // stops once 560 px below the view top.
            if (SegY[i] < ScrollY + 560) {
                SegY[i] += SegLastX[i];
                SegLastX[i] = std::min(5.0, SegLastX[i] + 0.1);
            }
            break;
        default:
            SegY[i] = innerY;
            break;
        }
    }
    // Head to tail: pull the dragged ones along and switch what crossed a line.
    for (int i = 0; i < SegmentCount; ++i) {
        const double innerX = i == 0 ? HeadCentreX() : SegX[i - 1];
        // Going head to tail, each dragged segment's x is kept within 8 px of its neighbour's new
        // x, so the slack is taken up down the chain.
        if (SegState[i] == Dragged)
            SegX[i] = std::clamp(SegX[i], innerX - 8, innerX + 8);
        // A flagged dragged segment more than 16 px outside a pillar becomes carried. After four
        // turns, a flagged carried one above y 40 or below y 208 becomes dragged again.
        if (State < Flee && SegCrossed[i]) {
            if (SegState[i] == Dragged && (SegX[i] < ArenaLeft - 16 || SegX[i] > ArenaRight + 16)) {
                SegState[i] = Carried;
                SegCrossed[i] = 0;
            } else if (SegState[i] == Carried && TurnCount >= 4 && (SegY[i] > 208 || SegY[i] < 40)) {
                SegState[i] = Dragged;
                SegCrossed[i] = 0;
            }
        }
        // A falling segment keeps its fall speed in SegLastX, which its x always exceeds: the shed bones fall in
        // front of the pillars.
        if (SegX[i] < SegLastX[i]) {
            SegLayer[i] = 20;
            if (SegState[i] == Carried)
                SegFacing[i] = 1;
        } else if (SegX[i] > SegLastX[i]) {
            SegLayer[i] = 18;
            if (SegState[i] == Carried)
                SegFacing[i] = 0;
        }
        // Before Resume, a segment that moved less than 0.2 px is nudged 0.5 px toward the view
        // centre.
        if (State < Resume && std::fabs(SegX[i] - SegLastX[i]) < 0.2)
            SegX[i] += SegX[i] < vc ? 0.5 : -0.5;
    }
}

void UroboneTask::PlaceBodyColliders() {
    // Each rib collider is a 46 px vertical line centred on its segment, 2 px toward the side it
    // faces. The tail box is 8 px high and sits ahead of the tail end: 28 wide, or 14 while the
    // last Draw showed the short tail.
    const bool alive = HitShape != ShapeNone;
    for (int k = 0; k < 3; ++k) {
        int s = RibSegments[k];
        int x = int(SegX[s]) + (SegFacing[s] ? 2 : -2);
        int y = int(SegY[s]) - 23;
        if (RibCollider[k])
            RibCollider[k]->SetRect(x, y, 0, 46, alive ? ShapeSegment : ShapeNone);
        else if (!NoColliders)
            RibCollider[k] =
                new OnlyCollisionTask(x, y, 0, 46, ShapeSegment, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
    }
    int w = TailShort ? 14 : 28;
    int x = SegFacing[Tail] ? int(SegX[Tail]) + 8 : int(SegX[Tail]) - w - 8;
    int y = int(SegY[Tail]) - 4;
    if (TailCollider)
        TailCollider->SetRect(x, y, w, 8, alive ? ShapeBox : ShapeNone);
    else if (!NoColliders)
        TailCollider = new OnlyCollisionTask(x, y, 22, 8, ShapeBox, TableEnemyShot, 0, Power, 0, nullptr, nullptr, 0);
}

void UroboneTask::ParkBodyBox() {
    // Indices below 1 mean there is no box; parking keeps the box's x and lifts it to ParkTop.
    if (BodyBox < 1)
        return;
    const SolidBox& box = SolidBoxes[BodyBox];
    MoveSolidBox(BodyBox, box.Left, ParkTop, box.Right, ParkTop + 16, false);
}

// The body lying along the top (y 24) or the bottom (y 208) of the arena is a platform. Without a box (the table
// was full when the serpent came) there is nothing to move or ride.
void UroboneTask::MoveBodyPlatform() {
    if (BodyBox < 1)
        return;
    if (Hp < 1 || State == Knocked) {
        ParkBodyBox();
        return;
    }
    // The top row is tried first, and only one row gets the box. The first segment within 4 px of
    // the row (with y - 8) anchors it, and the segment on that row farthest from it in x sets the
    // other end; the box reaches 8 px past each.
    for (int row : {24, 208}) {
        int first = -1;
        for (int i = 0; i < SegmentCount && first < 0; ++i)
            if (std::fabs(SegY[i] - 8 - row) <= 4)
                first = i;
        if (first < 0) {
            ParkBodyBox();
            continue;
        }
        int far = first;
        for (int i = first + 1; i < SegmentCount; ++i)
            if (std::fabs(SegY[i] - 8 - row) <= 4 &&
                std::fabs(SegX[i] - SegX[first]) > std::fabs(SegX[far] - SegX[first]))
                far = i;
        int left = int(std::min(SegX[first], SegX[far])) - 8;
        int right = int(std::max(SegX[first], SegX[far])) + 8;
        // On the top row the box stays between x 6260 and 6556, 4 px inside the pillars' inner
        // edges at 6256 and 6560.
        if (row == 24) {
            left = std::clamp(left, 6260, 6556);
            right = std::clamp(right, 6260, 6556);
        }
        MoveSolidBox(BodyBox, left, row, right, row + 16, true);
        break;
    }
    // The player is not carried in player states 12 or 13 near the left pillar, nor when the box's
    // Dx is 20 or more either way.
    if ((PlayerState == 12 || PlayerState == 13) && PlayerX < ArenaLeft + 32)
        return;
    const SolidBox& box = SolidBoxes[BodyBox];
    if (box.Dx > -20 && box.Dx < 20)
        CarryPlayer(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top, BodyDx, 0, 0);
}

void UroboneTask::Draw() {
    if (Current().StageValue != SheetStage) {
        Graphic = Current().GetGraphic("urobone");
        SheetStage = Current().StageValue;
    }
    if (DeadFlag)
        return;
    // Layer 20 goes first, then the pillars, then layer 18, so layer 18 covers the pillars. In the
    // turned frame 160 the head is drawn under its layer's segments; in the other frames it is
    // drawn over them.
    for (int layer : {20, 18}) {
        if (DrawLayer == layer && SrcY == 160)
            DrawHead();
        DrawSegmentPass(layer);
        if (DrawLayer == layer && SrcY <= 80)
            DrawHead();
        if (layer == 20)
            DrawPillars();
    }
    DrawChargeGlow();
}

void UroboneTask::DrawHead() {
    SetBrightness(TintR, TintG, TintB);
    const int cx = int(HeadCentreX()) - ScrollX, cy = int(HeadCentreY()) - ScrollY;
    DrawImageRectRotated(cx, cy, SrcX, SrcY, 96, 80, 1.0, HeadAngle, Graphic, 1, Flip);
    // While GuardFlash is positive, a second soft glow copy with that strength marks the guard
    // change.
    if (GuardFlash > 0) {
        SetBlendMode(BlendGlowSoft, GuardFlash);
        DrawImageRectRotated(cx, cy, SrcX, SrcY, 96, 80, 1.0, HeadAngle, Graphic, 1, Flip);
    }
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendNone, 0);
}

// Segments near the right pillar or just right of the left one go first, in ascending order; the rest follow
// from the tail inward.
void UroboneTask::DrawSegmentPass(int layer) {
    // Only odd segments are drawn.
    auto early = [this](int i) { return SegX[i] > ArenaRight || (SegX[i] >= ArenaLeft && SegX[i] <= ArenaLeft + 80); };
    for (int i = 1; i < SegmentCount; i += 2)
        if (SegLayer[i] == layer && early(i))
            DrawSegment(i);
    for (int i = Tail; i >= 1; i -= 2)
        if (SegLayer[i] == layer && !early(i))
            DrawSegment(i);
}

void UroboneTask::DrawSegment(int i) {
    const int x = int(SegX[i]) - ScrollX, y = int(SegY[i]) - ScrollY;
    const int mirror = SegFacing[i];
    // When the segment two further along is more than 14 px away in x, an extra joint piece covers
    // the gap.
    if (i < Tail - 1 && std::fabs(SegX[i] - SegX[i + 2]) > 14)
        DrawImageRect(x - 8, y - 8, 192, 16, 16, 16, Graphic, 1, mirror);
    if (i == Tail) {
        TailShort = 0;
        bool nearPillar = std::fabs(SegX[i] - ArenaLeft) <= 32 || std::fabs(SegX[i] - ArenaRight) <= 32;
        // The full tail shows unless the tail is carried outside Resume and away from the pillars.
        // In that case a 16 px wide squeezed tail is drawn, and TailShort halves the tail
        // collider's width in the next Update.
        if (!(SegState[i] == Carried && State != Resume) || nearPillar) {
            DrawImageRect(x - 8, y - 8, 192, 16, 16, 16, Graphic, 1, mirror);
            DrawImageRect(mirror ? x + 8 : x - 40, y - 16, 192, 64, 32, 32, Graphic, 1, mirror);
        } else if (mirror) {
            DrawImageRectStretched(x + 6, y - 16, x + 22, y + 16, 224, 64, 32, 32, Graphic, 1);
            TailShort = 1;
        } else {
            DrawImageRectStretched(x - 22, y - 16, x - 6, y + 16, 192, 64, 32, 32, Graphic, 1);
            TailShort = 1;
        }
        if (ShotArmed) {
            // The charge swells from the frame it was armed until the shot.
            int r = 2 + std::max(0, (Frame % 80) - 30) / 6;
            int gx = mirror ? x + 32 : x - 32;
            SetBlendMode(BlendAdd, 80);
            DrawCircleShape(gx, y, r, MakeColor(255, 255, 255), 1);
            DrawCircleShape(gx, y, 2 * r, MakeColor(255, 255, 255), 1);
            SetBlendMode(BlendNone, 0);
        }
    }
    // Segment 1 takes its piece from column 208, the rest from column 192.
    DrawImageRect(x - 8, y - 8, i == 1 ? 208 : 192, 32, 16, 16, Graphic, 1, mirror);
    DrawImageRect(x - 8, y - 2, 192, BodyAnim, 16, 4, Graphic, 1, mirror);
    if (i == 17 || i == 35 || i == 53) {
        DrawImageRect(x - 8, y - 32, 224, 32, 16, 24, Graphic, 1, mirror);
        DrawImageRect(x - 8, y + 8, 240, 32, 16, 24, Graphic, 1, mirror);
    }
}

void UroboneTask::DrawPillars() {
    // Each pillar is 48 px wide, centred on its x, and built from 16 px rows down to y 224: nine
    // shaft pieces, two joint pieces, three lower pieces and a base.
    for (int pillar : {6232, 6584}) {
        const int x = pillar - 24 - ScrollX;
        auto piece = [&](int y, int row) { DrawImageRect(x, y - ScrollY, 192, row, 48, 16, Graphic, 1, 0); };
        for (int y = 0; y <= 128; y += 16)
            piece(y, 96);
        piece(144, 112);
        piece(160, 128);
        for (int y = 176; y <= 208; y += 16)
            piece(y, 144);
        piece(224, 160);
    }
}

void UroboneTask::DrawChargeGlow() {
    if (!LaserArmed || Hp <= 0)
        return;
    SetBlendMode(BlendAdd, 160);
    // In the vertical stance the glow sits at (52, 64) from the head and upright; otherwise it
    // sits at (24, 44), turned pi/2.
    const bool down = State == VerticalLasers;
    const int cx = int(PosX) + (down ? 52 : 24) - ScrollX;
    const int cy = int(PosY) + (down ? 64 : 44) - ScrollY;
    // A second pass, 10% smaller, is added in the latter half of each 6-frame cycle, and the scale
    // steps between 1.0 and 1.2 every 4 frames.
    const int passes = Frame % 6 >= 3 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        double scale = 1 - 0.1 * pass + 0.2 * ((Frame / 4) % 2);
        DrawImageRectRotated(cx, cy, 192, 224, 16, 32, scale, down ? 0.0 : Pi / 2, CommonSheet, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
