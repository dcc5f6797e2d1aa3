// One collected item flying from the player into the ending's door, shrinking on the way; from the fifteenth
// on, each is worth a bonus as it arrives.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikEndingGemTask : public Character {
public:
    // Starts at (x, y), the player's centre, moving (vx, vy) per frame; arrivedCounter is raised on arrival.
    TovikEndingGemTask(int x, int y, double vx, double vy, int32_t* arrivedCounter);
    void Update() override;
    void Draw() override;

    static constexpr int FlightFrames = 90;

    double Scale = 1.0;
    int32_t* ArrivedCounter;
};
