// What the parts of the platform layer share among themselves; the game never includes this.
#pragma once

#include <cstdint>
#include <cstdio>

// One handle space for images, sounds and data files: numbers count up from 1 and are never reused.
int AllocateHandle();

// Data paths are relative and stay inside the working folder: no absolute path, no ".." component, no ':'.
bool IsSafeDataPath(const char* path);

// Opens a file for reading without ever blocking: anything but a regular file (a named pipe, a device, a folder)
// counts as missing. nullptr on failure, with *why (when given) saying what was wrong.
FILE* OpenRegularFile(const char* path, const char** why);

// Images (the compositor's side).
bool ReleaseImage(int handle);
void ReleaseAllImages();
const uint32_t* ImagePixels(int handle, int* width, int* height); // 0xAARRGGBB rows; nullptr for no image

// Data files left open by the game.
void CloseAllDataFiles();

// Sounds (the audio side).
bool ReleaseSound(int handle);

// The back buffer (the window's side): cleared, then the surface stretched onto it at the shake offset.
void BackBufferClear();
void BackBufferStretch(int handle, int x1, int y1, int x2, int y2);

// Every data file, image or sound opened calls this: a headless run moves its virtual clock by the load cost
// a test set with HeadlessSetLoadCostMilliseconds; the real backend ignores it.
void HeadlessChargeLoad();

// The DirectInput key code of an SDL scancode (0 for keys without one).
uint8_t DirectInputKeyCode(int sdlScancode);

// Sound volume 0..255 as a linear amplitude: a gain of 50 * log10(v / 255) dB, at least -100 dB.
double VolumeToAmplitude(int volume);
// The mixer: moves every playing voice on by `frames` sample frames and, when `out` is given, writes the mix
// there as interleaved stereo floats. The audio device's callback and the headless frame both go through it.
void MixSoundFrames(float* out, int frames);
