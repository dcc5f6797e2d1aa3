// The invisible circle around the player's body that kills butterflies on contact and tells the player to bounce.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikPlayerAttackTask : public Character {
public:
    TovikPlayerAttackTask(int x, int y, int32_t* bounceFlag);
    void Update() override;
    void Draw() override;

    int32_t* BounceFlag;
};
