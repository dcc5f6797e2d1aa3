// A solid block that runs back and forth along one path, waits at each end and carries whoever rides it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class MovingBlockTask : public Character {
public:
    // path: 0 vertical, 1 horizontal, 2 diagonal; any other path stands still.
    MovingBlockTask(int x, int y, int w, int h, int path);
    void Update() override;
    void Draw() override;

    int32_t BoxIndex = -1;
    int32_t MoveFrames = 0;
    int32_t WaitFrames = 90;
    double SpeedX = 0.0, SpeedY = 0.0;

private:
    enum : int { Running = 0, Waiting = 1 };
    void EnterState(int next);
    void PushRider() const;
};
