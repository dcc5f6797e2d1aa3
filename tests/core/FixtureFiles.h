// Small data files written by the tests themselves: a temporary data folder made current, PNG sheets and
// Ogg Vorbis sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A fresh folder made the current one for the test's lifetime, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return Root; }

private:
    std::filesystem::path Root;
    std::filesystem::path Previous;
};

// Pixels as 0xAARRGGBB, row by row. Folders on the way are created.
void WritePng(const std::string& path, int width, int height, const uint32_t* pixels);

// A mono tone of exactly `frames` sample frames.
void WriteOggVorbis(const std::string& path, int rate, int64_t frames);

// A file holding the given text. Folders on the way are created.
void WriteTextFile(const std::string& path, const std::string& text);
