// Stage 1: the climb out of the pit. Once the player is near the top of the first screen the way below is shut
// and the view climbs on its own, taking the player with it or leaving it behind.
#pragma once

#include "core/Character.h"

class Event1_0Task : public Character {
public:
    Event1_0Task();
    void Update() override;

private:
    enum : int { Waiting = 0, Climbing = 1 };
};
