// Placeholder until the screens land.
#pragma once

#include "core/Character.h"

class BlackOutOffTask : public Character {
public:
    BlackOutOffTask();
};
