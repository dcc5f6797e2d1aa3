// Stage 2: the road to the winged warrior. Past the line the view shuts behind the player and scrolls into the
// arena, where the warrior drops in on the side away from the player.
#pragma once

#include "core/Character.h"

class Event2_0Task : public Character {
public:
    Event2_0Task();
    void Update() override;

private:
    enum : int { Waiting = 0, Scrolling = 1, Done = 2 };
};
