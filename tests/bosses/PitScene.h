// The RollingHead's pit as a small fixture: a map 406 x 32 tiles with three empty layers but for a floor at
// y 464 and the two gate rows (y 224 and 240, x 6144..6271) in the collision layer, run headless with the
// view held over the arena at (5952, 192).
#pragma once

#include "tests/harness/Harness.h"

#include <string>
#include <vector>

struct PitScene {
    static constexpr int ViewX = 5952, ViewY = 192;
    static constexpr int FloorY = 464;

    // Starts the game on the pit map of the given stage value; the view starts at (viewX, ViewY). The named
    // sheets are written as coordinate sheets and listed by the map.
    explicit PitScene(int stage = 31, int viewX = ViewX, const std::vector<std::string>& sheets = {});
    // Holds the view at x (and ViewY) from the next frame on.
    void HoldView(int x);
    // The code of a layer's tile at a map point.
    static int TileAt(int layer, int x, int y);
    static void SetTileAt(int layer, int x, int y, int code);
    // Publishes a player standing with its body box (32 x 48) at (x, y), as the player's update would.
    static void PlacePlayer(double x, double y);

    Harness H;
};
