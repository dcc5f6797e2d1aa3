// The microsecond clock: monotonic wall time for the real game, a virtual clock for headless runs that moves
// only when the game waits for its next frame, when a test moves it, or when something is loaded.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <cerrno>
#include <ctime>

namespace {

int64_t virtualNow = 0;
constexpr int64_t WaitSpinMicroseconds = 300;
int64_t loadCostMicroseconds = 0;

int64_t MonotonicMicroseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Counted from the first reading, so the millisecond clock takes a long time to wrap.
int64_t RealNow() {
    static const int64_t origin = MonotonicMicroseconds();
    return MonotonicMicroseconds() - origin;
}

} // namespace

int64_t ReadMicrosecondClock() {
    return IsHeadlessPlatform() ? virtualNow : RealNow();
}

int ReadMillisecondClock() {
    return int(ReadMicrosecondClock() / 1000);
}

void WaitUntilMicroseconds(int64_t target) {
    if (IsHeadlessPlatform()) {
        if (virtualNow < target)
            virtualNow = target;
        return;
    }
    // Sleeping overshoots by the kernel's timer slack (50 us) and a wake-up, so sleep until a little before the
    // target and spin the rest: the frame starts on time, and the spin costs a few per cent of a core at most.
    for (;;) {
        int64_t left = target - RealNow();
        if (left <= 0)
            return;
        if (left > WaitSpinMicroseconds) {
            int64_t sleep = left - WaitSpinMicroseconds;
            timespec ts{time_t(sleep / 1000000), long(sleep % 1000000) * 1000};
            while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
            }
        }
    }
}

void HeadlessAdvanceClock(int64_t microseconds) {
    if (microseconds > 0)
        virtualNow += microseconds;
}

void HeadlessSetLoadCostMilliseconds(int milliseconds) {
    loadCostMicroseconds = milliseconds > 0 ? int64_t(milliseconds) * 1000 : 0;
}

void HeadlessChargeLoad() {
    if (IsHeadlessPlatform())
        virtualNow += loadCostMicroseconds;
}
