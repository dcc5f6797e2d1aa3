// Sound effects by id and the songs with their cache, pause and fade.
#pragma once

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
    SeDragoff,
    SeItem,
    SeRecover,
    SeTime,
    SeDoor,
    SeCursor,
    SeCount
};

void StartSound();    // the effects in id order, their volume, the music table and cache, the fade
void ApplySEVolume(); // every effect handle at int(SeVolume * 255)
void PlaySE(int id);
void ApplyMusicFade();
void ResumeBGM(); // the pause's end: the current song continues where it stopped
int LoadBGM(int id);
