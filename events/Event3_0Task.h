// Stage 3, the rail arena: builds the RaiwallGear and the fog at the stage's start, swaps the background
// layers at one camera position, and once the player is past the arena's door scrolls the view into it.
#pragma once

#include "core/Character.h"

class Event3_0Task : public Character {
public:
    Event3_0Task();
    void Update() override;

private:
    enum : int { Building = 0, Waiting = 1, Scrolling = 2, Done = 3 };
};
