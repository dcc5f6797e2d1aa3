// A small robot spider that lowers itself on a thread, bobs at its height and fires fans of three bullets
// down, and the map object that keeps one alive at its place.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class BugbotSpiderTask : public Character {
public:
    // Hangs from a thread above (x, y) and comes down to targetY; liveCounter counts it until its knock-down.
    BugbotSpiderTask(int x, int y, int targetY, int32_t* liveCounter);
    ~BugbotSpiderTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { Descend = 0, Hover = 1, Shoot = 2 };

    int32_t Alpha = 255;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    int32_t* LiveCounter = nullptr;
    int32_t Contact = 0;
    int32_t TargetY = 0;
    int32_t PrevHp = 1;
    int32_t ChargeRadius = 0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void RunState();
    void Move();
    void BurstThread();
    bool OnScreen() const;
    void Fire();
};

// Builds a spider whenever none of its own lives, about 300 frames after the last one was knocked down.
class SpiderGenerateTask : public Character {
public:
    SpiderGenerateTask(int x, int targetY);
    void Update() override;

    int32_t LiveCount = 0;
    int32_t Wait = 300;
    int32_t Counter = 260; // the first spider comes about 40 frames after the generator
    int32_t Jitter = 0;
    int32_t TargetY = 0;
};
