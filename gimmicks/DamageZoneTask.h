// An invisible hazard rectangle that hurts the player on contact; it may leave once a boss fight is over.
#pragma once

#include "core/Character.h"

#include <cstdint>

class DamageZoneTask : public Character {
public:
    // Shape kind 0 hurts over the rectangle less a 4-px border; any other kind only at the rectangle's corner.
    DamageZoneTask(int x, int y, int w, int h, int shapeKind, uint8_t endsWithBoss);
    void Update() override;
    void Draw() override;

    int32_t ShapeKind = 0;
    uint8_t EndsWithBoss = 0;

private:
    enum : int { BeforeBoss = 0, DuringBoss = 1 };
};
