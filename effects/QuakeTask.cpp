#include "effects/QuakeTask.h"

#include "core/FrameState.h"
#include "core/TaskTables.h"

QuakeTask::QuakeTask(int frames, int, int amplitude, uint8_t persistent) : Character(-1, 0, 0) {
    QuakeFrames = frames;
    QuakeAmplitude = amplitude;
    QuakeInHitStop = 1;
    Persistent = persistent;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

// The picture is still again from the frame after the sweep deletes the quake.
QuakeTask::~QuakeTask() {
    ShakeX = 0;
    ShakeY = 0;
}

void QuakeTask::Update() {
    int n = Frame;
    int a = QuakeAmplitude;
    ShakeY = ((n / 4) % 2) * a - a / 2;
    ++Frame;
    if (n >= QuakeFrames)
        DeadFlag = 1;
}

// A quake goes on through a hit-stop but holds its offset while the game is paused.
void QuakeTask::FrozenUpdate() {
    if (!Paused && QuakeInHitStop)
        Update();
}
