// Breakable stone blocks: breaking a block at a point, the pieces it throws, and the short-lived probe that a
// stone-breaking hit on an enemy leaves below it.
#pragma once

#include "core/Character.h"

#include <cstdint>

// Breaks the stone block at a map point: clears it from the three layers, drops its gem, throws its pieces and
// plays the breaking sound. True when a block was broken.
bool BreakStoneAt(int x, int y, int attackId, int direction);

// One piece per cell of a block (origin in map pixels, size in cells), spread as the breaking hit says.
void SpawnStoneDebris(int originX, int originY, int widthCells, int heightCells, int kind, int spread);

// Probes for stone blocks next to a hit task for a few frames: kind 0 below, 1 to the left, 2 to the right.
class StoneBreakTask : public Character {
public:
    StoneBreakTask(int x, int y, int w, int h, int kind, int frames);
    void Update() override;

    int32_t Kind = 0;
    int32_t Frames = 0;
};

// A piece of a broken block. A hostile piece (thrown by a sideways or downward break) hits enemies and burns
// out on contact; a harmless one only smokes when it lands.
class StonePieceTask : public Character {
public:
    StonePieceTask(int x, int y, int kind, uint8_t hostile, double vx, double vy);
    void Update() override;
    void Draw() override;

    int32_t Kind = 0;
    double Angle = 0.0;
    int32_t TintR = 255, TintG = 255, TintB = 255;
    int32_t Delay = 0;

private:
    bool Hostile() const;
    void LeaveTrail();
};
