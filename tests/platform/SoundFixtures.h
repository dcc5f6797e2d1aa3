// Small sound files written by the tests themselves: Ogg Vorbis through libvorbisenc, Ogg Opus through the
// libopus that opusfile brings along, loaded at run time.
#pragma once

#include <string>
#include <vector>

// Interleaved float samples. False when the file cannot be written or libopus is not installed.
bool WriteVorbisFile(const std::string& path, const std::vector<float>& samples, int channels, int rate);
bool WriteOpusFile(const std::string& path, const std::vector<float>& stereoAt48k);

// A tone of `frames` frames, one channel after the other repeating the same value.
std::vector<float> SineSamples(int frames, int channels, int rate, double hertz, double amplitude);
