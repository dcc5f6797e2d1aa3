// A lobbed bullet that flies on a ballistic curve down through a chosen point.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemyArchBulletTask : public Character {
public:
    EnemyArchBulletTask(int x, int y, double targetX, double targetY, double startVy, double gravity, double maxFall);
    void Update() override;
    void Draw() override;

    double MaxFall = 0.0;
    double GlowScale = 0.6;
    int32_t AnimBase = 0;
};

// The look of the small bullets: a dark halo at the glow scale, then the sprite, mirrored by its flip. The arched
// bullets draw only this; the straight ones add their highlight.
void DrawArchedBullet(const Character& bullet, double glowScale);
