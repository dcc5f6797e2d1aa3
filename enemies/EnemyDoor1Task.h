// A 48 x 64 door in a wall that lets out a light-sword man: its two pairs of shutters slide apart, the soldier
// steps out at the moment they are fully open, and they close again a second later.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyDoorRules.h"

#include <cstdint>

class EnemyDoor1Task : public Character {
public:
    // spawnType 32 lets out a light-sword man; any other opens and closes on an empty doorway.
    EnemyDoor1Task(int x, int y, int spawnType, int phase);
    ~EnemyDoor1Task() override;
    void Update() override;
    void Draw() override;

    int32_t Period = DoorPeriod;
    int32_t Phase = 0;
    int32_t MarginX = 160, MarginY = 64;
    int32_t LiveLimit = 2;
    int32_t LiveCount = 0;
    int32_t Tick = 0;
    uint8_t SpotClear = 0;
    uint8_t Spawned = 0;
    int32_t SpawnType = 0;
    int32_t ShutterLeft = 0, ShutterRight = 24, ShutterTop = 0, ShutterBottom = 32;

private:
    DoorRhythm Rhythm() {
        return {*this, Period, Phase, MarginX, MarginY, LiveLimit, LiveCount, Tick, SpotClear, Spawned};
    }
    bool Doorway() const;
    void Release();
    void Shut();
};
