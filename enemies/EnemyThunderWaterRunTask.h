// One 16-px cell of the electric wave that runs through water: it lives 40 frames and, unless it is of the last
// generation, electrifies the cells beside and below it in the directions its own direction allows.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemyThunderWaterRunTask : public Character {
public:
    // (x, y) is the cell's centre. Direction 0 (the start) spreads everywhere; 1 left, 2 right, 3 down, 4 left and
    // down, 5 right and down. The wave draws just in front of the given map layer.
    EnemyThunderWaterRunTask(int x, int y, int generation, int direction, int layerIndex, int maxGeneration);
    void Update() override;
    void Draw() override;

    int32_t Generation = 0;
    int32_t Direction = 0;
    int32_t LayerIndex = 0;
    uint8_t SpreadLeft = 0, SpreadRight = 0, SpreadDown = 0, SpreadDownLeft = 0, SpreadDownRight = 0;
    double Angle = 0.0;
    int32_t MaxGeneration = 0;
    int32_t Alpha = 255;

private:
    void Spread();
    bool OutsideMap() const;
};
