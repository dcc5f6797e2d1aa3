// The red flash behind everything when the player is hit: a red background that darkens to black.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikDamageRedTask : public Character {
public:
    TovikDamageRedTask();
    void Update() override;
    void Draw() override;

    int32_t Level = 128;
};
