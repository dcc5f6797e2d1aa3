// A flying sword-tail fish out of the waterfall: it dashes at the player, slows, spins a full turn, rises to
// the player's height, hovers, sweeps its growing tail toward the player and dashes again, away and off the
// screen. Its tail is a separate damaging line.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class OnlyCollisionTask;

class SwordTailTask : public Character {
public:
    // (x, y) is the centre of the fish, angle its facing (0 head down, positive clockwise); liveCounter (may be
    // null) counts it until its knock-down.
    SwordTailTask(int x, int y, double angle, int32_t* liveCounter);
    ~SwordTailTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { Dash = 0, Slow = 1, Spin = 2, Rise = 3, Hover = 4, TailSweep = 5 };

    int32_t Alpha = 255;
    uint8_t HardHit = 0, GaugeCounted = 0, Landed = 0, ClearOfWalls = 0;
    int32_t Contact = 0;
    int32_t* LiveCounter = nullptr;
    int32_t DashLength = 0, DashCount = 0;
    double Angle = 0.0;
    double TurnRate = 0.0;
    int32_t FinX = -1;
    uint8_t TailGrow = 0;
    int32_t TailCounter = 0, TailLength = 0;
    double TailRootX = 0.0, TailRootY = 0.0;
    double TailTipX = 0.0, TailTipY = 0.0;
    OnlyCollisionTask* TailLine = nullptr;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void RunState();
    void Move();
    void RunTail();
    void EndTail();
    void ParkTail();
    void TurnUpright();
    bool BoxOutsideView(int half) const;
};
