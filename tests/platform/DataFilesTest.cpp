#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class DataFilesTest : public ::testing::Test {
protected:
    std::filesystem::path OldFolder, Folder;
    void SetUp() override {
        OldFolder = std::filesystem::current_path();
        char name[] = "/tmp/morva-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Folder = name;
        std::filesystem::current_path(Folder);
    }
    void TearDown() override {
        std::filesystem::current_path(OldFolder);
        std::filesystem::remove_all(Folder);
    }
    static void Write(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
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
    const int file = OpenDataFile("./map/a.txt");
    ASSERT_GT(file, 0);
    EXPECT_EQ(GetDataFileSize(file), 9);
    char buffer[32] = {};
    EXPECT_EQ(ReadDataFile(buffer, sizeof buffer, file), 9);
    EXPECT_STREQ(buffer, "hello map");
    EXPECT_EQ(ReadDataFile(buffer, 4, file), 0);
    EXPECT_EQ(ReadDataFile(buffer, -1, file), -1);
    EXPECT_EQ(CloseDataFile(file), 0);
    EXPECT_EQ(GetDataFileSize(file), -1);
    EXPECT_EQ(ReadDataFile(buffer, 4, file), -1);
    EXPECT_EQ(CloseDataFile(file), -1);
}

TEST_F(DataFilesTest, MissingFoldersAndUnsafePathsDoNotOpen) {
    std::filesystem::create_directories("map");
    Write("secret.txt", "outside");
    const std::string absolute = (Folder / "secret.txt").string();
    for (const char* path : {"map/none.txt", "map", "", "../secret.txt", "map/../secret.txt", absolute.c_str(),
                             "c:secret.txt", static_cast<const char*>(nullptr)})
        EXPECT_EQ(OpenDataFile(path), 0) << (path ? path : "(null)");
    EXPECT_EQ(GetDataFileSize(0), -1);
    EXPECT_EQ(GetDataFileSize(-1), -1);
}

TEST_F(DataFilesTest, ChangeDirectoryAndDirectoryExists) {
    std::filesystem::create_directories("Data_b");
    Write("plain", "x");
    EXPECT_EQ(DirectoryExists("Data_b"), 1);
    EXPECT_EQ(DirectoryExists("plain"), 0);
    EXPECT_EQ(DirectoryExists("nowhere"), 0);
    EXPECT_EQ(ChangeDirectory("nowhere"), -1);
    EXPECT_EQ(ChangeDirectory("./Data_b/"), 0);
    EXPECT_EQ(std::filesystem::current_path(), Folder / "Data_b");
}

TEST_F(DataFilesTest, SmallFileWriteReplacesTheOldContentAndLeavesNoTemporaryFile) {
    const unsigned char first[16] = {80, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0};
    const unsigned char second[16] = {1, 2, 3, 4};
    ASSERT_EQ(WriteSmallFile("savedata.sav", first, 16), 0);
    ASSERT_EQ(WriteSmallFile("savedata.sav", second, 16), 0);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"savedata.sav"});
    unsigned char back[32];
    memset(back, 0xEE, sizeof back);
    EXPECT_EQ(ReadSmallFile("savedata.sav", back, sizeof back), 16);
    EXPECT_EQ(memcmp(back, second, 16), 0);
    EXPECT_EQ(back[16], 0xEE);
    EXPECT_EQ(ReadSmallFile("savedata.sav", back, 8), 8);
    EXPECT_EQ(ReadSmallFile("missing.sav", back, 8), -1);
}

TEST_F(DataFilesTest, FailedSmallFileWriteKeepsTheOldFileWhole) {
    const unsigned char old[4] = {9, 9, 9, 9};
    ASSERT_EQ(WriteSmallFile("savedata.sav", old, 4), 0);
    // A folder where the file should be cannot be replaced; a missing folder cannot take the temporary file.
    std::filesystem::create_directories("taken");
    EXPECT_EQ(WriteSmallFile("taken", old, 4), -1);
    EXPECT_EQ(WriteSmallFile("no/such/folder/savedata.sav", old, 4), -1);
    EXPECT_EQ(WriteSmallFile("savedata.sav", nullptr, 4), -1);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"savedata.sav", "taken"}));
    EXPECT_TRUE(std::filesystem::is_empty("taken"));
    unsigned char back[8] = {};
    EXPECT_EQ(ReadSmallFile("savedata.sav", back, 8), 4);
    EXPECT_EQ(memcmp(back, old, 4), 0);
}

} // namespace
