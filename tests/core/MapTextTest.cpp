/*
 * Exercises the map-text reader. ReadToken returns one token and the position to resume from, and
 * MapTokenReader turns tokens into clamped numbers and byte counts. ReadAnimTable fills animation
 * triples, and IsSafeDataName, BuildDataPath and ReadDataFileBounded check names and read files in
 * the data folder.
 */
#include "core/MapText.h"

#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

// Passes each returned position into the next ReadToken call, so the list shows what successive
// reads yield, including the empty tokens that come past the end.
std::vector<std::string> Tokens(const std::string& text, int count) {
    std::vector<std::string> out;
    char token[TokenSize];
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = ReadToken(token, text.data(), text.size(), pos);
        out.emplace_back(token);
    }
    return out;
}

} // namespace

// Commas and line breaks end tokens, and spaces, tabs, lone carriage returns and control or high
// bytes inside a token are dropped. A '#' that opens a token starts a comment: whole comment lines
// vanish, a comment closed by a comma leaves an empty token, and a '#' after a space is plain
// text.
TEST(MapText, TokensFollowSeparatorsCommentsAndLineBreaks) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"1,2\r\n#x y\n3", {"1", "2", "3"}},
        {"#x,5", {"", "5"}},
        {"1 2,3", {"12", "3"}},
        {"a\tb\rc,d", {"abc", "d"}},
        {"\n\r\n\n7", {"7", ""}},
        {"1,,2", {"1", "", "2"}},
        {"#a\n#b\n#c\n9", {"9"}},
        {" #x,4", {"#x", "4"}},
        {"x\x7f\xff\x01y,z", {"xy", "z"}},
        {"5", {"5", "", ""}},
        {"", {"", ""}},
        {"#only a comment", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text, int(c.tokens.size())), c.tokens) << c.text;
}

// The result lies just past the separator or at the end of the text; a start past the end, such as
// 9 in a 2-byte text, returns the end.
TEST(MapText, ReadingGoesOnPastTheSeparatorAndStopsAtTheEnd) {
    struct Case {
        std::string text;
        size_t start, next;
    } cases[] = {
        {"12,3", 0, 3}, {"12,3", 3, 4}, {"12\n3", 0, 3}, {"12", 0, 2}, {"12", 2, 2}, {"12", 9, 2}, {"", 0, 0},
    };
    char token[TokenSize];
    for (const Case& c : cases)
        EXPECT_EQ(ReadToken(token, c.text.data(), c.text.size(), c.start), c.next) << c.text << " from " << c.start;
}

// The first 63 of the 100 characters are kept and the rest is still consumed, so the next read
// gives b.
TEST(MapText, TokenKeepsAtMost63Characters) {
    std::string long100(100, 'a');
    auto tokens = Tokens(long100 + ",b", 2);
    EXPECT_EQ(tokens[0], std::string(63, 'a'));
    EXPECT_EQ(tokens[1], "b");
    EXPECT_EQ(Tokens(std::string(63, 'c'), 1)[0], std::string(63, 'c'));
}

TEST(MapText, ManyCommentLinesDoNotDeepenTheStack) {
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "#\n";
    text += "42";
    EXPECT_EQ(Tokens(text, 1)[0], "42");
}

// Text that is not a number, or is empty, reads as 0. Values beyond MapNumberLimit in either
// direction, 1048577 included, are clamped to it, and Count clamps into 0..255.
TEST(MapText, NumbersAndCountsAreBounded) {
    std::string text = "12,-7,abc,,99999999999999999999,-99999999999999999999,1048577,300,-1,255,x";
    MapTokenReader reader(text.data(), text.size());
    EXPECT_EQ(reader.Number(), 12);
    EXPECT_EQ(reader.Number(), -7);
    EXPECT_EQ(reader.Number(), 0);
    EXPECT_EQ(reader.Number(), 0);
    EXPECT_EQ(reader.Number(), MapNumberLimit);
    EXPECT_EQ(reader.Number(), -MapNumberLimit);
    EXPECT_EQ(reader.Number(), MapNumberLimit);
    EXPECT_EQ(reader.Count(), 255);
    EXPECT_EQ(reader.Count(), 0);
    EXPECT_EQ(reader.Count(), 255);
    EXPECT_EQ(reader.Count(), 0);
    EXPECT_EQ(reader.Number(), 0); // past the end
}

// Entries are preset to 9 to show that every entry after the ones read is zeroed. The period of
// 300 is expected cut to 8 bits, not clamped to 255 as Count would do.
TEST(MapText, AnimTableFillsTriplesInOrderAndClearsTheRest) {
    AnimTile anim[AnimTileCount];
    for (AnimTile& entry : anim)
        entry = {9, 9, 9};
    std::string text = "# water\n20,4,8\n40,2,300\n";
    ReadAnimTable(text.data(), text.size(), anim);
    EXPECT_EQ(anim[0].Tile, 20);
    EXPECT_EQ(anim[0].Frames, 4);
    EXPECT_EQ(anim[0].Period, 8);
    EXPECT_EQ(anim[1].Tile, 40);
    EXPECT_EQ(anim[1].Period, uint8_t(300));
    for (int i = 2; i < AnimTileCount; ++i)
        EXPECT_EQ(anim[i].Tile, 0) << i;
}

// Of the 40 triples only the first 30 are kept, so entry 29 holds tile 30.
TEST(MapText, AnimTableStopsAfterThirtyTriples) {
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += std::to_string(i) + ",1,1\n";
    AnimTile anim[AnimTileCount];
    ReadAnimTable(text.data(), text.size(), anim);
    EXPECT_EQ(anim[0].Tile, 1);
    EXPECT_EQ(anim[29].Tile, 30);
}

// A '..' is refused only as a whole path part, with either slash, so a..b and ..x pass; leading
// slashes, colons and null are refused.
TEST(MapText, NamesThatLeaveTheDataFolderAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"map2", true},         {"stage/a1", true}, {"a..b", true},    {"..x", true},         {"", true},
        {"..", false},          {"../x", false},    {"a/../b", false}, {"a/..", false},       {"a\\..\\b", false},
        {"/etc/passwd", false}, {"\\x", false},     {"c:x", false},    {"./map/x.txt", true}, {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeDataName(c.name), c.safe) << (c.name ? c.name : "null");
}

// A 16-byte buffer holds 15 characters plus the terminator; one character more fails and leaves
// the buffer empty.
TEST(MapText, PathsThatDoNotFitAreRefused) {
    char out[16];
    EXPECT_TRUE(BuildDataPath(out, sizeof out, "./m/", "abc", ".txt"));
    EXPECT_STREQ(out, "./m/abc.txt");
    EXPECT_TRUE(BuildDataPath(out, sizeof out, "./m/", "abcdefg", ".txt")); // 15 characters
    EXPECT_FALSE(BuildDataPath(out, sizeof out, "./m/", "abcdefgh", ".txt"));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(BuildDataPath(out, sizeof out, "./m/", "../x", ".txt"));
}

TEST(MapText, BoundedReadTakesAtMostTheBoundAndNamesAMissingFileUnlessOptional) {
    TempDataFolder folder;
    std::ofstream("present.txt") << "0123456789";
    std::vector<char> data;
    // A bound of 4 takes 4 of the 10 bytes, and a bound past the file size takes the whole file;
    // both calls return 0.
    EXPECT_EQ(ReadDataFileBounded("./present.txt", 4, data), 0);
    EXPECT_EQ(std::string(data.begin(), data.end()), "0123");
    EXPECT_EQ(ReadDataFileBounded("./present.txt", 100, data, true), 0);
    EXPECT_EQ(std::string(data.begin(), data.end()), "0123456789");

    struct Case {
        bool optional;
        bool named;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        HeadlessForgetReportedDataFiles();
        // Filled first so that the final check shows a failed read empties the vector.
        data.assign(3, 'x');
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadDataFileBounded("./absent.txt", 100, data, c.optional), -1);
        // The data folder's name before the file's depends on which game ran last in this process.
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("MORVA: cannot read ") == 0, c.named) << said;
        EXPECT_EQ(said.find("absent.txt: No such file or directory\n") != std::string::npos, c.named) << said;
        EXPECT_EQ(said.empty(), !c.named) << said;
        EXPECT_TRUE(data.empty());
    }
    HeadlessForgetReportedDataFiles();
}
