/*
 * Tests that map sources parse and build into what the game reads. Arena writes a 32 x 18 grid
 * whose ledge, hook and start rows the tests swap. One test checks the built map's camera, player
 * position, tiles and exported text. Another feeds malformed or unplayable sources and expects a
 * ContentError naming the problem or the line.
 */
#include "tools/Content.h"
#include "tools/Maps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 32 x 18 arena: a floor, a ledge with a hook under it, the start on the floor.
std::string Arena(const std::string& ledgeRow, const std::string& hookRow, const std::string& startRow) {
    std::string text = "map test\nstage 11\nmusic 1\nstyle arena\ngrid 32 18\n";
    for (int row = 0; row < 18; ++row) {
        std::string line(32, '.');
        if (row == 8) {
            line = ledgeRow;
        } else if (row == 9) {
            line = hookRow;
        } else if (row == 14) {
            line = startRow;
        } else if (row >= 16) {
            line = std::string(32, '#');
        }
        text += line + "\n";
    }
    return text;
}

const std::string Open(32, '.');
const std::string Ledge = "..........######................";
const std::string Hook = "............U...................";
const std::string Start = "................S...............";

} // namespace

TEST(MapSources, GiveTheMapTextWithTheCameraWhereItSettlesOnTheStart) {
    const content::BuiltMap built = content::BuildMap(content::ParseMapSource(Arena(Ledge, Hook, Start), "t.txt"));
    // The start's sprite is at (256, 224); the camera is held inside the 512 x 288 map.
    EXPECT_EQ(built.CameraX, 0);
    EXPECT_EQ(built.CameraY, 0);
    EXPECT_EQ(built.PlayerDX, 256);
    EXPECT_EQ(built.PlayerDY, 224);
    const std::string text = content::MapText(built, {built});
    for (const char* line : {"\n11,32,18,0,1\n", "\n1\ntest,0,0,256,224\n", "\n0\n", "\n0,0\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    ASSERT_GE(built.Layers.size(), 2u);
    // Tiles are indexed row * 32 + column. The hook at row 9, column 12 is in layer 1 and leaves
    // layer 0 empty there, while the ledge's first cell at row 8, column 10 is in layer 0.
    EXPECT_EQ(built.Layers[1].Tiles[9 * 32 + 12], 0x23);
    EXPECT_EQ(built.Layers[0].Tiles[8 * 32 + 10], 16);
    EXPECT_EQ(built.Layers[0].Tiles[9 * 32 + 12], 0);
    // Comments are whole lines without commas, as the map reader needs them.
    size_t at = 0;
    // Each '#' found must begin a line that has no comma. Setting at to the line's end resumes the
    // search there; if no newline follows, end is npos and the next find stops the loop.
    while ((at = text.find('#', at)) != std::string::npos) {
        const size_t end = text.find('\n', at);
        EXPECT_TRUE(at == 0 || text[at - 1] == '\n');
        EXPECT_EQ(text.substr(at, end - at).find(','), std::string::npos);
        at = end;
    }
}

TEST(MapSources, RejectsMapsTheGameCouldNotPlay) {
    struct Case {
        std::string Text;
        const char* Expect;
    };
    const Case cases[] = {
        {Arena(Ledge, "....................U...........", Start), "needs rock above"},
        {Arena(Ledge, Hook, Open), "exactly one 'S'"},
        {Arena(Ledge, Hook, "..............S.S..............."), "exactly one 'S'"},
        {Arena(Ledge, Hook, Start.substr(1)), "t.txt:20:"},
        {Arena(Ledge, Hook, "................S.......X......."), "unknown grid character"},
        {"map test\nstyle arena\ngrid 400 100\n", "at most 34560 cells"},
        {"map te,st\n", "t.txt:1:"},
        {"map test\nstyle cave\n", "t.txt:2:"},
        {"map test\nstyle arena\ngrid 32 18\n", "the grid has 0 of 18 rows"},
    };
    for (const Case& c : cases) {
        try {
            content::BuildMap(content::ParseMapSource(c.Text, "t.txt"));
            ADD_FAILURE() << "accepted: " << c.Expect;
        } catch (const content::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expect), std::string::npos) << error.what();
        }
    }
    // A start in mid-air: its cells open but no rock two cells below.
    std::string text = Arena(Ledge, Hook, Open);
    // Skipping 11 characters passes "grid 32 18\n", and each grid row is 33 characters with its
    // newline. So this writes 'S' at row 3, column 16, far above the ledge and the floor.
    text[text.find("grid 32 18\n") + 11 + 33 * 3 + 16] = 'S';
    EXPECT_THROW(content::BuildMap(content::ParseMapSource(text, "t.txt")), content::ContentError);
}
