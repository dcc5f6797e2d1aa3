// A strip of fog behind the stage: it keeps its height on the screen, follows the camera sideways at 9/12 of
// its speed and drifts slowly through its texture.
#pragma once

#include "core/Character.h"

#include <cstdint>

class FogTask : public Character {
public:
    FogTask();
    void Update() override;
    void Draw() override;

    int32_t FogParallax = 9; // twelfths of the camera's x movement
    int32_t FogOffset = 0;
};
