// A 16x16 puff of smoke centred on its point that drifts up or down; a sinking puff is drawn upside down.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SmallSmokeEffectTask : public Character {
public:
    SmallSmokeEffectTask(int x, int y, int layer, double vy, int delay, int period);
    void Update() override;
    void Draw() override;

    int32_t StartDelay;
    int32_t StepPeriod;
};
