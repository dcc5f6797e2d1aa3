// The lightning bolt a robot wasp drops: it falls below the wasp's stinger and strikes the first ground, solid
// box or water under it, throwing sparks on the ground or starting an electric wave in the water.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemyThunderTask : public Character {
public:
    // x is the bolt's left edge under the stinger, wy the wasp's y; waterLayer is the map layer whose water tiles
    // it strikes (-1 none).
    EnemyThunderTask(int x, int wy, int waterLayer);
    void Update() override;
    void Draw() override;

    static constexpr int NoImpact = -1000;

    int32_t Top = 0;
    int32_t ImpactY = NoImpact;
    int32_t ImpactFrame = -1;
    int32_t Probes[2] = {0, 0};
    int32_t WaterLayer = -1;
    int32_t WaterCodes[5] = {79, 168, 184, 248, 252};
    uint8_t WaterHit = 0;

private:
    bool HasImpact() const { return ImpactY >= -500; }
    void SetHitBox();
    void Probe();
    bool IsWater(int code) const;
    void Strike();
};
