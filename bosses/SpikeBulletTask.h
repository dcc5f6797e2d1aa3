// A small bullet that the spinning RollingHead scatters: it drifts straight out until it meets a wall or the
// floor and bursts into fire, except the growing ones, which raise a vertical spike on landing and slide along
// the slide tiles of map layer 1.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class SpikeBulletTask : public Character {
public:
    // (x, y) is its centre; numbers 2, 5, 9 and 12 of a spin grow a spike.
    SpikeBulletTask(int x, int y, double vx, double vy, int number);
    ~SpikeBulletTask() override;
    void Update() override;
    void Draw() override;

    int32_t Grows = 0;
    int32_t SpikeNumber = 0;
    int32_t GlowAlpha = 255;
    int32_t Probe[4] = {}; // upper left, upper right, lower left, lower right
    uint8_t Landed = 0;
    int32_t SpikeLength = 0;
    uint8_t Burst = 0;
    OnlyCollisionTask* SpikeCollider = nullptr;

private:
    enum : int { Flight = 0, Spike = 1 };
    void EnterState(int next);
    void ProbeCorners(int layer);
    void GrowSpike();
    void Die();
};
