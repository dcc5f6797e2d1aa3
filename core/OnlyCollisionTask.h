// An invisible collider that other tasks place in any table and move themselves: a hazard in the enemy shots'
// table, or, in hurt mode, a hurt box in the enemies' table that takes hits for its owner.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask : public Character {
public:
    OnlyCollisionTask(int x, int y, int w, int h, int shape, int table, int reserved, int power, uint8_t hurtMode,
                      int32_t* meterLink, uint8_t* ignoreHeavyLink, int reserved2);
    void Update() override;
    void Draw() override;
    // Moves and resizes the collider; a shape of -1 keeps the current one. The offsets stay.
    void SetRect(int x, int y, int w, int h, int shape);

    int32_t Lifetime = -1; // -1: lives until its owner ends it, else it dies once Frame reaches it
    uint8_t HurtMode;
    int32_t Table;
    int32_t* MeterLink;
    uint8_t* IgnoreHeavyLink;
    int32_t* CooldownLink = nullptr;
    uint8_t SkipOnce = 0;
    uint8_t LastResult = 0;
};
