/*
 * Loads the sixteen effects and keeps the song table, a five-slot song cache and the current
 * song's pause and fade state. StartSound must run first: it loads every effect handle and resets
 * the table, the cache and the fade. PlayBGM stops the current song, asks LoadBGM for a cache slot
 * and starts the song held there. LoadBGM loads a new song into slot 0 after shifting the older
 * ones down one slot, which evicts the last. ApplyMusicFade moves the fade level by MusicFadeStep
 * on each call and stops the song once the level reaches 0.
 */
#include "core/Sound.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cstring>

int32_t SeHandles[SeCount];
// Each ApplySEVolume call puts every entry back to 255.
int32_t SeSlotVolume[SeCount];
MusicEntry MusicTable[MusicTableSize];
// LoadBGM shifts entries toward the end, so the last slot is the one released when a new song is
// loaded.
MusicSlot MusicCache[MusicCacheSize];
int32_t CurrentMusicSlot = -1;
uint8_t MusicPaused = 0;
double MusicFadeLevel = 255.0;
double MusicFadeStep = 0.0;

namespace {

constexpr const char* EffectPaths[SeCount] = {
    "./se/select.ogg",  "./se/blast.ogg",  "./se/swing.ogg",  "./se/jump.ogg",    "./se/charge.ogg",  "./se/shot.ogg",
    "./se/damage.ogg",  "./se/swing2.ogg", "./se/dragon.ogg", "./se/dragon2.ogg", "./se/dragoff.ogg", "./se/item.ogg",
    "./se/recover.ogg", "./se/time.ogg",   "./se/door.ogg",   "./se/cursor.ogg",
};

constexpr int EffectBuffers = 1;
constexpr int SongBuffers = 3;

// Meant for entries already reset to MusicEntry{}: strncpy copies at most 63 bytes and leaves the
// last byte of Path at zero, so a longer path is cut but stays terminated.
void SetSong(int id, const char* path, bool loops, int loopStart) {
    MusicEntry& entry = MusicTable[id];
    entry.Id = id;
    strncpy(entry.Path, path, sizeof entry.Path - 1);
    entry.Loops = loops ? 1 : 0;
    entry.LoopStart = loopStart;
}

bool HasCurrentSong() {
    return CurrentMusicSlot >= 0 && CurrentMusicSlot < MusicCacheSize;
}
// Precondition: HasCurrentSong() is true, and every caller here checks it first.
int CurrentSongHandle() {
    return MusicCache[CurrentMusicSlot].Handle;
}

bool SongLoops(int id) {
    return id >= 0 && id < MusicTableSize && MusicTable[id].Loops;
}

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

void StartSound() {
    for (int id = 0; id < SeCount; ++id)
        SeHandles[id] = LoadSound(EffectPaths[id], EffectBuffers);
    // Rounded rather than truncated: 0.7f * 10 is a hair below 7 and would lose a tenth at every start.
    SeVolume = float(Clamp01(int(SeVolume * 10.0 + 0.5) * 0.1));
    ApplySEVolume();

    // The table is cleared before the five songs are set, so ids 0 and 6 keep empty paths, which
    // LoadBGM treats as a failed load.
    for (auto& entry : MusicTable)
        entry = MusicEntry{};
    SetSong(1, "./bgm/1.ogg", true, 22000);
    SetSong(2, "./bgm/2.ogg", false, 0);
    SetSong(3, "./bgm/3.ogg", false, 0);
    SetSong(4, "./bgm/4.ogg", true, 12000);
    SetSong(5, "./bgm/5.ogg", false, 0);
    for (auto& slot : MusicCache)
        slot = MusicSlot{};
    CurrentMusicSlot = -1;
    MusicPaused = 0;
    MusicFadeLevel = 255.0;
    MusicFadeStep = 0.0;
}

void ApplySEVolume() {
    for (int id = 0; id < SeCount; ++id) {
        // Example: a volume of 0.7 gives int(178.5) = 178 for every handle.
        SetSoundVolume(int(SeVolume * 255.0), SeHandles[id]);
        SeSlotVolume[id] = 255;
    }
}

void SetSEVolume(int tenths) {
    // Example: 7 tenths gives 0.7. A value of 12 is clamped to 1.0, and any value of 0 or less
    // becomes 0, which makes PlaySE return early.
    SeVolume = float(Clamp01(tenths * 0.1));
    ApplySEVolume();
}

void SetBGMVolume(int percent) {
    // The value is only stored: the current song changes volume at the next PlayBGM or
    // ApplyMusicFade, which both scale their output by it.
    MusicVolume = Clamp01(percent * 0.01);
}

void PlaySE(int id) {
    if (SeVolume <= 0.0f || id < 0 || id >= SeCount || SeSlotVolume[id] <= 0)
        return;
    StartSoundPlayback(SeHandles[id], PlayOnce, 1);
}

void StopAllSE() {
    for (int handle : SeHandles)
        StopSoundPlayback(handle);
}

int LoadBGM(int id) {
    // Refused while the current song is playing and not paused, so its slot is never shifted or
    // evicted mid-play. PlayBGM clears CurrentMusicSlot before calling, so neither this check nor
    // the last-slot check applies to the song it has just stopped.
    if (HasCurrentSong() && !MusicPaused && IsSoundPlaying(CurrentSongHandle()) == 1)
        return -1;
    // Negative ids skip the lookup, because empty slots carry Id -1 and would otherwise match. A
    // hit returns its slot without moving it to the front.
    if (id >= 0)
        for (int slot = 0; slot < MusicCacheSize; ++slot)
            if (MusicCache[slot].Id == id)
                return slot;

    // The current song (paused, or a single play that has ended) must survive the shift: it keeps its place in
    // the cache and CurrentMusicSlot follows it, and a current song in the last slot is never evicted.
    if (CurrentMusicSlot == MusicCacheSize - 1)
        return -1;
    MusicSlot& oldest = MusicCache[MusicCacheSize - 1];
    // Handle 0 marks an empty slot, so only a loaded song is released.
    if (oldest.Handle != 0)
        ReleaseHandle(oldest.Handle);
    // Example: slots A B C D E become A A B C D and E is released; slot 0 is then overwritten.
    for (int slot = MusicCacheSize - 1; slot > 0; --slot)
        MusicCache[slot] = MusicCache[slot - 1];
    if (HasCurrentSong())
        ++CurrentMusicSlot;

    int handle = -1;
    if (id >= 0 && id < MusicTableSize && MusicTable[id].Path[0] != '\0') {
        handle = LoadSound(MusicTable[id].Path, SongBuffers);
        if (handle > 0 && MusicTable[id].Loops)
            SetSoundLoopStart(MusicTable[id].LoopStart, handle);
    }
    // A handle of 0 also counts as a failure, because 0 is the empty-slot marker. The shift has
    // already happened, so the evicted song stays gone and slot 0 is left empty.
    if (handle <= 0) {
        MusicCache[0] = MusicSlot{};
        return -1;
    }
    MusicCache[0] = MusicSlot{id, handle};
    return 0;
}

int PlayBGM(int id) {
    // Any fade is cancelled and the current song goes back to full volume. Example: MusicVolume
    // 0.8 gives 204, the same value ApplyMusicFade gives at level 255.
    MusicFadeLevel = 255.0;
    MusicFadeStep = 0.0;
    if (HasCurrentSong())
        SetSoundVolume(int(MusicVolume * 255.0), CurrentSongHandle());

    if (HasCurrentSong() && MusicCache[CurrentMusicSlot].Id == id) {
        // Returns 0 whenever the song is not paused, even if a single play of it has ended.
        if (!MusicPaused)
            return 0;
        ResumeBGM();
        return 3;
    }

    if (HasCurrentSong())
        StopSoundPlayback(CurrentSongHandle());
    CurrentMusicSlot = -1;
    MusicPaused = 0;
    MusicFadeStep = 0.0;
    int slot = LoadBGM(id);
    if (slot < 0)
        return -1;
    StartSoundPlayback(MusicCache[slot].Handle, SongLoops(id) ? PlayLoop : PlayOnce, 1);
    CurrentMusicSlot = slot;
    MusicPaused = 0;
    return 1;
}

void StopBGM() {
    if (HasCurrentSong())
        StopSoundPlayback(CurrentSongHandle());
    CurrentMusicSlot = -1;
    MusicFadeStep = 0.0;
    MusicPaused = 0;
}

void ResumeBGM() {
    if (HasCurrentSong()) {
        const MusicSlot& slot = MusicCache[CurrentMusicSlot];
        StartSoundPlayback(slot.Handle, SongLoops(slot.Id) ? PlayLoop : PlayOnce, 0);
    }
    MusicPaused = 0;
}

void ApplyMusicFade() {
    // Example: a step of -5 from 255 reaches 0 after 51 calls, which stops the song. A positive
    // step ends itself at 255.
    double level = std::clamp(MusicFadeLevel + MusicFadeStep, 0.0, 255.0);
    MusicFadeLevel = level;
    if (HasCurrentSong())
        SetSoundVolume(int(level * MusicVolume), CurrentSongHandle());
    if (level <= 0.0) {
        // StopBGM also zeroes the step, and the level stays at 0 until PlayBGM resets it.
        StopBGM();
    } else if (level >= 255.0) {
        MusicFadeStep = 0.0;
    }
}
