// Stage 1, the tower: bounds the view by the player's position on the way up, launches the carriers' take-off
// scene once, and at the top right shuts the view and scrolls into the HammerLord's arena.
#pragma once

#include "core/Character.h"

class Event1_2Task : public Character {
public:
    Event1_2Task();
    void Update() override;

private:
    enum : int { Waiting = 0, Climbing = 1, CarriersGone = 2, EnteringArena = 3, InArena = 4 };
    void BoundByPosition();
};
