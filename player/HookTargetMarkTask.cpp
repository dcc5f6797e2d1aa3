#include "player/HookTargetMarkTask.h"

#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

HookTargetMarkTask::HookTargetMarkTask(int x, int y) : Character(-1, x, y) {
    Graphic = CommonSheet;
    Width = 32;
    Height = 32;
    SrcX = 0;
    SrcY = 128;
    CharRegist(TableGeneral);
    DrawLayer = 13;
}

void HookTargetMarkTask::Update() {
    if (Health <= 0) {
        DeadFlag = 1;
    } else {
        SrcX = 32 * ((Frame / 3) % 4);
    }
    ++Frame;
    DrawRegist();
}

// Four copies on the target, each fainter and from the next row down. With no target the mark lies at -20000,
// far off the screen.
void HookTargetMarkTask::Draw() {
    if (DeadFlag)
        return;
    int x = HookTargetX - Width / 2 - ScrollX;
    int y = HookTargetY - Height / 2 - ScrollY;
    for (int i = 0; i < 4; ++i) {
        SetBlendMode(BlendAlpha, 255 - 40 * i);
        DrawImageRect(x, y, SrcX, SrcY + 32 * i, Width, Height, Graphic, 1, PlayerFlip == 0);
    }
    SetBlendMode(BlendNone, 0);
}
