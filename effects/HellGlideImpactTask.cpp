/*
 * An 80-px burst centred on its point that hits enemies as a player attack, with a circle at the
 * cell's centre.
 */
#include "effects/HellGlideImpactTask.h"

#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
constexpr int ImpactAttackId = 19;
constexpr int CellSize = 80;
} // namespace

HellGlideImpactTask::HellGlideImpactTask(int x, int y, int) : Character(ImpactAttackId, x - 40, y - 40) {
    Graphic = EffectSheet;
    Width = CellSize;
    Height = CellSize;
    SrcX = 0;
    SrcY = 96;
    HitShape = ShapeCircle;
    HitX = 40;
    HitY = 40;
    HitW = 24;
    Power = 24;
    Hp = 1;
    CharRegist(TablePlayerAttack);
    DrawLayer = 15;
}

void HellGlideImpactTask::Update() {
    // From Frame 4, each even Frame steps a cell: row 96 at x 0, 80, 160, 240, then row 176 at 0,
    // 80, 160. The hit stops at the first x 160, and reaching 240 in row 176 ends it.
    if (Frame >= 4 && Frame % 2 == 0) {
        SrcX += CellSize;
        if (SrcX == 320) {
            SrcX = 0;
            SrcY = 176;
        }
        if (SrcX == 160)
            HitShape = ShapeNone;
        if (SrcX == 240 && SrcY == 176)
            DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void HellGlideImpactTask::Draw() {
    if (DeadFlag)
        return;
    DrawImageRect(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, Graphic, 1, 0, 0);
}
