// A white flash that widens and fades for eight frames, then scatters fire bursts over its square one after
// another.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ExplodeCircle2Task : public Character {
public:
    // Width holds the flash radius; HitX and HitY remember the previous burst's offset.
    ExplodeCircle2Task(int x, int y, int radius, int layer, int burstCount, int burstInterval);
    void Update() override;
    void Draw() override;

    int32_t BurstsLeft;
    int32_t BurstInterval;
    int32_t FlashAlpha = 280;

private:
    enum : int { Flash = 0, Bursts = 1 };
};
