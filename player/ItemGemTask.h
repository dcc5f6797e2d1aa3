// Placeholder until the pick-ups land: the gem a broken stone block drops, with its starting values.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ItemGemTask : public Character {
public:
    ItemGemTask(int x, int y, int gemKind);

    int32_t GemKind = 26;
    int32_t Alpha = 255;
    int32_t Glint = 0;
    double Scale = 1.0;
};
