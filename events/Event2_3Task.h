// Stage 2: the waterfall basin. Builds the waterfall's platforms and fish on the waterfall map, paints the
// basin's water surface, splashes where the player crosses it, frames the climb out by regions and at the top
// scrolls to the last screen.
#pragma once

#include "core/Character.h"

class Event2_3Task : public Character {
public:
    explicit Event2_3Task(double playerY);
    void Update() override;
    void Draw() override;

    double PrevPlayerY = 0.0;

private:
    enum : int { Basin = 0, Climbing = 1, Top = 2, Scrolling = 3, Done = 4 };
};
