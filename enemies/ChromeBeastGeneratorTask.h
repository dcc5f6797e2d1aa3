// The hatch at the top of a pipe that drops chrome beasts: on its period it first sends pulses of light down the
// pipe, then opens its shutter strip by strip and drops a beast, and closes again.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ChromeBeastGeneratorTask : public Character {
public:
    ChromeBeastGeneratorTask(int x, int y, int phase);
    ~ChromeBeastGeneratorTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { Closed = 0, Opening = 1, Open = 2 };

    int32_t MarginX = 480;
    int32_t Period = 120;
    int32_t Phase = 0;
    int32_t LiveLimit = 2;
    int32_t LiveCount = 0;
    uint8_t Signalling = 0;
    int32_t Tick = 0;
    int32_t LampX = 240;
    int32_t ShutterCount = 10;

private:
    void SendLights();
    bool NearViewInX() const;
    bool OnScreen() const;
};
