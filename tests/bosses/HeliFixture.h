// Maps for the helicopter's tests: written by the test with their sub-maps and graphics, run headless. No player
// task runs: the tests publish the player's position themselves.
#pragma once

#include "core/Character.h"
#include "core/PlayerState.h"
#include "tests/harness/Harness.h"

#include <string>
#include <vector>

// A map text with no tile layers. Sub-map lines are "name,cameraX,cameraY,playerDX,playerDY" (the first is the
// map itself); records "X,Y,W,H,Kind,P1,P2" are start objects.
std::string HeliMapText(int stage, int widthTiles, int heightTiles, const std::vector<std::string>& subMaps,
                        const std::vector<std::string>& graphics, const std::vector<std::string>& startObjects = {});

// A small sheet at "./graphics/<name>.png", so that a map listing the name gets a real handle.
void WriteHeliSheet(Harness& h, const std::string& name);

// A player attack of the given id as the collision pass writes it.
HitRecord HeliAttack(int32_t id, int power);

inline void PlacePlayer(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 32;
}

// Starts the game on "./map/<first>.txt" (already written) and runs its first frame, without the score attack's
// player and butterflies; false when the map did not load.
bool StartHeliScene(Harness& h, const std::string& first);
