/*
 * Tests the settings file, sixteen bytes holding four little-endian 32-bit integers: music volume
 * in percent, effects volume in tenths, window scale with 0 for full screen, and best score.
 * SettingsTest calls ReadSettings and WriteSettings directly inside a fresh working folder. The
 * SettingsInGame tests start the game through Harness to see the stored screen mode open the
 * window, and to see the best score and save requests reach the file.
 */
#include "core/Settings.h"

#include "core/FrameState.h"
#include "core/Progress.h"
#include "platform/Headless.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Packs each value low byte first, 4 bytes apiece: 300 becomes 2C 01 00 00 and -1 becomes FF FF FF
// FF.
std::string LittleEndian(std::vector<int32_t> values) {
    std::string bytes;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            bytes += char(uint8_t(uint32_t(v) >> (8 * i)));
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Folder is declared before InFolder, so the temporary folder exists before the working folder
// moves into it and is removed only after the move back.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
    TempFolder Folder;
    ScopedWorkingFolder InFolder{Folder.Path()};
};

} // namespace

// A missing or empty file gives the defaults 0.8, 1.0, scale 2, windowed and best 0. A short file
// instead reads its missing bytes as 0, so a single byte of 70 gives music 0.7, effects 0 and
// scale 0, which is full screen at 2. Volumes clamp to 0..1, scales outside 0..3 fall back to a
// window at 2, and the best score is kept as stored, negatives included.
TEST_F(SettingsTest, ReadingClampsAndFallsBackAsDocumented) {
    struct Case {
        const char* Name;
        bool Exists;
        std::string Bytes;
        double Music;
        float Effects;
        int Scale;
        int Full;
        int Best;
    };
    std::string eightBytes = LittleEndian({50, 3});
    const Case cases[] = {
        {"missing file gives the defaults", false, "", 0.8, 1.0f, 2, 0, 0},
        {"an empty file gives the defaults", true, "", 0.8, 1.0f, 2, 0, 0},
        {"a plain file", true, LittleEndian({50, 3, 1, 900}), 0.5, 0.3f, 1, 0, 900},
        {"volumes are clamped", true, LittleEndian({150, -2, 2, 0}), 1.0, 0.0f, 2, 0, 0},
        {"volumes are clamped below", true, LittleEndian({-7, 11, 3, -5}), 0.0, 1.0f, 3, 0, -5},
        {"screen 0 is full screen at scale 2", true, LittleEndian({80, 10, 0, 7}), 0.8, 1.0f, 2, 1, 7},
        {"8 bytes: full screen, best score 0", true, eightBytes, 0.5, 0.3f, 2, 1, 0},
        {"1 byte: the rest reads as 0", true, std::string(1, char(70)), 0.7, 0.0f, 2, 1, 0},
        {"scale 4 falls back to a window at 2", true, LittleEndian({80, 10, 4, 1}), 0.8, 1.0f, 2, 0, 1},
        {"negative scale falls back", true, LittleEndian({80, 10, -1, 1}), 0.8, 1.0f, 2, 0, 1},
        {"huge scale falls back", true, LittleEndian({80, 10, 5000000, 1}), 0.8, 1.0f, 2, 0, 1},
        {"bytes past 16 are ignored", true, LittleEndian({20, 5, 3, 12, 99}), 0.2, 0.5f, 3, 0, 12},
    };
    for (const Case& c : cases) {
        // State and file are reset for each case so that values left by one case cannot pass for
        // the next case's.
        ResetEngineState();
        fs::remove(SettingsFileName);
        if (c.Exists)
            WriteFile(SettingsFileName, c.Bytes);
        ReadSettings();
        EXPECT_DOUBLE_EQ(MusicVolume, c.Music) << c.Name;
        EXPECT_FLOAT_EQ(SeVolume, c.Effects) << c.Name;
        EXPECT_EQ(WindowScale, c.Scale) << c.Name;
        EXPECT_EQ(FullScreen, c.Full) << c.Name;
        EXPECT_EQ(HighScore, c.Best) << c.Name;
    }
}

// Volumes are scaled and rounded to the nearest whole number: 0.29 times 100 falls just under 29
// yet must store 29. Full screen stores scale 0 whatever WindowScale holds.
TEST_F(SettingsTest, WritingStoresSixteenLittleEndianBytes) {
    struct Case {
        double Music;
        float Effects;
        int Scale;
        int Full;
        int Best;
        std::vector<int32_t> Stored;
    };
    const Case cases[] = {
        {0.8, 1.0f, 2, 0, 0, {80, 10, 2, 0}},
        {0.5, 0.3f, 1, 0, 900, {50, 3, 1, 900}},
        {1.0, 0.0f, 2, 1, 123456789, {100, 0, 0, 123456789}}, // full screen stores 0
        {0.3, 0.7f, 3, 0, -1, {30, 7, 3, -1}},                // 0.7f is a hair below 7 tenths: rounded
        {0.0, 0.9f, 1, 0, 5, {0, 9, 1, 5}},
        {0.29, 1.0f, 2, 0, 0, {29, 10, 2, 0}}, // 0.29 * 100 is a hair below 29: rounded
        {0.58, 1.0f, 2, 0, 0, {58, 10, 2, 0}},
    };
    for (const Case& c : cases) {
        MusicVolume = c.Music;
        SeVolume = c.Effects;
        WindowScale = c.Scale;
        FullScreen = uint8_t(c.Full);
        HighScore = c.Best;
        WriteSettings();
        EXPECT_EQ(ReadFile(SettingsFileName), LittleEndian(c.Stored));
    }
}

// Bytes 4..7 hold the tenths, and reading them back must give the same float that was written.
TEST_F(SettingsTest, EveryEffectTenthSurvivesAWriteAndARead) {
    for (int tenths = 0; tenths <= 10; ++tenths) {
        SeVolume = float(tenths * 0.1);
        WriteSettings();
        SeVolume = -1.0f;
        ReadSettings();
        EXPECT_FLOAT_EQ(SeVolume, float(tenths * 0.1)) << tenths;
        EXPECT_EQ(ReadFile(SettingsFileName).substr(4, 4), LittleEndian({tenths}));
    }
}

TEST_F(SettingsTest, EveryMusicPercentSurvivesAWriteAndARead) {
    for (int percent = 0; percent <= 100; ++percent) {
        MusicVolume = percent * 0.01;
        WriteSettings();
        MusicVolume = -1.0;
        ReadSettings();
        EXPECT_DOUBLE_EQ(MusicVolume, percent * 0.01) << percent;
        EXPECT_EQ(ReadFile(SettingsFileName).substr(0, 4), LittleEndian({percent}));
    }
}

// A longer old file is cut to the 16 new bytes, and the settings file must be the only entry left
// in the folder.
TEST_F(SettingsTest, WritingReplacesTheWholeFileAndLeavesNothingElseBehind) {
    WriteFile(SettingsFileName, std::string(40, 'x'));
    HighScore = 77;
    WriteSettings();
    EXPECT_EQ(ReadFile(SettingsFileName), LittleEndian({80, 10, 2, 77}));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        EXPECT_EQ(entry.path().filename(), SettingsFileName);
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// With a directory in the file's place, writing leaves it as it is and reports nothing, and
// reading gives the defaults.
TEST_F(SettingsTest, AFileThatCannotBeWrittenIsLeftAloneSilently) {
    fs::create_directory(SettingsFileName); // something that is not a file stands in the way
    WriteSettings();
    EXPECT_TRUE(fs::is_directory(SettingsFileName));
    ReadSettings();
    EXPECT_DOUBLE_EQ(MusicVolume, 0.8);
    EXPECT_EQ(WindowScale, 2);
}

// The window is 512 by 288 times the scale. A stored 0 opens a 1024 by 576 full screen with
// nearest filtering at scale 2, and 9 falls back to a 2x window. After one frame the picture is
// stretched to the same size.
TEST(SettingsInGame, TheScreenModeReadAtStartUpOpensTheWindow) {
    struct Case {
        std::vector<int32_t> Stored;
        int Width, Height, Windowed, Nearest, Scale;
    };
    const Case cases[] = {
        {{50, 3, 1, 900}, 512, 288, 1, 0, 1}, {{80, 10, 3, 0}, 1536, 864, 1, 0, 3},
        {{80, 10, 0, 0}, 1024, 576, 0, 1, 2}, {{80, 10, 9, 0}, 1024, 576, 1, 0, 2},
        {{80, 10, 2, 0}, 1024, 576, 1, 0, 2},
    };
    for (const Case& c : cases) {
        Harness h;
        h.WriteDataFile(SettingsFileName, LittleEndian(c.Stored));
        h.Start();
        ASSERT_TRUE(h.Running());
        int width, height, windowed, nearest;
        HeadlessWindowState(&width, &height, &windowed, &nearest);
        EXPECT_EQ(width, c.Width);
        EXPECT_EQ(height, c.Height);
        EXPECT_EQ(windowed, c.Windowed);
        EXPECT_EQ(nearest, c.Nearest);
        EXPECT_EQ(WindowScale, c.Scale);
        h.RunFrames(1);
        int handle, x1, y1, x2, y2;
        ASSERT_EQ(HeadlessPresentedStretch(&handle, &x1, &y1, &x2, &y2), 0);
        EXPECT_EQ(x2 - x1, 512 * c.Scale);
        EXPECT_EQ(y2 - y1, 288 * c.Scale);
        EXPECT_EQ(h.Quit(), 0);
        // Full screen is stored as 0 again.
        EXPECT_EQ(h.ReadDataFile(SettingsFileName).substr(8, 4), LittleEndian({c.Windowed ? c.Scale : 0}));
    }
}

// HighScore follows the score upward each frame, from 300 to 500, and never down, since 200 leaves
// it at 500. The file keeps 300 until quitting saves it.
TEST(SettingsInGame, TheBestScoreIsKeptAtEveryFrameAndSavedOnTheWayOut) {
    Harness h;
    h.WriteDataFile(SettingsFileName, LittleEndian({80, 10, 2, 300}));
    h.Start();
    EXPECT_EQ(HighScore, 300);
    Score = 500;
    h.RunFrames(1);
    EXPECT_EQ(HighScore, 500);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName), LittleEndian({80, 10, 2, 300})); // nothing asked for a save yet
    Score = 200;
    h.RunFrames(1);
    EXPECT_EQ(HighScore, 500);
    EXPECT_EQ(h.Quit(), 0);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName), LittleEndian({80, 10, 2, 500}));
}

// Starting writes no file; setting SaveRequest makes the end of the frame store music 0.4 as 40
// and clear the flag.
TEST(SettingsInGame, ASaveRequestWritesTheFileAtTheEndOfTheFrame) {
    Harness h;
    h.Start();
    EXPECT_EQ(h.ReadDataFile(SettingsFileName), "");
    MusicVolume = 0.4;
    SaveRequest = 1;
    h.RunFrames(1);
    EXPECT_EQ(SaveRequest, 0);
    EXPECT_EQ(h.ReadDataFile(SettingsFileName), LittleEndian({40, 10, 2, 0}));
}
