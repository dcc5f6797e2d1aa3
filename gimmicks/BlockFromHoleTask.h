// A solid block that fades in at its hole, travels along up to three straight legs with a pause before each,
// carries whoever stands on it, and fades out again.
#pragma once

#include "core/Character.h"

#include <cstdint>

class BlockFromHoleTask : public Character {
public:
    static constexpr int LegCount = 3;

    BlockFromHoleTask(int x, int y, int w, int h, double speed, const int32_t (&legDX)[LegCount],
                      const int32_t (&legDY)[LegCount]);
    void Update() override;
    void Draw() override;

    double Speed = 0.0;
    int32_t LegDX[LegCount] = {};
    int32_t LegDY[LegCount] = {};
    int32_t LegStartX = 0, LegStartY = 0;
    int32_t Leg = 0;
    int32_t Alpha = 0;
    int32_t BoxIndex = -1;

private:
    enum : int { FadingIn = 0, Pausing = 1, Travelling = 2, FadingOut = 3 };
    void EnterState(int next);
    void StartLeg();
    void Travel();
    void FadeOut();
    bool BoxInUse() const;
};
