// The score attack's heads-up display (health, seconds left and gem gauge at the top left, score and item
// count at the bottom right) and the countdown that ends the play. It runs while the world is frozen.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikStatusDispTask : public Character {
public:
    TovikStatusDispTask(int ignored, int ignored2);
    ~TovikStatusDispTask() override;
    void Update() override;
    void FrozenUpdate() override { Update(); }
    void Draw() override;

    int32_t Alpha = 0;
    uint8_t TimeRed = 0;

private:
    void TickTimer();
};
