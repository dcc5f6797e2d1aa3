/*
 * Checks the generated sound effects and the recipe renderer. Each of the sixteen named effects
 * must decode from the data folder's se directory as a short, loud enough, unclipped 44.1 kHz mono
 * sound that sounds at once. The two swing sounds must last about one swing turn. A recipe must
 * render silence before its voice's start and report mistakes with the recipe's line.
 */
#include "tests/tools/GeneratedContent.h"

#include "tools/Content.h"
#include "tools/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using content_test::DecodedSound;
using content_test::DecodeVorbis;
using content_test::GeneratedData;

namespace {

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

double Seconds(const DecodedSound& sound) {
    return double(sound.Samples.size()) / sound.Rate;
}

} // namespace

TEST(SoundEffects, EachOfTheSixteenDecodesAsAShortAudibleMonoSound) {
    const char* const names[16] = {"select", "blast",   "swing",   "jump", "charge",  "shot", "damage", "swing2",
                                   "dragon", "dragon2", "dragoff", "item", "recover", "time", "door",   "cursor"};
    for (int id = 0; id < 16; ++id) {
        // The expected names must match SoundEffectNames index by index, so an effect's id and its
        // file name agree.
        EXPECT_STREQ(content::SoundEffectNames[id], names[id]);
        DecodedSound sound;
        ASSERT_TRUE(DecodeVorbis(GeneratedData() / "se" / (std::string(names[id]) + ".ogg"), sound)) << names[id];
        EXPECT_EQ(sound.Rate, 44100) << names[id];
        EXPECT_EQ(sound.Channels, 1) << names[id];
        // DecodeVorbis is called with its defaults here, so Samples holds the whole stream and
        // Seconds is the sound's full length.
        EXPECT_GT(Seconds(sound), 0.02) << names[id];
        EXPECT_LT(Seconds(sound), 2.0) << names[id];
        EXPECT_GT(Peak(sound.Samples), 0.3f) << names[id];
        EXPECT_LE(Peak(sound.Samples), 1.0f) << names[id];
        // An effect answers the event that plays it: it is already sounding 15 ms in.
        const size_t early = size_t(0.015 * sound.Rate);
        const std::vector<float> start(sound.Samples.begin(), sound.Samples.begin() + early);
        EXPECT_GT(Peak(start), 0.01f) << names[id];
    }
}

TEST(SoundEffects, SwingSoundsLastAboutOneTurnOfTheirSwing) {
    // Each is replayed whenever it has stopped while the swing goes on: one human turn is 60 frames, one dragon
    // turn 44 frames.
    struct Case {
        const char* Name;
        double Min, Max;
    };
    // At 60 frames a second, 60 frames is 1.0 s and 44 frames about 0.73 s; each range brackets
    // its turn.
    const Case cases[] = {{"swing", 0.9, 1.1}, {"swing2", 0.66, 0.8}};
    for (const auto& c : cases) {
        DecodedSound sound;
        ASSERT_TRUE(DecodeVorbis(GeneratedData() / "se" / (std::string(c.Name) + ".ogg"), sound));
        EXPECT_GE(Seconds(sound), c.Min) << c.Name;
        EXPECT_LE(Seconds(sound), c.Max) << c.Name;
    }
}

TEST(SoundRecipes, RenderVoicesAtTheirTimes) {
    const std::vector<float> samples = content::RenderSoundRecipe("voice pulse at=100 len=50 r=10 f=A4\n", "recipe");
    // 100 ms of silence, 50 ms held, 10 ms released.
    EXPECT_EQ(samples.size(), size_t(std::ceil(0.16 * 44100)) + 1);
    // The first 4410 samples are the first 100 ms, before at=100, and must be exactly silent.
    EXPECT_EQ(Peak(std::vector<float>(samples.begin(), samples.begin() + 4410)), 0.0f);
    // With no peak line in the recipe, the voice's loudest sample must come out at 0.7.
    EXPECT_NEAR(Peak(samples), 0.7f, 1e-6f);
}

TEST(SoundRecipes, AMistakeIsReportedWithItsLine) {
    struct Case {
        std::string Text;
        std::string Expected;
    };
    // len=5000 asks for 5 s, past the 3 s limit, and a recipe holding only a peak line has no
    // voice to render.
    const Case cases[] = {
        {"voice pulse f=A4\nvoice drum\n", "recipe:2: unknown wave"},
        {"# nothing\nvoice pulse colour=red\n", "recipe:2: unknown setting \"colour\""},
        {"voice pulse f=C#\n", "recipe:1: not a note name"},
        {"voice noise len=5000\n", "within 3 s"},
        {"peak 0.5\n", "no voices"},
    };
    for (const auto& c : cases) {
        try {
            content::RenderSoundRecipe(c.Text, "recipe");
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const content::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos) << error.what();
        }
    }
}
