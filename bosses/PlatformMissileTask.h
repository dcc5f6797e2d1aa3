// A missile of the RollingHead that fades in beside it, stretches into an 80-pixel bar and flies sideways to
// the edge of the view, where it stays: from the moment it stretches it is a solid box the player can ride. It
// ends only when its box is taken away.
#pragma once

#include "core/Character.h"

#include <cstdint>

class PlatformMissileTask : public Character {
public:
    // The stretch speed takes the sign of the flight velocity: a bar flying left stretches to the left.
    PlatformMissileTask(int x, int y, double stretchSpeed, double flightVelocity);
    ~PlatformMissileTask() override;
    void Update() override;
    void Draw() override;

    int32_t MissileBox = -1;
    int32_t FullLength = 80;
    int32_t BoxActive = 0;
    int32_t Alpha = 0;
    int32_t StartX = 0;
    double LastX = 0.0;
    int32_t LastLength = 16;

private:
    enum : int { FadeIn = 0, Stretch = 1, Fly = 2, Parked = 3 };
    void EnterState(int next);
    bool BoxTakenAway() const;
    bool FreeBox(); // true when it freed a box it still held
    void KeepBox();
};
