// The recorded playthrough, replayed through the real entry point on the generated data: from the title through
// START GAME, the whole 180-second score attack (hooks, swings, kills, items, dragon flights, a pause) and the
// ending back to the title. The replay must give exactly the recorded run: the game-state checksum every 600
// frames, the score attack's result and the best score in "savedata.sav". Any change of behaviour shows as the
// first checkpoint that differs.
//
// After an intended change of behaviour, record again (README, "Recording the playthrough again"): in a Release
// build with the tests, ./build-tools/morva_autopilot rewrites tests/e2e/data/playthrough.txt and
// playthrough-expected.txt.
#include "tests/e2e/Playthrough.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadSourceFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(const Checkpoint& c) {
    std::ostringstream text;
    text << "frame " << c.Frame << ": checksum " << std::hex << c.Checksum << std::dec << ", score " << c.Score
         << ", time left " << c.TimeLeft << ", tasks " << c.Tasks;
    return text.str();
}

} // namespace

TEST(RecordedPlaythrough, ReplaysTheWholeScoreAttackExactlyAsRecorded) {
    std::vector<int32_t> words;
    PlaythroughRecord expected;
    ASSERT_TRUE(DecodeInputRecording(ReadSourceFile(PlaythroughRecordingPath(MORVA_SOURCE_DIR)), words));
    ASSERT_TRUE(DecodeExpectations(ReadSourceFile(PlaythroughExpectedPath(MORVA_SOURCE_DIR)), expected));
    ASSERT_FALSE(words.empty());

    PlaythroughRecord run;
    ASSERT_TRUE(ReplayPlaythrough(words, run)) << "the data folder has not been generated";

    // What the recording has to show, whatever its figures.
    EXPECT_EQ(run.Frames, int64_t(words.size()));
    EXPECT_GT(run.HookAttachments, 0);
    EXPECT_GT(run.FramesOnRope, 0);
    EXPECT_GT(run.Kills, 0);
    EXPECT_GT(run.ItemsTaken, 0);
    EXPECT_GT(run.DragonFlights, 0);
    EXPECT_EQ(run.Deaths, 0);
    EXPECT_TRUE(run.TimeRanOut);
    EXPECT_TRUE(run.EndingReached);
    EXPECT_TRUE(run.BackOnTitle);
    EXPECT_EQ(run.SavedBestScore, run.FinalScore);

    // The first checkpoint that differs says when the behaviour changed.
    size_t common = std::min(run.Checkpoints.size(), expected.Checkpoints.size());
    for (size_t i = 0; i < common; ++i)
        if (!(run.Checkpoints[i] == expected.Checkpoints[i])) {
            ADD_FAILURE() << "the game first differs from the recording by " << Describe(run.Checkpoints[i])
                          << "\n                                   recorded " << Describe(expected.Checkpoints[i]);
            break;
        }
    EXPECT_EQ(run.Checkpoints.size(), expected.Checkpoints.size());

    EXPECT_EQ(run.ScoreAtTimeUp, expected.ScoreAtTimeUp);
    EXPECT_EQ(run.ItemsAtTimeUp, expected.ItemsAtTimeUp);
    EXPECT_EQ(run.GemsAtTimeUp, expected.GemsAtTimeUp);
    EXPECT_EQ(run.FinalScore, expected.FinalScore);
    EXPECT_EQ(run.SavedBestScore, expected.SavedBestScore);
    EXPECT_EQ(run.HookAttachments, expected.HookAttachments);
    EXPECT_EQ(run.FramesOnRope, expected.FramesOnRope);
    EXPECT_EQ(run.Kills, expected.Kills);
    EXPECT_EQ(run.ItemsTaken, expected.ItemsTaken);
    EXPECT_EQ(run.DragonFlights, expected.DragonFlights);
}

TEST(RecordedPlaythrough, RecordingTextKeepsEveryWordInRuns) {
    const std::vector<int32_t> words = {0, 0, 0, 0x10, 0x14, 0x14, 0x800, 0};
    std::string text = EncodeInputRecording(words);
    std::vector<int32_t> decoded;
    ASSERT_TRUE(DecodeInputRecording(text, decoded));
    EXPECT_EQ(decoded, words);
    EXPECT_NE(text.find("\n3 0\n1 10\n2 14\n1 800\n1 0\n"), std::string::npos) << text;

    struct Case {
        const char* Text;
        bool Valid;
    };
    const Case cases[] = {{"# c\n\n2 1f\n", true}, {"2\n", false},   {"0 1\n", false},
                          {"2 1 3\n", false},      {"x 1\n", false}, {"2 zz\n", false}};
    for (const Case& c : cases)
        EXPECT_EQ(DecodeInputRecording(c.Text, decoded), c.Valid) << c.Text;
}
