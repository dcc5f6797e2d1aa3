/*
 * Tests the headless audio platform: decoding Vorbis and Opus to 44100 Hz stereo, refusing bad
 * files and paths, the virtual load cost, loop starts, how playback moves with presented frames
 * and with direct mixing, stop and continue, overlapping buffers, invalid or released handles, and
 * the volume curve. Once per suite the fixture writes an 88000-frame stereo tone into a temporary
 * folder. Each test changes into that folder, so sound paths are plain relative names, and every
 * sound is released before and after each test. Position checks count FrameSamples sample frames
 * per presented frame, while MixSoundFrames moves voices by exactly the count it is given.
 */
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "tests/platform/SoundFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// 44100/60 is 735 with no remainder, so 60 presented frames are exactly 44100 samples, one second.
constexpr int FrameSamples = 44100 / 60; // what one presented frame moves a sound on by

// Every test runs headless in a folder of its own holding the fixture files.
class HeadlessAudio : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place and creates the folder. The write result is
    // kept in fixtureWritten, so each SetUp can fail its test when the tone is missing.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/morva-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // 88000 frames: not a whole number of presented frames, so the end falls inside one.
        fixtureWritten = WriteVorbisFile(folder + "/tone.ogg", SineSamples(88000, 2, 44100, 441.0, 0.5), 2, 44100);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    // The load cost is set to 0 so the virtual clock moves only where a test asks it to.
    void SetUp() override {
        ASSERT_TRUE(fixtureWritten);
        UseHeadlessPlatform(true);
        ReleaseAllSounds();
        HeadlessSetLoadCostMilliseconds(0);
        // previous[0] stays 0 when getcwd fails, and TearDown then skips the change back.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override {
        ReleaseAllSounds();
        if (previous[0]) {
            EXPECT_EQ(chdir(previous), 0);
        }
    }

    // Each PresentFrame moves playing voices on by FrameSamples; the position checks below are
    // built on this.
    static void Present(int frames) {
        for (int i = 0; i < frames; ++i)
            PresentFrame();
    }

    // The tone as the mixer holds it, to compare mixed output with.
    static DecodedSound Decoded(const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DecodedSound sound;
        EXPECT_TRUE(DecodeSound(bytes.data(), bytes.size(), 44100, &sound));
        return sound;
    }

    static inline std::string folder;
    static inline bool fixtureWritten = false;
    char previous[4096] = {};
};

// 88000 frames at 44100 Hz need no resampling, so the length equals the count written. A fresh
// handle has volume 255 and is not playing.
TEST_F(HeadlessAudio, VorbisDecodesToItsExactLengthAtTheMixRate) {
    int handle = LoadSound("tone.ogg", 1);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(HeadlessSoundLength(handle), 88000);
    EXPECT_EQ(HeadlessSoundRate(handle), 44100);
    EXPECT_EQ(HeadlessSoundVolume(handle), 255);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
}

// 11025 mono frames at 22050 Hz, half a second, become 22050 frames at 44100 Hz. Amplitude 0.5 is
// 16384 of 32768. A 441 Hz tone crosses zero twice per cycle, so the 20000 frames checked give
// 2*441*20000/44100 = 400 crossings.
TEST_F(HeadlessAudio, MonoAtAnotherRateIsResampledToStereo) {
    ASSERT_TRUE(WriteVorbisFile("mono.ogg", SineSamples(11025, 1, 22050, 441.0, 0.5), 1, 22050));
    int handle = LoadSound("mono.ogg", 1);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(HeadlessSoundLength(handle), 22050);
    DecodedSound sound = Decoded("mono.ogg");
    // Both sides carry the tone: about 0.5 of full scale at its peaks, 441 Hz.
    int peak = 0, crossings = 0;
    for (int64_t i = 1000; i < 21000; ++i) {
        EXPECT_EQ(sound.Samples[i * 2], sound.Samples[i * 2 + 1]);
        peak = std::max(peak, std::abs(int(sound.Samples[i * 2])));
        crossings += (sound.Samples[i * 2 - 2] < 0) != (sound.Samples[i * 2] < 0);
    }
    EXPECT_NEAR(peak, 16384, 1500);
    EXPECT_NEAR(crossings, 2 * 441 * 20000 / 44100, 3);
}

// Both files end in .ogg, so IsOggOpus has to tell them apart by their bytes. 48000 frames at 48
// kHz are one second, which is 44100 frames after resampling. The 40000-frame window gives 800
// crossings.
TEST_F(HeadlessAudio, OpusIsToldApartByContentAndDecodes) {
    if (!WriteOpusFile("song.ogg", SineSamples(48000, 2, 48000, 441.0, 0.5)))
        GTEST_SKIP() << "libopus is not installed";
    std::ifstream in("song.ogg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(IsOggOpus(bytes.data(), bytes.size()));
    int handle = LoadSound("song.ogg", 3);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(HeadlessSoundLength(handle), 44100); // one second at 48 kHz, resampled
    DecodedSound sound = Decoded("song.ogg");
    int peak = 0, crossings = 0;
    for (int64_t i = 2000; i < 42000; ++i) {
        peak = std::max(peak, std::abs(int(sound.Samples[i * 2])));
        crossings += (sound.Samples[i * 2 - 2] < 0) != (sound.Samples[i * 2] < 0);
    }
    EXPECT_NEAR(peak, 16384, 1500);
    EXPECT_NEAR(crossings, 2 * 441 * 40000 / 44100, 3);

    std::ifstream vorbis("tone.ogg", std::ios::binary);
    std::vector<uint8_t> vorbisBytes((std::istreambuf_iterator<char>(vorbis)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(IsOggOpus(vorbisBytes.data(), vorbisBytes.size()));
}

TEST_F(HeadlessAudio, FilesThatAreNotSoundsOrOutsideTheFolderFailToLoad) {
    std::ofstream("junk.ogg") << "OggS but not really a stream";
    std::ofstream("empty.ogg");
    const char* paths[] = {"junk.ogg", "empty.ogg", "missing.ogg", "", "/tmp/tone.ogg", "../tone.ogg", "a:b"};
    for (const char* path : paths)
        EXPECT_EQ(LoadSound(path, 1), -1) << path;
    EXPECT_EQ(LoadSound(nullptr, 1), -1);
}

// With a cost of 25 ms, one load moves the microsecond clock by exactly 25000. No frame is
// presented, so nothing else moves it.
TEST_F(HeadlessAudio, EveryLoadCostsTheHeadlessLoadTime) {
    HeadlessSetLoadCostMilliseconds(25);
    int64_t before = ReadMicrosecondClock();
    int handle = LoadSound("tone.ogg", 1);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(ReadMicrosecondClock(), before + 25000);
}

// 1000 ms is frame 44100. After 119 frames the voice is at 87465, 535 short of the end. The 120th
// frame plays those 535 and then 200 more from the loop start, reaching 44300. The looped part is
// 43900 frames, so 60 more frames (44100) wrap once, giving 44100 + 44300 - 43900 = 44500.
TEST_F(HeadlessAudio, LoopingSoundContinuesExactlyAtTheLoopStartSample) {
    int handle = LoadSound("tone.ogg", 3);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(SetSoundLoopStart(1000, handle), 0); // sample frame 44100
    ASSERT_EQ(StartSoundPlayback(handle, PlayLoop, 1), 0);
    Present(119);
    EXPECT_EQ(HeadlessSoundPosition(handle), 119 * FrameSamples); // 87465, 535 frames before the end
    Present(1);
    EXPECT_EQ(HeadlessSoundPosition(handle), 44100 + FrameSamples - 535);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
    // From there it repeats the part after the loop start: 43900 frames.
    Present(60);
    EXPECT_EQ(HeadlessSoundPosition(handle), 44100 + (FrameSamples - 535 + 60 * FrameSamples) - 43900);
}

TEST_F(HeadlessAudio, MixedOutputJumpsFromTheLastSampleToTheLoopStartSample) {
    int handle = LoadSound("tone.ogg", 1);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(SetSoundLoopStart(500, handle), 0); // sample frame 22050
    ASSERT_EQ(StartSoundPlayback(handle, PlayLoop, 1), 0);
    // Without this, a started voice stays silent in MixSoundFrames until a frame is presented (see
    // the start test below). A null buffer moves the voice on without output.
    AudioReleaseCuedVoices();
    MixSoundFrames(nullptr, 88000 - 10);
    std::vector<float> out(2 * 20);
    MixSoundFrames(out.data(), 20);
    DecodedSound sound = Decoded("tone.ogg");
    // Output frames 0..9 are source frames 87990..87999 and 10..19 are 22050..22059, so the voice
    // ends at 22060. Volume 255 has gain 1, so each output equals sample/32768 exactly.
    for (int i = 0; i < 20; ++i) {
        int64_t source = i < 10 ? 88000 - 10 + i : 22050 + (i - 10);
        EXPECT_EQ(out[i * 2], float(sound.Samples[source * 2]) / 32768.0f) << i;
        EXPECT_EQ(out[i * 2 + 1], float(sound.Samples[source * 2 + 1]) / 32768.0f) << i;
    }
    EXPECT_EQ(HeadlessSoundPosition(handle), 22060);
}

// Waits, a few seconds at most, for a song's decoding thread to reach a frame.
bool DecodedReaches(int handle, int64_t frame) {
    for (int i = 0; i < 5000 && HeadlessSoundDecoded(handle) < frame; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return HeadlessSoundDecoded(handle) >= frame;
}

TEST_F(HeadlessAudio, ASongIsDecodedAFewSecondsAheadAndPlaysTheWholeFilesSamplesAcrossItsLoop) {
    // Ten seconds of two tones, so no stretch repeats another: at the file's rate, and at 48 kHz resampled.
    std::vector<float> left = SineSamples(441000, 1, 44100, 441.0, 0.4),
                       right = SineSamples(441000, 1, 44100, 97.0, 0.3);
    // Left adds a share of the 97 Hz right channel to its own 441 Hz tone, so the two channels
    // differ. The Opus file also holds ten seconds, which resample to 441000 frames.
    std::vector<float> stereo(2 * left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        stereo[2 * i] = left[i] + 0.2f * right[i];
        stereo[2 * i + 1] = right[i];
    }
    ASSERT_TRUE(WriteVorbisFile("song44.ogg", stereo, 2, 44100));
    const bool opus = WriteOpusFile("song48.ogg", SineSamples(480000, 2, 48000, 97.0, 0.5));
    for (const char* path : {"song44.ogg", "song48.ogg"}) {
        if (!opus && std::string(path) == "song48.ogg")
            continue; // libopus is not installed
        const DecodedSound whole = Decoded(path);
        ASSERT_EQ(whole.Frames, 441000) << path;
        const int handle = LoadSound(path, 3);
        ASSERT_GT(handle, 0) << path;
        EXPECT_EQ(HeadlessSoundLength(handle), whole.Frames) << path;

        // Loading decodes three seconds ahead of the start, not the whole song; a voice further on takes the
        // decoding along with it.
        ASSERT_TRUE(DecodedReaches(handle, 3 * 44100)) << path;
        // The 30 ms pause gives the decoding thread time to run on. Staying below four seconds
        // shows that it stops ahead rather than decoding the whole song.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_LT(HeadlessSoundDecoded(handle), 4 * 44100) << path;
        ASSERT_EQ(SetSoundLoopStart(2500, handle), 0); // sample frame 110250
        ASSERT_EQ(StartSoundPlayback(handle, PlayLoop, 1), 0);
        AudioReleaseCuedVoices();
        // Mixing five seconds puts the voice at frame 220500. Decoding must then reach eight
        // seconds, three ahead of the voice, but not nine.
        MixSoundFrames(nullptr, 5 * 44100);
        ASSERT_TRUE(DecodedReaches(handle, 8 * 44100)) << path;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_LT(HeadlessSoundDecoded(handle), 9 * 44100) << path;

        // Across the loop the mix is the whole file's samples: its last 1000, then on from the loop start.
        MixSoundFrames(nullptr, int(whole.Frames - 1000 - 5 * 44100));
        ASSERT_TRUE(DecodedReaches(handle, whole.Frames)) << path;
        std::vector<float> out(2 * 3000);
        MixSoundFrames(out.data(), 3000);
        int wrong = 0;
        // Reporting stops after three mismatches so a shifted stream does not flood the log; the
        // comma expression counts each one inside the message.
        for (int i = 0; i < 3000 && wrong < 3; ++i) {
            const int64_t source = i < 1000 ? whole.Frames - 1000 + i : 110250 + (i - 1000);
            for (int c = 0; c < 2; ++c)
                if (out[size_t(i) * 2 + c] != float(whole.Samples[size_t(source) * 2 + c]) / 32768.0f)
                    ADD_FAILURE() << path << ": output frame " << i << " channel " << c << " is not frame " << source
                                  << (++wrong, "");
        }
        EXPECT_EQ(HeadlessSoundPosition(handle), 110250 + 2000) << path;
        ReleaseHandle(handle);
    }
}

// The buffer starts filled with 1.0, so all zeros shows the mixer wrote silence for a voice not
// yet presented. After PresentFrame the voice has moved exactly FrameSamples, although its volume
// changed in between. A start with 0 as its last argument continues a playing voice, so the next
// mix moves it 100 further.
TEST_F(HeadlessAudio, AStartIsHeardFromTheFrameThatStartedItBeingPresented) {
    int handle = LoadSound("tone.ogg", 1);
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 1), 0);
    std::vector<float> out(2 * 100, 1.0f);
    MixSoundFrames(out.data(), 100);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    EXPECT_EQ(HeadlessSoundPosition(handle), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
    SetSoundVolume(128, handle); // what the music fade does at the end of the frame
    PresentFrame();
    EXPECT_EQ(HeadlessSoundPosition(handle), FrameSamples);
    // Continuing a sound that is already playing does not hold it back.
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 0), 0);
    MixSoundFrames(nullptr, 100);
    EXPECT_EQ(HeadlessSoundPosition(handle), FrameSamples + 100);
}

// Loop starts are in milliseconds: 1995 ms is 87979.5, taken as frame 87979, while 1996 ms is
// 88023.6, past the 88000 frames. Negative values, INT64_MAX and an invalid handle are refused as
// well.
TEST_F(HeadlessAudio, LoopStartPastTheEndIsRefused) {
    int handle = LoadSound("tone.ogg", 1);
    EXPECT_EQ(SetSoundLoopStart(1995, handle), 0); // frame 87979, the last whole millisecond
    EXPECT_EQ(SetSoundLoopStart(1996, handle), -1);
    EXPECT_EQ(SetSoundLoopStart(-1, handle), -1);
    EXPECT_EQ(SetSoundLoopStart(INT64_MAX, handle), -1);
    EXPECT_EQ(SetSoundLoopStart(0, -1), -1);
}

// A stopped voice keeps 7350 through five presented frames. Continuing with 0 resumes there in
// loop mode, one frame more gives 8085, and a start with 1 goes back to 0.
TEST_F(HeadlessAudio, ContinuesFromWhereItStopped) {
    int handle = LoadSound("tone.ogg", 3);
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 1), 0);
    Present(10);
    ASSERT_EQ(StopSoundPlayback(handle), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    Present(5);
    EXPECT_EQ(HeadlessSoundPosition(handle), 10 * FrameSamples);
    ASSERT_EQ(StartSoundPlayback(handle, PlayLoop, 0), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
    EXPECT_EQ(HeadlessSoundPosition(handle), 10 * FrameSamples);
    Present(1);
    EXPECT_EQ(HeadlessSoundPosition(handle), 11 * FrameSamples);
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 1), 0);
    EXPECT_EQ(HeadlessSoundPosition(handle), 0);
}

// 120 frames cover 88200 sample frames, so the single play ends during the 120th and its position
// stays at 88000. Continuing an ended play starts nothing; restarting does.
TEST_F(HeadlessAudio, SinglePlayEndsAndContinuingItPlaysNothing) {
    int handle = LoadSound("tone.ogg", 1);
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
    Present(119);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
    Present(1);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    EXPECT_EQ(HeadlessSoundPosition(handle), 88000);
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 0), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    ASSERT_EQ(StartSoundPlayback(handle, PlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
}

// After 100 frames both voices are at 73500. The one-buffer sound restarts its only voice at 0.
// The three-buffer sound starts another voice at 0 while the first goes on. Twenty more frames
// take the first voice to 88200, past the end, so it stops on its own, and the reported position
// is the newer voice's 14700.
TEST_F(HeadlessAudio, OneBufferRestartsWhileSeveralBuffersOverlap) {
    int single = LoadSound("tone.ogg", 1);
    int triple = LoadSound("tone.ogg", 3);
    StartSoundPlayback(single, PlayOnce, 1);
    StartSoundPlayback(triple, PlayOnce, 1);
    Present(100);
    StartSoundPlayback(single, PlayOnce, 1);
    StartSoundPlayback(triple, PlayOnce, 1);
    EXPECT_EQ(HeadlessSoundPosition(single), 0);
    EXPECT_EQ(HeadlessSoundPosition(triple), 0);
    // The first play of the three-buffer sound goes on and ends on its own; the second one is still playing.
    Present(20);
    EXPECT_EQ(IsSoundPlaying(single), 1);
    EXPECT_EQ(IsSoundPlaying(triple), 1);
    EXPECT_EQ(HeadlessSoundPosition(triple), 20 * FrameSamples);
    StopSoundPlayback(triple);
    EXPECT_EQ(IsSoundPlaying(triple), 0);
}

TEST_F(HeadlessAudio, NoHandleIsNeverPlaying) {
    // 0, -1 and a number never handed out are refused by every call, and 0 never counts as a
    // handle, just as the loads above check handle > 0.
    for (int handle : {0, -1, 123456}) {
        EXPECT_EQ(StartSoundPlayback(handle, PlayOnce, 1), -1);
        EXPECT_EQ(IsSoundPlaying(handle), 0);
        EXPECT_EQ(StopSoundPlayback(handle), -1);
        EXPECT_EQ(SetSoundVolume(100, handle), -1);
        EXPECT_EQ(HeadlessSoundPosition(handle), -1);
    }
}

TEST_F(HeadlessAudio, ReleasedSoundStopsAndIsGone) {
    int handle = LoadSound("tone.ogg", 1);
    StartSoundPlayback(handle, PlayLoop, 1);
    EXPECT_EQ(ReleaseHandle(handle), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    EXPECT_EQ(HeadlessSoundLength(handle), -1);
    EXPECT_EQ(StartSoundPlayback(handle, PlayOnce, 1), -1);
}

// 20*log10(a) = 50*log10(v/255) gives a = (v/255)^2.5. Example: 128 gives (128/255)^2.5 = 0.1785.
// Values above 255 clamp to 1. The 1e-5 floor (-100 dB) is crossed at v = 2.55, so 2, 1, 0 and
// negative values give 1e-5, while 3 gives 1.5e-5.
TEST(SoundVolume, MapsToFiftyLogTenDecibelsWithAFloorAtMinusHundred) {
    struct Case {
        int Volume;
        double Amplitude;
    };
    const Case cases[] = {
        {255, 1.0},       {300, 1.0},  {204, 0.5724334}, {128, 0.1785149}, {25, 0.003009536},
        {3, 1.501249e-5}, {2, 1.0e-5}, {1, 1.0e-5},      {0, 1.0e-5},      {-7, 1.0e-5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VolumeToAmplitude(c.Volume), c.Amplitude, c.Amplitude * 1e-4) << c.Volume;
    for (int v = 3; v <= 255; ++v)
        EXPECT_NEAR(20.0 * std::log10(VolumeToAmplitude(v)), 50.0 * std::log10(v / 255.0), 1e-9) << v;
}

// The first mix starts at frame 0, so output frame 50 is sample 50 at the gain for 128. The second
// continues at frame 100, so its frame 50 is sample 150 at the new gain: the change reaches the
// playing voice in the next mix. The volume also survives a stop and restart.
TEST_F(HeadlessAudio, VolumeIsPersistentAndReachesAPlayingSoundAtOnce) {
    int handle = LoadSound("tone.ogg", 1);
    ASSERT_EQ(SetSoundVolume(128, handle), 0);
    StartSoundPlayback(handle, PlayLoop, 1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 128);
    AudioReleaseCuedVoices();
    std::vector<float> out(2 * 100);
    MixSoundFrames(out.data(), 100);
    DecodedSound sound = Decoded("tone.ogg");
    float gain = float(VolumeToAmplitude(128)) / 32768.0f;
    EXPECT_EQ(out[2 * 50], float(sound.Samples[2 * 50]) * gain);
    SetSoundVolume(51, handle);
    EXPECT_EQ(HeadlessSoundVolume(handle), 51);
    MixSoundFrames(out.data(), 100);
    gain = float(VolumeToAmplitude(51)) / 32768.0f;
    EXPECT_EQ(out[2 * 50], float(sound.Samples[2 * 150]) * gain);
    StopSoundPlayback(handle);
    StartSoundPlayback(handle, PlayOnce, 1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 51);
}

// SetNextPlayVolume applies to one StartSoundPlayback call, after which the stored 200 returns.
// After 120 frames the play has ended, and a continue that plays nothing still uses up the
// next-play volume of 60.
TEST_F(HeadlessAudio, NextPlayVolumeServesOneStartAttemptOnly) {
    int handle = LoadSound("tone.ogg", 1);
    SetSoundVolume(200, handle);
    ASSERT_EQ(SetNextPlayVolume(100, handle), 0);
    EXPECT_EQ(HeadlessSoundVolume(handle), 200);
    StartSoundPlayback(handle, PlayOnce, 1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 100);
    StartSoundPlayback(handle, PlayOnce, 1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 200);

    // Spent even by a start that has nothing to play.
    SetNextPlayVolume(60, handle);
    Present(120);
    ASSERT_EQ(IsSoundPlaying(handle), 0);
    StartSoundPlayback(handle, PlayOnce, 0);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    StartSoundPlayback(handle, PlayOnce, 1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 200);
}

} // namespace
