/*
 * Runs one floor flame through three states, each entered with its frame count at zero. It waits
 * FireDelay frames with no size and no hitbox, grows four pixels taller a frame at full width up
 * to 48, burns briefly, then shrinks until spent. Every Update keeps the flame's bottom centre on
 * (FireBaseX, FireBaseY), and Draw stretches a 48x48 cell to the flame's current size.
 */
#include "bosses/HammerGroundFireTask.h"

#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
constexpr int FullSize = 48;
} // namespace

HammerGroundFireTask::HammerGroundFireTask(int x, int y, int delay)
    : Character(-1, x, y), FireBaseX(x), FireBaseY(y), FireDelay(delay) {
    Graphic = SmokeSheet;
    Hp = 1;
    Power = 2;
    Width = FullSize;
    Height = FullSize;
    SrcX = 160;
    SrcY = 144;
    HitShape = ShapeNone;
    HitX = 14;
    HitY = 16;
    HitW = 20;
    HitH = 32;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

void HammerGroundFireTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void HammerGroundFireTask::Update() {
    // State is set without EnterState, so Frame keeps counting. A flame still waiting has width 0,
    // so it dies on its first dying-down frame.
    if (ClearEnemyShots) {
        HitShape = ShapeNone;
        State = DyingDown;
    }

    switch (State) {
    case Growing:
        if (Frame < FireDelay)
            break;
        if (Frame == FireDelay) {
            HitShape = ShapeBox;
            // A row of nine starts one after another: each a little quieter than a lone effect.
            SetNextPlayVolume(int(SeVolume * 224), SeHandles[SeDragon]);
            PlaySE(SeDragon);
        }
        FlameW = FullSize;
        FlameH += 4;
        if (FlameH >= FullSize) {
            FlameH = FullSize;
            EnterState(Burning);
        }
        break;
    case Burning:
        if (Frame > 10)
            EnterState(DyingDown);
        break;
    case DyingDown: {
        // Tested before shrinking: width falls 48, 42 … 6 over eight frames, so the ninth
        // dying-down frame finds it under 7 and marks the flame dead.
        bool spent = FlameW < 7 || FlameH < 3;
        FlameW -= 6;
        FlameH -= 2;
        if (Frame == 3)
            HitShape = ShapeNone;
        if (spent)
            DeadFlag = 1;
        break;
    }
    default:
        break;
    }

    SrcX = 160 + 48 * ((Frame / 3) % 2);
    PosX = FireBaseX - FlameW / 2;
    PosY = FireBaseY - FlameH;
    ++Frame;
    DrawRegist();
}

void HammerGroundFireTask::Draw() {
    if (DeadFlag || FlameW < 1 || FlameH < 1)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    DrawImageRectStretched(x, y, x + FlameW, y + FlameH, SrcX, 144, FullSize, FullSize, Graphic, 1);
}
