// Stage 1, the last map: a moment after the start it frees the view, then frames the player lower while it is
// down in the long middle stretch.
#pragma once

#include "core/Character.h"

class Event1_3Task : public Character {
public:
    Event1_3Task();
    void Update() override;

private:
    enum : int { Starting = 0, Framing = 1 };
};
