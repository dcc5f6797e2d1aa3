// The wand wizard's magic shot: a glowing ball that flies straight, leaves a fading trail and bursts into fire on
// the plain solid tile or a solid box.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemyMagicBulletTask : public Character {
public:
    // (x, y) is the shot's centre.
    EnemyMagicBulletTask(int x, int y, double vy, double vx);
    void Update() override;
    void Draw() override;

    int32_t BaseSrcX = 144; // 192 for a diagonal shot
    double HaloScale = 0.7;
    double Angle = 0.0;

private:
    bool HitsWall() const;
};
