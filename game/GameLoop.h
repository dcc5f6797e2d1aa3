// The game-mode loop: each pass tears the last scene down (or keeps its tasks across a map switch), prepares
// the scene GameMode asks for and runs frames until a task asks for another mode.
#pragma once

// Runs passes until GameMode asks to quit. Both map slots are empty when it returns.
void RunGameModeLoop();
