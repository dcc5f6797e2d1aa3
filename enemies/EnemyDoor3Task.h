// An 80-pixel door of the factory stages in five variants: 0 lets out a light-sword man, 1 hangs in a ceiling
// and lets out a ceiling walker, 2 lets out a gyro flyer, 3 lets out a light-sword man only when its owner asks
// (through the trigger), 4 never opens. Its bars and corner pieces slide apart, the enemy comes out when they
// are fully open, and they close again a second later.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyDoorRules.h"

#include <cstdint>

class EnemyDoor3Task : public Character {
public:
    // variant 0 to 4 (any other stays shut like variant 4); phase is the opening moment in the period, or for
    // variant 3 the delay between the trigger and the opening. The owner of a variant-3 door sets *trigger to 1
    // to ask for an opening and the door sets it back to 0 when it takes the request; without a trigger it never
    // opens. An owner that goes before its door sets the door's Trigger to null.
    EnemyDoor3Task(int x, int y, int variant, int phase, int32_t* trigger);
    ~EnemyDoor3Task() override;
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
    int32_t SpawnTag = 32;
    int32_t OpenX = 0, OpenY = 0;
    int32_t* Trigger = nullptr;

private:
    DoorRhythm Rhythm() {
        return {*this, Period, Phase, MarginX, MarginY, LiveLimit, LiveCount, Tick, SpotClear, Spawned};
    }
    int32_t IdleState() const { return Variant == 3 ? DoorWaitTrigger : DoorClosed; }
    bool DoorwayBeforeOpening() const;
    bool DoorwayAtRelease() const;
    void WaitForTrigger();
    void Release();
    void DrawPieces(int sx, int sy) const;
};
