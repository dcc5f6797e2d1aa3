// Placeholder until the screens land: the score attack's status display and countdown.
#pragma once

#include "core/Character.h"

class TovikStatusDispTask : public Character {
public:
    TovikStatusDispTask(int, int);
};
