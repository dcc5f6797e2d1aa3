// Filing the tasks the game needs in order to move on: the pause menu, the game-over menu and the way to the
// ending. Without them the game would stand still for good (the world frozen, or the player dead with nothing
// to choose), so the general table keeps room for them that no other task can take.
#pragma once

#include <cstdint>

class Character;

// Slots at the end of the general table that only these tasks may take: one for each, as all three can stand at
// once.
constexpr int NeededTaskSlots = 3;

// Files the task like Character::CharRegist, but into the room kept for it as well.
bool CharRegistNeeded(Character& task, uint8_t table);
