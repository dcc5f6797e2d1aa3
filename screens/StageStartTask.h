// Placeholder until the screens land.
#pragma once

#include "core/Character.h"

class StageStartTask : public Character {
public:
    StageStartTask();
};
