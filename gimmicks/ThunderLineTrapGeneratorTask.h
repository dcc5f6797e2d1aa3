// Launches a thunder line trap across its rectangle every 160 frames once the player has passed a given x.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ThunderLineTrapGeneratorTask : public Character {
public:
    // movingLeft: the traps start at the rectangle's right end. triggerX: the player's centre x beyond which
    // the traps start.
    ThunderLineTrapGeneratorTask(int x, int y, int w, int h, uint8_t movingLeft, int triggerX);
    void Update() override;

    int32_t Period = 160;
    int32_t Phase = 20;
    int32_t TriggerX = 0;
    uint8_t MovingLeft = 0;
    int32_t Cells = 0; // the beam's length in 16-px cells
    int32_t StartX = 0, TargetX = 0;
    int32_t StartY = 0; // the upper emitter's centre

private:
    enum : int { Waiting = 0, Launching = 1 };
};
