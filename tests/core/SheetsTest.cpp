/*
 * Checks that LoadCommonSheet tries a failing load eight times before leaving CommonSheet at -1,
 * succeeds on the first try with a valid picture, and releases the handle it replaces.
 */
#include "core/Sheets.h"

#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CommonSheet, LoadingTriesEightTimesAndReleasesTheSheetItReplaces) {
    UseHeadlessPlatform(true);
    HeadlessSetLoadCostMilliseconds(1); // each attempt moves the clock by one millisecond
    TempDataFolder folder;
    WriteTextFile("graphics/common.png", "not a picture");
    CommonSheet = 0;
    int64_t before = ReadMicrosecondClock();
    LoadCommonSheet();
    EXPECT_EQ(CommonSheet, -1);
    // Eight attempts at one millisecond each make 8000 microseconds.
    EXPECT_EQ(ReadMicrosecondClock() - before, 8000);

    const uint32_t pixels[4] = {0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u};
    WritePng("graphics/common.png", 2, 2, pixels);
    before = ReadMicrosecondClock();
    LoadCommonSheet();
    const int first = CommonSheet;
    ASSERT_GT(first, 0);
    EXPECT_EQ(ReadMicrosecondClock() - before, 1000);
    LoadCommonSheet();
    EXPECT_GT(CommonSheet, 0);
    EXPECT_NE(CommonSheet, first);
    int w = 0, h = 0;
    EXPECT_EQ(HeadlessImagePixels(first, &w, &h), nullptr) << "the replaced sheet is released";
    EXPECT_NE(HeadlessImagePixels(CommonSheet, &w, &h), nullptr);

    // The test releases its own sheet and restores the load cost so that later tests meet neither.
    ReleaseHandle(CommonSheet);
    CommonSheet = 0;
    HeadlessSetLoadCostMilliseconds(0);
}
