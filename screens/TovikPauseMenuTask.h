// Placeholder until the screens land.
#pragma once

#include "core/Character.h"

class TovikPauseMenuTask : public Character {
public:
    TovikPauseMenuTask();
};
