// Shakes the whole picture up and down for a number of frames.
#pragma once

#include "core/Character.h"

#include <cstdint>

class QuakeTask : public Character {
public:
    // The second argument is accepted for the builders' sake and has no effect.
    QuakeTask(int frames, int ignored, int amplitude, uint8_t persistent);
    ~QuakeTask() override;
    void Update() override;
    void FrozenUpdate() override;

    int32_t QuakeFrames = 0;
    int32_t QuakeAmplitude = 0;
    uint8_t QuakeInHitStop = 1;
};
