// Small sound files written by the tests themselves. The codec libraries are loaded at run time, so the
// fixtures need nothing linked beyond what the game links.
#pragma once

#include <string>
#include <vector>

// Interleaved float samples. Both return false when the codec libraries are not installed.
bool WriteVorbisFile(const std::string& path, const std::vector<float>& samples, int channels, int rate);
bool WriteOpusFile(const std::string& path, const std::vector<float>& stereoAt48k);

// A tone of `frames` frames, one channel after the other repeating the same value.
std::vector<float> SineSamples(int frames, int channels, int rate, double hertz, double amplitude);
