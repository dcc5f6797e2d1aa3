// The hammer a beaten HammerLord throws away: it flies on an arc, turning, lands lying on the floor with a quake
// and becomes a solid block the player can stand on.
#pragma once

#include "core/Character.h"

#include <cstdint>

class HammerAwayTask : public Character {
public:
    // (x, y) is the hammer's centre; it comes to rest with its centre at (targetX - 72, 200). The fourth integer
    // is accepted for the builder's sake and has no effect.
    HammerAwayTask(int x, int y, int targetX, int unused);
    void Update() override;
    void Draw() override;

    double HammerAngle = 0.0;
    int32_t GroundY = 240;
    int32_t TargetX;
    int32_t BoxIndex = -1;

private:
    enum : int { Flying = 0, Landed = 1, Resting = 2 };
    void Land();
    void TryLayBox();
};
