#include "tests/tools/GeneratedContent.h"

#include "tools/Content.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <memory>

namespace content_test {

std::filesystem::path AssetsFolder() { return std::filesystem::path(MORVA_SOURCE_DIR) / "assets"; }

TempFolder::TempFolder(const std::string& name) {
    Folder = std::filesystem::temp_directory_path() / ("morva_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

const std::filesystem::path& GeneratedData() {
    static TempFolder folder("content");
    static const bool generated = [] {
        const content::GenerateResult result = content::GenerateContent(AssetsFolder(), folder.Path());
        for (const std::string& error : result.Errors) {
            ADD_FAILURE() << error;
        }
        return result.Ok();
    }();
    EXPECT_TRUE(generated);
    return folder.Path();
}

bool ReadPng(const std::filesystem::path& path, content::Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image = content::Image(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

bool DecodeVorbis(const std::filesystem::path& path, DecodedSound& sound) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.Rate = int(info->rate);
    sound.Channels = info->channels;
    sound.Samples.clear();
    int section = 0;
    while (true) {
        float** pcm = nullptr;
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got < 0) {
            ov_clear(&file);
            return false;
        }
        if (got == 0) {
            break;
        }
        sound.Samples.insert(sound.Samples.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&file);
    return true;
}

} // namespace content_test
