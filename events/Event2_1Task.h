// Stage 2: the road to the Urobone. Bounds the view by the player's position every frame (walking back undoes
// the bounds), then shuts it and scrolls into the arena, where the Urobone comes in from the right.
#pragma once

#include "core/Character.h"

class Event2_1Task : public Character {
public:
    Event2_1Task();
    void Update() override;

private:
    enum : int { Bounding = 0, Scrolling = 1, Done = 2 };
};
