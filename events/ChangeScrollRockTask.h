// A switch post of the stage: while it is in the view's height it writes one scroll-lock value when the player
// stands close on its left and another when the player stands close on its right.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ChangeScrollRockTask : public Character {
public:
    ChangeScrollRockTask(int x, int y, int w, int h, uint8_t leftLock, uint8_t rightLock);
    void Update() override;

    uint8_t LeftLock = 0;
    uint8_t RightLock = 0;
};
