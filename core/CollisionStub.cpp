// Placeholder until the collision pass lands.
#include "core/Collision.h"

void CollideTasks() {}
