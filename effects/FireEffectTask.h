// A 32x32 flame centred on its point, shown after an optional delay.
#pragma once

#include "core/Character.h"

#include <cstdint>

class FireEffectTask : public Character {
public:
    FireEffectTask(int x, int y, int layer, int delay);
    void Update() override;

    int32_t StartDelay;
};
