// The butterflies' shot: flies straight at where the player stood when it was fired and ends on touching the
// player or leaving the view. Walls do not stop it.
#pragma once

#include "core/Character.h"

class TovikEnemyBulletTask : public Character {
public:
    TovikEnemyBulletTask(int x, int y);
    void Update() override;
    void Draw() override;

    static constexpr double Speed = 2.5;

    double Scale = 1.0;
};
