// The emitter bud of the guard flower: while it is near the view and has no live flower it glows, charges and
// grows a new one.
#pragma once

#include "core/Character.h"

#include <cstdint>

class GuardFlowerGeneratorTask : public Character {
public:
    GuardFlowerGeneratorTask(int x, int y);
    ~GuardFlowerGeneratorTask() override;
    void Update() override;
    void Draw() override;

    int32_t MarginX = 96, MarginY = 64;
    int32_t LiveCount = 0;
    uint8_t Charging = 0;
    int32_t SpawnTime = 180;
    int32_t Counter = 140; // the first flower comes about 40 frames after the emitter is first near the view
    uint8_t GlowShown = 1;
    double GlowScale = 0.0;

private:
    bool NearView() const;
};
