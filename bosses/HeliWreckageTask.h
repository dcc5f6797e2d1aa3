// A piece of the crashed helicopter lying on the crash site; it emerges from the dark as the fire dies down.
#pragma once

#include "core/Character.h"

#include <cstdint>

class HeliWreckageTask : public Character {
public:
    // x is the helicopter's centre; piece 0..3 chooses the picture, the place and the tilt.
    HeliWreckageTask(int x, int y, int piece);
    void Update() override;
    void Draw() override;

    int32_t WreckPiece = 0;
    double WreckTilt = 0.0;
    int32_t WreckAlpha = 0;
    int32_t WreckBright = 0;
};
