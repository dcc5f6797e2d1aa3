// Placeholder until the butterflies land: the generator of the score attack's butterflies and pick-ups.
#pragma once

#include "core/Character.h"

class TovikEnemyGenerateTask : public Character {
public:
    TovikEnemyGenerateTask();
};
