#include "gimmicks/WaterfallPlatformControlTask.h"

#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "gimmicks/WaterfallPlatformTask.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int LipY = 424;
constexpr int RowSpacing = 128; // pixels between the rows of one outer column

// Frames between two rows at the given speed; 0 when no row can come (a still or absurdly fast waterfall).
int Interval(double speed) {
    if (!(speed > 0.0) || RowSpacing / speed >= 1e9)
        return 0;
    return int(RowSpacing / speed);
}
} // namespace

WaterfallPlatformControlTask::WaterfallPlatformControlTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void WaterfallPlatformControlTask::ChooseColumnPattern() {
    do {
        for (int i = 0; i < 3; ++i)
            RowPattern[i] = PickRandom(2);
        RowPattern[PickRandom(2)] = -1;
        PatternOk = 1;
        for (int i = 0; i < 3; ++i) {
            if (RowPattern[i] == -1 && (PrevPattern[i] == -1 || PrevPattern2[i] == -1))
                PatternOk = 0;
            if (RowPattern[i] == 2)
                RowPattern[i] = 0;
        }
    } while (!PatternOk);
    std::copy(PrevPattern, PrevPattern + 3, PrevPattern2);
    std::copy(RowPattern, RowPattern + 3, PrevPattern);
}

void WaterfallPlatformControlTask::SpawnLyingLog(int column, double y, bool mayCarryVine) {
    const int cells = PickRandom(2) + 4;
    int vineOffset = -1, vineWidth = 0;
    if (mayCarryVine && PickRandom(5) == 0) {
        vineWidth = std::max(PickRandom(cells / 2), 2);
        vineOffset = PickRandom(cells - vineWidth);
    }
    new WaterfallPlatformTask(ColumnX[column], 0, 0, 0, cells, vineOffset, vineWidth, y, column == 1 ? 1 : 0,
                              PrevPattern[column]);
}

void WaterfallPlatformControlTask::SpawnRow(double y) {
    // A pillar in the left column would stand in the player's way while the lip is on screen.
    if (RowPattern[0] == 1 && ScrollY < LipY && LipY < ScrollY + 288)
        RowPattern[0] = 0;
    for (int i = 0; i < 3; ++i) {
        if (RowPattern[i] == 0)
            SpawnLyingLog(i, y, true);
        else if (RowPattern[i] == 1)
            new WaterfallPlatformTask(ColumnX[i], 0, 0, 1, 3, -1, 0, y, i == 1 ? 1 : 0, PrevPattern[i]);
    }
}

void WaterfallPlatformControlTask::Update() {
    if (Frame == 0) {
        for (int row = 1; row <= 16; ++row) {
            ChooseColumnPattern();
            if (row >= 9)
                RowPattern[1] = PickRandom(2) % 2;
            SpawnRow(472 + RowSpacing * (row - 1) - 20);
        }
    }
    const int full = Interval(WaterfallSpeed);
    const int half = Interval(2.0 * WaterfallSpeed);
    if (full > 0 && Frame % full == 0) {
        ChooseColumnPattern();
        SpawnRow(-1);
        // While the player is near the top, the left column always has a log.
        if (RowPattern[0] == -1 && ScrollY >= 137 && ScrollY <= 551)
            SpawnLyingLog(0, -1, false);
    } else if (half > 0 && Frame % half == 0) {
        RowPattern[0] = -1;
        RowPattern[1] = PickRandom(2) % 2;
        RowPattern[2] = -1;
        SpawnRow(-1);
    }
    ++Frame;
    DrawRegist();
}
