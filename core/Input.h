// The input word every task reads, folded each frame from the keyboard and pad 1.
#pragma once

#include "platform/Platform.h"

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
extern uint8_t KeyState[256], PrevKeyState[256]; // by DirectInput key code, 1 = held
extern XInputPadState PadXInput;                 // pad 1 as an XInput pad; kept between reads
extern DirectInputPadState PadDirectInput;       // pad 1 as a DirectInput pad; kept between reads

// The key configuration, set once at start-up.
extern int32_t KeyCodeDown, KeyCodeLeft, KeyCodeRight, KeyCodeUp, KeyCodePause;
extern int32_t ActionMask, MenuActionMask, PauseMask, MenuPauseMask;

void StartInput();  // keys cleared, pad 1 read once, default key configuration
void UpdateInput(); // PrevInput = Input, then read the devices into Input

inline bool NewPress(int32_t bits) {
    return (Input & bits) && !(PrevInput & bits);
}
