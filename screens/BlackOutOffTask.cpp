/*
 * Covers the screen with a black rectangle and, once Frame reaches Delay, lowers its alpha by Step
 * each frame until it reaches 0 and the task marks itself dead. With the defaults the fade starts
 * on the first update and takes 51 frames.
 */
#include "screens/BlackOutOffTask.h"

#include "core/TaskTables.h"
#include "platform/Platform.h"

BlackOutOffTask::BlackOutOffTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 4;
}

void BlackOutOffTask::Update() {
    if (Frame >= Delay) {
        Alpha -= Step;
        if (Alpha <= 0) {
            Alpha = 0;
            DeadFlag = 1;
        }
    }
    ++Frame;
    DrawRegist();
}

void BlackOutOffTask::Draw() {
    if (Alpha < 1)
        return;
    SetBlendMode(BlendAlpha, Alpha);
    DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
}
