#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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

TEST(RealClock, WaitingForTheNextFrameNeverReturnsEarlyAndSleeps) {
    const bool headless = IsHeadlessPlatform();
    UseHeadlessPlatform(false);
    auto voluntarySwitches = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    constexpr int Frames = 30;
    long switches = voluntarySwitches();
    const int64_t start = ReadMicrosecondClock();
    int64_t target = start;
    for (int i = 0; i < Frames; ++i) {
        target += 16666;
        WaitUntilMicroseconds(target);
        EXPECT_GE(ReadMicrosecondClock(), target) << "frame " << i;
    }
    switches = voluntarySwitches() - switches;
    EXPECT_GE(ReadMicrosecondClock() - start, Frames * 16666);
    // A busy machine can only make a wait begin or end late; it cannot make a spinning wait give up the
    // processor. Every wait that begins with more than its short spin to spare sleeps, and even a machine that
    // keeps this thread waiting for whole frames at a time leaves it most of its waits.
    EXPECT_GE(switches, Frames / 2) << "voluntary context switches over " << Frames << " waits";
    UseHeadlessPlatform(headless);
}

} // namespace
