// What the window, input, audio and clock files share among themselves (the compositor does not need it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Sound files, decoded into interleaved 16-bit stereo at the mixer's rate.
struct DecodedSound {
    std::vector<int16_t> Samples;
    int64_t Frames = 0;
};
bool IsOggOpus(const uint8_t* data, size_t size);
// The whole file at once.
bool DecodeSound(const uint8_t* data, size_t size, int rate, DecodedSound* out);

// One sound file decoded a piece at a time, in order: the pieces together are exactly what DecodeSound gives.
class SoundDecoder {
public:
    SoundDecoder();
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Keeps the file's bytes; false when they are neither Ogg Vorbis nor Ogg Opus.
    bool Open(std::vector<uint8_t> bytes, int rate);
    // Reads the file as the decoding goes instead of whole: opening a long song reads little more than its
    // headers and its last page. False also for an empty file or one over maxBytes.
    bool OpenFile(const char* path, int64_t maxBytes, int rate);
    // The length at the mixer's rate that the stream announces; -1 when it gives none that can be believed.
    int64_t AnnouncedFrames() const;
    // Writes up to maxFrames of the next sample frames to out: how many it wrote, 0 at the end, -1 when the
    // stream turns out to be broken.
    int64_t Read(int16_t* out, int64_t maxFrames);

private:
    struct Stream;
    std::unique_ptr<Stream> Source;
};
// The rest of a decoder's sound, up to its end.
bool DecodeToEnd(SoundDecoder& decoder, DecodedSound* out);
