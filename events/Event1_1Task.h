// Stage 1: the helicopter chase. Past the chase line the view shuts behind the player and runs right on its
// own until the helicopter comes in at the right edge.
#pragma once

#include "core/Character.h"

class Event1_1Task : public Character {
public:
    Event1_1Task();
    void Update() override;

private:
    enum : int { Waiting = 0, Scrolling = 1, Done = 2 };
};
