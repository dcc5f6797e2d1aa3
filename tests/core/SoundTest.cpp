/*
 * Checks the sound module on the headless platform. Effects and songs are written as Ogg Vorbis
 * files into a fresh data folder, and the tests drive PlayBGM, LoadBGM, the fade and the pause
 * calls while reading positions, volumes and handles back from the headless mixer. Frames stands
 * in for the frame loop: it applies the fade and then presents, so each call moves a playing sound
 * on by 735 samples. SoundTest works on the effect handles and the music cache directly, while
 * SoundInGameTest runs the whole game in a harness and watches the title song. All of this state
 * is shared globals, so TearDown releases every handle and empties every slot before the next
 * test.
 */
#include "core/Sound.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/Progress.h"
#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "screens/TovikPauseMenuTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Indexed by effect id, these names are the files SetUp creates, so their order must follow the
// ids; SetUp writes the first file and copies it under the other names.
const char* const EffectNames[SeCount] = {"select",  "blast",  "swing",  "jump",    "charge",  "shot",
                                          "damage",  "swing2", "dragon", "dragon2", "dragoff", "item",
                                          "recover", "time",   "door",   "cursor"};
// The mixer's rate, so that positions count the fixture's own samples.
constexpr int Rate = 44100;
// 735 samples: how far one presented frame moves a sound on at 60 frames a second.
constexpr int FrameSamples = Rate / 60;
// 22050 samples, half a second; at 735 samples a frame, a short song ends after exactly 30 frames.
constexpr int64_t ShortSong = Rate / 2;

// Gives the path of a song under the data folder; for example, id 4 gives bgm/4.ogg.
std::string SongPath(int id) {
    return "bgm/" + std::to_string(id) + ".ogg";
}

// The 16 effects and five short songs in a fresh data folder; a test that needs a song long enough to reach its
// loop start writes it over the short one.
class SoundTest : public ::testing::Test {
protected:
    // The files must exist before StartSound, which loads the effects; the volumes are set first,
    // so a fresh song plays at int(255 × 0.8) = 204.
    void SetUp() override {
        UseHeadlessPlatform(true);
        // 4410 samples, a tenth of a second, which is long enough for the three frames the restart
        // test plays.
        WriteOggVorbis("se/select.ogg", Rate, 4410);
        for (int id = 1; id < SeCount; ++id)
            std::filesystem::copy_file("se/select.ogg", std::string("se/") + EffectNames[id] + ".ogg");
        // Song 1 is written and then copied, so all five songs are 22050 samples long until a test
        // writes over one of them.
        WriteOggVorbis(SongPath(1), Rate, ShortSong);
        for (int id = 2; id <= 5; ++id)
            std::filesystem::copy_file(SongPath(1), SongPath(id));
        SeVolume = 1.0f;
        MusicVolume = 0.8;
        StartSound();
    }
    // Stops the song before its handle goes, and zeroes each effect handle and resets each cache
    // slot, so a test can call TearDown and StartSound itself to restart with other files.
    void TearDown() override {
        StopBGM();
        for (int& handle : SeHandles) {
            ReleaseHandle(handle);
            handle = 0;
        }
        for (auto& slot : MusicCache) {
            ReleaseHandle(slot.Handle);
            slot = MusicSlot{};
        }
    }

    // What the frame loop does for sound each frame: the fade after the updates, then the presented frame moves
    // every playing sound on by one frame's worth of samples.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ApplyMusicFade();
            PresentFrame();
        }
    }
    // What the pause menu does when it opens.
    static void PauseMusic() {
        // With no current song nothing is stopped, yet the paused flag is still set.
        if (CurrentMusicSlot >= 0)
            StopSoundPlayback(MusicCache[CurrentMusicSlot].Handle);
        MusicPaused = 1;
    }
    // Returns 0 when no slot is current, the same value as the handle of an empty slot.
    static int CurrentHandle() { return CurrentMusicSlot >= 0 ? MusicCache[CurrentMusicSlot].Handle : 0; }
    // Finds a song by id in whichever slot holds it, and returns 0 if it is not cached.
    static int HandleOfSong(int id) {
        for (const auto& slot : MusicCache)
            if (slot.Id == id)
                return slot.Handle;
        return 0;
    }
    static bool AnyEffectPlaying() {
        for (int handle : SeHandles)
            if (IsSoundPlaying(handle))
                return true;
        return false;
    }

    TempDataFolder Folder;
};

// Restarts with one effect file missing: its handle becomes -1, the other handles still rise with
// the effect id, and playing the missing effect starts nothing.
TEST_F(SoundTest, EffectsLoadInIdOrderAndAMissingOneStaysSilent) {
    TearDown();
    std::remove("se/shot.ogg");
    StartSound();
    EXPECT_EQ(SeHandles[SeShot], -1);
    int previous = 0;
    for (int id = 0; id < SeCount; ++id) {
        if (id == SeShot)
            continue;
        EXPECT_GT(SeHandles[id], previous) << "effect " << id;
        previous = SeHandles[id];
    }
    PlaySE(SeShot);
    EXPECT_FALSE(AnyEffectPlaying());
}

TEST_F(SoundTest, PlaySEPlaysNothingForIdsOutsideZeroToFifteen) {
    // Covers both sides of the range and values far beyond it; after each call every slot volume
    // must still be 255, so a bad id writes no slot.
    for (int id : {-1, 16, 20, 21, 31, 36, 41, INT_MIN, INT_MAX}) {
        PlaySE(id);
        EXPECT_FALSE(AnyEffectPlaying()) << "id " << id;
        for (int slot = 0; slot < SeCount; ++slot)
            EXPECT_EQ(SeSlotVolume[slot], 255);
    }
    // The two ends of the range do play.
    for (int id : {0, 15}) {
        PlaySE(id);
        EXPECT_EQ(IsSoundPlaying(SeHandles[id]), 1) << "id " << id;
    }
}

TEST_F(SoundTest, EffectsStartOnlyWithVolumeLeft) {
    SetSEVolume(0);
    PlaySE(SeJump);
    EXPECT_FALSE(AnyEffectPlaying()) << "effect volume 0";
    // Ten tenths restores full effect volume, so only the slot volume of 0 can keep the effect
    // silent.
    SetSEVolume(10);
    SeSlotVolume[SeJump] = 0;
    PlaySE(SeJump);
    EXPECT_FALSE(AnyEffectPlaying()) << "slot volume 0";
}

TEST_F(SoundTest, PlayingAnEffectAgainRestartsIt) {
    PlaySE(SeItem);
    Frames(3);
    // 3 frames give 2205 samples, still inside the 4410-sample effect.
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeItem]), 3 * FrameSamples);
    PlaySE(SeItem);
    // Playing it again puts the same handle back at position 0.
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeItem]), 0);
    Frames(1);
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeItem]), FrameSamples);
}

TEST_F(SoundTest, StopAllSEStopsEveryEffect) {
    for (int id = 0; id < SeCount; ++id)
        PlaySE(id);
    StopAllSE();
    EXPECT_FALSE(AnyEffectPlaying());
}

TEST_F(SoundTest, EffectVolumeGoesByTenths) {
    // The volume is tenths × 25.5, truncated: 3 tenths gives 76.5, so 76, and 10 tenths gives 255.
    const int volumes[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int tenths = 0; tenths <= 10; ++tenths) {
        SetSEVolume(tenths);
        for (int id = 0; id < SeCount; ++id)
            EXPECT_EQ(HeadlessSoundVolume(SeHandles[id]), volumes[tenths]) << tenths << " tenths, effect " << id;
    }
    // Tenths outside 0 to 10 clamp to volumes of 0 and 1.
    SetSEVolume(-3);
    EXPECT_EQ(SeVolume, 0.0f);
    SetSEVolume(14);
    EXPECT_EQ(SeVolume, 1.0f);
}

TEST_F(SoundTest, StoredEffectVolumeKeepsItsTenthsAtStartUp) {
    for (int tenths = 0; tenths <= 10; ++tenths) {
        TearDown();
        // StartSound must keep a stored volume both as the same tenths and as the very same float.
        SeVolume = float(tenths * 0.1);
        StartSound();
        EXPECT_EQ(int(SeVolume * 10.0 + 0.5), tenths);
        EXPECT_EQ(SeVolume, float(tenths * 0.1)) << tenths << " tenths";
    }
}

TEST_F(SoundTest, MusicVolumeIsClampedPercent) {
    const struct {
        int percent;
        double volume;
    } cases[] = {{80, 0.8}, {0, 0.0}, {100, 1.0}, {-20, 0.0}, {250, 1.0}};
    // The volume is the percent divided by 100, clamped: -20 gives 0 and 250 gives 1.
    for (const auto& c : cases) {
        SetBGMVolume(c.percent);
        EXPECT_DOUBLE_EQ(MusicVolume, c.volume) << c.percent;
    }
}

// The song in the first slot of the cache is a song like any other: the opening pause menu stops it.
TEST_F(SoundTest, ThePauseMenuStopsTheSongInTheFirstSlot) {
    ASSERT_EQ(PlayBGM(2), 1);
    ASSERT_EQ(CurrentMusicSlot, 0);
    int handle = CurrentHandle();
    // Paused is set as the game would set it before the menu runs; afterwards it is cleared and
    // the tasks and draw lists are dropped, so no later test inherits them.
    Paused = 1;
    auto* menu = new TovikPauseMenuTask();
    menu->Update();
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    EXPECT_EQ(MusicPaused, 1);
    Paused = 0;
    DeleteAllTasks();
    EmptyDrawLists();
}

TEST_F(SoundTest, PlayBGMTellsWhatItDid) {
    // The return codes are 1 when a song starts, 0 when it is already current, 3 when a paused
    // song resumes and -1 when there is no song.
    EXPECT_EQ(PlayBGM(2), 1);
    EXPECT_EQ(CurrentMusicSlot, 0);
    EXPECT_EQ(IsSoundPlaying(CurrentHandle()), 1);
    EXPECT_EQ(PlayBGM(2), 0);
    PauseMusic();
    EXPECT_EQ(PlayBGM(2), 3);
    EXPECT_EQ(MusicPaused, 0);
    EXPECT_EQ(IsSoundPlaying(CurrentHandle()), 1);
    // An id that is zero, negative or has no file returns -1 and leaves no slot current.
    EXPECT_EQ(PlayBGM(0), -1);
    EXPECT_EQ(CurrentMusicSlot, -1);
    EXPECT_EQ(PlayBGM(6), -1);
    EXPECT_EQ(PlayBGM(-3), -1);
    EXPECT_EQ(PlayBGM(-1), -1) << "the id of an empty slot is no song";
    EXPECT_EQ(CurrentMusicSlot, -1);
    EXPECT_EQ(PlayBGM(7), -1);
}

TEST_F(SoundTest, AnotherSongStopsTheCurrentOne) {
    PlayBGM(1);
    int first = CurrentHandle();
    PlayBGM(4);
    EXPECT_EQ(IsSoundPlaying(first), 0);
    EXPECT_EQ(MusicCache[CurrentMusicSlot].Id, 4);
    EXPECT_EQ(IsSoundPlaying(CurrentHandle()), 1);
}

TEST_F(SoundTest, MissingSongPlaysNothing) {
    std::remove(SongPath(3).c_str());
    PlayBGM(1);
    EXPECT_EQ(PlayBGM(3), -1);
    EXPECT_EQ(CurrentMusicSlot, -1);
    EXPECT_EQ(IsSoundPlaying(HandleOfSong(1)), 0);
    // The failed load took slot 0 and left it empty, with id -1 and handle 0.
    EXPECT_EQ(MusicCache[0].Id, -1);
    EXPECT_EQ(MusicCache[0].Handle, 0);
}

TEST_F(SoundTest, CacheHoldsFiveSongsAndEvictsTheOldest) {
    for (int id = 1; id <= 5; ++id)
        ASSERT_EQ(PlayBGM(id), 1);
    // The newest song comes first: each new song enters slot 0 and the others shift down one slot.
    const int expected[MusicCacheSize] = {5, 4, 3, 2, 1};
    for (int slot = 0; slot < MusicCacheSize; ++slot)
        EXPECT_EQ(MusicCache[slot].Id, expected[slot]) << "slot " << slot;
    int song1 = MusicCache[4].Handle;

    // A hit does not reorder the cache or reload the song.
    EXPECT_EQ(PlayBGM(1), 1);
    // Song 1, loaded first, has been pushed to the last slot.
    EXPECT_EQ(CurrentMusicSlot, 4);
    EXPECT_EQ(CurrentHandle(), song1);
    EXPECT_EQ(MusicCache[0].Id, 5);

    // A sixth id, even one that fails, frees the oldest slot first.
    StopBGM();
    // Id 6 has no file, yet the shift has already dropped song 1 from the last slot.
    EXPECT_EQ(PlayBGM(6), -1);
    const int after[MusicCacheSize] = {-1, 5, 4, 3, 2};
    for (int slot = 0; slot < MusicCacheSize; ++slot)
        EXPECT_EQ(MusicCache[slot].Id, after[slot]) << "slot " << slot;
    EXPECT_EQ(HeadlessSoundLength(song1), -1) << "the evicted song is released";
}

TEST_F(SoundTest, LoopingSongsGoBackToTheirLoopStartSampleExact) {
    struct Case {
        int id;
        int64_t loopStart; // samples
    };
    // Songs 1 and 4 loop from 22 s and 12 s, given here in samples.
    const Case cases[] = {{1, 22 * int64_t(Rate)}, {4, 12 * int64_t(Rate)}};
    for (const auto& c : cases) {
        // The end falls inside a frame: 2000 samples past the loop start, so a frame of 735 samples crosses it.
        int64_t length = c.loopStart + 2000;
        WriteOggVorbis(SongPath(c.id), Rate, length);
        ASSERT_EQ(PlayBGM(c.id), 1);
        int handle = CurrentHandle();
        ASSERT_EQ(HeadlessSoundLength(handle), length);
        // For song 4 the length is 531200, and 531199 / 735 = 722 frames reach 530670, the last
        // frame position before the end.
        int64_t lastBeforeEnd = (length - 1) / FrameSamples;
        Frames(int(lastBeforeEnd));
        EXPECT_EQ(HeadlessSoundPosition(handle), lastBeforeEnd * FrameSamples) << "song " << c.id;
        Frames(1);
        // The next frame would reach 531405, which is 205 past the end, so the song lands 205
        // samples after its loop start, at 529405.
        int64_t past = (lastBeforeEnd + 1) * FrameSamples - length;
        EXPECT_EQ(HeadlessSoundPosition(handle), c.loopStart + past) << "song " << c.id;
        Frames(2);
        EXPECT_EQ(HeadlessSoundPosition(handle), c.loopStart + past + 2 * FrameSamples) << "song " << c.id;
        Frames(1);
        // The loop is only 2000 samples long, so the third frame wraps again: 205 + 3 × 735 =
        // 2410, minus 2000, leaves it 410 past the loop start.
        EXPECT_EQ(HeadlessSoundPosition(handle), c.loopStart + past + 3 * FrameSamples - 2000) << "song " << c.id;
        EXPECT_EQ(IsSoundPlaying(handle), 1);
        StopBGM();
    }
}

TEST_F(SoundTest, SingleSongsPlayOnceAndStop) {
    PlayBGM(2);
    int handle = CurrentHandle();
    // These are 29 of the 30 frames the 22050-sample song lasts.
    Frames(int(ShortSong / FrameSamples) - 1);
    EXPECT_EQ(IsSoundPlaying(handle), 1);
    Frames(1);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    // Song 2 stops at its end instead of looping, and it stays current, so PlayBGM reports 0 and
    // does not restart it.
    EXPECT_EQ(CurrentMusicSlot, 0) << "an ended song stays current";
    EXPECT_EQ(PlayBGM(2), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
}

TEST_F(SoundTest, ResumeContinuesWhereTheSongStopped) {
    PlayBGM(1);
    int handle = CurrentHandle();
    Frames(10);
    PauseMusic();
    Frames(5);
    // The stopped song keeps its position of 10 frames, 7350 samples, through five more frames.
    EXPECT_EQ(HeadlessSoundPosition(handle), 10 * FrameSamples);
    EXPECT_EQ(IsSoundPlaying(handle), 0);

    ResumeBGM();
    EXPECT_EQ(MusicPaused, 0);
    Frames(1);
    EXPECT_EQ(HeadlessSoundPosition(handle), 11 * FrameSamples);

    PauseMusic();
    // PlayBGM on the paused current song resumes it from where it stopped and returns 3.
    EXPECT_EQ(PlayBGM(1), 3);
    Frames(1);
    EXPECT_EQ(HeadlessSoundPosition(handle), 12 * FrameSamples);
}

TEST_F(SoundTest, FadeReachesSilenceAndTheSongStartsOverAfterwards) {
    PlayBGM(1);
    int handle = CurrentHandle();
    Frames(1);
    // The volume is int(255 × 0.8) = 204 once a frame has applied the fade level.
    EXPECT_EQ(HeadlessSoundVolume(handle), 204);
    // 255 / 60 takes 4.25 off the level each frame.
    MusicFadeStep = -(MusicFadeLevel / 60);
    for (int frame = 1; frame < 60; ++frame) {
        Frames(1);
        // At frame 30, for example, the level is 127.5, and × 0.8 gives 102.
        EXPECT_EQ(HeadlessSoundVolume(handle), int((255.0 - 4.25 * frame) * 0.8)) << "frame " << frame;
        ASSERT_EQ(IsSoundPlaying(handle), 1) << "frame " << frame;
    }
    Frames(1);
    // At frame 60 the level reaches 0: the song stops, no slot is current and both fade values are
    // reset.
    EXPECT_EQ(HeadlessSoundVolume(handle), 0);
    EXPECT_EQ(IsSoundPlaying(handle), 0);
    EXPECT_EQ(CurrentMusicSlot, -1);
    EXPECT_EQ(MusicFadeStep, 0.0);
    EXPECT_EQ(MusicFadeLevel, 0.0);

    // The handle is still cached, so the song starts again from 0 at full level.
    EXPECT_EQ(PlayBGM(1), 1);
    EXPECT_EQ(HeadlessSoundPosition(handle), 0);
    Frames(1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 204);
}

TEST_F(SoundTest, PlayBGMOfTheCurrentSongCancelsAFade) {
    PlayBGM(4);
    int handle = CurrentHandle();
    // This is half the fade speed, 2.125 a frame; after 30 frames the level is 191.25, which gives
    // volume 153.
    MusicFadeStep = -(MusicFadeLevel / 120);
    Frames(30);
    EXPECT_LT(HeadlessSoundVolume(handle), 204);
    // Asking for the current song restores the volume at once and clears the fade.
    EXPECT_EQ(PlayBGM(4), 0);
    EXPECT_EQ(HeadlessSoundVolume(handle), 204);
    EXPECT_EQ(MusicFadeLevel, 255.0);
    EXPECT_EQ(MusicFadeStep, 0.0);
    Frames(1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 204);
}

TEST_F(SoundTest, VolumeChangeReachesThePlayingSongThroughTheFadeStep) {
    PlayBGM(1);
    int handle = CurrentHandle();
    Frames(1);
    SetBGMVolume(50);
    // SetBGMVolume does not touch the playing handle; the next frame's fade applies 0.5, and
    // int(255 × 0.5) = 127.
    EXPECT_EQ(HeadlessSoundVolume(handle), 204);
    Frames(1);
    EXPECT_EQ(HeadlessSoundVolume(handle), 127);
}

TEST_F(SoundTest, LoadBGMIsRefusedWhileASongPlaysUnpaused) {
    PlayBGM(1);
    // With song 1 playing unpaused, the load is refused and slot 1 keeps its empty id of -1.
    EXPECT_EQ(LoadBGM(2), -1);
    EXPECT_EQ(MusicCache[1].Id, -1);
    EXPECT_EQ(CurrentMusicSlot, 0);
}

TEST_F(SoundTest, QueuedLoadKeepsThePausedSongCurrent) {
    PlayBGM(1);
    int song1 = CurrentHandle();
    Frames(4);
    PauseMusic();
    // The load goes into slot 0 and returns 0; the current slot shifts from 0 to 1 with it, so it
    // still names song 1.
    EXPECT_EQ(LoadBGM(2), 0);
    EXPECT_EQ(MusicCache[0].Id, 2);
    EXPECT_EQ(CurrentMusicSlot, 1);
    EXPECT_EQ(CurrentHandle(), song1);
    EXPECT_EQ(PlayBGM(1), 3);
    EXPECT_EQ(IsSoundPlaying(song1), 1);
    // Song 1 resumes at the 4 frames, 2940 samples, it had reached.
    EXPECT_EQ(HeadlessSoundPosition(song1), 4 * FrameSamples);
}

TEST_F(SoundTest, QueuedLoadKeepsAnEndedSongCurrent) {
    PlayBGM(2);
    int song2 = CurrentHandle();
    // 31 frames is one frame past the song's end.
    Frames(int(ShortSong / FrameSamples) + 1);
    ASSERT_EQ(IsSoundPlaying(song2), 0);
    EXPECT_EQ(LoadBGM(3), 0);
    EXPECT_EQ(CurrentMusicSlot, 1);
    EXPECT_EQ(CurrentHandle(), song2);
}

TEST_F(SoundTest, QueuedLoadNeverEvictsTheCurrentSong) {
    PlayBGM(1);
    int song1 = CurrentHandle();
    PauseMusic();
    for (int id = 2; id <= 5; ++id)
        ASSERT_EQ(LoadBGM(id), 0) << "song " << id;
    // Four loads have pushed song 1 from slot 0 to the last slot, so the cache reads 5, 4, 3, 2,
    // 1.
    ASSERT_EQ(CurrentMusicSlot, 4);
    // The refused load leaves the current slot, its handle and its loaded length as they were.
    EXPECT_EQ(LoadBGM(0), -1);
    EXPECT_EQ(CurrentMusicSlot, 4);
    EXPECT_EQ(CurrentHandle(), song1);
    EXPECT_EQ(HeadlessSoundLength(song1), ShortSong);
    EXPECT_EQ(MusicCache[0].Id, 5);
    // A hit returns the slot it sits in: song 3 is in slot 2.
    EXPECT_EQ(LoadBGM(3), 2) << "a song already cached is still found";
    EXPECT_EQ(PlayBGM(1), 3);
}

TEST_F(SoundTest, WithoutASongNoMusicOperationTouchesASound) {
    PauseMusic();
    ResumeBGM();
    EXPECT_EQ(MusicPaused, 0);
    // A fade with no song must run without touching any sound; by the end the step is back to 0.
    MusicFadeStep = -100.0;
    Frames(3);
    StopBGM();
    EXPECT_EQ(CurrentMusicSlot, -1);
    EXPECT_EQ(MusicFadeStep, 0.0);
}

// The real game headless: the title screen starts song 4, which loops from 12 s, in its first frame; the frame
// loop fades the music after every update pass and resumes it when the pause ends.
class SoundInGameTest : public ::testing::Test {
protected:
    // Song 4 is written into the harness data folder before the game starts, so the title screen
    // loads a song of this length.
    void Start(int64_t song4Length) {
        WriteOggVorbis(Game.DataPath(SongPath(4)).string(), Rate, song4Length);
        Game.Start();
        Game.RunFrames(1);
        ASSERT_GE(CurrentMusicSlot, 0);
        ASSERT_EQ(MusicCache[CurrentMusicSlot].Id, 4);
        Song = MusicCache[CurrentMusicSlot].Handle;
        ASSERT_EQ(IsSoundPlaying(Song), 1);
    }

    Harness Game;
    int Song = 0;
};

TEST_F(SoundInGameTest, TitleSongLoopsBackToItsLoopStartSampleExact) {
    const int64_t loopStart = 12 * int64_t(Rate), length = loopStart + 2000;
    Start(length);
    int64_t position = HeadlessSoundPosition(Song);
    // The first frame may already have moved the song; a frame-aligned position keeps the frame
    // arithmetic below exact.
    ASSERT_EQ(position % FrameSamples, 0);
    // Counts the whole frames that stay before the last sample, as in the direct loop test.
    int framesBeforeEnd = int((length - 1 - position) / FrameSamples);
    Game.RunFrames(framesBeforeEnd);
    position += int64_t(framesBeforeEnd) * FrameSamples;
    EXPECT_EQ(HeadlessSoundPosition(Song), position);
    Game.RunFrames(1);
    // One more frame crosses the end, and the overshoot lands that far after the loop start.
    EXPECT_EQ(HeadlessSoundPosition(Song), loopStart + position + FrameSamples - length);
    EXPECT_EQ(IsSoundPlaying(Song), 1);
}

TEST_F(SoundInGameTest, PausedSongResumesWhereItStopped) {
    // 88200 samples is long enough that the song neither ends nor loops during the test.
    Start(ShortSong * 4);
    Game.RunFrames(9);
    // Allows the pause press to open the menu.
    PauseAllowed = 1;
    Game.SetInputWord(InputPause);
    Game.RunFrames(1);
    ASSERT_EQ(Paused, 1);
    int64_t stopped = HeadlessSoundPosition(Song);
    // 10 frames' worth: the song stopped in the frame in which the menu opened.
    EXPECT_EQ(stopped, 10 * FrameSamples);
    EXPECT_EQ(MusicPaused, 1);
    EXPECT_EQ(IsSoundPlaying(Song), 0);

    // The press is released for 20 frames, and the stopped song must not move.
    Game.SetInputWord(0);
    Game.RunFrames(20);
    EXPECT_EQ(HeadlessSoundPosition(Song), stopped);
    Game.SetInputWord(InputPause); // a second press closes the menu
    ASSERT_TRUE(Game.RunUntil([] { return Paused == 0; }, 120));
    EXPECT_EQ(MusicPaused, 0);
    EXPECT_EQ(IsSoundPlaying(Song), 1);
    // The song resumed in the frame the pause ended and moved on by that one frame.
    EXPECT_EQ(HeadlessSoundPosition(Song), stopped + FrameSamples);
}

TEST_F(SoundInGameTest, FadeReachesSilenceAfterItsFramesAndStopsTheSong) {
    Start(ShortSong * 4);
    // The song is already at 204 after the first frame, because the loop fades after every update
    // pass.
    EXPECT_EQ(HeadlessSoundVolume(Song), 204);
    MusicFadeStep = -(MusicFadeLevel / 60);
    for (int frame = 1; frame < 60; ++frame) {
        Game.RunFrames(1);
        EXPECT_EQ(HeadlessSoundVolume(Song), int((255.0 - 4.25 * frame) * 0.8)) << "frame " << frame;
        ASSERT_EQ(IsSoundPlaying(Song), 1) << "frame " << frame;
    }
    Game.RunFrames(1);
    EXPECT_EQ(HeadlessSoundVolume(Song), 0);
    EXPECT_EQ(IsSoundPlaying(Song), 0);
    EXPECT_EQ(CurrentMusicSlot, -1);
}

} // namespace
