#include "player/TovikPlayerTask.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/TovikSmallExplodeEffectTask.h"
#include "platform/Platform.h"
#include "player/HookSearchLightTask.h"
#include "player/HookTargetMarkTask.h"
#include "player/TovikPlayerAttackTask.h"
#include "player/TovikPlayerDragonTailTask.h"
#include "screens/TovikDamageRedTask.h"
#include "screens/TovikGameOverMenuTask.h"
#include "screens/TovikStatusDispTask.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int NoTarget = -20000;

bool EffectPlaying(int id) {
    return IsSoundPlaying(SeHandles[id]) == 1;
}

void StopEffect(int id) {
    StopSoundPlayback(SeHandles[id]);
}

} // namespace

TovikPlayerTask::TovikPlayerTask(int32_t* inputWord, int32_t* prevInputWord)
    : Character(0, 0, 0), SwingSpeed(Pi / 30.0), DragonSwingSpeed(Pi / 22.0) {
    Width = 32;
    Height = 32;
    Graphic = CommonSheet;
    SrcX = 256;
    SrcY = 176;
    HitShape = ShapeBox;
    HitX = 8;
    HitY = 8;
    HitW = 16;
    HitH = 16;
    HurtX = 8;
    HurtY = 8;
    HurtW = 16;
    HurtH = 24;
    Hp = Health;
    Power = 0;
    State = FirstFrame;
    Flip = 0;

    const MapData& map = Current();
    // A map without a sub-map list has no start position; the player then starts at the map's origin.
    if (map.SubMaps && map.SubMapCount > 0) {
        const SubMapEntry& start = map.SubMaps[0];
        PosX = double(start.CameraX + start.PlayerDX);
        PosY = double(start.CameraY + start.PlayerDY);
    }
    if (inputWord == nullptr || prevInputWord == nullptr) {
        InputWord = &Input;
        PrevInputWord = &PrevInput;
        Scripted = 0;
        BoundLeft = BoundTop = 32;
        BoundRight = (map.Width - 2) * 16;
        BoundBottom = (map.Height - 2) * 16;
    } else {
        InputWord = inputWord;
        PrevInputWord = prevInputWord;
        Scripted = 1;
        BoundLeft = BoundTop = -32;
        BoundRight = (map.Width + 2) * 16;
        BoundBottom = (map.Height - 2) * 16;
    }
    CharRegist(TablePlayer);
    DrawLayer = 11;
}

bool TovikPlayerTask::ActionHeld() const {
    return (*InputWord & ActionMask) != 0;
}

bool TovikPlayerTask::ActionPressed() const {
    return (*InputWord & ActionMask) != 0 && (*PrevInputWord & ActionMask) == 0;
}

bool TovikPlayerTask::Held(int32_t bits) const {
    return (*InputWord & bits) != 0;
}

void TovikPlayerTask::Update() {
    Hp = Health;
    TakeDamage();
    BaseSrcY = GemCount >= 5 ? 240 : 176;

    switch (State) {
    case FirstFrame:
        BuildCompanions();
        State = OnFoot;
        StepOnFoot();
        break;
    case OnFoot:
        StepOnFoot();
        break;
    case OnRope:
        StepOnRope();
        break;
    case Flight:
        StepFlight();
        break;
    case Dead:
        StepDead();
        break;
    default:
        break;
    }

    // The state's step may just have let go of the rope: that frame moves on foot already.
    if (PlayerHooked == 0 && Hp > 0 && State < Flight)
        Move();
    if (State == OnFoot && !OnGround)
        TryAttach();

    for (int i = TrailLength - 1; i > 0; --i) {
        TrailX[i] = TrailX[i - 1];
        TrailY[i] = TrailY[i - 1];
    }
    TrailX[0] = PosX;
    TrailY[0] = PosY;

    UpdateRopeColliders();

    --InvincibleFrames;
    BounceRequest = 0;
    for (int i = 0; i < HitRecordCount; ++i) {
        PrevHits[i] = Hits[i];
        Hits[i] = HitRecord{};
    }

    Publish();
    ++Frame;
    DrawRegist();
}

// Only enemy shots hurt, and any of them costs exactly two points, whatever its power.
void TovikPlayerTask::TakeDamage() {
    if (Health <= 0 || TimeLeft <= 0 || InvincibleFrames > 0)
        return;
    for (const HitRecord& hit : Hits) {
        if (hit.Kind != HitKindEnemyShot || hit.Power <= 0)
            continue;
        Hp = Health - 2;
        PlaySE(SeDamage);
        new TovikDamageRedTask();
        if (Hp <= 0) {
            PlayerHooked = 0;
            StopBGM();
            Frame = 0;
            State = Dead;
        } else if (InvincibleFrames < 90) {
            InvincibleFrames = 90;
        }
        return;
    }
}

void TovikPlayerTask::BuildCompanions() {
    if (Scripted)
        return;
    new TovikStatusDispTask(0, 0);
    new HookSearchLightTask(int(PlayerX + 16 - 48), int(PlayerY - 96), &SearchOn);
    new HookTargetMarkTask(HookTargetX, HookTargetY);
    new TovikPlayerAttackTask(int(PlayerX + 16), int(PlayerY + 16), &BounceRequest);
}

void TovikPlayerTask::StepOnFoot() {
    SearchOn = 1;

    if (VelY < 5.0 && JumpEnded == 1 && !OnGround)
        VelY = std::fmin(VelY + 0.25, 5.0);

    if (JumpEnded == 0) {
        if (ActionHeld()) {
            if (JumpHoldFrames < 12)
                ++JumpHoldFrames;
            else
                JumpEnded = 1;
        } else {
            JumpEnded = 1;
        }
    }

    // A held jump rises at 3 pixels per frame for 14 frames before gravity starts; a bounce gets no hold phase.
    bool tookOff = false;
    if (BounceRequest == 1) {
        VelY = -5.5;
        JumpEnded = 1;
        tookOff = true;
    } else if (OnGround && ActionPressed()) {
        VelY = -3.0;
        JumpEnded = 0;
        tookOff = true;
    }
    if (tookOff) {
        OnGround = 0;
        JumpHoldFrames = 0;
        PlaySE(SeJump);
    }

    bool right = Held(InputRight), left = Held(InputLeft);
    if (VelX > -2.2 && VelX < 2.2) {
        if (right) {
            VelX = 2.0;
            Flip = 0;
        } else if (left) {
            VelX = -2.0;
            Flip = 1;
        } else {
            VelX = 0.0;
        }
        if (!right && !left)
            WalkFrames = 0;
        else if (OnGround)
            ++WalkFrames;
    } else {
        // Flung faster than a walk: the speed ebbs away, and a held direction against it brakes.
        VelX *= 0.975;
        if (right && VelX < 0.0) {
            VelX += 0.2;
            if (OnGround)
                ++WalkFrames;
        } else if (left && VelX > 0.0) {
            VelX -= 0.2;
            if (OnGround)
                ++WalkFrames;
        }
        if (VelX < 0.0)
            Flip = 1;
        else if (VelX > 0.0)
            Flip = 0;
    }

    if (OnGround) {
        SrcY = BaseSrcY;
        AnimFrames = 0;
        SrcX = WalkFrames > 0 ? 256 + 32 * ((WalkFrames / 4) % 6) : 256;
    } else {
        SrcX = 256 + 32 * ((AnimFrames / 2) % 8);
        SrcY = BaseSrcY + 32;
        ++AnimFrames;
    }
}

void TovikPlayerTask::Move() {
    MapData& map = Current();
    const double boxX = PosX + 8, boxY = PosY + 8;
    MoveResult = map.MoveBox(boxX, boxY, 16, 24, VelX, VelY, &MoveOutX, &MoveOutY, nullptr, 0, true);

    if (CollisionOn == 0 && MoveResult == 0)
        CollisionOn = 1;

    if (CollisionOn == 1) {
        if (VelY > 0.0 && (MoveResult & ContactFloor)) {
            OnGround = 1;
            JumpHoldFrames = 0;
            VelY = 0.0;
        } else if (OnGround) {
            const LayerData* ground = map.LayerOrNull(0);
            int below = int(PosY + 8 + 24 + 1) - map.CameraY;
            int left = int(MoveOutX) - map.CameraX;
            int right = int(MoveOutX + 16) - map.CameraX;
            bool edge = ground == nullptr || (ground->GetTile(left, below, true, false) == 0 &&
                                              ground->GetTile(right, below, true, false) == 0);
            if (edge) {
                JumpEnded = 1;
                OnGround = 0;
            }
        }
        VelX = MoveOutX - boxX;
        VelY = MoveOutY - boxY;
    } else {
        // Passing through after a release or a flight: only the bounds hold the body box.
        const double right = boxX + 16, bottom = boxY + 24;
        bool met = false;
        if (boxX + VelX < BoundLeft) {
            PosX = BoundLeft + 1 - 8;
            VelX = 0.0;
            met = true;
        } else if (right + VelX > BoundRight) {
            PosX = BoundRight - 1 - 16 - 8;
            VelX = 0.0;
            met = true;
        }
        if (boxY + VelY < BoundTop) {
            PosY = BoundTop + 1 - 8;
            VelY = 0.0;
            met = true;
        } else if (bottom + VelY > BoundBottom) {
            PosY = BoundBottom - 1 - 24 - 8;
            VelY = 0.0;
            met = true;
        }
        // Held at a bound, the box takes up collisions where it is clear of rock, and inside rock only once it is
        // lifted onto the rock's top: moved against the map from inside it, the box would be snapped a cell at a
        // time, that move would become its speed, and it could be carried out of the map for good (a map whose
        // rock reaches past the bounds, such as a thick floor). A box still rising keeps its rise and may come
        // out of the rock by itself; if it does not, it is lifted once it falls and a bound holds it.
        if (met && (map.BoxHitsSolid(PosX + 8 + VelX, PosY + 8 + VelY, 16, 24, false, 0) == 0 ||
                    (VelY >= 0.0 && LiftOntoRock())))
            CollisionOn = 1;
    }

    PosX += VelX;
    PosY += VelY;
}

// Straight up to the nearest place where the body box is clear, which is on top of the rock it is held in. With
// no such place inside the bounds (and the map) the box stays where it is and goes on passing through.
bool TovikPlayerTask::LiftOntoRock() {
    const MapData& map = Current();
    const double boxX = PosX + 8 + VelX;
    const int highest = std::max(BoundTop, 0);
    // The outline test reads one row past the height it is given, and below the box lies the rock it is to stand
    // on: the box's own 24 rows are tested with a height of 23.
    for (int top = int(std::floor(PosY + 8 + VelY)); top >= highest; --top) {
        if (map.BoxHitsSolid(boxX, top, 16, 23, false, 0) == 0) {
            PosY = top - 8;
            VelY = 0.0;
            return true;
        }
    }
    return false;
}

void TovikPlayerTask::TryAttach() {
    if (HookTargetX == NoTarget || HookTargetY == NoTarget || !ActionPressed())
        return;
    VelX = VelY = 0.0;
    CollisionOn = 0;
    SearchOn = 0;
    PlayerHooked = 1;
    AnchorX = HookTargetX;
    AnchorY = HookTargetY;
    double cx = PosX + 16, cy = PosY + 16;
    RopeLength = Distance(cx, cy, AnchorX, AnchorY);
    RopeAngle = AngleBetween(0.0, -100.0, cx - AnchorX, cy - AnchorY);
    SwingTotal = 0.0;
    Dragon = 0;
    DragonShade = DragonGlow = 255;
    Frame = 0;
    State = OnRope;
}

void TovikPlayerTask::StepOnRope() {
    if (PlayerHooked == 1) {
        if (InvincibleFrames < 2)
            InvincibleFrames = 2;

        if (RopeLength < 86.0)
            RopeLength += 2.0;
        else if (RopeLength > 90.0)
            RopeLength -= 2.0;

        double speed = Dragon ? DragonSwingSpeed : SwingSpeed;
        RopeAngle += Flip ? speed : -speed;
        RopeAngle = WrapAngle(RopeAngle, -Pi, Pi);
        SwingTotal += speed;

        Vec2 centre = RotatePoint(AnchorX, AnchorY - RopeLength, AnchorX, AnchorY, RopeAngle);
        PosX = centre.X - 16;
        PosY = centre.Y - 16;

        if (Dragon == 0) {
            bool letGo = false;
            // Only the upper three quarters of the circle let go; below, the swing carries on.
            if (std::fabs(RopeAngle) < 3 * Pi / 4) {
                if (!ActionHeld() || (GemCount < 5 && std::fabs(RopeAngle) < 2 * Pi / 5)) {
                    LetGo();
                    letGo = true;
                }
            }
            if (!letGo && GemCount >= 5 && ActionHeld() && SwingTotal > TwoPi)
                TransformIntoDragon();
            if (!EffectPlaying(SeSwing))
                PlaySE(SeSwing);
        } else {
            if (DragonShade > 160)
                DragonShade -= 8;
            DragonGlow = DragonGlow > 8 ? DragonGlow - 8 : 0;
            if (!EffectPlaying(SeSwing2))
                PlaySE(SeSwing2);
            if (!ActionHeld())
                StartFlight();
        }
    }

    SrcX = 256 + 32 * (AnimFrames % 8);
    SrcY = BaseSrcY + 32;
    ++AnimFrames;
}

void TovikPlayerTask::LetGo() {
    JumpEnded = 1;
    OnGround = 0;
    PlayerHooked = 0;
    VelX = PosX - TrailX[0];
    VelY = PosY - TrailY[0];
    StopEffect(SeSwing);
    PlaySE(SeJump);
    Frame = 0;
    State = OnFoot;
}

void TovikPlayerTask::TransformIntoDragon() {
    CameraPanX = AnchorX;
    CameraPanY = AnchorY;
    CameraMode = 5;
    Dragon = 1;
    GemCount -= 5;
    PlaySE(SeDragon);
    FlightOver = 0;
    double tailAngle = RopeAngle + (Flip ? Pi / 2 : -Pi / 2);
    for (int i = 0; i < 4; ++i)
        new TovikPlayerDragonTailTask(i, &TrailX[2 + i], &TrailY[2 + i], tailAngle, &FlightOver);
}

void TovikPlayerTask::StartFlight() {
    PlayerHooked = 0;
    CameraMode = 0;
    StopEffect(SeSwing2);
    PlaySE(SeDragon2);
    // Straight on along last frame's motion.
    Vec2 velocity = VelocityToward(TrailX[0], TrailY[0], PosX, PosY, 12.0);
    VelX = velocity.X;
    VelY = velocity.Y;
    RopeAngle = AngleBetween(0.0, -12.0, VelX, VelY);
    if (InvincibleFrames < 5)
        InvincibleFrames = 5;
    Frame = 0;
    State = Flight;
}

void TovikPlayerTask::StepFlight() {
    if (InvincibleFrames < 5)
        InvincibleFrames = 5;

    if (Frame >= 160 || ActionPressed()) {
        EndFlight();
    } else {
        bool left = Held(InputLeft), right = Held(InputRight), up = Held(InputUp), down = Held(InputDown);
        // With a diagonal held the two turns below cancel near 45 degrees and the flight settles on it.
        double u = ((left || right) && (up || down)) ? 8.0 : 0.2;
        const double step = Pi / 120;
        if (VelX < -u) {
            if (up)
                RopeAngle += step;
            else if (down)
                RopeAngle -= step;
        } else if (VelX > u) {
            if (up)
                RopeAngle -= step;
            else if (down)
                RopeAngle += step;
        }
        if (VelY < -u) {
            if (left)
                RopeAngle -= step;
            else if (right)
                RopeAngle += step;
        } else if (VelY > u) {
            if (left)
                RopeAngle += step;
            else if (right)
                RopeAngle -= step;
        }
        Vec2 velocity = RotatePoint(0.0, -12.0, 0.0, 0.0, RopeAngle);
        VelX = velocity.X;
        VelY = velocity.Y;

        // The flight passes through tiles and solid boxes; only the bounds hold the sprite box.
        if (PosX + VelX < BoundLeft)
            PosX = BoundLeft;
        else if (PosX + 32 + VelX > BoundRight)
            PosX = BoundRight - 32;
        else
            PosX += VelX;
        if (PosY + VelY < BoundTop)
            PosY = BoundTop;
        else if (PosY + 32 + VelY > BoundBottom)
            PosY = BoundBottom - 32;
        else
            PosY += VelY;
    }

    DragonGlow = DragonGlow > 8 ? DragonGlow - 8 : 0;
    SrcX = 256 + 32 * (AnimFrames % 8);
    SrcY = BaseSrcY + 32;
    ++AnimFrames;
}

void TovikPlayerTask::EndFlight() {
    JumpEnded = 1;
    OnGround = 0;
    FlightOver = 1;
    VelX *= 0.8;
    VelY *= 0.8;
    StopEffect(SeDragon2);
    PlaySE(SeDragOff);
    Dragon = 0;
    Frame = 0;
    State = OnFoot;
}

void TovikPlayerTask::StepDead() {
    if (Frame == 2) {
        new TovikGameOverMenuTask();
        DrawLayer = 0;
    }
    if (Frame == 0 || Frame == 8 || Frame == 16 || Frame == 24) {
        int x = int(PosX) + PickRandom(16);
        int y = int(PosY) + PickRandom(16);
        new TovikSmallExplodeEffectTask(x, y);
    }
}

// A band of three parallel segments, 6 pixels apart, from the anchor to the body centre.
void TovikPlayerTask::UpdateRopeColliders() {
    if (PlayerHooked == 0) {
        for (auto& collider : RopeColliders) {
            if (collider) {
                collider->DeadFlag = 1;
                collider = nullptr;
            }
        }
        return;
    }
    RopeSrcX = 128 + 16 * ((Frame / 2) % 4);
    RopeDrawLength = int(RopeLength) - 16;
    int dx = int(PosX) - AnchorX + 16;
    int dy = int(PosY) - AnchorY + 16;
    Vec2 side1 = RotatePoint(AnchorX - 6, AnchorY, AnchorX, AnchorY, RopeAngle);
    Vec2 side2 = RotatePoint(AnchorX + 6, AnchorY, AnchorX, AnchorY, RopeAngle);
    const int startX[3] = {AnchorX, int(side1.X), int(side2.X)};
    const int startY[3] = {AnchorY, int(side1.Y), int(side2.Y)};
    for (int i = 0; i < 3; ++i) {
        if (RopeColliders[i] == nullptr)
            RopeColliders[i] = new OnlyCollisionTask(startX[i], startY[i], dx, dy, ShapeSegment, TablePlayerAttack, 0,
                                                     1, 0, nullptr, nullptr, 0);
        RopeColliders[i]->SetRect(startX[i], startY[i], dx, dy, -1);
    }
}

void TovikPlayerTask::Publish() {
    PlayerWidth = Width;
    PlayerHeight = Height;
    PlayerBodyX = HurtX;
    PlayerBodyY = HurtY;
    PlayerBodyW = HurtW;
    PlayerBodyH = HurtH;
    PlayerFlip = Flip;
    PlayerPrevState = PlayerState;
    PlayerState = State;
    PlayerSrcX = SrcX;
    PlayerSrcY = SrcY;
    PlayerX = PosX;
    PlayerY = PosY;
    Health = Hp;
    PlayerVelX = VelX;
    PlayerDragon = Dragon;
}

void TovikPlayerTask::DrawSprite(int srcX, int srcY) const {
    DrawImageRect(int(PosX) - ScrollX, int(PosY) - ScrollY, srcX, srcY, 32, 32, Graphic, 1, Flip);
}

void TovikPlayerTask::Draw() {
    if (DeadFlag)
        return;
    const int centreX = int(PosX + 16) - ScrollX, centreY = int(PosY + 16) - ScrollY;

    if (PlayerHooked) {
        // Just after a close attach the rope is shorter than the ring: nothing of the strip shows yet.
        if (RopeDrawLength > 0) {
            int midX = int((PosX + 16 + AnchorX) / 2) - ScrollX;
            int midY = int((PosY + 16 + AnchorY) / 2) - ScrollY;
            DrawImageRectRotated(midX, midY, RopeSrcX, 96, 16, RopeDrawLength, 1.0, RopeAngle, Graphic, 1, Flip);
        }
        DrawImageRect(AnchorX - 16 - ScrollX, AnchorY - 16 - ScrollY, 32 * ((Frame / 2) % 4), 256, 32, 32, Graphic, 1,
                      0);
    }

    if ((PlayerHooked && Dragon > 0) || State == Flight) {
        SetBrightness(DragonShade, DragonShade, DragonShade);
        DrawSprite(SrcX, SrcY);
        SetBrightness(255, 255, 255);
        double angle = State == Flight ? RopeAngle : RopeAngle + (Flip ? Pi / 2 : -Pi / 2);
        int headX = (State == Flight && Frame % 6 < 3) ? 256 : 0;
        DrawImageRectRotated(centreX, centreY, headX, 64, 48, 48, 1.0, angle, Graphic, 1, Flip);
        SetBlendMode(BlendGlowSoft, DragonGlow);
        DrawImageRectRotated(centreX, centreY, headX, 64, 48, 48, 1.0, angle, Graphic, 1, Flip);
    } else {
        DrawSprite(SrcX, SrcY);
        if (InvincibleFrames > 0 && Frame % 6 < 3) {
            SetBlendMode(BlendAdd, 192);
            DrawSprite(SrcX, SrcY + 128);
        }
    }
    SetBlendMode(BlendNone, 0);
}
