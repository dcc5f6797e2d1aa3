// Stage 3, the road to the RollingHead: builds the arena's two gates, steers the camera's bounds, locks and
// framing through four regions by the player's position (only ever forward), then scrolls into the arena.
#pragma once

#include "core/Character.h"

class Event3_1Task : public Character {
public:
    Event3_1Task();
    void Update() override;

private:
    enum : int { Entrance = 0, Shaft = 1, Tunnel = 2, Scrolling = 3, Done = 4 };
};
