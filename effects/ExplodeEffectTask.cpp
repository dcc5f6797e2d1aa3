/*
 * Plays seven 80x80 pictures from the effect sheet, each shifted down by RowOffset: four along the
 * row at y 96, then three along the row at 176. After StartDelay updates it advances one picture
 * every StepPeriod updates. It sets its dead flag on the step that reaches the eighth position, so
 * that position is never drawn.
 */
#include "effects/ExplodeEffectTask.h"

#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "effects/SmallSmokeEffectTask.h"
#include "platform/Platform.h"

namespace {
constexpr int CellSize = 80;
constexpr int BigRow = 160; // the big explosion's pictures lie this far below the small one's
} // namespace

ExplodeEffectTask::ExplodeEffectTask(int x, int y, int kind, int layer) : Character(-1, x, y) {
    // Only kinds 0 and 1 exist; anything else plays as a small one rather than stepping by a period of 0.
    ExplodeKind = kind == 1 ? 1 : 0;
    // The small kind steps after a delay of 4 and then every 2 updates; the big kind steps after
    // 40 and then every 4.
    StartDelay = ExplodeKind ? 40 : 4;
    StepPeriod = ExplodeKind ? 4 : 2;
    RowOffset = ExplodeKind ? BigRow : 0;
    Width = CellSize;
    Height = CellSize;
    SrcX = 0;
    SrcY = 96;
    Graphic = EffectSheet;
    Persistent = 1;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void ExplodeEffectTask::Update() {
    if (ExplodeKind == 1) {
        if (Frame < StartDelay) {
            // Before the delay, the big kind swaps between the small and big rows every third
            // frame; after the delay it stays on the big row.
            if (Frame % 3 == 0)
                RowOffset = RowOffset == 0 ? BigRow : 0;
        } else {
            RowOffset = BigRow;
        }
    }
    if (Frame >= StartDelay && (Frame - StartDelay) % StepPeriod == 0) {
        SrcX += CellSize;
        if (SrcX == 320) {
            SrcX = 0;
            SrcY = 176;
        }
        if (SrcX == 240 && SrcY == 176) {
            DeadFlag = 1;
            if (ExplodeKind == 1)
                new SmallSmokeEffectTask(int(PosX), int(PosY), DrawLayer, -0.5, 0, 4);
        }
    }
    ++Frame;
    DrawRegist();
}

void ExplodeEffectTask::Draw() {
    if (DeadFlag)
        return;
    // Drawn centred on the position, since 40 is half the 80-pixel cell.
    DrawImageRect(int(PosX) - 40 - ScrollX, int(PosY) - 40 - ScrollY, SrcX, SrcY + RowOffset, CellSize, CellSize,
                  Graphic, 1, 0, 0);
}
