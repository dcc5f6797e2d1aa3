// An invisible player-side box that sweeps a beaten boss's screen: every enemy inside it takes one hit.
#pragma once

#include "core/Character.h"

#include <cstdint>

class WideAtkCollisionTask : public Character {
public:
    // The box's top-left at (x, y) in map pixels, w x h, alive for frames + 1 updates.
    WideAtkCollisionTask(int x, int y, int w, int h, int frames);
    void Update() override;

    int32_t WideAtkFrames = 0;
};
