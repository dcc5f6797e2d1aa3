// The dark shape of a sword-tail fish sliding down behind the falling water: it slows near the player's height,
// turns to face the player and leaves the water as a SwordTailTask.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SwordTailInWaterfallTask : public Character {
public:
    // Drawn only inside the strip topY..bottomY; liveCount (may be null) is handed on to the fish.
    SwordTailInWaterfallTask(int x, int y, int topY, int bottomY, int layer, int32_t* liveCount);
    void Update() override;
    void Draw() override;

    enum : int32_t { Slide = 0, Surface = 1 };

    int32_t TopY = 0, BottomY = 0;
    double Angle = 0.0;
    int32_t Alpha = 80;
    int32_t Brightness = 0;
    uint8_t Slowing = 0;
    int32_t HeightOffset = 0;
    int32_t* LiveCounter = nullptr;
};

// Turns a fish's angle by at most `rate` toward the player's chest, seen from (x, y); the facing of angle 0 is
// straight down. The result is wrapped to -pi..pi.
double TurnTowardPlayer(double x, double y, double angle, double rate);
