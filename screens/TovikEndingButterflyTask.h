// A butterfly of the scene behind the ending's door: flutters back and forth over its stretch while bobbing.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikEndingButterflyTask : public Character {
public:
    TovikEndingButterflyTask(int x, int y, int xMin, int xMax, double vx);
    void Update() override;
    void Draw() override;

    int32_t XMin, XMax;
    int32_t BaseY;
};
