/*
 * Merges pads and keyboard into one bit set, Input, each frame. UpdateInput saves last frame's
 * bits in PrevInput and last frame's keys in PrevKeyState. It then reads the XInput pad, and the
 * DirectInput pad only when no XInput pad answers. Every source ORs its bits in, so any of them
 * can set any bit. StartInput clears both key arrays, takes a first pad reading and restores the
 * default key codes and masks.
 */
#include "core/Input.h"

#include <cstring>
#include <initializer_list>

int32_t Input = 0, PrevInput = 0;
uint8_t KeyState[256], PrevKeyState[256];
XInputPadState PadXInput;
DirectInputPadState PadDirectInput;

int32_t KeyCodeDown = 208, KeyCodeLeft = 203, KeyCodeRight = 205, KeyCodeUp = 200, KeyCodePause = 1;
int32_t ActionMask = 16, MenuActionMask = 16, PauseMask = 2048, MenuPauseMask = 2048;

namespace {

enum KeyCode : int { KeyW = 17, KeyEnter = 28, KeyA = 30, KeyS = 31, KeyD = 32, KeyK = 37, KeyL = 38 };
enum : int { KeyZ = 44, KeyX = 45, KeySpace = 57 };
constexpr int ActionKeys[] = {KeyZ, KeyX, KeySpace, KeyK, KeyL, KeyEnter};

enum XInputButton : int { XUp = 0, XDown = 1, XLeft = 2, XRight = 3, XStart = 4, XA = 12, XB = 13, XX = 14, XY = 15 };

// 0.4 of full scale on each side, compared as doubles: 13107 counts as up or right, -13108 as down or left.
constexpr double StickHigh = 0.4 * 32767;
constexpr double StickLow = 0.4 * -32768;

bool KeyHeld(int code) {
    // Only the exact value 1 counts as held. A code outside 0..255 reads as released rather than
    // indexing past the array.
    return code >= 0 && code < 256 && KeyState[code] == 1;
}

int32_t XInputBits(const XInputPadState& pad) {
    int32_t bits = 0;
    if (pad.Buttons[XUp] == 1)
        bits |= InputUp;
    if (pad.Buttons[XDown] == 1)
        bits |= InputDown;
    if (pad.Buttons[XLeft] == 1)
        bits |= InputLeft;
    if (pad.Buttons[XRight] == 1)
        bits |= InputRight;
    // Stick and d-pad set the same bits, so either one gives the direction. Opposite bits can both
    // be set in one frame.
    if (double(pad.ThumbLY) > StickHigh)
        bits |= InputUp;
    if (double(pad.ThumbLY) < StickLow)
        bits |= InputDown;
    if (double(pad.ThumbLX) < StickLow)
        bits |= InputLeft;
    if (double(pad.ThumbLX) > StickHigh)
        bits |= InputRight;
    // Any of the four face buttons sets both the play and the menu action masks.
    for (int button : {XA, XB, XX, XY})
        if (pad.Buttons[button] == 1)
            bits |= ActionMask | MenuActionMask;
    if (pad.Buttons[XStart] == 1)
        bits |= PauseMask | MenuPauseMask;
    return bits;
}

int32_t DirectInputBits(const DirectInputPadState& pad) {
    int32_t bits = 0;
    // Axis values within plus or minus 100 count as centred.
    if (pad.X < -100)
        bits |= InputLeft;
    if (pad.X > 100)
        bits |= InputRight;
    if (pad.Y < -100)
        bits |= InputUp;
    if (pad.Y > 100)
        bits |= InputDown;
    // Hat angles in steps of 4500 map to the eight directions. Any other value adds no direction.
    switch (pad.POV[0]) {
    case 31500:
        bits |= InputUp | InputLeft;
        break;
    case 0:
        bits |= InputUp;
        break;
    case 4500:
        bits |= InputUp | InputRight;
        break;
    case 9000:
        bits |= InputRight;
        break;
    case 13500:
        bits |= InputRight | InputDown;
        break;
    case 18000:
        bits |= InputDown;
        break;
    case 22500:
        bits |= InputDown | InputLeft;
        break;
    case 27000:
        bits |= InputLeft;
        break;
    default:
        break;
    }
    for (int button : {0, 1, 2, 3})
        if (pad.Buttons[button] == 0x80)
            bits |= ActionMask | MenuActionMask;
    for (int button : {5, 7})
        if (pad.Buttons[button] == 0x80)
            bits |= PauseMask | MenuPauseMask;
    return bits;
}

int32_t KeyboardBits() {
    int32_t bits = 0;
    if (KeyHeld(KeyCodeDown) || KeyHeld(KeyS))
        bits |= InputDown;
    if (KeyHeld(KeyCodeLeft) || KeyHeld(KeyA))
        bits |= InputLeft;
    if (KeyHeld(KeyCodeRight) || KeyHeld(KeyD))
        bits |= InputRight;
    if (KeyHeld(KeyCodeUp) || KeyHeld(KeyW))
        bits |= InputUp;
    for (int key : ActionKeys)
        if (KeyHeld(key))
            bits |= ActionMask | MenuActionMask;
    // The keyboard pause key sets only PauseMask, while the pads' pause buttons also set
    // MenuPauseMask.
    if (KeyHeld(KeyCodePause))
        bits |= PauseMask;
    return bits;
}

} // namespace

void StartInput() {
    memset(KeyState, 0, sizeof KeyState);
    memset(PrevKeyState, 0, sizeof PrevKeyState);
    ReadPadXInputState(&PadXInput);
    ReadPadDirectInputState(&PadDirectInput);
    KeyCodeDown = 208;
    KeyCodeLeft = 203;
    KeyCodeRight = 205;
    KeyCodeUp = 200;
    KeyCodePause = 1;
    ActionMask = MenuActionMask = InputAction;
    PauseMask = MenuPauseMask = InputPause;
}

void UpdateInput() {
    PrevInput = Input;
    Input = 0;
    // The DirectInput record is read only when pad 1 is no XInput pad; a frame served by XInput leaves it out
    // altogether, or whatever it held at start-up (a button down, a stick leaned) would stay pressed all session.
    bool xinput = ReadPadXInputState(&PadXInput) == 0;
    if (!xinput)
        ReadPadDirectInputState(&PadDirectInput);
    // The copy comes before the read, so PrevKeyState holds last frame's keys and comparing the
    // two arrays shows a new press.
    memcpy(PrevKeyState, KeyState, sizeof KeyState);
    ReadKeyboardState(KeyState);

    // XInput bits are taken from PadXInput as the read left it, even when no XInput pad answered.
    Input |= XInputBits(PadXInput);
    if (!xinput)
        Input |= DirectInputBits(PadDirectInput);
    Input |= KeyboardBits();
}
