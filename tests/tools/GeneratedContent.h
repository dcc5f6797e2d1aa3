// Shared by the content tool's tests: where the generated data is, and readers for what the generator writes (PNG
// pictures, Ogg Vorbis sounds).
#pragma once

#include "tools/Image.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content_test {

// The data folder the build generated from the repository's assets (the tests depend on that step).
std::filesystem::path GeneratedData();

std::filesystem::path AssetsFolder();

// A fresh empty temporary folder that is removed when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return Folder; }

private:
    std::filesystem::path Folder;
};

// Reads a PNG as 8-bit RGBA; false when it cannot.
bool ReadPng(const std::filesystem::path& path, content::Image& image);

struct DecodedSound {
    int Rate = 0;
    int Channels = 0;
    int64_t Length = 0;         // the whole stream, in samples
    std::vector<float> Samples; // first channel, of the part decoded
};

// Decodes `count` samples (all when negative) of an Ogg Vorbis file from sample `from` on; false when it cannot.
bool DecodeVorbis(const std::filesystem::path& path, DecodedSound& sound, int64_t from = 0, int64_t count = -1);

} // namespace content_test
