/*
 * The game's entry routine; it returns 0 at once.
 */
#include "core/GameMain.h"

int GameMain() { return 0; }
