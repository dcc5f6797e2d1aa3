// A spark a lightning bolt throws where it strikes the ground: it flies 32 px diagonally and is gone.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemyThunderSmallTask : public Character {
public:
    // mirrorX sends it left, mirrorY up.
    EnemyThunderSmallTask(int x, int y, uint8_t mirrorX, uint8_t mirrorY);
    void Update() override;
    void Draw() override;

    uint8_t MirrorY = 0;
};
