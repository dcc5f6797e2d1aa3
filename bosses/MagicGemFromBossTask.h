// A gem that a beaten boss's life gauge scatters: it slides to a stop, then homes on the player, one gem after
// another, and counts as a gem when the player touches it. It lives on through the map switch after the fight.
#pragma once

#include "core/Character.h"

#include <cstdint>

class MagicGemFromBossTask : public Character {
public:
    // Built by the life gauge at the boss's gem point with its start speed and its number among the boss's gems.
    MagicGemFromBossTask(int x, int y, double vx, double vy, int index);
    void Update() override;
    // The gems keep flying through the hit-stop of the boss's defeat, but not while the game is paused.
    void FrozenUpdate() override;
    void Draw() override;

    enum : int { Sliding = 0, Homing = 1, Collected = 2 };

    double GemHomingSpeed = 16.0;
    int32_t GemIndex = 0;
    int32_t GemAlpha = 255;
    int32_t GemGlow = 255;
    double GemScale = 1.0;

private:
    void EnterState(int next);
};
