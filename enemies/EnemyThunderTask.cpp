#include "enemies/EnemyThunderTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "enemies/EnemyThunderSmallTask.h"
#include "enemies/EnemyThunderWaterRunTask.h"
#include "platform/Platform.h"

#include <cmath>

namespace {
int FloorTo16(int v) {
    return v - ((v % 16) + 16) % 16;
}
} // namespace

EnemyThunderTask::EnemyThunderTask(int x, int wy, int waterLayer) : Character(-1, x, wy + 46) {
    PosY = wy - 2; // it starts hidden above its top line, so that it comes out of the stinger
    Graphic = CommonSheet;
    SrcX = 0;
    SrcY = 208;
    Width = 16;
    Height = 48;
    Hp = 1;
    Power = 2;
    VelY = 6.0;
    HitX = 6;
    HitY = 0;
    HitW = 4;
    HitH = 0;
    Top = wy + 46;
    ImpactY = NoImpact;
    ImpactFrame = -1;
    WaterLayer = waterLayer;
    WaterHit = 0;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

// The bolt hurts from its top line, or from 6 px below its head, down to its foot 42 px below the head, and never
// below the point where it struck.
void EnemyThunderTask::SetHitBox() {
    double head = PosY + 6;
    if (Top > head) {
        int k = int(std::floor(Top - head));
        HitY = k + 6;
        HitH = 36 - k;
    } else {
        HitY = 6;
        HitH = 36;
        if (HasImpact() && ImpactY < PosY + 42)
            HitH = ImpactY - int(std::floor(head));
    }
}

bool EnemyThunderTask::IsWater(int code) const {
    for (int32_t water : WaterCodes)
        if (code == water)
            return true;
    return false;
}

void EnemyThunderTask::Probe() {
    MapData& map = Current();
    const LayerData* ground = map.Valid ? map.LayerOrNull(0) : nullptr;
    // A water layer the map does not have is no water.
    const LayerData* water = map.Valid && WaterLayer >= 1 ? map.LayerOrNull(WaterLayer) : nullptr;
    int bottom = int(std::floor(PosY)) + HitY + HitH;
    for (int i = 0; i < 2; ++i) {
        int sx = int(std::floor(PosX)) + 6 + 4 * i - ScrollX, sy = bottom - ScrollY;
        int t = ground ? ground->GetTile(sx, sy, true, false) : 0;
        Probes[i] = t;
        if (t != 0) {
            // A tile stops the bolt on the tile grid; a solid box exactly where it was met.
            ImpactY = t > 0 ? FloorTo16(bottom) : bottom;
            ImpactFrame = Frame;
            return;
        }
        if (water && IsWater(water->GetTile(sx, sy, false, false))) {
            WaterHit = 1;
            ImpactY = FloorTo16(bottom);
            ImpactFrame = Frame;
            return;
        }
    }
}

void EnemyThunderTask::Strike() {
    if (WaterHit) {
        new EnemyThunderWaterRunTask(int(PosX) + 8, ImpactY + 8, 0, 0, WaterLayer, 9);
        return;
    }
    static constexpr uint8_t Mirrors[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& m : Mirrors)
        new EnemyThunderSmallTask(int(std::floor(PosX)), ImpactY - 8, m[0], m[1]);
}

void EnemyThunderTask::Update() {
    PosY += VelY;
    SetHitBox();
    if (PosY > ScrollY + 288)
        DeadFlag = 1;
    if (!HasImpact())
        Probe();
    else if (PosY > ImpactY)
        DeadFlag = 1;

    SrcX += 16;
    if (SrcX > 48) {
        SrcX = 0;
        Flip ^= 1;
    }
    if (HasImpact() && Frame == ImpactFrame + 3)
        Strike();
    ++Frame;
    DrawRegist();
}

void EnemyThunderTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    int clipBottom = ImpactY < 1 ? 288 : ImpactY - ScrollY;
    SetClipRect(0, Top - ScrollY, 512, clipBottom);
    DrawImageRect(x, y, SrcX, SrcY, 16, 48, Graphic, 1, Flip);
    ResetClipRect();
    int flashX = 64 + 32 * ((Frame / 3) % 2);
    if (PosY < Top)
        DrawImageRect(x - 8, Top - ScrollY - 16, flashX, 208, 32, 32, Graphic, 1, 0);
    if (HasImpact() && PosY + 42 > ImpactY)
        DrawImageRect(x - 8, ImpactY - ScrollY - 16, flashX, 208, 32, 32, Graphic, 1, 0);
}
