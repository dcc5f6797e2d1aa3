// A harmless carrier of the take-off scene: rises as a dark shape behind the tower, then peels away to its side
// and accelerates out of the top of the view.
#pragma once

#include "core/Character.h"

#include <cstdint>

class CarrierTakeOffTask : public Character {
public:
    CarrierTakeOffTask(int x, int y, int index);
    void Update() override;
    void Draw() override;

    int32_t Index = 0;
    int32_t RotorRow = 128;
    int32_t Alpha = 128;
    int32_t Dark = 0;
    double Accel = 0.0;
};
