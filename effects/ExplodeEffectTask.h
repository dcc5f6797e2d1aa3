// An 80x80 explosion: the small kind plays at once, the big one flickers between both pictures first and leaves
// a rising puff of smoke. It survives a map switch that keeps the tasks.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ExplodeEffectTask : public Character {
public:
    ExplodeEffectTask(int x, int y, int kind, int layer);
    void Update() override;
    void Draw() override;

    int32_t ExplodeKind;
    int32_t StartDelay;
    int32_t StepPeriod;
    int32_t RowOffset;
};
