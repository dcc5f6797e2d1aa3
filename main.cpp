/*
 * Starts the game and returns GameMain's result as the exit code.
 */
#include "game/GameMain.h"

int main() {
    return GameMain();
}
