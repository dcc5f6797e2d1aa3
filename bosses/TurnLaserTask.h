// A straight laser beam along one axis that grows from its origin to its full length and travels on. A turning
// beam stops when its front comes level with the player, sends a second beam along the other axis toward the
// player from its front, and shrinks into that corner.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TurnLaserTask : public Character {
public:
    // Directions: 0 vertical, 1 horizontal, 2 vertical and turning, 3 horizontal and turning. A positive speed
    // runs right or down from (x, y); a negative one runs left or up and ends at (x, y).
    TurnLaserTask(int x, int y, int startLength, int fullLength, double speed, int direction, int glow, int layer);
    void Update() override;
    void Draw() override;

    double BeamLength = 0.0;
    int32_t FullLength = 0;
    int32_t Direction = 0;
    double BeamSpeed = 0.0;
    uint8_t Retracting = 0;
    int32_t SrcBase = 0;
    int32_t Glow = 0;
    int32_t GlowRadius = 9;
    uint32_t GlowColour = 0;

private:
    enum : int { Running = 0, TurnedAcross = 1, TurnedDown = 2 };
    bool Horizontal() const { return (Direction & 1) != 0; }
    void TryTurn();
    void SetAxisVelocity(double v);
};
