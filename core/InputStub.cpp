// Placeholder until input lands.
#include "core/Input.h"

// Defines the input word, key states and default masks; UpdateInput only copies Input to
// PrevInput.
int32_t Input = 0, PrevInput = 0;
uint8_t KeyState[256], PrevKeyState[256];
int32_t ActionMask = 16, MenuActionMask = 16, PauseMask = 2048, MenuPauseMask = 2048;

void StartInput() {}
void UpdateInput() { PrevInput = Input; }
