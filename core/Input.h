// The input word every task reads, folded each frame from the keyboard and pad 1.
#pragma once

#include <cstdint>

enum InputBit : int32_t {
    InputDown = 1,
    InputLeft = 2,
    InputRight = 4,
    InputUp = 8,
    InputAction = 16,
    InputPause = 2048,
};

extern int32_t Input, PrevInput;
extern uint8_t KeyState[256], PrevKeyState[256];
extern int32_t ActionMask, MenuActionMask, PauseMask, MenuPauseMask;

void StartInput();  // keys cleared, pad 1 read once, default key configuration
void UpdateInput(); // PrevInput = Input, then read the devices into Input

inline bool NewPress(int32_t bits) { return (Input & bits) && !(PrevInput & bits); }
