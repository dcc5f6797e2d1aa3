// Waits until the player has passed a given x, then lets a block come out of its hole on a fixed period.
#pragma once

#include "core/Character.h"
#include "gimmicks/BlockFromHoleTask.h"

#include <cstdint>

class BlockFromHoleGeneratorTask : public Character {
public:
    // path 0..4 picks the legs and the period; any other path gives a generator that never lets a block out.
    BlockFromHoleGeneratorTask(int x, int y, int w, int h, int path, int triggerX);
    void Update() override;

    int32_t TriggerX = 0;
    int32_t Phase = 20;
    int32_t Period = 0; // 0: no path, nothing comes out
    double Speed = 0.0;
    int32_t LegDX[BlockFromHoleTask::LegCount] = {};
    int32_t LegDY[BlockFromHoleTask::LegCount] = {};

private:
    enum : int { Waiting = 0, Spawning = 1 };
};
