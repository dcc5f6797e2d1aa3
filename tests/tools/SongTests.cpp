#include "tests/tools/GeneratedContent.h"

#include "tools/Content.h"
#include "tools/Music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using content_test::DecodedSound;
using content_test::DecodeVorbis;
using content_test::GeneratedData;

namespace {

double Rms(const std::vector<float>& samples, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return std::sqrt(sum / double(count));
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

std::filesystem::path SongPath(int id) {
    return GeneratedData() / "bgm" / (std::to_string(id) + ".ogg");
}

} // namespace

TEST(Songs, DecodeWithLengthsThatFitWhereTheyPlay) {
    struct Case {
        int Id;
        double Min, Max;
    };
    const Case cases[] = {
        {1, 30.0, 120.0}, // map music: loops from 22 s
        {2, 4.0, 15.0},   // game over, once
        {3, 15.0, 60.0},  // ending, once
        {4, 20.0, 90.0},  // title: loops from 12 s
        {5, 3.0, 4.25},   // "READY": over before the game starts 257 frames later
    };
    for (const auto& c : cases) {
        DecodedSound sound;
        ASSERT_TRUE(DecodeVorbis(SongPath(c.Id), sound, 0, 3 * 44100)) << c.Id;
        ASSERT_EQ(sound.Rate, 44100) << c.Id;
        EXPECT_EQ(sound.Channels, 1) << c.Id;
        const double seconds = double(sound.Length) / sound.Rate;
        EXPECT_GE(seconds, c.Min) << c.Id;
        EXPECT_LE(seconds, c.Max) << c.Id;
        const int loopMs = content::SongLoopStartMs(c.Id);
        if (loopMs > 0) {
            EXPECT_GT(seconds * 1000.0, loopMs + 5000.0) << c.Id;
        }
        // Sounding from the first second on, and not clipped.
        EXPECT_GT(Rms(sound.Samples, 44100, 2 * 44100), 0.05) << c.Id;
        EXPECT_LE(Peak(sound.Samples), 1.0f) << c.Id;
    }
}

TEST(Songs, LoopingSongsJumpFromTheirEndBackToTheLoopStartSeamlessly) {
    // After the jump the player hears the loop start preceded by the song's end; that matches the first pass when
    // the end sounds like the stretch just before the loop start.
    for (int id : {1, 4}) {
        const int64_t loop = int64_t(content::SongLoopStartMs(id)) * 441 / 10;
        const int64_t window = 8192;
        DecodedSound beforeLoop, beforeEnd;
        ASSERT_TRUE(DecodeVorbis(SongPath(id), beforeLoop, loop - window, window)) << id;
        ASSERT_GT(beforeLoop.Length, loop + window) << id;
        ASSERT_TRUE(DecodeVorbis(SongPath(id), beforeEnd, beforeLoop.Length - window, window)) << id;
        std::vector<float> difference(static_cast<size_t>(window));
        for (size_t i = 0; i < difference.size(); ++i) {
            difference[i] = beforeLoop.Samples[i] - beforeEnd.Samples[i];
        }
        const double signal = Rms(beforeLoop.Samples, 0, size_t(window));
        EXPECT_GT(signal, 0.02) << id;
        EXPECT_LT(Rms(difference, 0, size_t(window)), 0.1 * signal) << id;
    }
}

TEST(SongFormat, TimingFollowsTempoTiesRepeatsAndTheLoopStart) {
    struct Case {
        std::string Notes;
        std::string Header;
        int LoopMs;
        size_t Samples;
        int64_t LoopStart;
    };
    const std::string instrument = "instrument a pulse a=1 r=10 gate=0.5\n";
    const Case cases[] = {
        // One bar at 120 bpm is 2 s; the last note's release (10 ms) and the trim follow it.
        {"part p\na: [c8]8 |\nplay p\n", "bpm 120\n", 0, 0, -1},
        {"part p\na: c2^4 r4 |\nplay p\n", "bpm 120\n", 0, 0, -1},
        // Two bars before the loop, 22 s: each bar is 11 s = 485100 samples.
        {"part p\na: c1 |\nplay p p loop p\n", "loop-ms 22000\n", 22000, 3 * 485100, 970200},
    };
    for (const auto& c : cases) {
        const content::RenderedSong song = content::RenderSong(c.Header + instrument + c.Notes, "song", c.LoopMs);
        EXPECT_EQ(song.LoopStartSample, c.LoopStart);
        if (c.Samples > 0) {
            EXPECT_EQ(song.Samples.size(), c.Samples);
        } else {
            // Ends within the bar's last note and its release, not a bar later.
            EXPECT_GT(song.Samples.size(), size_t(0.5 * 44100));
            EXPECT_LT(song.Samples.size(), size_t(2.0 * 44100));
        }
    }
}

TEST(SongFormat, MistakesAreReportedWithTheirLine) {
    struct Case {
        std::string Text;
        int LoopMs;
        std::string Expected;
    };
    const std::string head = "bpm 120\ninstrument a pulse\n";
    const Case cases[] = {
        {head + "part p\na: c4 c4 c4 |\nplay p\n", 0, "song:4: bar line at tick 144"},
        {head + "part p\nb: c1\nplay p\n", 0, "song:4: no instrument named \"b\""},
        {head + "part p\na: c5\nplay p\n", 0, "song:4: length 1/5"},
        {head + "part p\na: [c4 c4\nplay p\n", 0, "unclosed ["},
        {head + "part p\na: c4 c4 c4\nplay p\n", 0, "does not fill whole bars"},
        {head + "part p\na: c1\nplay q\n", 0, "no part named \"q\""},
        {head + "part p\na: c1\nplay p\n", 22000, "loops this song from 22000 ms"},
        {"loop-ms 4000\ninstrument a pulse\npart p\na: c1\npart q\na: e1\nplay p loop q\n", 4000,
         "does not sound like the bar before the loop start"},
    };
    for (const auto& c : cases) {
        try {
            content::RenderSong(c.Text, "song", c.LoopMs);
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const content::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos) << error.what();
        }
    }
}
