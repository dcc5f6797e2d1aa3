// The program's entry point: start-up, then the game-mode loop until the player quits.
#pragma once

// -1 when the library cannot start, 1 when the data folder is missing, else 0 after an orderly quit.
int GameMain();
