/*
 * Runs the content generator and checks its output tree: that every file the game loads exists,
 * that a second run reproduces the same bytes and touches only what differs, that the settings
 * file is never written, that broken sources produce named errors without blocking other outputs,
 * and that the Opus fixture has the right stream header. ReadTree snapshots a folder so two runs
 * can be compared byte for byte.
 */
#include "tests/tools/GeneratedContent.h"

#include "tools/Content.h"
#include "tools/WriteIfChanged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using content_test::AssetsFolder;
using content_test::GeneratedData;
using content_test::TempFolder;

namespace {

// Recursively collects every regular file under root, keyed by its path relative to root in
// generic (forward-slash) form, so keys compare the same on every platform; a file that cannot be
// read records a test failure but still gets an entry.
std::map<std::string, std::vector<uint8_t>> ReadTree(const std::filesystem::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(content::ReadWholeFile(entry.path(), bytes));
            files[std::filesystem::relative(entry.path(), root).generic_string()] = bytes;
        }
    }
    return files;
}

} // namespace

TEST(ContentPipeline, WritesEveryFileTheGameLoads) {
    const char* const expected[] = {"graphics/font8.png",  "graphics/font8_edge.png",
                                    "graphics/font16.png", "graphics/font16_edge.png",
                                    "graphics/font24.png", "graphics/font24_edge.png",
                                    "se/select.ogg",       "se/blast.ogg",
                                    "se/swing.ogg",        "se/jump.ogg",
                                    "se/charge.ogg",       "se/shot.ogg",
                                    "se/damage.ogg",       "se/swing2.ogg",
                                    "se/dragon.ogg",       "se/dragon2.ogg",
                                    "se/dragoff.ogg",      "se/item.ogg",
                                    "se/recover.ogg",      "se/time.ogg",
                                    "se/door.ogg",         "se/cursor.ogg",
                                    "bgm/1.ogg",           "bgm/2.ogg",
                                    "bgm/3.ogg",           "bgm/4.ogg",
                                    "bgm/5.ogg",           "graphics/common.png",
                                    "graphics/etc.png",    "map/map2.txt",
                                    "map/ending.txt",      "map/mapchips/stones.png"};
    for (const char* path : expected) {
        EXPECT_TRUE(std::filesystem::is_regular_file(GeneratedData() / path)) << path;
    }
}

TEST(ContentPipeline, ARunGivesTheBytesOfThePreviousRunRewritesOnlyWhatChangedAndNeverTheSettingsFile) {
    // The build has run the generator once; run it again over a copy of its output.
    TempFolder folder("content_rerun");
    // The generator reruns over a copy so the shared generated folder stays untouched for other
    // tests.
    const std::filesystem::path data = folder.Path() / "Data_b";
    std::filesystem::copy(GeneratedData(), data, std::filesystem::copy_options::recursive);
    // The settings file is dropped before the snapshot so the final comparison, made after it is
    // removed again, covers only generated content.
    std::filesystem::remove(data / "savedata.sav");
    const auto built = ReadTree(data);

    // Arbitrary bytes; the test only checks that they survive the run unchanged.
    const std::vector<uint8_t> settings = {80, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 0x40, 0x42, 0x0f, 0};
    {
        FILE* file = std::fopen((data / "savedata.sav").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(settings.data(), 1, settings.size(), file);
        std::fclose(file);
    }
    // Taken before the run so the comparison can show that an unchanged output is not even
    // rewritten.
    const auto untouchedTime = std::filesystem::last_write_time(data / "bgm" / "1.ogg");
    // Corrupts one output so the run must rewrite exactly that file and report it as the only
    // written path.
    ASSERT_EQ(content::WriteIfChanged(data / "se" / "jump.ogg", {1, 2, 3}), content::WriteResult::Written);

    const content::GenerateResult result = content::GenerateContent(AssetsFolder(), data);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.WrittenPaths, std::vector<std::string>{"se/jump.ogg"});
    EXPECT_GE(result.Unchanged, 28);
    EXPECT_EQ(std::filesystem::last_write_time(data / "bgm" / "1.ogg"), untouchedTime);
    std::vector<uint8_t> after;
    ASSERT_TRUE(content::ReadWholeFile(data / "savedata.sav", after));
    EXPECT_EQ(after, settings);
    std::filesystem::remove(data / "savedata.sav");
    // Byte equality with the first run's tree shows the generator's output is reproducible.
    EXPECT_TRUE(ReadTree(data) == built);
}

TEST(ContentPipeline, TheSettingsFileIsNeverWritten) {
    TempFolder folder("content_settings");
    // Refused, and no file is created at all.
    EXPECT_EQ(content::WriteIfChanged(folder.Path() / "savedata.sav", {1, 2, 3}), content::WriteResult::Refused);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "savedata.sav"));
}

TEST(ContentPipeline, ABrokenOrMissingSourceFailsOnlyItsOwnFilesAndIsNamed) {
    TempFolder assets("content_assets");
    TempFolder data("content_broken");
    std::filesystem::create_directories(assets.Path() / "fonts");
    // Only the 8-pixel font source is provided, so every other source is either missing or broken.
    std::filesystem::copy(AssetsFolder() / "fonts" / "font8.txt", assets.Path() / "fonts" / "font8.txt");
    // A song source whose bpm is not a number, so its error carries the file name and line.
    ASSERT_EQ(content::WriteIfChanged(assets.Path() / "bgm" / "2.txt", std::vector<uint8_t>{'b', 'p', 'm', ' ', 'x'}),
              content::WriteResult::Written);

    const content::GenerateResult result = content::GenerateContent(assets.Path(), data.Path());
    ASSERT_EQ(result.Errors.size(),
              16u + 5u + 2u); // every effect and song, the sprites, the maps; not the fonts or fixture
    auto named = [&](const std::string& text) {
        return std::any_of(result.Errors.begin(), result.Errors.end(),
                           [&](const std::string& error) { return error.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(named("2.txt:1: bad number for bpm"));
    EXPECT_TRUE(named("cannot read " + (assets.Path() / "se" / "cursor.txt").string()));
    // The broken song produces no output file, while the font, whose source is fine, is still
    // written.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "bgm" / "2.ogg"));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "graphics" / "font8.png"));
}

// An Ogg page starts with "OggS"; the first page's 27-byte header plus a one-byte segment table
// puts the Opus identification header at offset 28.
TEST(ContentPipeline, OpusFixtureIsAnOggOpusStreamForTheLoaderTests) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(content::ReadWholeFile(GeneratedData() / "test" / "opus.ogg", bytes));
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 36), "OpusHead");
}
