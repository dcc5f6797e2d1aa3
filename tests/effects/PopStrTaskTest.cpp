#include "effects/PopStrTask.h"

#include "core/TaskTables.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {
class PopStrTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};

PopStrTask* Pop(const char* text, int alpha, double vy) {
    return new PopStrTask(100, 200, text, 0, 15, alpha, 231, 231, 231, 0, 0, 0, vy, 1);
}
} // namespace

TEST_F(PopStrTaskTest, RisesAbout22PixelsUntilItsSpeedIsSpentThenFadesOutIn51Frames) {
    PopStrTask* pop = Pop("120 DMG", 255, -2.0);
    EXPECT_EQ(pop->TaskTable, TableGeneral);
    EXPECT_EQ(pop->DrawLayer, 15);
    EXPECT_EQ(pop->PopFont, 0);
    EXPECT_EQ(pop->PopEdgeFont, 3);
    int rising = 0;
    while (pop->State == 0 && rising < 1000) {
        pop->Update();
        ++rising;
    }
    EXPECT_EQ(rising, 30);
    EXPECT_NEAR(pop->PosY, 200.0 - 22.094964241324565, 1e-9);
    EXPECT_EQ(pop->VelY, 0.0);
    EXPECT_EQ(pop->PopAlpha, 255);

    int fading = 0;
    while (!pop->DeadFlag && fading < 1000) {
        pop->Update();
        ++fading;
    }
    EXPECT_EQ(fading, 51);
    EXPECT_EQ(pop->PopAlpha, 0);
    EXPECT_NEAR(pop->PosY, 200.0 - 22.094964241324565, 1e-9);
}

TEST_F(PopStrTaskTest, TextWithoutSpeedStartsFadingAtOnceFromAnAlphaAbove255) {
    PopStrTask* pop = Pop("4000", 400, 0.0);
    int updates = 0;
    while (!pop->DeadFlag && updates < 1000) {
        pop->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 81); // one to find it has no speed, 80 to fade 400 away
    EXPECT_EQ(pop->PosY, 200.0);
}

TEST_F(PopStrTaskTest, KeepsAtMost31CharactersAndNeverCutsOneInTwo) {
    struct Case {
        std::string Text, Kept;
    };
    const std::string e = "\xC3\xA9"; // two bytes, one character
    std::string manyE, thirtyOneE;
    for (int i = 0; i < 40; ++i)
        manyE += e;
    for (int i = 0; i < 31; ++i)
        thirtyOneE += e;
    const Case cases[] = {
        {"", ""},
        {"99999999", "99999999"},
        {std::string(31, 'A'), std::string(31, 'A')},
        {std::string(32, 'A'), std::string(31, 'A')},
        {std::string(200, '7'), std::string(31, '7')},
        {manyE, thirtyOneE},
    };
    for (const Case& c : cases) {
        PopStrTask* pop = Pop(c.Text.c_str(), 255, 0.0);
        EXPECT_EQ(std::string(pop->PopText), c.Kept) << c.Text;
    }
}

TEST_F(PopStrTaskTest, ABrokenTextOfContinuationBytesStaysInsideTheBuffer) {
    std::string broken = "A" + std::string(1000, '\x80');
    PopStrTask* pop = Pop(broken.c_str(), 255, 0.0);
    EXPECT_EQ(std::strlen(pop->PopText), sizeof pop->PopText - 1);
}
