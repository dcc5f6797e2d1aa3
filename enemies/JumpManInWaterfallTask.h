// The dark shape of a jumping man falling inside the waterfall at the start of the Dredger fight; when it has
// sunk into the water it turns into a JumpManTask with a splash.
#pragma once

#include "core/Character.h"

#include <cstdint>

class JumpManInWaterfallTask : public Character {
public:
    // Falls from above the view at x once `delay` frames have passed; the three middle integers are not used.
    JumpManInWaterfallTask(int x, int unused0, int unused1, int unused2, int delay);
    void Update() override;
    void Draw() override;

    enum : int32_t { Fall = 0, Emerge = 1 };

    int32_t FallDelay = 0;
    int32_t ShadeAlpha = 80;
    int32_t ShadeBright = 0;
};
