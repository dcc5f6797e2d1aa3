// Robot wasps that come in from above, patrol at a fixed height, hover over the player to drop a lightning bolt and
// fly off upward; and the map area that sends them in while the player is inside it.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class WaspBotTask : public Character {
public:
    // Comes in vertically from (x, y) to targetY, then patrols toward limitX; liveCounter counts it until it is
    // destroyed; waterLayer is the map layer whose water its bolts strike (-1 none).
    WaspBotTask(int x, int y, int targetY, bool faceLeft, int limitX, int32_t* liveCounter, int waterLayer);
    ~WaspBotTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { Enter = 0, Patrol = 1, Leave = 2, Attack = 3 };

    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    int32_t Contact = 0;
    int32_t* LiveCounter = nullptr;
    int32_t Alpha = 255;
    int32_t WingFrame = 0;
    int32_t BoxIndex = -1;
    int32_t TargetY = 0;
    int32_t LimitX = 0;
    uint8_t Attacking = 0;
    uint8_t Charging = 0;
    int32_t WaterLayer = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void RunState();
    void Move();
    bool PlayerJustAhead() const;
    bool PassedLimit() const;
};

// A spawning area: while the player's centre is inside it, one wasp every 240 frames at a fixed x, at most 20 of
// its own alive.
class WaspGenerateTask : public Character {
public:
    WaspGenerateTask(int spawnX, int unused1, int targetY, int limitX, int unused2, int areaX, int unused3, int areaW,
                     int areaH, bool early);
    void Update() override;

    int32_t LiveLimit = 20;
    int32_t LiveCount = 0;
    int32_t Period = 240;
    int32_t Phase = 20;
    uint8_t Early = 0;
    int32_t SpawnX = 0, SpawnY = -64;
    int32_t LimitX = 0, TargetY = 0;

private:
    bool PlayerInside() const;
    void Release(int x);
};
