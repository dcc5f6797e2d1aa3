// The 16x16 burst of the score attack, from the common sheet.
#pragma once

#include "core/Character.h"

class TovikSmallExplodeEffectTask : public Character {
public:
    TovikSmallExplodeEffectTask(int x, int y);
    void Update() override;
};
