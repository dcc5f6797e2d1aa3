// A 48 x 48 wooden door in the rock that lets out a flying beetle robot: it swings open through its sprite frames,
// the beetle comes out at the moment it is fully open (wherever the door is), and it swings shut a second later.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyDoorRules.h"

#include <cstdint>

class EnemyDoorWoodTask : public Character {
public:
    EnemyDoorWoodTask(int x, int y, int phase);
    ~EnemyDoorWoodTask() override;
    void Update() override;
    void Draw() override;

    int32_t Period = DoorPeriod;
    int32_t Phase = 0;
    int32_t MarginX = 64, MarginY = 288;
    int32_t LiveLimit = 1;
    int32_t LiveCount = 0;
    int32_t Tick = 0;
    uint8_t SpotClear = 0;
    uint8_t Spawned = 0;

private:
    DoorRhythm Rhythm() {
        return {*this, Period, Phase, MarginX, MarginY, LiveLimit, LiveCount, Tick, SpotClear, Spawned};
    }
    bool IsShut() const { return SrcX == 0 && SrcY == ShutRow; }
    void Shut();

    static constexpr int32_t ShutRow = 128; // the first half of the swing
    static constexpr int32_t OpenRow = 176; // the second half
};
