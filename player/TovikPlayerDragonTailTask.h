// One of the four tail segments that trail the player in dragon form, each following an older position of the
// player; they fade out once the flight is over.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikPlayerDragonTailTask : public Character {
public:
    TovikPlayerDragonTailTask(int index, double* trailX, double* trailY, double angle, int32_t* flightOver);
    void Update() override;
    void Draw() override;

    int32_t Index;
    double* TrailXPtr;
    double* TrailYPtr;
    double Angle;
    int32_t* FlightOverFlag;
    int32_t Alpha = 255;
    int32_t Glow = 255;

private:
    void DrawPass() const;
};
