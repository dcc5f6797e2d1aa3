// A headless scene on a small map whose layer 0 a test draws as text, for the tests of the flying enemies that
// doors release.
#pragma once

#include "core/Character.h"
#include "tests/harness/Harness.h"

#include <cstdint>
#include <string>
#include <vector>

// One character a tile, row by row from the top: '#' the plain solid tile 16, '5' tile code 5 (blocks movement
// but is not the plain solid tile), anything else empty. Missing rows and columns are empty.
std::string LayerFromRows(const std::vector<std::string>& rows, int width, int height);

// The contact of a player attack with the given attack id, as the collision pass writes it.
HitRecord PlayerAttack(int attackId, int power = 1);

// A rectangle of one colour (0xAARRGGBB) on a sprite sheet that is transparent elsewhere.
struct SheetRect {
    int X, Y, W, H;
    uint32_t Colour;
};

class FlyerScene {
public:
    // Writes a 256 x 256 sheet "./graphics/<name>.png" for the map to list; call before Start.
    void WriteSheet(const std::string& name, const std::vector<SheetRect>& rects);
    // Writes the map (stage 21, no score attack and so no player task, width x height tiles, camera at (0, 0)) and
    // starts its scene; the player's published state is set to a 16 x 32 body at (playerX, playerY). No player task
    // runs, so the test moves it.
    void Start(const std::vector<std::string>& rows, int width = 32, int height = 18);
    static void PlacePlayer(double x, double y);

    Harness H;

private:
    std::vector<std::string> Sheets;
};
