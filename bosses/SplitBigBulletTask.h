// A large boss bullet thrown toward a point: it brakes to a stop, rests, then bursts into a pattern of small
// bullets chosen by its type and shrinks away.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SplitBigBulletTask : public Character {
public:
    // Types: 0 an aimed fan of three; 1 and 2 a falling fan of five to one side or the other; 3 and 4 four
    // side-arch bullets thrown out to the left or to the right.
    SplitBigBulletTask(int x, int y, int targetX, int targetY, double speed, int type);
    void Update() override;
    void Draw() override;

    int32_t SplitType = 0;
    int32_t AnimBase = 192;
    double DrawScale = 1.0;
    int32_t SplitFrame = 1;
    double GlowScale = 1.25;

private:
    enum : int { SlowDown = 0, Burst = 1 };
    void EnterState(int next);
    void Split(int x, int y);
};
