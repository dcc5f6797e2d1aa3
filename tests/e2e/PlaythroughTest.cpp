// The recorded playthrough, replayed through the real entry point on the generated data: from the title through
// START GAME, the whole 180-second score attack (hooks, swings, kills, items, dragon flights, a pause) and the
// ending back to the title. The replay must give exactly the recorded run: the game-state checksum every 600
// frames and a little after each change of screen, the hash of the composed picture at each of those checkpoints,
// the score attack's result and the best score in "savedata.sav". Any change of behaviour shows as the first
// checkpoint that differs; a change of what is drawn, as the first picture that differs, which the test writes
// next to the recorded one into RecordedPlaythrough/ in the folder it runs in.
//
// After an intended change of behaviour, record again (README, "Recording the playthrough again"): in a Release
// build with the tests, morva_autopilot rewrites tests/e2e/data/playthrough.txt, playthrough-expected.txt and
// pictures/; after an intended change of drawing only, morva_autopilot --replay keeps the recording and
// rewrites the rest.
#include "tests/e2e/Playthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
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

// Finds the first checkpoint whose picture differs from the recorded one and writes both pictures, the replayed
// one from the surface at that frame and the recorded one from the source tree.
class FirstPictureDifference {
public:
    // The folder is taken before the replay: the game moves into its own data folder when it starts.
    explicit FirstPictureDifference(const PlaythroughRecord& expected)
        : Expected(expected), Out(std::filesystem::current_path() / "RecordedPlaythrough") {}

    void operator()(const Checkpoint& c, const Harness& h) {
        if (Found)
            return;
        auto recorded = std::find_if(Expected.Checkpoints.begin(), Expected.Checkpoints.end(),
                                     [&](const Checkpoint& e) { return e.Frame == c.Frame; });
        if (recorded == Expected.Checkpoints.end() || recorded->Picture == c.Picture)
            return;
        Found = true;
        Frame = c.Frame;
        namespace fs = std::filesystem;
        std::error_code error;
        fs::create_directories(Out, error);
        std::string name = CheckpointPictureName(c.Frame);
        Replayed = Out / ("replayed-" + name);
        Recorded = Out / ("recorded-" + name);
        h.SaveSurface(Replayed.string());
        fs::copy_file(PlaythroughPicturesPath(MORVA_SOURCE_DIR) / name, Recorded,
                      fs::copy_options::overwrite_existing, error);
    }

    bool Found = false;
    int64_t Frame = 0;
    std::filesystem::path Replayed;
    std::filesystem::path Recorded;

private:
    const PlaythroughRecord& Expected;
    std::filesystem::path Out;
};

} // namespace

TEST(RecordedPlaythrough, ReplaysTheWholeScoreAttackExactlyAsRecorded) {
    std::vector<int32_t> words;
    PlaythroughRecord expected;
    ASSERT_TRUE(DecodeInputRecording(ReadSourceFile(PlaythroughRecordingPath(MORVA_SOURCE_DIR)), words));
    ASSERT_TRUE(DecodeExpectations(ReadSourceFile(PlaythroughExpectedPath(MORVA_SOURCE_DIR)), expected));
    ASSERT_FALSE(words.empty());

    PlaythroughRecord run;
    FirstPictureDifference pictures(expected);
    ASSERT_TRUE(ReplayPlaythrough(words, run, std::ref(pictures))) << "the data folder has not been generated";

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
        if (!SameState(run.Checkpoints[i], expected.Checkpoints[i])) {
            ADD_FAILURE() << "the game first differs from the recording by " << Describe(run.Checkpoints[i])
                          << "\n                                   recorded " << Describe(expected.Checkpoints[i]);
            break;
        }
    EXPECT_EQ(run.Checkpoints.size(), expected.Checkpoints.size());
    EXPECT_FALSE(pictures.Found) << "the picture first differs from the recording at frame " << pictures.Frame
                                 << ": see " << pictures.Replayed << " and " << pictures.Recorded;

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
