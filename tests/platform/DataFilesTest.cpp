/*
 * Checks the platform layer's data-file calls against real files in a fresh temporary folder that
 * each test makes the working folder. The calls cover opening, sizing, reading and closing by
 * handle, refusing paths that climb out or are absolute, changing folders, replacing small save
 * files whole, refusing named pipes without blocking, and reporting unreadable files on standard
 * error. SetUp records the old working folder before switching, and TearDown switches back before
 * deleting the tree, so every relative path a test uses resolves inside its own folder. ReadOfPipe
 * wraps the pipe reads so that a read which blocks still lets the test end.
 */
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a read of a named pipe on a thread of its own. Should the read wait for a writer, one comes along after two
// seconds and hands it a few bytes, so the test ends either way; the result says whether it waited.
template <class Read> std::pair<bool, int> ReadOfPipe(const char* pipe, Read read) {
    // std::launch::async forces a thread of its own, so a read stuck opening the fifo cannot stall
    // the test thread; a deferred launch would only run inside get().
    auto result = std::async(std::launch::async, read);
    // Only a timeout counts as waiting: a read that returns within two seconds, with any result,
    // did not block.
    const bool waited = result.wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
    if (waited) {
        // O_NONBLOCK makes this write-side open return at once instead of waiting for a reader;
        // opening the fifo for writing is what releases a reader blocked in its own open.
        const int fd = open(pipe, O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            EXPECT_EQ(write(fd, "garbage", 7), 7);
            close(fd);
        }
    }
    // get() joins the read; the value is narrowed to int because every case returns an int.
    return {waited, int(result.get())};
}

class DataFilesTest : public ::testing::Test {
protected:
    std::filesystem::path OldFolder, Folder;
    void SetUp() override {
        OldFolder = std::filesystem::current_path();
        // mkdtemp rewrites the XXXXXX in place, so the name must sit in a writable array rather
        // than a string literal.
        char name[] = "/tmp/morva-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Folder = name;
        // The data-file calls take relative paths, so the test folder must be the working folder
        // before any of them runs.
        std::filesystem::current_path(Folder);
    }
    void TearDown() override {
        // Leave the folder before removing it, so no later test starts in a deleted working
        // folder.
        std::filesystem::current_path(OldFolder);
        std::filesystem::remove_all(Folder);
    }
    // The ofstream temporary is flushed and closed at the end of the statement, so the file is
    // complete before the next call reads it.
    static void Write(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Sorted so comparisons do not depend on directory order; the tests use it to show that no
    // temporary file is left behind.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DataFilesTest, OpenReadsWholeFilesAndShortReadsAreNotFailures) {
    std::filesystem::create_directories("map");
    Write("map/a.txt", "hello map");
    // Success gives a positive handle; 0 is the failure value, as the next test shows.
    const int file = OpenDataFile("./map/a.txt");
    ASSERT_GT(file, 0);
    EXPECT_EQ(GetDataFileSize(file), 9);
    char buffer[32] = {};
    // The buffer is larger than the file, so the read returns the 9 bytes it got; the zeroed
    // buffer gives STREQ its terminator.
    EXPECT_EQ(ReadDataFile(buffer, sizeof buffer, file), 9);
    EXPECT_STREQ(buffer, "hello map");
    // At end of file the read returns 0, while a negative size fails with -1.
    EXPECT_EQ(ReadDataFile(buffer, 4, file), 0);
    EXPECT_EQ(ReadDataFile(buffer, -1, file), -1);
    EXPECT_EQ(CloseDataFile(file), 0);
    // After the close the handle is dead: size, read and a second close each give -1.
    EXPECT_EQ(GetDataFileSize(file), -1);
    EXPECT_EQ(ReadDataFile(buffer, 4, file), -1);
    EXPECT_EQ(CloseDataFile(file), -1);
}

TEST_F(DataFilesTest, MissingFoldersAndUnsafePathsDoNotOpen) {
    std::filesystem::create_directories("map");
    Write("secret.txt", "outside");
    const std::string absolute = (Folder / "secret.txt").string();
    // secret.txt exists, so the parent-climbing, absolute and drive-letter forms are refused for
    // their form, not because a file is missing; a folder, an empty path and null also fail with
    // 0.
    for (const char* path : {"map/none.txt", "map", "", "../secret.txt", "map/../secret.txt", absolute.c_str(),
                             "c:secret.txt", static_cast<const char*>(nullptr)})
        EXPECT_EQ(OpenDataFile(path), 0) << (path ? path : "(null)");
    // Neither 0 nor -1 is ever a handle OpenDataFile returns.
    EXPECT_EQ(GetDataFileSize(0), -1);
    EXPECT_EQ(GetDataFileSize(-1), -1);
}

TEST_F(DataFilesTest, ChangeDirectoryAndDirectoryExists) {
    std::filesystem::create_directories("Data_b");
    Write("plain", "x");
    // Only a folder gives 1; a regular file and a missing path both give 0.
    EXPECT_EQ(DirectoryExists("Data_b"), 1);
    EXPECT_EQ(DirectoryExists("plain"), 0);
    EXPECT_EQ(DirectoryExists("nowhere"), 0);
    EXPECT_EQ(ChangeDirectory("nowhere"), -1);
    // A leading "./" and a trailing slash are accepted, and the call really moves the process
    // working folder.
    EXPECT_EQ(ChangeDirectory("./Data_b/"), 0);
    EXPECT_EQ(std::filesystem::current_path(), Folder / "Data_b");
}

TEST_F(DataFilesTest, SmallFileWriteReplacesTheOldContentAndLeavesNoTemporaryFile) {
    const unsigned char first[16] = {80, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0};
    const unsigned char second[16] = {1, 2, 3, 4};
    ASSERT_EQ(WriteSmallFile("savedata.sav", first, 16), 0);
    // Same length, different bytes: the second write must replace the first completely.
    ASSERT_EQ(WriteSmallFile("savedata.sav", second, 16), 0);
    // Only the save remains, so any temporary file used for the replacement is gone.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"savedata.sav"});
    unsigned char back[32];
    // The 0xEE fill shows, at byte 16, that the read wrote no further than the file's 16 bytes.
    memset(back, 0xEE, sizeof back);
    EXPECT_EQ(ReadSmallFile("savedata.sav", back, sizeof back), 16);
    EXPECT_EQ(memcmp(back, second, 16), 0);
    EXPECT_EQ(back[16], 0xEE);
    // With a buffer smaller than the file the count is capped at the buffer size, 8.
    EXPECT_EQ(ReadSmallFile("savedata.sav", back, 8), 8);
    EXPECT_EQ(ReadSmallFile("missing.sav", back, 8), -1);
}

TEST_F(DataFilesTest, FailedSmallFileWriteKeepsTheOldFileWhole) {
    const unsigned char old[4] = {9, 9, 9, 9};
    ASSERT_EQ(WriteSmallFile("savedata.sav", old, 4), 0);
    // A folder where the file should be cannot be replaced; a missing folder cannot take the temporary file.
    std::filesystem::create_directories("taken");
    // A folder standing at the target path, a missing parent folder and null data all fail with
    // -1.
    EXPECT_EQ(WriteSmallFile("taken", old, 4), -1);
    EXPECT_EQ(WriteSmallFile("no/such/folder/savedata.sav", old, 4), -1);
    EXPECT_EQ(WriteSmallFile("savedata.sav", nullptr, 4), -1);
    // No failed write leaves a temporary file, either beside the save or inside "taken".
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"savedata.sav", "taken"}));
    EXPECT_TRUE(std::filesystem::is_empty("taken"));
    unsigned char back[8] = {};
    // The old four bytes survive every failed replacement.
    EXPECT_EQ(ReadSmallFile("savedata.sav", back, 8), 4);
    EXPECT_EQ(memcmp(back, old, 4), 0);
}

// A named pipe where a data file should be counts as missing, and nothing waits for a writer: not the map files,
// not the images, not the sounds, not the settings file.
TEST_F(DataFilesTest, ANamedPipeCountsAsMissingWithoutWaitingForAWriter) {
    std::filesystem::create_directories("map");
    // Opening a fifo for reading blocks until a writer appears, which is what the calls below must
    // avoid.
    ASSERT_EQ(mkfifo("map/pipe", 0600), 0);
    // Missing is each call's usual value for a missing file: 0 for OpenDataFile, -1 for the
    // others.
    struct Case {
        const char* Name;
        std::function<int()> Read;
        int Missing;
    };
    const Case cases[] = {
        {"OpenDataFile", [] { return OpenDataFile("./map/pipe", 1); }, 0},
        {"ReadSmallFile",
         [] {
             char b[16];
             return ReadSmallFile("map/pipe", b, 16);
         },
         -1},
        {"LoadImageFile", [] { return LoadImageFile("./map/pipe"); }, -1},
        {"LoadSound", [] { return LoadSound("./map/pipe", 1); }, -1},
    };
    for (const Case& c : cases) {
        // waited being true would mean the call blocked on the pipe until ReadOfPipe wrote to it.
        auto [waited, result] = ReadOfPipe("map/pipe", c.Read);
        EXPECT_FALSE(waited) << c.Name;
        EXPECT_EQ(result, c.Missing) << c.Name;
    }
}

// Each data file that is missing or cannot be decoded is named once, in one line, as the player finds it below
// the folder the game started from; a file the game can do without (an animation table) is not named.
TEST_F(DataFilesTest, EachUnreadableDataFileIsNamedOnceOnStandardError) {
    std::filesystem::create_directories("Data_b/map");
    // Working from Data_b makes the reported paths start with Data_b, the folder name as seen from
    // where the game started.
    ASSERT_EQ(ChangeDirectory("./Data_b/"), 0);
    Write("map/junk.png", "not an image");
    Write("map/junk.ogg", "not a sound");
    ASSERT_EQ(mkfifo("map/pipe.lyr", 0600), 0);
    // Clears the record of files already reported, so reports from earlier tests cannot silence
    // these.
    HeadlessForgetReportedDataFiles();
    testing::internal::CaptureStderr();
    // Every call runs twice, but the expected output has each line once, so repeats are silent.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(OpenDataFile("./map/none.lyr"), 0);
        // This missing file is opened with a second argument of 1, and the expected output has no
        // line for it.
        EXPECT_EQ(OpenDataFile("./map/anim.txt", 1), 0);
        EXPECT_EQ(OpenDataFile("./map/pipe.lyr"), 0);
        EXPECT_EQ(LoadImageFile("./map/junk.png"), -1);
        EXPECT_EQ(LoadImageFile("./graphics/none.png"), -1);
        EXPECT_EQ(LoadSound("./map/junk.ogg", 1), -1);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // Lines appear in the order of first failure, with "./" dropped; a missing file gets the
    // system error text, the others a reason of their own.
    EXPECT_EQ(printed, "MORVA: cannot read Data_b/map/none.lyr: No such file or directory\n"
                       "MORVA: cannot read Data_b/map/pipe.lyr: not a regular file\n"
                       "MORVA: cannot read Data_b/map/junk.png: not a PNG image that can be decoded\n"
                       "MORVA: cannot read Data_b/graphics/none.png: No such file or directory\n"
                       "MORVA: cannot read Data_b/map/junk.ogg: not an Ogg Vorbis or Ogg Opus sound that can be "
                       "decoded\n");
}

} // namespace
