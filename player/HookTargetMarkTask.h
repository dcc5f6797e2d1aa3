// The animated mark drawn on the current hook target.
#pragma once

#include "core/Character.h"

class HookTargetMarkTask : public Character {
public:
    HookTargetMarkTask(int x, int y);
    void Update() override;
    void Draw() override;
};
