// One block of the row that shuts the way below the climb: solid at once, then shown one block a frame from the
// left, each spinning half a turn while it shrinks from twice its size and fades in.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ShutBlockTask : public Character {
public:
    // (x, y) is the centre of the cell it fills.
    ShutBlockTask(int x, int y, int delay);
    void Update() override;
    void Draw() override;

    int32_t Delay = 0;
    int32_t Alpha = 0;
    double Scale = 2.0;
    double Angle = 0.0;
    int32_t ShownLayer = 19;

private:
    enum : int { Hidden = 0, Appearing = 1, Resting = 2 };
};
