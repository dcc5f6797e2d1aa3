// An invisible conveyor laid over belt tiles: it pushes a player who stands on the belt or hangs under it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class BeltConveyorTask : public Character {
public:
    // direction set: the top runs to the right (and the underside to the left).
    BeltConveyorTask(int x, int y, int w, int h, uint8_t direction);
    void Update() override;

    uint8_t Direction = 0;
};
