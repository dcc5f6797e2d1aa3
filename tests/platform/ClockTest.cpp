#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class HeadlessClock : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        HeadlessSetLoadCostMilliseconds(0);
    }
    void TearDown() override { HeadlessSetLoadCostMilliseconds(0); }
};

TEST_F(HeadlessClock, WaitingJumpsExactlyToTheTargetAndNeverBack) {
    int64_t start = ReadMicrosecondClock();
    WaitUntilMicroseconds(start + 16666);
    EXPECT_EQ(ReadMicrosecondClock(), start + 16666);
    WaitUntilMicroseconds(start); // a target in the past does not move the clock
    EXPECT_EQ(ReadMicrosecondClock(), start + 16666);
    HeadlessAdvanceClock(-5000);
    EXPECT_EQ(ReadMicrosecondClock(), start + 16666);
    HeadlessAdvanceClock(1334);
    EXPECT_EQ(ReadMicrosecondClock(), start + 18000);
    EXPECT_EQ(ReadMillisecondClock(), int((start + 18000) / 1000));
}

TEST_F(HeadlessClock, EveryLoadCostsTheSetTime) {
    int64_t start = ReadMicrosecondClock();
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
    UseHeadlessPlatform(true);
    EXPECT_GE(end, start + 3000);
    EXPECT_LT(end, start + 200000);
}

TEST(RealClock, WaitingForTheNextFrameReturnsOnTimeAndMostlySleeps) {
    const bool headless = IsHeadlessPlatform();
    UseHeadlessPlatform(false);
    auto cpuMicroseconds = [] {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    };
    constexpr int Frames = 30;
    int64_t cpu = cpuMicroseconds();
    int64_t target = ReadMicrosecondClock();
    for (int i = 0; i < Frames; ++i) {
        target += 16666;
        WaitUntilMicroseconds(target);
        EXPECT_GE(ReadMicrosecondClock(), target);
    }
    cpu = cpuMicroseconds() - cpu;
    // Half a second of waiting: the spin before each target is a few hundred microseconds at most.
    EXPECT_LT(cpu, Frames * 600) << cpu << " us of CPU";
    UseHeadlessPlatform(headless);
}

} // namespace
