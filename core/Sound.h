// Sound effects by id and the songs with their cache, pause and fade.
#pragma once

#include "core/Settings.h"

#include <cstdint>

enum SoundEffectId : int {
    SeSelect = 0,
    SeBlast,
    SeSwing,
    SeJump,
    SeCharge,
    SeShot,
    SeDamage,
    SeSwing2,
    SeDragon,
    SeDragon2,
    SeDragOff,
    SeItem,
    SeRecover,
    SeTime,
    SeDoor,
    SeCursor,
    SeCount
};

extern int32_t SeHandles[SeCount];
extern int32_t SeSlotVolume[SeCount]; // an effect plays only while its entry is above 0

// One song of the music table, indexed by song id; entries 0 and 6 stay empty.
struct MusicEntry {
    int32_t Id = 0;
    char Path[64] = {};
    int32_t LoopStart = 0; // milliseconds
    uint8_t Loops = 0;
};
constexpr int MusicTableSize = 7;
extern MusicEntry MusicTable[MusicTableSize];

// One slot of the music cache; the most recently loaded song sits in slot 0.
struct MusicSlot {
    int32_t Id = -1; // -1 = empty
    int32_t Handle = 0;
};
constexpr int MusicCacheSize = 5;
extern MusicSlot MusicCache[MusicCacheSize];

extern int32_t CurrentMusicSlot; // cache index of the current song, -1 = none
extern uint8_t MusicPaused;      // the pause menu stopped the current song; it may be resumed
extern double MusicFadeLevel;    // 0..255
extern double MusicFadeStep;     // change of the fade level per frame, 0 = no fade

void StartSound();    // the effects in id order, their volume, the music table and cache, the fade
void ApplySEVolume(); // every effect handle at int(SeVolume * 255)
void SetSEVolume(int tenths);
void SetBGMVolume(int percent);
void PlaySE(int id);
void StopAllSE();

// 0 already current and playing, 3 resumed after the pause, 1 started from its beginning, -1 loading failed.
int PlayBGM(int id);
int LoadBGM(int id); // the cache slot holding the song, loading it when needed; -1 when refused or failed
void StopBGM();
void ResumeBGM(); // the pause's end: the current song continues where it stopped
void ApplyMusicFade();
