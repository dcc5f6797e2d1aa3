/*
 * Tests the microsecond clock and timed waits. On the headless platform, time is simulated and
 * moves only through waits, explicit advances and charged loads. On the real platform, the tests
 * check that waits sleep instead of spinning. The fixture turns the headless platform on and sets
 * the load cost to zero before each test. The real-clock tests switch the headless platform off
 * around their waits and switch it back afterwards.
 */
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <ctime>

#include <sys/resource.h>

namespace {

class HeadlessClock : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        HeadlessSetLoadCostMilliseconds(0);
    }
    // EveryLoadCostsTheSetTime sets the cost to 40 ms, so it is zeroed again here and the cost
    // cannot carry into a later test.
    void TearDown() override { HeadlessSetLoadCostMilliseconds(0); }
};

TEST_F(HeadlessClock, WaitingJumpsExactlyToTheTargetAndNeverBack) {
    int64_t start = ReadMicrosecondClock();
    WaitUntilMicroseconds(start + 16666);
    EXPECT_EQ(ReadMicrosecondClock(), start + 16666);
    WaitUntilMicroseconds(start); // a target in the past does not move the clock
    EXPECT_EQ(ReadMicrosecondClock(), start + 16666);
    // A negative advance leaves the clock at start + 16666, so headless time never runs backwards.
    HeadlessAdvanceClock(-5000);
    EXPECT_EQ(ReadMicrosecondClock(), start + 16666);
    // 16666 + 1334 = 18000 microseconds past start, a whole number of milliseconds, so the
    // millisecond reading can be checked as the microsecond value divided by 1000.
    HeadlessAdvanceClock(1334);
    EXPECT_EQ(ReadMicrosecondClock(), start + 18000);
    EXPECT_EQ(ReadMillisecondClock(), int((start + 18000) / 1000));
}

TEST_F(HeadlessClock, EveryLoadCostsTheSetTime) {
    int64_t start = ReadMicrosecondClock();
    // With the cost at 0 a load moves nothing; at 40 ms two loads add 2 * 40 * 1000 = 80000
    // microseconds.
    HeadlessChargeLoad();
    EXPECT_EQ(ReadMicrosecondClock(), start);
    HeadlessSetLoadCostMilliseconds(40);
    HeadlessChargeLoad();
    HeadlessChargeLoad();
    EXPECT_EQ(ReadMicrosecondClock(), start + 80000);
}

TEST(RealClock, IsMonotonicAndWaitsUntilTheTarget) {
    UseHeadlessPlatform(false);
    int64_t start = ReadMicrosecondClock();
    WaitUntilMicroseconds(start + 3000);
    int64_t end = ReadMicrosecondClock();
    // Headless mode is restored before the checks; the 3 ms wait is bounded loosely above by 200
    // ms to allow for a loaded machine.
    UseHeadlessPlatform(true);
    EXPECT_GE(end, start + 3000);
    EXPECT_LT(end, start + 200000);
}

TEST(RealClock, WaitingForTheNextFrameNeverReturnsEarlyAndSleeps) {
    // The caller's headless setting is saved here and put back at the end.
    const bool headless = IsHeadlessPlatform();
    UseHeadlessPlatform(false);
    // Counts this thread's voluntary context switches, which rise each time it blocks or sleeps.
    auto voluntarySwitches = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    // Reads this thread's CPU time, converted to microseconds.
    auto cpuMicroseconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    };
    constexpr int Frames = 30;
    int64_t target = ReadMicrosecondClock();
    int64_t waitedWall = 0;
    int64_t waitedCpu = 0;
    for (int i = 0; i < Frames; ++i) {
        // Targets build on the first reading, one 60 Hz frame of 16666 us apart, so each wait has
        // an absolute deadline and lateness does not accumulate.
        target += 16666;
        const long switches = voluntarySwitches();
        const int64_t cpu = cpuMicroseconds();
        const int64_t begun = ReadMicrosecondClock();
        WaitUntilMicroseconds(target);
        const int64_t ended = ReadMicrosecondClock();
        EXPECT_GE(ended, target) << "frame " << i;
        // A busy machine can make a wait begin too late to sleep at all, or end late; it cannot make a wait that
        // begins with time to spare spin instead of sleeping, nor charge a sleeping thread for the time it slept.
        if (target - begun > 4000) {
            // Only frames begun with more than 4 ms to spare are required to sleep and are added
            // to the totals.
            EXPECT_GT(voluntarySwitches() - switches, 0) << "frame " << i << " never slept";
            waitedWall += ended - begun;
            waitedCpu += cpuMicroseconds() - cpu;
        }
    }
    // Across the frames that slept, CPU time must stay under half the wall time spent waiting,
    // which a spinning wait could not meet.
    EXPECT_LT(waitedCpu, waitedWall / 2) << waitedCpu << " us of CPU in " << waitedWall << " us of waiting";
    UseHeadlessPlatform(headless);
}

} // namespace
