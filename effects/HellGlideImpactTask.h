// The burst a heavy player attack leaves at its point of contact; it hits the enemies around it itself.
#pragma once

#include "core/Character.h"

class HellGlideImpactTask : public Character {
public:
    // The third argument is accepted for the builder's sake and has no effect.
    HellGlideImpactTask(int x, int y, int ignored);
    void Update() override;
    void Draw() override;
};
