// A static piece of scenery: one sprite rectangle chosen by its look.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyGraphicTask : public Character {
public:
    // Only look 0 (a strip of the helicopter sheet) has a picture; any other look is never drawn.
    OnlyGraphicTask(int x, int y, int look);
    void Update() override;

    int32_t Look = 0;
};
