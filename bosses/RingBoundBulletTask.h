// The RaiwallGear's ring bullet: it flies straight, bounces off tiles and solid boxes, and once its life is over
// bursts at its next bounce or when it leaves the view.
#pragma once

#include "core/Character.h"

#include <cstdint>

class RingBoundBulletTask : public Character {
public:
    // (x, y) is its centre.
    RingBoundBulletTask(int x, int y, double vx, double vy, uint8_t flip);
    void Update() override;
    void Draw() override;

    int32_t MoveFlags = 0;
    uint8_t Bounced = 0;
    int32_t Variant = 0;
    int32_t LifeFrames = 300;
    int32_t BounceDelay = 12;
    double RingScale = 1.0;
};
