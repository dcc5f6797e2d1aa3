// A shock ring that widens, slows and fades: three of them go with the big explosion of a boss's end. It lives on
// through the map switch that follows.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ExplodeCircleTask : public Character {
public:
    // The two plain integers after the position are accepted for the builders' sake and have no effect.
    ExplodeCircleTask(int x, int y, int ignored0, int ignored1, uint32_t colour, double growW, double growH,
                      double factorW, double factorH, int layer);
    void Update() override;
    void Draw() override;

    uint32_t RingColor = 0;
    double RingW = 40.0, RingH = 40.0;
    double RingGrowW = 0.0, RingGrowH = 0.0;
    double RingFactorW = 1.0, RingFactorH = 1.0;
    int32_t RingAlpha = 255;
    int32_t RingThickness = 4;
};
