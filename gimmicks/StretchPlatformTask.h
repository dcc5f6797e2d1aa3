// A rail platform that, once the player has passed a given x, extends out of its anchor and retracts into it
// in turn, warning before each turn; the spiked tip hurts the player and the part past the anchor carries the
// rider along with the tip.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class StretchPlatformTask : public Character {
public:
    // Flipped platforms grow to the left; triggerX is the map x the player's centre must pass.
    StretchPlatformTask(int x, int y, int segments, bool flipped, bool startExtending, int triggerX);
    void Update() override;
    void Draw() override;

    int32_t BoxIndex = -1;
    int32_t BlinkRow = 4;
    uint8_t Extending = 0;
    int32_t TogglePhase = 60;
    int32_t CyclePeriod = 180;
    int32_t Segments = 8;
    int32_t MaxWidth = 128;
    int32_t BaseX = 0;
    int32_t TipX = 0;
    int32_t PrevTipX = 0;
    OnlyCollisionTask* TipCollider = nullptr;
    int32_t TriggerX = 0;

private:
    enum : int { Waiting = 0, Cycling = 1 };
    void EnterState(int next);
    void Cycle();
    void PlaceTipCollider();
};
