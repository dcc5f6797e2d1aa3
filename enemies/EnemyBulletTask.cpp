/*
 * Holds the helpers every enemy shot here shares (wall probe, smoke ending, halo, six-step
 * animation, trail) and the straight EnemyBulletTask. Both public constructors delegate to the
 * private one, which sets the look by kind. Each then sets the velocity, the start box and the
 * table and layer registration. Each Update animates, moves by the constant velocity and ends the
 * shot outside a widened view. It also ends it in smoke on a clear-all, on tile 16, or in any
 * solid box other than its StartBox.
 */
#include "enemies/EnemyBulletTask.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "enemies/EnemyArchBulletTask.h"
#include "platform/Platform.h"

namespace {
constexpr int SolidTile = 16;

bool IsRoundKind(int kind) {
    return kind == 0 || kind == 1 || kind == 10 || kind == 11;
}
bool IsAnimatedKind(int kind) {
    return kind >= 20 && kind <= 22;
}
} // namespace

int ShotWallAt(double x, double y) {
    MapData& map = Current();
    if (!map.Valid || !map.Layers || map.LayerCount < 1)
        return 0;
    // Map coordinates are made relative to the map's camera before the tile lookup.
    return map.Layers[0].GetTile(int(x) - map.CameraX, int(y) - map.CameraY, true, false);
}

void EndShotInSmoke(Character& shot) {
    shot.DeadFlag = 1;
    new SmallSmokeEffectTask(int(shot.PosX), int(shot.PosY), 17, 0.0, 0, 4);
}

void DrawShotHalo(int x, int y, double scale, int graphic) {
    SetBlendMode(BlendSub, 128);
    DrawImageRectRotated(x, y, 80, 64, 32, 32, scale, 0.0, graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
}

// The cycle lasts 12 frames: frame 7 gives step 3, so base + 48, and frame 10 gives step 5, base +
// 16.
int BulletAnimX(int animBase, int frame) {
    static constexpr int Steps[6] = {0, 16, 32, 48, 32, 16};
    return animBase + Steps[(frame / 2) % 6];
}

void LeaveBulletTrail(const Character& bullet) {
    new ShrinkGraphicEffectTask(int(bullet.PosX), int(bullet.PosY), CommonSheet, bullet.SrcX, bullet.SrcY, 16, 16, 18,
                                0.05, 8, 0, 0.0, BlendAdd, 160, 255, 255, 255);
}

EnemyBulletTask::EnemyBulletTask(int x, int y, int kind, uint8_t flip) : Character(-1, x, y) {
    Graphic = CommonSheet;
    Hp = 1;
    Power = 2;
    Width = 16;
    Height = 16;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 3;
    Flip = flip;
    Kind = kind;
    // Kinds 0, 1, 10 and 11 use row 112; kinds 20 to 22 use row 192 with bases 0, 64 and 128; any
    // other kind keeps the defaults and no halo.
    if (IsRoundKind(kind)) {
        SrcY = 112;
        GlowScale = 0.6;
    } else if (IsAnimatedKind(kind)) {
        SrcY = 192;
        AnimBase = (kind - 20) * 64;
        GlowScale = 0.6;
    }
}

EnemyBulletTask::EnemyBulletTask(int x, int y, int targetX, int targetY, double speed, int kind, uint8_t flip)
    : EnemyBulletTask(x, y, kind, flip) {
    Vec2 v = VelocityToward(x, y, targetX, targetY, speed);
    VelX = v.X;
    VelY = v.Y;
    SetStartBoxFromProbe();
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

EnemyBulletTask::EnemyBulletTask(int x, int y, double speed, int kind, uint8_t flip, double angle)
    : EnemyBulletTask(x, y, kind, flip) {
    // The aim point is 100 pixels above the start, turned by the angle about the start, so the
    // bullet flies along that direction at the given speed.
    Vec2 aim = RotatePoint(x, y - 100.0, x, y, angle);
    Vec2 v = VelocityToward(x, y, aim.X, aim.Y, speed);
    VelX = v.X;
    VelY = v.Y;
    // Only kinds 10 and 11 fired by angle may leave the solid box they start in.
    if (kind == 10 || kind == 11)
        SetStartBoxFromProbe();
    else
        StartBox = NoStartBox;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

void EnemyBulletTask::SetStartBoxFromProbe() {
    int t = ShotWallAt(PosX, PosY);
    // Inside a box at the start, the bullet may cross that box. Otherwise 0, which no negative
    // probe result matches.
    StartBox = t < 0 ? t : 0;
}

void EnemyBulletTask::Animate() {
    // Round kinds cycle four 16-pixel frames, one every 3 frames; kinds 1 and 11 use the set 128
    // pixels to the right.
    if (Kind == 0 || Kind == 10)
        SrcX = ((Frame / 3) % 4) * 16;
    else if (Kind == 1 || Kind == 11)
        SrcX = ((Frame / 3) % 4) * 16 + 128;
    else if (IsAnimatedKind(Kind)) {
        SrcX = BulletAnimX(AnimBase, Frame);
        if (Frame % 4 == 0)
            LeaveBulletTrail(*this);
    }
}

void EnemyBulletTask::Update() {
    Animate();
    PosX += VelX;
    PosY += VelY;

    // Written as "not inside the widened view" so that a position that is not a number leaves as well.
    bool inView = PosX >= ScrollX - 32 && PosX <= ScrollX + 544 && PosY >= ScrollY - 32 && PosY <= ScrollY + 320;
    if (!inView) {
        DeadFlag = 1;
    } else {
        bool ends = ClearEnemyShots != 0;
        if (!ends) {
            int t = ShotWallAt(PosX, PosY);
            // Tile 16 always ends it; a solid box ends it unless it is the one it started in.
            ends = t == SolidTile || (t < 0 && t != StartBox);
        }
        if (ends)
            EndShotInSmoke(*this);
    }
    ++Frame;
    DrawRegist();
}

void EnemyBulletTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawArchedBullet(*this, GlowScale);
    // Kinds below 20 add an additive highlight taken 64 pixels right of the current frame.
    if (Kind < 20) {
        SetBlendMode(BlendAdd, 255);
        DrawImageRectRotated(x, y, SrcX + 64, SrcY, 16, 16, 1.0, 0.0, Graphic, 1, Flip);
        SetBlendMode(BlendNone, 0);
    }
}
