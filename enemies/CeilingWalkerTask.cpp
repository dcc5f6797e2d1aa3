/*
 * Builds a small robot that fades in, then walks its floor or ceiling, turning at walls and ledges
 * no more than once every TurnPause frames and otherwise stopping. A floor walker near the player
 * stops, charges and lobs two arched bullets. A ceiling walker above the player curls up, drops,
 * rotates upright as it falls, and on landing becomes a floor walker 16 pixels taller. Update
 * takes hits, runs the state machine, moves against the map and any conveyor, then sets hit and
 * hurt boxes from the current pose. Variant picks the box sizes, probe heights, belt direction and
 * vertical mirroring.
 */
#include "enemies/CeilingWalkerTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyArchBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int TurnPause = 40; // frames between two turns; a second wall or ledge sooner only stops it
constexpr int LegsY = 176;
constexpr int SeLob = 28;
} // namespace

CeilingWalkerTask::CeilingWalkerTask(int x, int y, int variant, int32_t* liveCounter)
    : Character(47, x, y), Variant(variant), Angle(variant != 0 ? Pi : 0.0) {
    Graphic = Current().GetGraphic("enemy5");
    Hp = 1;
    Power = 2;
    Width = 48;
    Height = OnCeiling() ? 48 : 64;
    SrcX = 0;
    SrcY = OnCeiling() ? 128 : 0;
    // It cannot be hit until Materialise lifts its alpha above 50.
    HitShape = ShapeNone;
    HitX = 12;
    HitY = 12;
    HitW = 24;
    Flip = PlayerX > x ? 0 : 1;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

CeilingWalkerTask::~CeilingWalkerTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

bool CeilingWalkerTask::LowPose() const {
    // Crouched poses are every row from 128 down (the ceiling rows) and the first two frames of
    // row 0.
    return SrcY >= 128 || (SrcY == 0 && (SrcX == 0 || SrcX == 48));
}

int CeilingWalkerTask::FootProbeY() const {
    int y = TruncatePosition(PosY);
    // With Height 64 and y 100 the floor probe reads y 167; a ceiling walker at y 100 reads y 97.
    return OnCeiling() ? y - 3 : y + Height + 3;
}

void CeilingWalkerTask::EnterState(int32_t next, int32_t frame) {
    State = next;
    // Walk is entered at Frame 110, so the Attack test (Frame > 120) can pass after about 10
    // frames of walking.
    Frame = frame;
}

void CeilingWalkerTask::FacePlayer() {
    Flip = PlayerX > PosX ? 0 : 1;
}

void CeilingWalkerTask::Turn(bool movedLeft) {
    // Turning sets the reverse direction at speed 1 and restarts TurnTimer.
    VelX = movedLeft ? 1.0 : -1.0;
    Flip = movedLeft ? 0 : 1;
    TurnTimer = 0;
}

void CeilingWalkerTask::Update() {
    if (!Reaction().LoseTakenBox())
        TakeHits();
    if (FlashTimer > 0)
        --FlashTimer;
    RunState();
    // Materialising does not move; stunned walkers stay in place.
    if (State >= Walk && State != Stunned)
        Move();
    SetPoseBoxes();
    ++TurnTimer;
    Reaction().FinishUpdate({8, 0, 40, BoxBottom()}, {8, 0, 32});
}

void CeilingWalkerTask::TakeHits() {
    if (Hp <= 0)
        return;
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    // Contact is measured with a box that matches the pose; a crouched floor walker's box starts
    // 24 down, over its lower body.
    if (!LowPose())
        Contact = Current().BoxHitsSolid(x + 13, y + 8, 22, OnCeiling() ? 45 : 53, false, 0);
    else
        Contact = Current().BoxHitsSolid(x + 13, Height == 64 ? y + 24 : y + 8, 22, 37, false, 0);

    // The state from before the hit is kept so a stun can return to it.
    int32_t before = State;
    EnemyHitRules rules;
    rules.StunBox = {8, 0, 40, BoxBottom()};
    switch (Reaction().TakeHits(rules)) {
    case EnemyHit::Stunned:
        StateBeforeStun = before;
        break;
    case EnemyHit::KnockedDown:
        // Knocked down, it leaves its surface so Move lets it fall.
        ReleaseLiveCount(LiveCounter);
        OnSurface = 0;
        break;
    default:
        break;
    }
}

void CeilingWalkerTask::RunState() {
    switch (State) {
    case Materialise:
        // Alpha grows 18 a frame, reaching 255 on the 15th frame; above 180 the unfold frame
        // advances every 4 frames.
        Alpha = std::min(Alpha + 18, 255);
        if (Alpha > 180 && Frame % 4 == 0 && SrcX < 144)
            SrcX += 48;
        if (Alpha > 50) {
            HitShape = ShapeBox;
            Appearing = 1;
        }
        if (Alpha == 255 && SrcX == 144) {
            Appearing = 0;
            EnterState(Walk, 110);
            FacePlayer();
        }
        break;

    case Walk:
        if (OnSurface)
            VelX = Flip ? -1.0 : 1.0;
        if (!OnCeiling()) {
            // A floor walker attacks after its first walking frames while the player is within 80
            // pixels vertically and 144 horizontally; a ceiling walker drops when the player is
            // within 88 pixels horizontally and more than 40 pixels below it.
            if (Frame > 120 && Health > 0 && std::fabs(PlayerY - PosY) < 80 && std::fabs(PlayerX - PosX) < 144) {
                VelX = 0.0;
                EnterState(Attack);
            }
        } else if (Health > 0 && std::fabs(PlayerX - PosX) < 88 && PlayerY > PosY + 40) {
            VelX = 0.0;
            EnterState(CurlUp);
        }
        // Losing its surface in any walking case makes it curl up and fall.
        if (!OnSurface) {
            VelX = 0.0;
            EnterState(CurlUp);
        }
        break;

    case CurlUp:
        // From the attack row it jumps to frame 144 of row 0 so it can fold back from there.
        if (SrcY == 64) {
            SrcX = 144;
            SrcY = 0;
        }
        // It folds back one 48-pixel frame every other frame; at 0 it starts falling.
        if (SrcX > 0 && Frame % 2 == 1)
            SrcX -= 48;
        if (SrcX <= 0) {
            OnSurface = 0;
            EnterState(Fall);
        }
        break;

    case Fall:
        VelY = std::min(VelY + 0.4, 6.0);
        if (OnCeiling()) {
            Rotated = 1;
            // Turning Pi/10 a frame, a ceiling walker is upright after 10 frames.
            Angle = std::max(Angle - Pi / 10, 0.0);
        }
        // It lands only once it is both on a surface and within half a degree of upright; a floor
        // walker is already at angle 0.
        if (OnSurface && std::fabs(Angle) < Pi / 360) {
            if (OnCeiling()) {
                // Upright again: the same feet, a taller body.
                PosY -= 16;
                Variant = 0;
                Angle = 0.0;
                Rotated = 0;
                Height = 64;
                SrcY = 0;
            }
            EnterState(Unfold);
        }
        break;

    case Unfold:
        if (OnSurface && Frame % 4 == 0 && SrcX < 144)
            SrcX += 48;
        if (SrcX >= 144) {
            EnterState(Walk, 110);
            FacePlayer();
        } else if (!OnSurface) {
            EnterState(CurlUp);
        }
        break;

    case Attack:
        // Timeline: crouch at Frame 1, charge from 5, lob at 43, lower the arms at 51, and walk
        // again at 55; losing its footing at any point makes it curl up.
        if (Frame == 1) {
            SrcX = 0;
            SrcY = 64;
        }
        if (Frame == 5) {
            SrcX = 48;
            Charging = 1;
            PlaySE(SeCharge);
        }
        if (Frame == 43) {
            Charging = 0;
            PlaySE(SeLob);
            Lob();
        }
        if (Frame == 51)
            SrcX = 0;
        if (Frame == 55) {
            SrcX = 144;
            SrcY = 0;
            EnterState(Walk);
        }
        if (!OnSurface) {
            Charging = 0;
            EnterState(CurlUp);
        }
        break;

    case KnockedDown:
        Charging = 0;
        SrcX = 192;
        SrcY = OnCeiling() ? 128 : 0;
        DrawLayer = BlinkLayer(Frame, 16);
        Reaction().KnockedDownStep(OnSurface, 5.9);
        break;

    case BurnOut:
        if (Frame >= 16) {
            SrcX = 192;
            SrcY = OnCeiling() ? 176 : 64;
        }
        Reaction().BurnOutStep(Flames, {8, 8, 32, OnCeiling() ? 32 : 48}, 15, 16);
        break;

    case Stunned:
        Charging = 0;
        // When the stun ends it resumes the state saved in TakeHits; meanwhile a floor walker
        // unfolds step by step.
        if (Reaction().StunnedStep(ShapeBox)) {
            Appearing = 0;
            EnterState(StateBeforeStun);
        } else if (!OnCeiling() && Frame % 4 == 0 && SrcX < 144) {
            SrcX += 48;
        }
        break;

    default:
        break;
    }
}

void CeilingWalkerTask::Lob() {
    int x = TruncatePosition(PosX);
    int y = TruncatePosition(PosY);
    // Each bullet starts 12 pixels inside one edge and aims 116 pixels beyond that edge and 64
    // pixels lower, so the pair splits both ways.
    new EnemyArchBulletTask(x + 12, y + 8, x - 116, y + 64, -4.0, 0.3, 6.0);
    new EnemyArchBulletTask(x + Width - 12, y + 8, x + Width + 116, y + 64, -4.0, 0.3, 6.0);
}

void CeilingWalkerTask::Move() {
    MapData& map = Current();
    double boxX = PosX + 13;
    double boxY = PosY + BodyTop();
    int boxH = OnCeiling() ? 48 : 56;
    // MoveBox writes the resolved box position into AuxX and AuxY; the velocities are then rebuilt
    // from them below.
    Contact = map.MoveBox(boxX, boxY, 22, boxH, VelX, VelY, &AuxX, &AuxY, nullptr, 0, true);

    bool movedRight = VelX > 0.0;
    bool movedLeft = VelX < 0.0;
    // Only a wall in the direction of travel counts; turning waits for TurnTimer to reach 40, and
    // before that it just stops.
    if ((movedRight && (Contact & ContactRightWall)) || (movedLeft && (Contact & ContactLeftWall))) {
        if (TurnTimer >= TurnPause)
            Turn(movedLeft);
        else
            VelX = 0.0;
    }

    if (VelY > 0.0 && (Contact & ContactFloor)) {
        OnSurface = 1;
    } else if (OnSurface) {
        int x = TruncatePosition(PosX);
        int y = FootProbeY();
        // Two probes 24 pixels apart, shifted by VelX, read the tile under each foot; when both
        // are empty it has left its surface.
        FootLeft = MapTileAt(0, int(x + 12 + VelX), y, true);
        FootRight = MapTileAt(0, int(x + 36 + VelX), y, true);
        if (FootLeft == 0 && FootRight == 0) {
            OnSurface = 0;
            if (!OnCeiling() && !HardHit)
                VelX = 0.0;
        }
        // While walking, a ledge under the leading foot makes it turn or stop, like a wall.
        if (State == Walk && ((FootLeft == 0 && VelX < -0.2) || (FootRight == 0 && VelX > 0.2))) {
            if (TurnTimer >= TurnPause) {
                Turn(VelX < 0.0);
            } else {
                VelX = 0.0;
                AuxX = boxX; // no sideways step over the edge
            }
        }
    }

    // Velocity becomes the actual displacement MoveBox allowed.
    if (Hp > 0 || std::fabs(VelX) > 0.1)
        VelX = AuxX - boxX;
    VelY = AuxY - boxY;
    // A displacement beyond the limit (8 while walking, 24 otherwise) is dropped to zero instead
    // of applied.
    double limit = State == Walk ? 8.0 : 24.0;
    if (std::fabs(VelX) > limit)
        VelX = 0.0;
    if (std::fabs(VelY) > limit)
        VelY = 0.0;
    PosX += VelX;
    PosY += VelY;

    RideConveyor();

    // Walking legs cycle through frames 0, 48 and 96, changing every 8 frames; -1 means the
    // single-sprite pose.
    if (State == Walk && std::fabs(VelX) > 0.2)
        WalkFrame = ((Frame / 8) % 3) * 48;
    else
        WalkFrame = -1;

    if (OnSurface) {
        VelY = 0.0;
        if (Hp <= 0 && !HardHit)
            VelX = 0.0;
    } else if (State == KnockedDown || State == BurnOut) {
        VelY = std::min(VelY + 0.4, 6.0);
    }

    // It is removed once it is 128 pixels beyond the view sideways or above, or 128 below it (top
    // past ScrollY + 416).
    if (PosX + Width - ScrollX < -128 || PosX - ScrollX > 640 || PosY + Height - ScrollY < -128 || PosY - ScrollY > 416)
        DeadFlag = 1;
}

void CeilingWalkerTask::RideConveyor() {
    BeltVx = 0.0;
    MapData& map = Current();
    // Belts act only for a living walker on its surface in states 1 to 9, on maps whose StageValue
    // is 30 to 39.
    if (Hp <= 0 || !OnSurface || State < 1 || State > 9 || map.StageValue < 30 || map.StageValue > 39)
        return;
    int x = TruncatePosition(PosX);
    int y = FootProbeY();
    int left = MapTileAt(1, x + 12, y, false);
    int right = MapTileAt(1, x + 36, y, false);
    // A belt under a ceiling walker runs the other way along its feet.
    double push = OnCeiling() ? -0.9 : 0.9;
    // Two tiles under the feet give the belt direction, which pushes 0.9 a frame.
    if (int direction = ConveyorDirection(left, right))
        BeltVx = direction * push;
    double boxX = PosX + 13;
    double movedX = boxX;
    Contact =
        map.MoveBox(boxX, PosY + BodyTop(), 22, OnCeiling() ? 48 : 56, BeltVx, 0.0, &movedX, nullptr, nullptr, 0, true);
    // The push is resolved against the map too, so a wall limits it to the distance actually
    // moved.
    if (std::fabs(BeltVx) > 0.1)
        BeltVx = movedX - boxX;
    PosX += BeltVx;
}

void CeilingWalkerTask::SetPoseBoxes() {
    HitX = 12;
    HitW = 24;
    if (!LowPose()) {
        HitY = 12;
        HitH = 44;
        if (HitShape == ShapeBox) {
            HurtX = 5;
            HurtY = 4;
            HurtW = 38;
            HurtH = 56;
        }
    } else {
        HitH = 32;
        HitY = OnCeiling() ? 12 : 28;
        if (HitShape == ShapeBox) {
            HurtX = 5;
            HurtY = OnCeiling() ? 4 : 20;
            HurtW = 38;
            HurtH = 44;
        }
    }
    // Materialising, it can be hit but cannot touch the player.
    if (Appearing)
        HitY = -1000000;
}

void CeilingWalkerTask::Draw() {
    SetEnemyBlend(*this, Alpha);
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    // A ceiling walker is drawn mirrored top to bottom.
    int mirrorY = OnCeiling() ? 1 : 0;
    if (Rotated) {
        // While falling it is drawn rotated about its centre, the angle mirrored when it faces
        // left.
        DrawImageRectRotated(sx + Width / 2, sy + Height / 2, SrcX, SrcY, Width, Height, 1.0,
                             Flip ? Angle : 2 * Pi - Angle, Graphic, 1, Flip);
    } else if (WalkFrame == -1) {
        DrawImageRect(sx, sy, SrcX, SrcY, Width, Height, Graphic, 1, Flip, mirrorY);
    } else {
        // Walking draws the body frame and a 32-pixel legs strip separately, the legs under a
        // floor walker's body or at the top of a ceiling walker's.
        DrawImageRect(sx, sy, 144, OnCeiling() ? 176 : 64, Width, Height, Graphic, 1, Flip, mirrorY);
        DrawImageRect(sx, OnCeiling() ? sy : sy + 32, WalkFrame, LegsY, 48, 32, Graphic, 1, Flip, mirrorY);
    }
    if (Charging) {
        SetBlendMode(BlendAdd, 80);
        unsigned white = MakeColor(255, 255, 255);
        for (int i = 1; i <= 2; ++i) {
            // Two rings at each hand, near Lob's launch points, pulse between radius 5/10 and 7/14
            // every 3 frames.
            int radius = (Frame % 6 < 3 ? 5 : 7) * i;
            DrawCircleShape(sx + 12, sy + 8, radius, white, 1);
            DrawCircleShape(sx + Width - 13, sy + 8, radius, white, 1);
        }
    }
    SetBlendMode(BlendNone, 0);
}
