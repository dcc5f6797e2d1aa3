// A small bullet thrown out sideways and pulled back like a boomerang, curving to a chosen height on its way
// back past its start.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemySideArchBulletTask : public Character {
public:
    // accel is the horizontal pull, of the sign opposite to startVx; the bullet comes back to its start x at
    // height targetY, and flies back no faster than maxSpeed.
    EnemySideArchBulletTask(int x, int y, double startVx, double accel, double maxSpeed, double targetY);
    void Update() override;
    void Draw() override;

    double GlowScale = 0.6;
    double MaxSpeed = 0.0;
    int32_t TurnX = 0;
    uint8_t Turned = 0;
};
