/*
 * Implements the test helpers. It gives the asset and generated-data paths fixed by build-time
 * macros and a per-process temporary folder. It reads a PNG into RGBA pixels through libpng's
 * simplified API and decodes the first channel of an Ogg Vorbis stream with libvorbisfile.
 */
#include "tests/tools/GeneratedContent.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace content_test {

std::filesystem::path AssetsFolder() {
    return std::filesystem::path(MORVA_SOURCE_DIR) / "assets";
}

TempFolder::TempFolder(const std::string& name) {
    // The process id keeps test processes running side by side from sharing a folder, and anything
    // left there by an earlier run with the same id is removed first.
    Folder = std::filesystem::temp_directory_path() / ("morva_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(Folder, ignored);
}

std::filesystem::path GeneratedData() {
    return MORVA_DATA_DIR;
}

bool ReadPng(const std::filesystem::path& path, content::Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // The image is sized from the header before libpng writes the pixels into its buffer; the
    // stride argument 0 asks for tightly packed rows.
    image = content::Image(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

bool DecodeVorbis(const std::filesystem::path& path, DecodedSound& sound, int64_t from, int64_t count) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.Rate = int(info->rate);
    sound.Channels = info->channels;
    sound.Length = ov_pcm_total(&file, -1);
    sound.Samples.clear();
    if (count < 0) {
        count = sound.Length - from;
    }
    // A negative start or a range past the end fails before any seek. For example, with Length
    // 1000 and from 900, count 200 fails, while count -1 has just become 100.
    bool ok = sound.Length >= 0 && from >= 0 && from + count <= sound.Length && ov_pcm_seek(&file, from) == 0;
    int section = 0;
    while (ok && int64_t(sound.Samples.size()) < count) {
        float** pcm = nullptr;
        const long got =
            ov_read_float(&file, &pcm, int(std::min<int64_t>(4096, count - int64_t(sound.Samples.size()))), &section);
        if (got <= 0) {
            ok = false;
            break;
        }
        sound.Samples.insert(sound.Samples.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&file);
    return ok;
}

} // namespace content_test
