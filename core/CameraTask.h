// Follows the player within the scroll bounds and the map's scroll-lock bits.
#pragma once

#include "core/Character.h"

class CameraTask : public Character {
public:
    CameraTask();
    void Update() override;
};
