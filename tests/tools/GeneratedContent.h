// Shared by the content tool's tests: one run of the generator into a temporary folder, and readers for what it
// writes (PNG pictures, Ogg Vorbis sounds).
#pragma once

#include "tools/Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content_test {

// The data folder generated from the repository's assets, made once per test run.
const std::filesystem::path& GeneratedData();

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
    std::vector<float> Samples; // first channel
};

// Decodes an Ogg Vorbis file whole; false when it cannot.
bool DecodeVorbis(const std::filesystem::path& path, DecodedSound& sound);

} // namespace content_test
