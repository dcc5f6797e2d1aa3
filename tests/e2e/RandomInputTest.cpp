// Random input through the real entry point on the generated data: whatever is pressed, the game must neither
// crash nor trip a sanitizer nor get stuck. Each seed is its own test so that ctest spreads them over the cores.
#include "core/FrameState.h"
#include "core/Progress.h"
#include "platform/Headless.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

constexpr int FramesPerSeed = 11000;
constexpr int SeedCount = 20;

// The longest a scene can last by design: the score attack's 181 seconds and its way to the ending (85 frames of
// fading and 50 of black) take 10 995 frames; random input ends every other scene much sooner. A scene that
// outlasts this is stuck.
constexpr int LongestScene = 11000;
// Freezes that nothing but a menu or the countdown's end may hold for longer than this.
constexpr int LongestHitStop = 600;

enum Key : int {
    KeyEscape = 1,
    KeyBackspace = 14,
    KeyZ = 44,
    KeyUp = 200,
    KeyLeft = 203,
    KeyRight = 205,
    KeyDown = 208
};

// Keys held for a random stretch of frames, then changed. Escape both pauses and, on the title, quits; the pad's
// Start button pauses without quitting, so play is reached often enough.
class RandomPresser {
public:
    explicit RandomPresser(uint32_t seed) : Pick(seed) {}

    void Apply(Harness& h) {
        if (HoldLeft > 0) {
            --HoldLeft;
            return;
        }
        HoldLeft = int(Pick() % 24);
        struct Chance {
            int Key;
            uint32_t Percent;
        };
        static constexpr Chance chances[] = {{KeyLeft, 30}, {KeyRight, 30}, {KeyUp, 20},      {KeyDown, 20},
                                             {KeyZ, 45},    {KeyEscape, 3}, {KeyBackspace, 5}};
        for (const Chance& c : chances)
            h.HoldKey(c.Key, Pick() % 100 < c.Percent);
        XInputPadState pad = {};
        pad.Buttons[4] = Pick() % 100 < 6 ? 1 : 0; // Start
        HeadlessSetXInputPad(&pad);
    }

private:
    std::mt19937 Pick;
    int HoldLeft = 0;
};

struct RunRecord {
    int Transitions = 0;
    int Restarts = 0;
    int LongestScene = 0;
    int LongestFreeze = 0; // of the freezes that no menu and no countdown's end explains
};

class RandomInputRun : public testing::TestWithParam<int> {};

TEST_P(RandomInputRun, NeverCrashesAndKeepsChangingScenes) {
    Harness h;
    ASSERT_TRUE(h.LinkGeneratedData()) << "the data folder has not been generated";
    RandomPresser presser{uint32_t(GetParam())};
    RunRecord record;
    h.Start();
    int sceneFrames = 0;
    int freezeFrames = 0;
    for (int frame = 0; frame < FramesPerSeed; ++frame) {
        presser.Apply(h);
        int before = SceneFrame;
        if (h.RunFrames(1) == 0) {
            // The title's EXIT GAME (or Escape there) ended the game: it must have ended cleanly, and it starts
            // again on the settings file it wrote.
            EXPECT_EQ(h.Quit(), 0);
            EXPECT_EQ(GameMode, ModeQuit);
            ++record.Restarts;
            h.Start();
            sceneFrames = freezeFrames = 0;
            continue;
        }
        if (SceneFrame <= before) {
            ++record.Transitions;
            sceneFrames = 0;
        }
        record.LongestScene = std::max(record.LongestScene, ++sceneFrames);
        bool explained = !Frozen || Paused || Health <= 0 || TimeLeft <= 0;
        freezeFrames = explained ? 0 : freezeFrames + 1;
        record.LongestFreeze = std::max(record.LongestFreeze, freezeFrames);
    }
    h.Quit();
    RecordProperty("Transitions", record.Transitions);
    RecordProperty("Restarts", record.Restarts);
    RecordProperty("LongestScene", record.LongestScene);
    EXPECT_LE(record.LongestScene, LongestScene);
    EXPECT_LE(record.LongestFreeze, LongestHitStop);
    EXPECT_GT(record.Transitions + record.Restarts, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputRun, testing::Range(1, SeedCount + 1));

} // namespace
