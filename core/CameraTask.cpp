/*
 * Each frame moves the map camera toward a target by a bounded step per axis, clamps it through
 * ScrollTo with the scroll bounds, and copies the result to ScrollX and ScrollY. Modes -4 to 4
 * follow the player's centre; mode 5 blends that follow target into the pan point over PanFrames
 * frames, with Frame as its clock.
 */
#include "core/CameraTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"

#include <algorithm>

namespace {
constexpr int FollowStep = 13;
constexpr int PanFrames = 30;

// Clamping in 64 bits means a large distance cannot overflow before it is limited to ±limit.
int32_t ClampStep(int64_t step, int32_t limit) {
    return int32_t(std::clamp<int64_t>(step, -limit, limit));
}
} // namespace

CameraTask::CameraTask() : Character(-1, 0, 0) {
    CharRegist(TableLast);
    DrawLayer = 0;
}

void CameraTask::Update() {
    MapData& map = Current();
    const int64_t cx = map.CameraX, cy = map.CameraY;
    const int64_t playerX = int64_t(TruncatePosition(PlayerX)) + PlayerWidth / 2;
    const int64_t playerY = TruncatePosition(PlayerY);

    if (CameraMode >= -4 && CameraMode <= 4) {
        MaxStepX = MaxStepY = FollowStep;
        // Mode 2 gives LookY 0, mode -4 gives -48 and mode 4 gives 16.
        LookY = CameraMode * 8 - 16;
        TargetX = int32_t(playerX);
        TargetY = int32_t(playerY + 32 + LookY);
        StepX = ClampStep(TargetX - cx - 256, FollowStep);
        StepY = ClampStep(TargetY - cy - 144, FollowStep);
        // Resetting Frame here makes a later switch to mode 5 start its pan from the follow
        // target.
        Frame = 0;
    } else if (CameraMode == 5) {
        int64_t tx = playerX, ty = playerY + 32 + LookY;
        const int64_t d = Frame;
        if (d >= PanFrames) {
            tx = CameraPanX;
            ty = CameraPanY;
        } else if (d >= 1) {
            // For example, with d=15, tx=1000 and CameraPanX=400, the result is 1000-15*600/30 =
            // 700, halfway along the pan.
            tx -= d * (tx - CameraPanX) / PanFrames;
            ty -= (ty - CameraPanY) * d / PanFrames;
        }
        TargetX = int32_t(tx);
        TargetY = int32_t(ty);
        // Uses the step limits last set by follow mode.
        StepX = ClampStep(tx - cx - 256, MaxStepX);
        StepY = ClampStep(ty - cy - 144, MaxStepY);
    }

    map.ScrollTo(int(std::clamp<int64_t>(cx + StepX, INT32_MIN, INT32_MAX)),
                 int(std::clamp<int64_t>(cy + StepY, INT32_MIN, INT32_MAX)), ScrollMinX, ScrollMinY, ScrollMaxX,
                 ScrollMaxY);
    ++Frame;
    ScrollX = map.CameraX;
    ScrollY = map.CameraY;
}
