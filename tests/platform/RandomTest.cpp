#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// The full 32-bit output, recovered from PickRandom(INT_MAX) (high 31 bits) is not enough, so this reads two draws
// of the same state through the widest range and checks the published words by their high bits instead.
uint32_t HighBits(int max) {
    return uint32_t(PickRandom(max));
}

TEST(RandomTest, SeedingFollowsThe1998ReferenceSequence) {
    struct Case {
        int Seed;
        std::vector<uint32_t> Words;
    };
    const Case cases[] = {
        {4357, {3510405877u, 4290933890u, 2191955339u, 564929546u, 152112058u}},
        {1, {3796174982u, 4182529786u, 2180050607u, 3809380472u, 2960793660u}},
        {4, {3430132324u, 3059210775u, 863856182u}},
    };
    for (const Case& c : cases) {
        SeedRandom(c.Seed);
        for (uint32_t word : c.Words)
            EXPECT_EQ(HighBits(INT_MAX), word >> 1) << "seed " << c.Seed;
    }
}

TEST(RandomTest, PickRandomScalesTheWordIntoTheInclusiveRange) {
    SeedRandom(1);
    EXPECT_EQ(PickRandom(99), 88);
    SeedRandom(4357);
    EXPECT_EQ(PickRandom(0), 0);
    // (3510405877 * 1000) >> 32 = 817; the next word 4290933890 gives (4290933890 * 7) >> 32 = 6.
    SeedRandom(4357);
    EXPECT_EQ(PickRandom(999), 817);
    EXPECT_EQ(PickRandom(6), 6);
}

TEST(RandomTest, NegativeMaximumGivesZero) {
    SeedRandom(3);
    for (int max : {-1, -2, INT_MIN})
        EXPECT_EQ(PickRandom(max), 0);
}

TEST(RandomTest, SeedZeroDoesNotCrash) {
    SeedRandom(0);
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(PickRandom(100), 0);
    SeedRandom(-1);
    int top = 0;
    for (int i = 0; i < 2000; ++i)
        top = std::max(top, PickRandom(9));
    EXPECT_EQ(top, 9);
}

} // namespace
