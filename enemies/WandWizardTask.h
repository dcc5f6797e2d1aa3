// A caster standing on the ground: it turns toward the player every 40 frames and, while in view, raises its wand
// every 150 frames to cast a magic shot straight ahead, or 45 degrees down at a player below it.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class WandWizardTask : public Character {
public:
    WandWizardTask(int x, int y);
    ~WandWizardTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { WaitForView = -1, Idle = 0, Cast = 1 };

    int32_t Alpha = 255;
    int32_t Contact = 0;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t OnSurface = 1;
    int32_t ChargeRadius = 0;
    int32_t ChargeX = 0, ChargeY = 0;
    uint8_t Diagonal = 0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void FacePlayer();
    void TakeHits();
    void RunState();
    void Move();
    void Pose();
    bool InView() const;
    void CastShot();
};
