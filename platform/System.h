// What the window, input, audio and clock files share among themselves (the compositor does not need it).
#pragma once

#include <cstdint>

union SDL_Event;

// Input: pad 1 is opened when the window comes up and follows hot-plug events.
void InputOpenFirstPad();
void InputHandleEvent(const SDL_Event& event);
void InputClosePads();

// Audio: the device is opened by InitLibrary in the real backend only.
bool AudioOpenDevice();
void AudioCloseDevice();
bool AudioDeviceIsOpen();
// Moves every playing sound on by one frame's worth of samples, as a device would have consumed them; used
// when no device consumes them (headless, or a machine without sound).
void AudioAdvanceOneFrame();
void ReleaseAllSounds();
