// A flower head on a seven-piece stem that grows out of its emitter's bud toward the player's side (up or down),
// bobs at a fixed distance from the bud, follows the player to the other side when the player passes the bud's
// height, and every 160 frames charges and fires one aimed bullet. Hit, its stem is cut: the head falls as a solid
// block and burns out.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class GuardFlowerTask : public Character {
public:
    // Built by the emitter at its bud's centre, which is where the stem is rooted; the position is the head's
    // centre. liveCounter counts it until its knock-down.
    GuardFlowerTask(int x, int y, int32_t* liveCounter);
    ~GuardFlowerTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { Grow = 0, Bob = 1 };

    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    uint8_t ClearOfWalls = 0;
    int32_t Contact = 0;
    int32_t* LiveCounter = nullptr;
    int32_t Alpha = 255;
    int32_t BoxIndex = -1;
    double AnchorX = 0.0, AnchorY = 0.0;
    uint8_t Stem = 1;
    uint8_t Below = 0;
    double SpeedLimit = 0.5;
    int32_t ChargeTimer = -1;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void GrowStep();
    void BobStep();
    void Shoot(int cycle);
    void RunState();
    void Move();
    void BurstStem();
    void ChooseSide();
    // A point i sevenths of the way from the anchor to the head.
    double StemX(int i) const { return AnchorX + (PosX - AnchorX) * i / 7; }
    double StemY(int i) const { return AnchorY + (PosY - AnchorY) * i / 7; }
    FlameSpacing Flames;
};
