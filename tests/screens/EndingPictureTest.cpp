// What the ending shows, on the generated data: "TRY AGAIN" when too few items reached the door.
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "screens/TovikEndingDoorTask.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<uint32_t> Strip(const Harness& h, int top, int bottom) {
    std::vector<uint32_t> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 512; ++x)
            pixels.push_back(h.Pixel(x, y));
    return pixels;
}

// How many pixels of a strip changed, and the box around them (-1 when none did).
struct StripChange {
    int Pixels = 0;
    int Left = -1, Right = -1, Top = -1, Bottom = -1;
    bool operator==(const StripChange&) const = default;
};

StripChange Compare(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int top) {
    StripChange change;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] == after[i])
            continue;
        int x = int(i % 512);
        int y = top + int(i / 512);
        change.Left = change.Pixels ? std::min(change.Left, x) : x;
        change.Top = change.Pixels ? std::min(change.Top, y) : y;
        change.Right = std::max(change.Right, x);
        change.Bottom = std::max(change.Bottom, y);
        ++change.Pixels;
    }
    return change;
}

} // namespace

TEST(EndingPicture, TryAgainStandsCentredAtRow64FromTheNinetiethFrameOfTooFewItems) {
    Harness h;
    if (!h.LinkGeneratedData())
        GTEST_SKIP() << "the data folder has not been generated";
    h.Start();
    ItemCount = 3;
    ASSERT_EQ(h.StartMapScene("./map/ending.txt", false), 0);
    ASSERT_TRUE(h.RunUntil(
        [&] {
            auto* door = h.FindTask<TovikEndingDoorTask>();
            return door && door->State == TovikEndingDoorTask::TooFewItems;
        },
        1000));
    auto* door = h.FindTask<TovikEndingDoorTask>();
    std::vector<uint32_t> before = Strip(h, 48, 96);
    ASSERT_TRUE(h.RunUntil([&] { return door->ShowTryAgain == 1; }, 100));
    h.RunFrames(1);
    // Nine letters of the big font, 140 pixels wide around the middle column 256, rows 65 to 78.
    EXPECT_EQ(Compare(before, Strip(h, 48, 96), 48), (StripChange{798, 186, 325, 65, 78}));
    EXPECT_EQ(h.Quit(), 0);
}
