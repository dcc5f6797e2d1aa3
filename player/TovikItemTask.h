// The score attack's pick-up: counts an item (or heals a hurt player) and scores 1000 points per item
// collected. While it is off screen an arrow at the screen's edge points the way to it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikItemTask : public Character {
public:
    // (x, y) is its centre; the live counter is the generator's, lowered once when it dies. It is a heal when
    // the player is hurt at its creation, and stays one.
    TovikItemTask(int x, int y, int32_t* liveCounter);
    void Update() override;
    void Draw() override;

    enum : int { Waiting = 0, Collected = 1 };

    int32_t Alpha = 255;
    int32_t* LiveCounter = nullptr;
    uint8_t Heal = 0;
    double PointerX = 0.0, PointerY = 0.0; // screen point of the arrow
    double CentreX = 0.0, CentreY = 0.0;   // the view's centre in map pixels
    double PointerAngle = 0.0;
    double PointerScale = 1.0;
    int32_t PointerDistance = 0;
    int32_t PointerSrcX = 0;
    uint8_t PointerOn = 0;

private:
    void Collect();
    void PlacePointer();
};
