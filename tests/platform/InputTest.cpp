/*
 * Tests the platform layer's keyboard and pad input: the table from SDL scancodes to DirectInput
 * key codes, and the headless platform's scripted states. Each headless test switches to the
 * headless platform, feeds states through the HeadlessSet calls, and checks what the Read calls
 * copy out, including what they leave in the caller's struct when a read fails.
 */
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// SDL scancodes are USB usage ids; the numbers are written out because only the platform layer sees SDL.
TEST(KeyCodeTable, MapsScancodesToDirectInputCodes) {
    struct Case {
        int Scancode;
        int Code;
    };
    const Case cases[] = {
        {41, 1},    // Escape
        {30, 2},    // 1
        {39, 11},   // 0
        {42, 14},   // Backspace
        {43, 15},   // Tab
        {20, 16},   // Q
        {26, 17},   // W
        {19, 25},   // P
        {40, 28},   // Enter
        {224, 29},  // left Ctrl
        {4, 30},    // A
        {22, 31},   // S
        {7, 32},    // D
        {14, 37},   // K
        {15, 38},   // L
        {29, 44},   // Z
        {27, 45},   // X
        {16, 50},   // M
        {44, 57},   // Space
        {58, 59},   // F1
        {69, 88},   // F12
        {88, 156},  // keypad Enter
        {82, 200},  // Up
        {80, 203},  // Left
        {79, 205},  // Right
        {81, 208},  // Down
        {76, 211},  // Delete
        {0, 0},     // unknown
        {-1, 0},    // out of range
        {100000, 0} // out of range
    };
    // Scancode 0 and anything outside the table's range map to 0 rather than failing.
    for (const Case& c : cases)
        EXPECT_EQ(DirectInputKeyCode(c.Scancode), c.Code) << "scancode " << c.Scancode;
}

TEST(HeadlessInput, ReadsTheScriptedKeys) {
    // Routes the platform calls to the headless ones, so reads return the scripted state instead
    // of real devices.
    UseHeadlessPlatform(true);
    uint8_t keys[256] = {};
    keys[1] = 1;
    keys[208] = 1;
    HeadlessSetKeys(keys);
    uint8_t read[256];
    // The 7 fill shows that the read overwrites all 256 bytes.
    memset(read, 7, sizeof read);
    ReadKeyboardState(read);
    EXPECT_EQ(memcmp(read, keys, 256), 0);
    // Null clears the script; later reads give all zeros.
    HeadlessSetKeys(nullptr);
    ReadKeyboardState(read);
    EXPECT_EQ(read[1], 0);
    EXPECT_EQ(read[208], 0);
}

TEST(HeadlessInput, WithoutAPadBothReadsFailZeroedWithHatsCentred) {
    UseHeadlessPlatform(true);
    HeadlessSetXInputPad(nullptr);
    HeadlessSetDirectInputPad(nullptr);
    XInputPadState x;
    // The 0x55 fill proves the failed reads overwrite every byte rather than leaving them alone.
    memset(&x, 0x55, sizeof x);
    DirectInputPadState d;
    memset(&d, 0x55, sizeof d);
    EXPECT_EQ(ReadPadXInputState(&x), -1);
    EXPECT_EQ(ReadPadDirectInputState(&d), -1);
    XInputPadState zeroX{};
    EXPECT_EQ(memcmp(&x, &zeroX, sizeof x), 0);
    EXPECT_EQ(d.X, 0);
    EXPECT_EQ(d.Buttons[0], 0);
    // 0xFFFFFFFF is the centred-hat value the failed read writes into every POV entry.
    for (uint32_t pov : d.POV)
        EXPECT_EQ(pov, 0xFFFFFFFFu);
}

TEST(HeadlessInput, APadServedAsXInputFailsTheDirectInputRead) {
    UseHeadlessPlatform(true);
    XInputPadState pad{};
    pad.Buttons[12] = 1;
    pad.ThumbLY = 13107;
    DirectInputPadState stale{};
    stale.Buttons[0] = 0x80;
    // With both pads set, only the XInput read succeeds; the DirectInput read fails with zeroed
    // buttons and centred hats despite the stale state.
    HeadlessSetXInputPad(&pad);
    HeadlessSetDirectInputPad(&stale);
    XInputPadState x{};
    DirectInputPadState d{};
    EXPECT_EQ(ReadPadXInputState(&x), 0);
    EXPECT_EQ(x.Buttons[12], 1);
    EXPECT_EQ(x.ThumbLY, 13107);
    EXPECT_EQ(ReadPadDirectInputState(&d), -1);
    EXPECT_EQ(d.Buttons[0], 0);
    EXPECT_EQ(d.POV[0], 0xFFFFFFFFu);

    // Once the XInput pad is cleared, the stored DirectInput state is served again, unchanged.
    HeadlessSetXInputPad(nullptr);
    EXPECT_EQ(ReadPadXInputState(&x), -1);
    EXPECT_EQ(ReadPadDirectInputState(&d), 0);
    EXPECT_EQ(d.Buttons[0], 0x80);
    HeadlessSetDirectInputPad(nullptr);
}

} // namespace
