// A solid 48 x 64 trap block: the player standing on it, clinging to it, hanging under it or holding it lights
// a six-step fuse, and it then bursts into an explosion and a ring of 16 bullets, leaving the way open.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ExplodeBlockTask : public Character {
public:
    // variant 0 stands on the short base, any other on the tall one.
    ExplodeBlockTask(int x, int y, int variant);
    ~ExplodeBlockTask() override;
    void Update() override;
    void Draw() override;

    int32_t Variant = 0;
    int32_t BoxIndex = -1;
    int32_t Fuse = 0;
    int32_t FlashAlpha = 0;

private:
    enum : int { Armed = 0, Burning = 1, Bursting = 2 };
    void EnterState(int next);
    bool PlayerLightsIt() const;
    void Burst();
    void FreeBox();
    void DrawBody() const;
};
