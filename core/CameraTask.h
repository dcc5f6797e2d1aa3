// Follows the player within the scroll bounds and the map's scroll-lock bits, or pans to a fixed point, and
// publishes the camera position as the scroll position.
#pragma once

#include "core/Character.h"

#include <cstdint>

class CameraTask : public Character {
public:
    CameraTask();
    void Update() override;

    int32_t TargetX = 0, TargetY = 0;
    int32_t StepX = 0, StepY = 0;
    int32_t MaxStepX = 0, MaxStepY = 0;
    int32_t LookY = -16;
};
