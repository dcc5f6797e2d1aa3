/*
 * A trap block, registered in the touchables' table, owns a solid box and runs Armed, Burning and
 * Bursting in turn. It lights only when the collision pass has marked a player hit and
 * PlayerLightsIt agrees. The fuse then gains a step every 10 frames; at Frame 50 it reaches 6, the
 * block switches to Bursting, and 29 updates later Burst frees the box, spawns the explosion and
 * bullets, and sets DeadFlag. Draw layers the body, an additive flash after lighting, and the fuse
 * column.
 */
#include "gimmicks/ExplodeBlockTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/ExplodeEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int LightingSound = 43; // no such effect: lighting the fuse is silent
} // namespace

ExplodeBlockTask::ExplodeBlockTask(int x, int y, int variant) : Character(MapObjectTypeId(71), x, y) {
    Graphic = Current().GetGraphic("traps");
    Width = 48;
    Height = 64;
    SrcX = 0;
    SrcY = 80;
    // In the touchables' table the collision pass marks the block whenever the player comes within 24 pixels.
    HitX = -24;
    HitY = -24;
    HitW = 96;
    HitH = 112;
    // FreeBox clears this index after releasing the box, so the second call, from the destructor
    // after Burst, does nothing.
    BoxIndex = AddSolidBox(x, y, x + 48, y + 64, BoxSolid, 0, 1);
    Variant = variant;
    CharRegist(TableTouchable);
    DrawLayer = 18;
}

ExplodeBlockTask::~ExplodeBlockTask() {
    FreeBox();
}

void BuildExplodeBlockTask(const MapObjectData& record) {
    new ExplodeBlockTask(record.X, record.Y, record.P1);
}

void ExplodeBlockTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void ExplodeBlockTask::FreeBox() {
    if (BoxIndex >= 1 && BoxIndex <= SolidBoxCount)
        SolidBoxes[BoxIndex].Kind = BoxFree;
    BoxIndex = -1;
}

// Standing on it, clinging to it, hanging under it or holding it.
bool ExplodeBlockTask::PlayerLightsIt() const {
    const double l = PosX, t = PosY, r = l + 48, b = t + 64;
    const double x = PlayerX, y = PlayerY;
    const int w = PlayerWidth, h = PlayerHeight, s = PlayerState;
    // The standing states must be on the ground and overlap the block by more than 12 pixels on
    // each side. For state 0 the feet must be between 3 above and 2 below the top; for the other
    // standing states they may reach up to 18 below it.
    if (PlayerOnGround && (s == 0 || s == 5 || s == 6 || s == 12) && l < x + w - 12 && r > x + 12 &&
        t + 2 > y + h - (s == 0 ? 0 : 16) && y + h > t - 3)
        return true;
    // Only the vertical test is made here; horizontal closeness comes from the hit marker that
    // Update requires before calling.
    if (s == 1 && t < y + h / 2 && y + h / 2 < b)
        return true;
    // Hanging needs the player's centre over the block and the player's top within the 10 pixels
    // above its bottom.
    if (s == 3 && l < x + w / 2 && x + w / 2 < r && b - 10 < y && y < b)
        return true;
    // States 9 to 14 test only the hand point, against the block grown by 8 pixels on every side.
    if (s >= 9 && s <= 14)
        return l - 8 < PlayerHandX && PlayerHandX < r + 8 && t - 8 < PlayerHandY && PlayerHandY < b + 8;
    return false;
}

// The explosion at the centre, then 16 bullets from a circle of radius 16 around it, pi/8 apart from
// straight up, clockwise: eight from the points below and eight from the midpoints between neighbours.
void ExplodeBlockTask::Burst() {
    // These are eight points on a circle of radius 16 inside a 32 x 32 square; the +8 and +16
    // offsets centre it on the block at (x+24, y+32). For example, k = 0 gives a bullet at (x+24,
    // y+16), and its midpoint with (27, 5) is (21, 2) under integer halving.
    static constexpr int PointX[8] = {16, 27, 32, 27, 16, 5, 0, 5};
    static constexpr int PointY[8] = {0, 5, 16, 27, 32, 27, 16, 5};
    const int x = int(PosX), y = int(PosY);
    new ExplodeEffectTask(x + 24, y + 32, 0, DrawLayer);
    // The box is freed before the bullets appear, so the way opens on the burst frame.
    FreeBox();
    for (int k = 0; k < 8; ++k) {
        const int next = (k + 1) % 8;
        const double angle = k * Pi / 4;
        new EnemyBulletTask(x + 8 + PointX[k], y + 16 + PointY[k], 3.0, 0, 0, angle);
        new EnemyBulletTask(x + 8 + PointX[k] + (PointX[next] - PointX[k]) / 2,
                            y + 16 + PointY[k] + (PointY[next] - PointY[k]) / 2, 3.0, 0, 1, angle + Pi / 8);
    }
    DeadFlag = 1;
}

void ExplodeBlockTask::Update() {
    switch (State) {
    case Armed:
        if (Hits[0].Kind == HitKindPlayer) {
            if (PlayerLightsIt()) {
                EnterState(Burning);
                Fuse = 1;
                FlashAlpha = 255;
                PlaySE(LightingSound);
            }
            // The mark is cleared whether or not the block lit, so a nearby player is tested again
            // only after the collision pass marks it anew.
            Hits[0].Kind = HitKindNone;
        }
        break;
    case Burning:
        if (Frame % 10 == 0)
            ++Fuse;
        if (Fuse > 5)
            EnterState(Bursting);
        break;
    case Bursting:
        if (Frame == 30)
            Burst();
        break;
    }
    if (State == Burning || State == Bursting) {
        // Counter c cycles 0, 1, 2, 3 and maps to source columns 0, 48, 96, 48. It steps every 5
        // frames while burning and every 2 while bursting.
        const int c = (Frame / (State == Burning ? 5 : 2)) % 4;
        SrcX = c == 3 ? 48 : 48 * c;
    }
    // After lighting, the flash drops from 255 to 0 in 13 frames.
    FlashAlpha = std::max(FlashAlpha - 20, 0);
    ++Frame;
    DrawRegist();
}

void ExplodeBlockTask::DrawBody() const {
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawImageRect(x, y, SrcX, 80, 48, 48, Graphic, 1, 0);
    // The top 48 rows are shared by both variants; only the base strip differs, 16 or 24 rows
    // tall.
    if (Variant == 0)
        DrawImageRect(x, y + 48, SrcX, 128, 48, 16, Graphic, 1, 0);
    else
        DrawImageRect(x, y + 48, SrcX, 144, 48, 24, Graphic, 1, 0);
}

void ExplodeBlockTask::Draw() {
    if (DeadFlag)
        return;
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawBody();
    if (FlashAlpha >= 1) {
        SetBlendMode(BlendAdd, FlashAlpha);
        // The second, additive pass of the same body makes the flash.
        DrawBody();
    }
    SetBlendMode(BlendNone, 0);
    DrawImageRect(x + 8, y + 8, 144, 128, 32, 48, Graphic, 1, 0);
    for (int k = 1; k <= std::min(Fuse, 6); ++k)
        DrawImageRect(x + 8, y + 50 - 7 * k, 144, 122 - 7 * k, 32, 7, Graphic, 1, 0);
    // With the fuse full, the overlay flashes on 2 of every 4 frames until the burst.
    if (Fuse == 6 && Frame % 4 <= 1) {
        SetBlendMode(BlendAdd, 255);
        DrawImageRect(x + 8, y + 8, 144, 80, 32, 48, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }
}
