// The score attack's enemy: fades in, flies a small square and, while on screen, charges and shoots at the
// player every 150 frames. Any touch of the player's attacks kills it, and so does letting go of the rope hooked
// on it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikEnemyButterflyTask : public Character {
public:
    // (x, y) is its centre; the live counter is the generator's, lowered once when it dies.
    TovikEnemyButterflyTask(int x, int y, int typeId, int32_t* liveCounter);
    void Update() override;
    void Draw() override;

    enum : int { FadingIn = 0, Flying = 1, Caught = 10 };
    static constexpr int MaxPoints = 10000000;

    int32_t Fade = 255;
    int32_t Charge = 0;
    int32_t ScoreBase = 2;
    int32_t* LiveCounter = nullptr;

private:
    void ReadHits();
    void Turn();
    void Shoot();
    bool OnScreen() const;
    void Die();
};
