/*
 * Checks the platform text helpers: ParseInteger reads an optional sign and the digits after it,
 * clamps to the int range and gives 0 for null or digitless input; FormatString truncates into the
 * buffer but reports the full length; CompareStrings compares exactly and accepts null.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(TextHelpersTest, ParseIntegerReadsASignedDecimalPrefixAndSaturates) {
    struct Case {
        const char* Text;
        int Value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"12a", 12},
        {"7,3", 7},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"abc", 0},
        {"--5", 0},
        {" 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"999999999999999999999999999999999999999999999999999999999999999", INT_MAX},
        {"-999999999999999999999999999999999999999999999999999999999999999", INT_MIN},
        {"000000000000000000000000000000000000000000000000000000000000042", 42},
        {nullptr, 0},
    };
    // The failure message shows the input, printing null as (null).
    for (const Case& c : cases)
        EXPECT_EQ(ParseInteger(c.Text), c.Value) << (c.Text ? c.Text : "(null)");
}

TEST(TextHelpersTest, FormatStringNeverWritesPastTheBuffer) {
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    // Only "./map" and its terminator fit in 6 bytes, yet the full length of "./map/map2.txt", 14,
    // comes back and byte 6 keeps its 'x'.
    EXPECT_EQ(FormatString(buffer, 6, "./map/%s%s", "map2", ".txt"), 14);
    EXPECT_EQ(std::string(buffer), "./map");
    EXPECT_EQ(buffer[6], 'x');
    EXPECT_EQ(FormatString(buffer, sizeof buffer, "%d DMG", 5), 5);
    EXPECT_EQ(std::string(buffer), "5 DMG");
    // A null buffer of size 0 only measures: "STAGE 3" is 7 characters.
    EXPECT_EQ(FormatString(nullptr, 0, "STAGE %d", 3), 7);
}

TEST(TextHelpersTest, CompareStringsIsExact) {
    EXPECT_EQ(CompareStrings("stones", "stones"), 0);
    EXPECT_NE(CompareStrings("stones", "Stones"), 0);
    EXPECT_NE(CompareStrings("stone", "stones"), 0);
    // Null differs from a non-null string but equals another null.
    EXPECT_NE(CompareStrings("a", nullptr), 0);
    EXPECT_EQ(CompareStrings(nullptr, nullptr), 0);
}

} // namespace
