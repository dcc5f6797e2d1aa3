// Placeholder until the screens land.
#pragma once

#include "core/Character.h"

class TitleScreenTask : public Character {
public:
    TitleScreenTask();
};
