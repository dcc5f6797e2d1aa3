// What the window, input, audio and clock files share among themselves (the compositor does not need it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

union SDL_Event;

// Input: pad 1 is opened when the window comes up and follows hot-plug events.
void InputOpenFirstPad();
void InputHandleEvent(const SDL_Event& event);
void InputClosePads();

// Audio: the device is opened by InitLibrary in the real backend only.
bool AudioOpenDevice();
void AudioCloseDevice();
bool AudioDeviceIsOpen();
// Lets the sounds started since the last presented frame be heard.
void AudioReleaseCuedVoices();
// Moves every playing sound on by one frame's worth of samples, as a device would have consumed them; used
// when no device consumes them (headless, or a machine without sound).
void AudioAdvanceOneFrame();
void ReleaseAllSounds();

// Sound files, decoded whole into interleaved 16-bit stereo at the given rate.
struct DecodedSound {
    std::vector<int16_t> Samples;
    int64_t Frames = 0;
};
bool IsOggOpus(const uint8_t* data, size_t size);
bool DecodeSound(const uint8_t* data, size_t size, int rate, DecodedSound* out);
