// Ogg Vorbis and Ogg Opus encoding to memory with fixed settings: the same samples always give the same bytes
// (the stream serial number is chosen by the caller, nothing depends on the clock).
#pragma once

#include <cstdint>
#include <vector>

namespace content {

// Mono samples in -1..1 at `rate` Hz, variable bit rate at `quality` (-0.1 .. 1.0).
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int rate, float quality, uint32_t serial);

// Mono samples in -1..1 at 48000 Hz, encoded with libopus in 20 ms frames; the last page's granule position
// trims the stream to exactly samples.size() samples after the encoder's pre-skip.
std::vector<uint8_t> EncodeOpus(const std::vector<float>& samples, int bitRate, uint32_t serial);

// A stream serial number that depends only on a name, so every file keeps its own number from run to run.
uint32_t SerialFor(const char* name);

} // namespace content
