// Stage 2: the river and the Dredger. Keeps the water translucent and the camera low, locks the view by
// stretches of the river, splashes where the player crosses the water line, and at the end of the river fades
// the music and scrolls into the Dredger's arena.
#pragma once

#include "core/Character.h"

class Event2_2Task : public Character {
public:
    explicit Event2_2Task(double playerY);
    void Update() override;

    double PrevPlayerY = 0.0;

private:
    enum : int { Locking = 0, Scrolling = 1, Done = 2 };
    void LockByPosition();
};
