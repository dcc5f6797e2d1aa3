// The way to the ending when the countdown runs out: fades the picture and the music out, then switches to the
// ending map. It runs while the world is frozen.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikGotoEndingTask : public Character {
public:
    TovikGotoEndingTask();
    void Update() override;
    void FrozenUpdate() override { Update(); }
    void Draw() override;

    enum : int { FadingOut = 0, Black = 1 };

    int32_t Alpha = 0;
};
