/*
 * Tests how UpdateInput folds the headless XInput and DirectInput pad states into the Input word,
 * using the InputTest fixture. The table-driven tests start each case with IdleFrame so that no
 * earlier pad state lingers. Together they pin which buttons map to which bits, the stick
 * thresholds on each side, the eight hat directions, the exact value a DirectInput button needs,
 * and how the DirectInput record is ignored while an XInput pad answers. They also cover release
 * on unplugging and OR-ing pad bits with the keyboard.
 */
#include "tests/core/InputFixture.h"

#include <vector>

namespace {

TEST_F(InputTest, XInputPadSetsItsBits) {
    struct Case {
        const char* what;
        std::vector<int> buttons;
        int16_t lx, ly;
        int32_t word;
    };
    // Button numbers index XInputPadState::Buttons: 0 to 3 are the d-pad, 4 is pause, 12 to 15 are
    // action, and the rest set nothing. The stick bounds are uneven: positive values count from
    // 13107, negative ones only from -13108, and a positive ThumbLY means up.
    const Case cases[] = {
        {"d-pad up", {0}, 0, 0, InputUp},
        {"d-pad down", {1}, 0, 0, InputDown},
        {"d-pad left", {2}, 0, 0, InputLeft},
        {"d-pad right", {3}, 0, 0, InputRight},
        {"start", {4}, 0, 0, InputPause},
        {"A", {12}, 0, 0, InputAction},
        {"B", {13}, 0, 0, InputAction},
        {"X", {14}, 0, 0, InputAction},
        {"Y", {15}, 0, 0, InputAction},
        {"back, shoulders, thumbs", {5, 6, 7, 8, 9, 10, 11}, 0, 0, 0},
        {"stick up at 13107", {}, 0, 13107, InputUp},
        {"stick up at 13106", {}, 0, 13106, 0},
        {"stick down at -13108", {}, 0, -13108, InputDown},
        {"stick down at -13107", {}, 0, -13107, 0},
        {"stick right at 13107", {}, 13107, 0, InputRight},
        {"stick right at 13106", {}, 13106, 0, 0},
        {"stick left at -13108", {}, -13108, 0, InputLeft},
        {"stick left at -13107", {}, -13107, 0, 0},
        {"stick full corner", {}, -32768, 32767, InputLeft | InputUp},
        {"d-pad left and right", {2, 3}, 0, 0, InputLeft | InputRight},
    };
    for (const auto& c : cases) {
        // Clears every device and runs one frame, so the previous case's pad does not carry over.
        IdleFrame();
        // Value-initialised, so every button and axis not set below is 0.
        XInputPadState pad{};
        for (int b : c.buttons)
            pad.Buttons[b] = 1;
        pad.ThumbLX = c.lx;
        pad.ThumbLY = c.ly;
        HeadlessSetXInputPad(&pad);
        UpdateInput();
        EXPECT_EQ(Input, c.word) << c.what;
    }
}

// Even fully deflected right-stick and trigger values leave the word at 0.
TEST_F(InputTest, XInputRightStickAndTriggersSetNothing) {
    XInputPadState pad{};
    pad.ThumbRX = 32767;
    pad.ThumbRY = -32768;
    pad.LeftTrigger = pad.RightTrigger = 255;
    HeadlessSetXInputPad(&pad);
    UpdateInput();
    EXPECT_EQ(Input, 0);
}

TEST_F(InputTest, DirectInputPadSetsItsBits) {
    struct Case {
        const char* what;
        int32_t x, y;
        uint32_t hat;
        std::vector<int> buttons;
        uint8_t pressed;
        int32_t word;
    };
    // The hat value for no direction, as CentredDirectInputPad also uses.
    constexpr uint32_t centred = 0xFFFFFFFFu;
    // Axes count only beyond 100 either way, and a negative Y means up, the opposite of the XInput
    // stick. The hat maps only the eight multiples of 4500 from 0 to 31500, so 2250 and 36000 set
    // nothing. Buttons 0 to 3 are action, 5 and 7 are pause, and a button counts only at 0x80, not
    // at 1 or 0xFF.
    const Case cases[] = {
        {"x -101", -101, 0, centred, {}, 0x80, InputLeft},
        {"x -100", -100, 0, centred, {}, 0x80, 0},
        {"x 101", 101, 0, centred, {}, 0x80, InputRight},
        {"x 100", 100, 0, centred, {}, 0x80, 0},
        {"y -101", 0, -101, centred, {}, 0x80, InputUp},
        {"y -100", 0, -100, centred, {}, 0x80, 0},
        {"y 101", 0, 101, centred, {}, 0x80, InputDown},
        {"y 100", 0, 100, centred, {}, 0x80, 0},
        {"hat 0", 0, 0, 0, {}, 0x80, InputUp},
        {"hat 4500", 0, 0, 4500, {}, 0x80, InputUp | InputRight},
        {"hat 9000", 0, 0, 9000, {}, 0x80, InputRight},
        {"hat 13500", 0, 0, 13500, {}, 0x80, InputRight | InputDown},
        {"hat 18000", 0, 0, 18000, {}, 0x80, InputDown},
        {"hat 22500", 0, 0, 22500, {}, 0x80, InputDown | InputLeft},
        {"hat 27000", 0, 0, 27000, {}, 0x80, InputLeft},
        {"hat 31500", 0, 0, 31500, {}, 0x80, InputLeft | InputUp},
        {"hat 2250", 0, 0, 2250, {}, 0x80, 0},
        {"hat 36000", 0, 0, 36000, {}, 0x80, 0},
        {"buttons 0..3", 0, 0, centred, {0}, 0x80, InputAction},
        {"button 3", 0, 0, centred, {3}, 0x80, InputAction},
        {"button 5", 0, 0, centred, {5}, 0x80, InputPause},
        {"button 7", 0, 0, centred, {7}, 0x80, InputPause},
        {"buttons 4, 6, 8..31", 0, 0, centred, {4, 6, 8, 9, 31}, 0x80, 0},
        {"button 0 at 1", 0, 0, centred, {0, 5}, 1, 0},
        {"button 0 at 0xFF", 0, 0, centred, {0, 5}, 0xFF, 0},
    };
    for (const auto& c : cases) {
        IdleFrame();
        // Starts from centred hats, because a hat value of 0 would read as up.
        DirectInputPadState pad = CentredDirectInputPad();
        pad.X = c.x;
        pad.Y = c.y;
        pad.POV[0] = c.hat;
        for (int b : c.buttons)
            pad.Buttons[b] = c.pressed;
        HeadlessSetDirectInputPad(&pad);
        UpdateInput();
        EXPECT_EQ(Input, c.word) << c.what;
    }
}

TEST_F(InputTest, OnlyTheFirstHatCounts) {
    // The other hats point up and the other axes are far off centre, yet only POV[0], X, Y and the
    // buttons affect the word.
    DirectInputPadState pad = CentredDirectInputPad();
    pad.POV[1] = pad.POV[2] = pad.POV[3] = 0;
    pad.Z = pad.Rx = pad.Ry = pad.Rz = 1000;
    HeadlessSetDirectInputPad(&pad);
    UpdateInput();
    EXPECT_EQ(Input, 0);
}

TEST_F(InputTest, DirectInputRecordIsLeftOutInFramesServedByXInput) {
    // Whatever the DirectInput record last held (here a button down and the stick leaned left, as a read at
    // start-up could leave it) must not reach the word while an XInput pad answers.
    XInputPadState pad{};
    pad.Buttons[0] = 1;
    HeadlessSetXInputPad(&pad);
    // The global record is filled directly, as if an earlier read had left a held button and a
    // left lean in it.
    PadDirectInput = CentredDirectInputPad();
    PadDirectInput.Buttons[0] = 0x80;
    PadDirectInput.X = -1000;
    // Three frames show that the record stays out of every XInput frame, not only the first.
    for (int frame = 0; frame < 3; ++frame) {
        UpdateInput();
        EXPECT_EQ(Input, InputUp) << "frame " << frame;
    }
    HeadlessSetXInputPad(nullptr);
    // Once only the DirectInput pad answers with that same record, X at -1000 gives left and
    // button 0 at 0x80 gives action.
    HeadlessSetDirectInputPad(&PadDirectInput);
    UpdateInput();
    EXPECT_EQ(Input, InputLeft | InputAction);
}

TEST_F(InputTest, UnpluggedPadReleasesItsBits) {
    XInputPadState xpad{};
    xpad.Buttons[3] = 1;
    xpad.Buttons[12] = 1;
    DirectInputPadState dpad = CentredDirectInputPad();
    dpad.Y = 1000;
    dpad.Buttons[7] = 0x80;
    struct Case {
        const char* what;
        const XInputPadState* x;
        const DirectInputPadState* d;
        int32_t word;
    };
    // These frames run in sequence with no IdleFrame in between, so an unplugged frame must drop
    // the previous pad's bits by itself. xpad holds button 3 (right) and button 12 (action); dpad
    // has Y at 1000 (down) and button 7 (pause).
    const Case frames[] = {
        {"XInput pad plugged", &xpad, nullptr, InputRight | InputAction},
        {"XInput pad unplugged", nullptr, nullptr, 0},
        {"DirectInput pad plugged", nullptr, &dpad, InputDown | InputPause},
        {"DirectInput pad unplugged", nullptr, nullptr, 0},
    };
    for (const auto& f : frames) {
        HeadlessSetXInputPad(f.x);
        HeadlessSetDirectInputPad(f.d);
        UpdateInput();
        EXPECT_EQ(Input, f.word) << f.what;
    }
}

TEST_F(InputTest, KeyboardAndPadBitsAreOred) {
    XInputPadState pad{};
    pad.Buttons[2] = 1;
    HeadlessSetXInputPad(&pad);
    // Key 205 sets right and key 1 sets pause, as KeysSetTheirBits shows; the left and right bits
    // from different devices are both kept.
    HoldKeys({205, 1});
    UpdateInput();
    EXPECT_EQ(Input, InputLeft | InputRight | InputPause);
}

} // namespace
