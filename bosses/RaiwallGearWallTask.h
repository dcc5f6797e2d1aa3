// One of the two wall columns that close the RaiwallGear arena: it rises out of the floor when the fight starts,
// rides up and down with the rail, burns on its inner face, carries the player on its two solid boxes and sinks
// back with a trail of fire once the fight is over.
#pragma once

#include "core/Character.h"

#include <cstdint>

class RaiwallGearWallTask : public Character {
public:
    // side 0 left, 1 right; signal is the boss's entry for this side, gearY the boss's PosY.
    RaiwallGearWallTask(int side, int32_t* signal, double* gearY);
    ~RaiwallGearWallTask() override;
    void Update() override;
    void Draw() override;

    uint8_t WallSide;
    int32_t LowBox = -1;
    int32_t TopBox = -1;
    int32_t* Signal;
    double* GearY;
    int32_t LightFrame = 0;
    double LastGearY = 0.0;
    int32_t PrevState = 0;
    uint8_t Lit = 1;

    // The boss's entry that points back at this wall; the boss clears Signal and GearY when it goes first.
    RaiwallGearWallTask** OwnerLink = nullptr;

private:
    void PlaceBoxes();
    void CarryOnBoxes();
};
