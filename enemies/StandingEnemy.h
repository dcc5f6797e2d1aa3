// How the enemies that stand on the ground (the turret, the wand wizard) move their body against the map: the
// body box moved with MoveBox, landing on a floor, and stepping off an edge when nothing is under either foot.
#pragma once

#include "core/Character.h"

#include <cstdint>

// Where a standing enemy's body box and feet are, by offsets from its position.
struct StandingBody {
    int BoxX = 0, BoxY = 0, BoxW = 0, BoxH = 0;
    int LeftFootX = 0, RightFootX = 0;
    int FeetY = 0; // the probes under the feet: 3 px below the sprite's bottom
};

// MapData::MoveBox of the body box with the velocity (solid boxes included), the result in contact. A wall in the
// direction of motion stops vx; a floor while falling sets onSurface; then, while onSurface (the landing frame
// included), layer 0 empty under both feet (a step ahead by vx) clears it and, unless hardHit, stops vx. Then vx
// follows the move while alive or when |vx| > 0.1, and vy always does. The position is not moved.
void MoveStandingBody(Character& enemy, const StandingBody& body, int32_t& contact, uint8_t& onSurface, bool hardHit);

// After the position moved: on the surface vy 0 (and vx 0 once knocked down, unless hardHit), else gravity 0.4
// up to 6.
void StandOrFall(Character& enemy, bool onSurface, bool hardHit);
