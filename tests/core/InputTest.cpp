/*
 * Tests the keyboard side of UpdateInput and its frame-to-frame state: new-press detection, the
 * shift of Input and KeyState into PrevInput and PrevKeyState, the key-to-bit table, the rule that
 * only a key state of exactly 1 counts, and the defaults StartInput restores. A final test runs
 * the Harness game loop to show that keys and an XInput pad are folded into the word on every
 * frame.
 */
#include "tests/core/InputFixture.h"
#include "tests/harness/Harness.h"

#include <vector>

namespace {

TEST_F(InputTest, KeyHeldAcrossFramesIsANewPressOnItsFirstFrameOnly) {
    struct Frame {
        bool held;
        bool expectHeld;
        bool expectNew;
    };
    // A press is new only on the first held frame, and it is new again after a frame with the key
    // released.
    const Frame frames[] = {{false, false, false}, {true, true, true},    {true, true, false},
                            {true, true, false},   {false, false, false}, {true, true, true}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        if (frames[i].held)
            HoldKeys({44}); // Z
        else
            HoldKeys({});
        UpdateInput();
        EXPECT_EQ((Input & InputAction) != 0, frames[i].expectHeld) << "frame " << i;
        EXPECT_EQ(NewPress(InputAction), frames[i].expectNew) << "frame " << i;
    }
}

TEST_F(InputTest, PrevInputIsTheWordOfTheFrameBefore) {
    HoldKeys({203});
    UpdateInput();
    // Both the word and the per-key states of the first frame must move into the Prev copies on
    // the second.
    HoldKeys({205, 57});
    UpdateInput();
    EXPECT_EQ(PrevInput, InputLeft);
    EXPECT_EQ(Input, InputRight | InputAction);
    EXPECT_EQ(PrevKeyState[203], 1);
    EXPECT_EQ(KeyState[203], 0);
    EXPECT_EQ(KeyState[205], 1);
}

TEST_F(InputTest, KeysSetTheirBits) {
    struct Case {
        std::vector<int> keys;
        int32_t word;
    };
    // Each direction bit has two keys, action has six and pause has one; keys not in the table,
    // such as 14, set nothing.
    const Case cases[] = {
        {{208}, InputDown},
        {{31}, InputDown},
        {{203}, InputLeft},
        {{30}, InputLeft},
        {{205}, InputRight},
        {{32}, InputRight},
        {{200}, InputUp},
        {{17}, InputUp},
        {{44}, InputAction},
        {{45}, InputAction},
        {{57}, InputAction},
        {{37}, InputAction},
        {{38}, InputAction},
        {{28}, InputAction},
        {{1}, InputPause},
        {{203, 205}, InputLeft | InputRight},
        {{14}, 0},
        {{2, 16, 18, 29, 39, 46}, 0},
        {{200, 208, 44, 1}, InputUp | InputDown | InputAction | InputPause},
    };
    for (const auto& c : cases) {
        IdleFrame();
        uint8_t keys[256] = {};
        for (int code : c.keys)
            keys[code] = 1;
        HeadlessSetKeys(keys);
        UpdateInput();
        EXPECT_EQ(Input, c.word) << "first key " << c.keys[0];
    }
}

TEST_F(InputTest, AKeyCountsOnlyWhenItsStateIsExactlyOne) {
    // Held at 0x80 rather than 1, neither key sets a bit, yet KeyState still stores the raw 0x80.
    HoldKeys({44, 203}, 0x80);
    UpdateInput();
    EXPECT_EQ(Input, 0);
    EXPECT_EQ(KeyState[44], 0x80);
}

TEST_F(InputTest, StartUpClearsKeysAndSetsTheDefaultConfiguration) {
    HoldKeys({44});
    UpdateInput();
    // The configuration is changed first so the test shows StartInput putting the defaults back.
    KeyCodeUp = 2;
    ActionMask = 1;
    StartInput();
    EXPECT_EQ(KeyState[44], 0);
    EXPECT_EQ(PrevKeyState[44], 0);
    EXPECT_EQ(KeyCodeDown, 208);
    EXPECT_EQ(KeyCodeLeft, 203);
    EXPECT_EQ(KeyCodeRight, 205);
    EXPECT_EQ(KeyCodeUp, 200);
    EXPECT_EQ(KeyCodePause, 1);
    EXPECT_EQ(ActionMask, 16);
    EXPECT_EQ(MenuActionMask, 16);
    EXPECT_EQ(PauseMask, 2048);
    EXPECT_EQ(MenuPauseMask, 2048);
}

TEST(InputInGame, TheFrameLoopFoldsKeysAndPadIntoTheWordEveryFrame) {
    Harness game;
    game.Start();
    struct Frame {
        std::vector<int> keys;
        int padButton; // XInput button bit held on pad 1, -1 for no pad
        int32_t word;
        bool newRight;
    };
    // Pad button 2 adds left on top of the held right key, and button 3 keeps right held once the
    // key is released, so NewPress(InputRight) stays false until a frame with neither source.
    const Frame frames[] = {
        {{}, -1, 0, false},
        {{205}, -1, InputRight, true},
        {{205}, -1, InputRight, false},
        {{205}, 2, InputLeft | InputRight, false},
        {{}, 3, InputRight, false},
        {{}, -1, 0, false},
        {{}, 3, InputRight, true},
        {{32, 203}, 3, InputLeft | InputRight, false},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        // Keys are released every frame, so each row's key list is the whole set held in that
        // frame.
        game.ReleaseAllKeys();
        for (int key : f.keys)
            game.HoldKey(key);
        XInputPadState pad{};
        if (f.padButton >= 0)
            pad.Buttons[f.padButton] = 1;
        HeadlessSetXInputPad(f.padButton >= 0 ? &pad : nullptr);
        ASSERT_EQ(game.RunFrames(1), 1);
        EXPECT_EQ(Input, f.word) << "frame " << i;
        EXPECT_EQ(NewPress(InputRight), f.newRight) << "frame " << i;
    }
    // Unplugs the pad so that later tests start without one.
    HeadlessSetXInputPad(nullptr);
}

} // namespace
