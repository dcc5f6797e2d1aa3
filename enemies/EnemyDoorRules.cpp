/*
 * Holds the doors' position tests and the closed-state timing, measured in pixels from the scroll
 * position against a view taken as 512 x 288.
 */
#include "enemies/EnemyDoorRules.h"

#include "core/MapData.h"
#include "core/Scroll.h"

namespace {
int DoorX(const Character& door) {
    return TruncatePosition(door.PosX);
}
int DoorY(const Character& door) {
    return TruncatePosition(door.PosY);
}
} // namespace

bool DoorWithinMargins(const Character& door, int marginX, int marginY) {
    int x = DoorX(door) - ScrollX, y = DoorY(door) - ScrollY;
    // For example, a 48-wide door 200 pixels left of the view passes a 160 margin, since 48 - 200
    // = -152 > -160.
    return door.Width + x > -marginX && marginX + 512 > x && door.Height + y > -marginY && marginY + 288 > y;
}

bool DoorNearScreen(const Character& door) {
    int x = DoorX(door) - ScrollX, y = DoorY(door) - ScrollY;
    return y < 336 && door.Height + y > -48 && x < 544 && door.Width + x > -32;
}

bool DoorBelowScreen(const Character& door) {
    // A door counts as below once its top, less 32, is at or past the view's bottom edge.
    return DoorY(door) - 32 >= ScrollY + 288;
}

bool DoorFarFromScreen(const Character& door, int w, int h) {
    int x = DoorX(door), y = DoorY(door);
    return DoorBelowScreen(door) || ScrollY > y + h + 32 || x - 32 > ScrollX + 512 || ScrollX > x + w + 32;
}

bool DoorwayFree(int x, int y, int w, int h) {
    return Current().BoxHitsSolid(x, y, w, h, false, 0) >= 0;
}

bool DoorRhythm::StartOpening() {
    if (!DoorWithinMargins(Door, MarginX, MarginY))
        return false;
    // Spawned is cleared here, so only this opening's Release decides whether the door counts as
    // having let something out.
    Spawned = 0;
    Door.Frame = 0;
    Door.State = DoorOpening;
    return true;
}

void FinishDoorUpdate(Character& door, int32_t& tick) {
    // Frame restarts with each state, while Tick keeps counting and feeds the Tick % Period timing
    // of ClosedStep.
    ++door.Frame;
    ++tick;
    door.DrawRegist();
}
