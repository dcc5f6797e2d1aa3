/*
 * Gives the stage events a way to step the map camera, copying it to the global scroll, and to
 * test the player's feet against a horizontal line.
 */
#include "events/EventScroll.h"

#include "core/MapData.h"
#include "core/Scroll.h"

void ScrollMapCameraTo(int x, int y) {
    MapData& map = Current();
    map.ScrollToInMap(x, y);
    ScrollX = map.CameraX;
    ScrollY = map.CameraY;
}

void AutoScrollRight() {
    ScrollMapCameraTo(Current().CameraX + 4, Current().CameraY);
}

bool FeetCrossedLine(double previousY, double y, double line) {
    bool below = y + 48 > line;
    bool wasBelow = previousY + 48 > line;
    return below != wasBelow;
}
