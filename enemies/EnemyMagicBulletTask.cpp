/*
 * Moves an enemy shot by its velocity each frame and flips between two 24-pixel sprite cells every
 * 4 frames. Every other frame it leaves a shrinking additive afterimage. The shot dies quietly
 * outside a margin around the view. It dies in a fire burst when enemy shots are cleared or when a
 * corner probe finds tile code 16 or a negative code. The constructor picks the straight or
 * diagonal sprite and its rotation from the velocity.
 */
#include "enemies/EnemyMagicBulletTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/EnemyReaction.h"
#include "platform/Platform.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int Size = 24;

// The straight sprite points right at angle 0, the diagonal one down-right.
double StraightAngle(double vx, double vy) {
    if (std::fabs(vx) > std::fabs(vy))
        return vx > 0.0 ? 0.0 : Pi;
    return vy > 0.0 ? Pi / 2 : -Pi / 2;
}

// The diagonal sprite points down-right, so (3, 3) gives 0, (3, -3) gives -Pi/2, (-3, 3) gives
// Pi/2 and (-3, -3) gives Pi.
double DiagonalAngle(double vx, double vy) {
    if (vx > 0.0 && vy > 0.0)
        return 0.0;
    if (vx >= 0.0)
        return -Pi / 2;
    if (vy > 0.0)
        return Pi / 2;
    if (vy < 0.0)
        return Pi;
    return -Pi / 2;
}
} // namespace

// Takes vy before vx.
EnemyMagicBulletTask::EnemyMagicBulletTask(int x, int y, double vy, double vx) : Character(-1, x, y) {
    Graphic = CommonSheet;
    SrcY = 88;
    Width = Size;
    Height = Size;
    Hp = 1;
    Power = 2;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 6;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
    VelX = vx;
    VelY = vy;
    // AuxY holds |vx| - |vy|. The shot counts as diagonal when that is within 0.5, so (3, -3)
    // gives 0 and uses the column at 192.
    AuxY = std::fabs(vx) - std::fabs(vy);
    bool diagonal = AuxY > -0.5 && AuxY < 0.5;
    BaseSrcX = diagonal ? 192 : 144;
    SrcX = BaseSrcX;
    HaloScale = 0.7;
    Angle = diagonal ? DiagonalAngle(vx, vy) : StraightAngle(vx, vy);
}

bool EnemyMagicBulletTask::HitsWall() const {
    for (int dx : {-4, 4})
        for (int dy : {-4, 4}) {
            // Probes the four corners 4 pixels out from the centre.
            int t = MapTileAt(0, TruncatePosition(PosX + dx), TruncatePosition(PosY + dy), true);
            if (t == 16 || t < 0)
                return true;
        }
    return false;
}

void EnemyMagicBulletTask::Update() {
    PosX += VelX;
    PosY += VelY;
    // Frames 0 to 3 show the base cell and frames 4 to 7 the cell 24 to its right, repeating.
    SrcX = (Frame / 4) % 2 ? BaseSrcX + Size : BaseSrcX;
    if (Frame % 2 == 0)
        new ShrinkGraphicEffectTask(TruncatePosition(PosX), TruncatePosition(PosY), Graphic, SrcX, SrcY, Size, Size, 18,
                                    0.05, 8, 0, Angle, BlendAdd, 160, 255, 255, 255);
    if (PosX < ScrollX - 32 || PosX > ScrollX + 544 || PosY < ScrollY - 32 || PosY > ScrollY + 320) {
        DeadFlag = 1;
    } else if (ClearEnemyShots || HitsWall()) {
        DeadFlag = 1;
        new FireEffectTask(TruncatePosition(PosX), TruncatePosition(PosY), 17, 0);
    }
    ++Frame;
    DrawRegist();
}

void EnemyMagicBulletTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    if (HaloScale > 0.1)
        DrawShotHalo(sx, sy, HaloScale, Graphic);
    DrawImageRectRotated(sx, sy, SrcX, SrcY, Width, Height, 1.0, Angle, Graphic, 1, 0);
    // The additive second pass brightens the shot on the same frames that show the base cell.
    if ((Frame / 4) % 2 == 0) {
        SetBlendMode(BlendAdd, 255);
        DrawImageRectRotated(sx, sy, SrcX, SrcY, Width, Height, 1.0, Angle, Graphic, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
