// The second backend: no window and no audio device, a virtual clock, scripted input and a readable surface.
// Tests switch it on before the entry point runs; the real game never does.
#pragma once

#include "platform/Platform.h"

#include <cstdint>

void UseHeadlessPlatform(bool on);
bool IsHeadlessPlatform();

// Called at every ProcessWindowMessages (frame step 1); a non-zero result reports a closed window.
void HeadlessSetFrameHook(int (*hook)(void* user), void* user);

// Input seen by the next reads.
void HeadlessSetKeys(const uint8_t keys[256]);
void HeadlessSetXInputPad(const XInputPadState* state);           // nullptr: no such pad
void HeadlessSetDirectInputPad(const DirectInputPadState* state); // nullptr: no such pad

// Forgets which data files were already named on standard error, as a new run of the game would.
void HeadlessForgetReportedDataFiles();

// The virtual clock: it only moves when the game waits for the next frame or a test moves it.
void HeadlessAdvanceClock(int64_t microseconds);
// Every data file, image or sound opened from now on makes the clock jump by this much (0 by default).
void HeadlessSetLoadCostMilliseconds(int milliseconds);

// How many images (the off-screen surface included) the library holds.
int HeadlessImageCount();
// Image loads that took a picture PrefetchImageFile had decoded, since the start.
int64_t HeadlessPrefetchedImageLoads();
// Pixels of any image (the off-screen surface included) as 0xAARRGGBB, row by row; nullptr for no image.
const uint32_t* HeadlessImagePixels(int handle, int* width, int* height);
int SaveImagePng(int handle, const char* path); // 0 on success
int GetDrawTarget();
// Image draw calls made so far (every DrawImage* operation, whether it drew a pixel or not), so that a test can
// see how much a frame asks of the compositor.
int64_t HeadlessImageDrawCalls();
// False makes the compositor take the ways a processor without AVX2 takes, so a test can hold its AVX2 ways to
// the same pixels; true (the start) gives back what the processor has.
void HeadlessAllowAvx2(bool allow);

// Sound state, -1 for no such sound. Every PresentFrame moves each playing sound on by exactly rate / 60 sample
// frames (735). The position is that of the play buffer started last, in sample frames, and stays where a stop
// left it; the volume is the one that play buffer sounds at (the handle's own volume while nothing plays); the
// rate is that of the decoded samples, which are resampled to the mixer's 44100 Hz.
int64_t HeadlessSoundPosition(int handle);
int HeadlessSoundVolume(int handle);
int HeadlessSoundRate(int handle);
int64_t HeadlessSoundLength(int handle); // in sample frames
// How many sample frames from the start are decoded: the length for a short sound, decoded whole when loaded; a
// song (longer than two seconds) is decoded on a thread of its own, a few seconds ahead of its furthest voice.
int64_t HeadlessSoundDecoded(int handle);

// What the game asked of the window, after a size the display cannot hold fell back to a window at scale 2 (the
// headless display is 1920x1080).
void HeadlessWindowState(int* width, int* height, int* windowed, int* nearestFilter);
// What the last PresentFrame showed: the image stretched onto the back buffer and where; -1 when the back
// buffer was only cleared.
int HeadlessPresentedStretch(int* handle, int* x1, int* y1, int* x2, int* y2);
