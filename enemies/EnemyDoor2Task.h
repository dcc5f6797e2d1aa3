// A 64 x 48 hatch set in a floor or a ceiling that lets out a ceiling walker: its four panels slide apart, the
// walker climbs out (or hangs down) at the moment they are fully open, and they close again a second later.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyDoorRules.h"

#include <cstdint>

class EnemyDoor2Task : public Character {
public:
    // variant 1 hangs in a ceiling, any other lies in a floor.
    EnemyDoor2Task(int x, int y, int variant, int phase, int liveLimit);
    ~EnemyDoor2Task() override;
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
    int32_t Variant = 0;
    int32_t Opening = 0;

private:
    DoorRhythm Rhythm() {
        return {*this, Period, Phase, MarginX, MarginY, LiveLimit, LiveCount, Tick, SpotClear, Spawned};
    }
    bool InCeiling() const { return Variant == 1; }
    bool Doorway() const;
    void Release();
};
