// A pulse of light that runs down the chrome beast's pipe ahead of the beast: invisible itself, it steps the pipe's
// tile codes in map layer 1 one shade lighter (or darker) as it passes each cell.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ChromeBeastGeneratorLightSignTask : public Character {
public:
    // lightOn 1 lights the pipe, 0 darkens it; it starts after delay frames. The fourth argument carries nothing.
    ChromeBeastGeneratorLightSignTask(int x, int y, int lightOn, int unused, int delay);
    void Update() override;
    void Draw() override;

    int32_t Delay = 0;
    int32_t LayerIndex = 1;
    uint8_t LightOn = 0;
    // Three rows of four pipe pieces: dark, half lit and lit; each step of light adds 16.
    int32_t PipeCodes[12] = {200, 201, 202, 203, 216, 217, 218, 219, 232, 233, 234, 235};
    int32_t Cell = -1, PrevCell = -1;
    int32_t TileCode = -1;
    uint8_t Changed = 0;

private:
    void EnterCell();
};
