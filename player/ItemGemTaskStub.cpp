// Placeholder until the pick-ups land: the gem only stands where it was dropped.
#include "player/ItemGemTask.h"

#include "core/Sheets.h"
#include "core/TaskTables.h"

ItemGemTask::ItemGemTask(int x, int y, int gemKind) : Character(-1, x, y) {
    Graphic = CommonSheet;
    Width = 24;
    Height = 24;
    SrcX = gemKind == 26 ? 176 : gemKind == 27 ? 200 : 224;
    SrcY = 0;
    VelY = -1.0;
    AuxY = y;
    HitShape = ShapeCircle;
    HitW = 12;
    GemKind = gemKind;
    CharRegist(TableTouchable);
    DrawLayer = 10;
}
