// A tall column of fire that rises out of the floor after a delay, burns until its owner's stop flag says so,
// then sinks back.
#pragma once

#include "core/Character.h"

#include <cstdint>

class HammerFirePillarTask : public Character {
public:
    // The second and third integers are accepted for the builders' sake and have no effect. stopFlag may be null:
    // the pillar then burns until the enemy shots are cleared.
    HammerFirePillarTask(int x, int unused1, int unused2, int delay, int32_t* stopFlag);
    void Update() override;
    void Draw() override;
    // The owner of the stop flag is going away: the pillar forgets the flag and sinks.
    void LoseStopFlag();

    int32_t FireDelay;
    int32_t* StopFlag;
    int32_t FloorY = 240;
    int32_t PillarCells = 12;

private:
    enum : int { Rising = 0, Burning = 1, Sinking = 2 };
};
