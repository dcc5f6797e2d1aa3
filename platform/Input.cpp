// Keyboard and pad 1. The game reads keys by DirectInput key code and the pad through an XInput-shaped or a
// DirectInput-shaped record, so SDL's scancodes and devices are translated here: a device SDL knows as a game
// controller fills the XInput record, any other joystick the DirectInput record.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/System.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One row of the key table. KeyCodeTable copies the rows into an array indexed by scancode, where
// 0 is left for every scancode with no row, and a 0 reads as no game key.
struct KeyPair {
    SDL_Scancode Scancode;
    uint8_t Code;
};

// DirectInput codes are positional, like scancodes: the key in the place of US "Q" is 16 on every layout.
constexpr KeyPair KeyPairs[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},
    {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, // kana
    {SDL_SCANCODE_INTERNATIONAL1, 115}, // ro
    {SDL_SCANCODE_INTERNATIONAL4, 121}, // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123}, // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 125}, // yen
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_MUTE, 160},
    {SDL_SCANCODE_AUDIOMUTE, 160},
    {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162},
    {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 176},
    {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_KP_COMMA, 179},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222},
    {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229},
    {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231},
    {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233},
    {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235},
    {SDL_SCANCODE_MAIL, 236},
    {SDL_SCANCODE_MEDIASELECT, 237},
};

// Built on the first call and kept for the program's life. Where two scancodes share a code
// (backslash and the non-US hash key both give 43; mute and audio mute both give 160), either one
// presses the same game key.
const std::array<uint8_t, SDL_NUM_SCANCODES>& KeyCodeTable() {
    static const auto table = [] {
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (const KeyPair& pair : KeyPairs)
            t[pair.Scancode] = pair.Code;
        return t;
    }();
    return table;
}

// The input the headless backend hands out, set by the HeadlessSet functions and read back only
// while IsHeadlessPlatform is true. The keys start all zero and both present flags start false, so
// pad reads fail until a test scripts a pad.
uint8_t scriptedKeys[256];
bool scriptedXInputPresent = false;
XInputPadState scriptedXInput;
bool scriptedDirectInputPresent = false;
DirectInputPadState scriptedDirectInput;

// Pad 1: the first device plugged in, as a game controller or as a plain joystick.
SDL_GameController* controller = nullptr;
// At most one of controller and joystick is open at any time, because OpenPad returns at once
// while either is set. padInstance is the SDL instance ID of that device, used to recognise its
// removal; -1 means no pad is open.
SDL_Joystick* joystick = nullptr;
SDL_JoystickID padInstance = -1;

// A hat pressed in no direction gets 0xFFFFFFFF, the same value DirectInputHat returns for one,
// because 0 already means up.
void ClearDirectInput(DirectInputPadState* state) {
    memset(state, 0, sizeof *state);
    for (auto& pov : state->POV)
        pov = 0xFFFFFFFFu;
}

// A second device plugged in while a pad is open is ignored. A device SDL lists as a game
// controller but cannot open as one is opened again as a plain joystick, so it still reaches the
// game through the DirectInput record.
void OpenPad(int deviceIndex) {
    if (controller || joystick)
        return;
    if (SDL_IsGameController(deviceIndex)) {
        controller = SDL_GameControllerOpen(deviceIndex);
        if (controller) {
            padInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            return;
        }
    }
    joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick)
        padInstance = SDL_JoystickInstanceID(joystick);
}

// Negating -32768 does not fit in int16_t, so that one value becomes 32767; a stick pushed fully
// up (-32768 from SDL) therefore reads 32767.
int16_t ClampedNegation(int16_t value) {
    return value == INT16_MIN ? INT16_MAX : int16_t(-value);
}

// Scales SDL's axis range to -1000..1000 with truncating integer division: 32767 gives 1000 and
// 16384 gives 500. -32768 gives -32768000 / 32767, which truncates to -1000, and the clamp keeps
// the result in range either way.
int32_t DirectInputAxis(Sint16 value) {
    return std::clamp(int32_t(value) * 1000 / 32767, -1000, 1000);
}

// The eight directions step by 4500, clockwise from up at 0. The centred position, and any
// combination not listed, gives 0xFFFFFFFF, the same value ClearDirectInput writes.
uint32_t DirectInputHat(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

} // namespace

// A scancode outside the table gives 0, the same as a key with no code.
uint8_t DirectInputKeyCode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return KeyCodeTable()[scancode];
}

// Headless reads copy the scripted keys as they are and never fail. Otherwise the record is
// cleared first, so a read that fails because video is not initialised still reports no key
// pressed. Each code is a uint8_t, so keys[table[s]] always stays inside the 256 entries.
int ReadKeyboardState(uint8_t keys[256]) {
    if (IsHeadlessPlatform()) {
        memcpy(keys, scriptedKeys, 256);
        return 0;
    }
    memset(keys, 0, 256);
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return -1;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const auto& table = KeyCodeTable();
    for (int s = 0; s < count && s < SDL_NUM_SCANCODES; ++s)
        if (state[s] && table[s])
            keys[table[s]] = 1;
    return 0;
}

// The record is zeroed before anything else, so every failing path reports nothing pressed. The
// button list below never sets Buttons[10] or Buttons[11], so those two always stay 0 here.
int ReadPadXInputState(XInputPadState* state) {
    memset(state, 0, sizeof *state);
    if (IsHeadlessPlatform()) {
        if (!scriptedXInputPresent)
            return -1;
        *state = scriptedXInput;
        return 0;
    }
    if (!controller)
        return -1;
    struct ButtonBit {
        SDL_GameControllerButton Button;
        int Bit;
    };
    static constexpr ButtonBit buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
        {SDL_CONTROLLER_BUTTON_START, 4},        {SDL_CONTROLLER_BUTTON_BACK, 5},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_A, 12},           {SDL_CONTROLLER_BUTTON_B, 13},
        {SDL_CONTROLLER_BUTTON_X, 14},           {SDL_CONTROLLER_BUTTON_Y, 15},
    };
    for (const ButtonBit& b : buttons)
        state->Buttons[b.Bit] = SDL_GameControllerGetButton(controller, b.Button) ? 1 : 0;
    // Negative axis values are clamped to 0 before scaling. Full pull, 32767, gives 255; 16384
    // gives 16384 * 255 / 32767 = 127 after truncation.
    auto trigger = [](Sint16 v) { return uint8_t(std::clamp(int(v), 0, 32767) * 255 / 32767); };
    state->LeftTrigger = trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state->RightTrigger = trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    // SDL's sticks are positive downward, XInput's upward.
    state->ThumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state->ThumbLY = ClampedNegation(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    state->ThumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state->ThumbRY = ClampedNegation(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    return 0;
}

// The record is cleared first, so axes, hats and buttons the device lacks read as rest. In
// headless mode this read fails whenever an XInput pad is scripted, which matches the real
// backend, where a device opened as a controller is never also opened as a joystick.
int ReadPadDirectInputState(DirectInputPadState* state) {
    ClearDirectInput(state);
    // A pad served through the XInput record always fails here, so no button of it can stay behind in the
    // DirectInput record that the game keeps from its start-up read.
    if (IsHeadlessPlatform()) {
        if (scriptedXInputPresent || !scriptedDirectInputPresent)
            return -1;
        *state = scriptedDirectInput;
        return 0;
    }
    if (!joystick)
        return -1;
    // The device's first eight axes fill these fields in this order. Further axes are ignored;
    // fields past the device's axis count stay 0.
    int32_t* axes[] = {&state->X,  &state->Y,  &state->Z,         &state->Rx,
                       &state->Ry, &state->Rz, &state->Slider[0], &state->Slider[1]};
    int axisCount = std::min(SDL_JoystickNumAxes(joystick), int(std::size(axes)));
    for (int i = 0; i < axisCount; ++i)
        *axes[i] = DirectInputAxis(SDL_JoystickGetAxis(joystick, i));
    // At most four hats and 32 buttons are read; the others keep the values ClearDirectInput gave
    // them. A pressed button reads 0x80 and a released one 0.
    int hatCount = std::min(SDL_JoystickNumHats(joystick), 4);
    for (int i = 0; i < hatCount; ++i)
        state->POV[i] = DirectInputHat(SDL_JoystickGetHat(joystick, i));
    int buttonCount = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int i = 0; i < buttonCount; ++i)
        state->Buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    return 0;
}

// Walks the devices in SDL's order and stops at the first one that opens. It is called at start-up
// and again after the open pad is removed.
void InputOpenFirstPad() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller && !joystick; ++i)
        OpenPad(i);
}

// For an added device SDL passes a device index, which OpenPad needs; for a removed one it passes
// an instance ID, which is why only removal is compared with padInstance. Removing any device
// other than the open pad changes nothing.
void InputHandleEvent(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED) {
        OpenPad(event.jdevice.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED && event.jdevice.which == padInstance) {
        // Closing the device leaves no state behind: every read fails and reports nothing pressed until
        // another pad takes its place.
        InputClosePads();
        InputOpenFirstPad();
    }
}

// Can be called with nothing open. Resetting all three fields is what lets OpenPad accept the next
// device.
void InputClosePads() {
    if (controller)
        SDL_GameControllerClose(controller);
    if (joystick)
        SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
    padInstance = -1;
}

// A null pointer releases every key.
void HeadlessSetKeys(const uint8_t keys[256]) {
    if (keys)
        memcpy(scriptedKeys, keys, 256);
    else
        memset(scriptedKeys, 0, 256);
}

// A null pointer marks the pad as absent. The old record stays stored, but ReadPadXInputState does
// not use it while the flag is false.
void HeadlessSetXInputPad(const XInputPadState* state) {
    scriptedXInputPresent = state != nullptr;
    if (state)
        scriptedXInput = *state;
}

// Setting a DirectInput pad has no effect on reads while an XInput pad is also scripted, because
// ReadPadDirectInputState fails in that case.
void HeadlessSetDirectInputPad(const DirectInputPadState* state) {
    scriptedDirectInputPresent = state != nullptr;
    if (state)
        scriptedDirectInput = *state;
}
