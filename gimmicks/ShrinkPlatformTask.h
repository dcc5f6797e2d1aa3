// A platform that blinks once the player stands on it or hangs under it, crumbles away, stays gone for a while
// and re-forms. Its solid box narrows and vanishes with the picture.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ShrinkPlatformTask : public Character {
public:
    // (x, y): the left end of the 80-pixel box; the sprite hangs 8 pixels over each side.
    ShrinkPlatformTask(int x, int y);
    void Update() override;
    void Draw() override;

    int32_t BoxIndex = -1;
    int32_t BoxLeft = 0;
    int32_t BoxRight = 0;

private:
    enum : int { Waiting = 0, Warning = 1, Crumbling = 2, Gone = 3, Reforming = 4 };
    void EnterState(int next);
    bool PlayerTriggers() const;
    void Blink();
    void PlaceBox();
};
