// A gun turret standing on the ground, facing one fixed side: while in view it charges every 150 frames and fires
// one fast trailing bullet straight ahead.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class GultroiTask : public Character {
public:
    // Stands at (x, y), facing left when faceLeft is set.
    GultroiTask(int x, int y, bool faceLeft);
    ~GultroiTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { WaitForView = -1, Idle = 0, Fire = 1 };

    int32_t Alpha = 255;
    int32_t Contact = 0;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t OnSurface = 1;
    int32_t MuzzleY = 112; // sprite y of the muzzle piece: it slides back down after a shot
    int32_t LampX = 240;
    int32_t ChargeRadius = 0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void TakeHits();
    void RunState();
    void Move();
    void Pose();
    bool InView() const;
    void Shoot();
};
