// One of the two bars that floor the RollingHead's pit: it slides open cell by cell once the view reaches the
// arena, the upper bar then builds the boss, and both shut for good once the player has dropped into the pit.
#pragma once

#include "core/Character.h"

#include <cstdint>

class RollingHeadGateTask : public Character {
public:
    // kind 0: the upper bar, with end posts, that builds the boss; kind 1: the lower bar.
    RollingHeadGateTask(int y, int kind);
    void Update() override;
    void Draw() override;

    int32_t GateKind = 0;
    int32_t ClosedCells = 16; // length in 8-pixel cells: 16 shut, 0 open
    int32_t RewriteTiles = 0;

private:
    enum : int { Closed = 0, Open = 1, Closing = 2, Shut = 3 };
    void EnterState(int next);
    void WriteTiles();
};
