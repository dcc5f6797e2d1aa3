/*
 * Tests the headless window backend: caption, screen mode and its window scale, the frame hook
 * behind ProcessWindowMessages, the recorded presented stretch, and the absence of an instance
 * lock. The fixture selects the headless platform and shuts down before each test, and afterwards
 * clears the hook and restores 1024 x 576 windowed with filter 0, so every InitLibrary starts from
 * the same settings.
 */
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class HeadlessWindow : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        // Shutting down after the switch makes the test's own InitLibrary start fresh.
        ShutdownLibrary();
    }
    void TearDown() override {
        ShutdownLibrary();
        HeadlessSetFrameHook(nullptr, nullptr);
        SetScreenMode(1024, 576, 32, 60);
        ChangeWindowMode(1);
        SetScreenScalingFilter(0, 0);
    }
};

TEST_F(HeadlessWindow, CaptionIsKeptBeforeAndAfterStart) {
    SetWindowCaption("MORVA");
    EXPECT_STREQ(GetWindowCaption(), "MORVA");
    ASSERT_EQ(InitLibrary(), 0);
    SetWindowCaption("Error : Character::CharRegist() : Character over");
    EXPECT_STREQ(GetWindowCaption(), "Error : Character::CharRegist() : Character over");
}

// Windowed sizes map to scale width / 512 (512 gives 1, 1024 gives 2, 1536 gives 3); 2048 wide,
// zero and negative sizes all fall back to 1024 x 576 at scale 2, and fullscreen reports scale 0.
TEST_F(HeadlessWindow, ScreenModeFallsBackToScaleTwoWhenTheDisplayCannotHoldIt) {
    struct Case {
        int Width, Height, Windowed;
        int WantWidth, WantHeight, WantScale;
    };
    const Case cases[] = {
        {512, 288, 1, 512, 288, 1},    {1024, 576, 1, 1024, 576, 2}, {1536, 864, 1, 1536, 864, 3},
        {2048, 1152, 1, 1024, 576, 2}, {0, 0, 1, 1024, 576, 2},      {-512, -288, 1, 1024, 576, 2},
        {1024, 576, 0, 1024, 576, 0},
    };
    for (const Case& c : cases) {
        SetScreenMode(c.Width, c.Height, 32, 60);
        ChangeWindowMode(c.Windowed);
        // The filter is 1 only for fullscreen, read back through nearest.
        SetScreenScalingFilter(c.Windowed ? 0 : 1, 0);
        ASSERT_EQ(InitLibrary(), 0);
        int w, h, windowed, nearest;
        HeadlessWindowState(&w, &h, &windowed, &nearest);
        EXPECT_EQ(w, c.WantWidth) << c.Width;
        EXPECT_EQ(h, c.WantHeight) << c.Width;
        EXPECT_EQ(windowed, c.Windowed);
        EXPECT_EQ(nearest, c.Windowed ? 0 : 1);
        EXPECT_EQ(GetActualWindowScale(), c.WantScale) << c.Width;
        // Each case shuts down so that the next InitLibrary applies the new mode.
        ShutdownLibrary();
    }
}

// Mode, filter and windowed changes made after InitLibrary take effect at once, without a restart.
TEST_F(HeadlessWindow, ScreenModeChangesAtRunTime) {
    SetScreenMode(1024, 576, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitLibrary(), 0);
    SetScreenMode(1536, 864, 32, 60);
    int w, h, windowed, nearest;
    HeadlessWindowState(&w, &h, &windowed, &nearest);
    EXPECT_EQ(w, 1536);
    EXPECT_EQ(GetActualWindowScale(), 3);
    SetScreenMode(1024, 576, 32, 60);
    SetScreenScalingFilter(1, 0);
    ChangeWindowMode(0);
    HeadlessWindowState(&w, &h, &windowed, &nearest);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(windowed, 0);
    EXPECT_EQ(nearest, 1);
    EXPECT_EQ(GetActualWindowScale(), 0);
}

TEST_F(HeadlessWindow, FrameHookAnswersForTheWindow) {
    ASSERT_EQ(InitLibrary(), 0);
    EXPECT_EQ(ProcessWindowMessages(), 0);
    struct Counter {
        int Calls = 0;
        int CloseAt = 3;
    } counter;
    // The hook runs once per ProcessWindowMessages call and returns 1 on its third, which turns
    // that call's result nonzero.
    HeadlessSetFrameHook(
        [](void* user) {
            auto* c = static_cast<Counter*>(user);
            return ++c->Calls >= c->CloseAt ? 1 : 0;
        },
        &counter);
    EXPECT_EQ(ProcessWindowMessages(), 0);
    EXPECT_EQ(ProcessWindowMessages(), 0);
    EXPECT_NE(ProcessWindowMessages(), 0);
    EXPECT_EQ(counter.Calls, 3);
}

// The stretch is recorded as given, even with corners outside 1024 x 576; a frame presented after
// a clear with no stretch reports -1.
TEST_F(HeadlessWindow, PresentRecordsTheStretchOfTheSurface) {
    ASSERT_EQ(InitLibrary(), 0);
    int handle, x1, y1, x2, y2;
    BackBufferClear();
    BackBufferStretch(7, -3, 2, 1021, 578);
    PresentFrame();
    ASSERT_EQ(HeadlessPresentedStretch(&handle, &x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(handle, 7);
    EXPECT_EQ(x1, -3);
    EXPECT_EQ(y1, 2);
    EXPECT_EQ(x2, 1021);
    EXPECT_EQ(y2, 578);
    BackBufferClear();
    PresentFrame();
    EXPECT_EQ(HeadlessPresentedStretch(&handle, &x1, &y1, &x2, &y2), -1);
}

TEST_F(HeadlessWindow, TakesNoInstanceLock) {
    // Hold the lock another instance would hold; a headless start must not care.
    SetWindowCaption("MORVA");
    const char* dir = getenv("XDG_RUNTIME_DIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/MORVA.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Holds the lock only if no other process has it; InitLibrary must return 0 either way.
    bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    EXPECT_EQ(InitLibrary(), 0);
    // Releases only a lock this test took.
    if (locked)
        flock(fd, LOCK_UN);
    close(fd);
}

} // namespace
