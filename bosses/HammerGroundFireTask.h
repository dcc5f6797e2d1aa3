// A flame that springs up from the floor after a delay, burns briefly and dies down; the HammerLord's slam sends
// a row of them along the floor.
#pragma once

#include "core/Character.h"

#include <cstdint>

class HammerGroundFireTask : public Character {
public:
    // (x, y) is the bottom centre of the flame; it starts after delay frames.
    HammerGroundFireTask(int x, int y, int delay);
    void Update() override;
    void Draw() override;

    int32_t FireBaseX;
    int32_t FireBaseY;
    int32_t FlameW = 0;
    int32_t FlameH = 0;
    int32_t FireDelay;

private:
    enum : int { Growing = 0, Burning = 1, DyingDown = 2 };
    void EnterState(int next);
};
