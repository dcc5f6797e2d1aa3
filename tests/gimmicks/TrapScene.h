// A map without tiles written by the test, with a graphics list and start objects, run headless with the camera
// locked at (0, 0), so that map points are screen points. No player task runs: the test publishes the player's
// box itself.
#pragma once

#include "tests/harness/Harness.h"

#include <functional>
#include <string>
#include <vector>

// A record line "X,Y,W,H,Kind,P1,P2".
std::string TrapRecord(int x, int y, int w, int h, int kind, int p1, int p2);

class TrapScene {
public:
    // Files the test writes before the start (sheets, sounds) go in beforeStart.
    TrapScene(int widthTiles, int heightTiles, const std::vector<std::string>& graphics,
              const std::vector<std::string>& startObjects, const std::function<void(Harness&)>& beforeStart = {});

    // Publishes a player box of 32 x 32 at (x, y) standing on the ground in state 0.
    static void PlacePlayer(double x, double y);

    Harness H;
};
