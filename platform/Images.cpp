// The image table: PNG loading and saving through libpng, off-screen images and the colour key.
#include "platform/Compositor.h"
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>

using compositor::Image;

namespace {

// Made on first use and never destroyed: map slots owned by static objects may still release their images while
// the program exits.
std::unordered_map<int, Image>& Images() {
    static auto* table = new std::unordered_map<int, Image>;
    return *table;
}

// The key is baked into alpha when an image is loaded, so changing it later leaves loaded images as they were.
uint32_t colourKey = 0x000000;

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= compositor::MaxImageSide && height <= compositor::MaxImageSide &&
           width * height <= compositor::MaxImagePixels;
}

} // namespace

namespace compositor {

Image* FindImage(int handle) {
    if (handle <= 0)
        return nullptr;
    auto it = Images().find(handle);
    return it == Images().end() ? nullptr : &it->second;
}

int AddImage(Image&& image) {
    const int handle = AllocateHandle();
    Images().emplace(handle, std::move(image));
    return handle;
}

} // namespace compositor

bool ReleaseImage(int handle) {
    return Images().erase(handle) > 0;
}

void ReleaseAllImages() {
    Images().clear();
}

int HeadlessImageCount() {
    return int(Images().size());
}

const uint32_t* ImagePixels(int handle, int* width, int* height) {
    const Image* image = compositor::FindImage(handle);
    if (width)
        *width = image ? image->Width : 0;
    if (height)
        *height = image ? image->Height : 0;
    return image ? image->Pixels.data() : nullptr;
}

const uint32_t* HeadlessImagePixels(int handle, int* width, int* height) {
    return ImagePixels(handle, width, height);
}

int GetImageSize(int handle, int* width, int* height) {
    const Image* image = compositor::FindImage(handle);
    if (width)
        *width = image ? image->Width : 0;
    if (height)
        *height = image ? image->Height : 0;
    return image ? 0 : -1;
}

// Off-screen images start opaque black, like a cleared screen; the alpha flag is accepted but the game never
// asks for a see-through target.
int CreateOffscreenImage(int width, int height, int /*withAlpha*/) {
    if (!SizeAllowed(width, height))
        return -1;
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    return compositor::AddImage(std::move(image));
}

void SetTransparentColor(int r, int g, int b) {
    colourKey = (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}

int LoadImageFile(const char* path) {
    if (!IsSafeDataPath(path)) {
        ReportDataFileProblem(path, "not a path inside the data folder");
        return -1;
    }
    const char* why = nullptr;
    FILE* file = OpenRegularFile(path, &why);
    if (!file) {
        ReportDataFileProblem(path, why);
        return -1;
    }
    HeadlessChargeLoad();
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, file)) {
        fclose(file);
        ReportDataFileProblem(path, "not a PNG image that can be decoded");
        return -1;
    }
    if (!SizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        fclose(file);
        ReportDataFileProblem(path, "the image is too large");
        return -1;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) != 0;
    png_image_free(&png);
    fclose(file);
    if (!ok) {
        ReportDataFileProblem(path, "not a PNG image that can be decoded");
        return -1;
    }
    Image image;
    image.Width = int(png.width);
    image.Height = int(png.height);
    image.Pixels.resize(size_t(image.Width) * size_t(image.Height));
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const uint8_t* p = &bytes[i * 4];
        const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
        const uint32_t alpha = rgb == colourKey ? 0 : p[3];
        image.Pixels[i] = (alpha << 24) | rgb;
    }
    return compositor::AddImage(std::move(image));
}

int SaveImagePng(int handle, const char* path) {
    const Image* image = compositor::FindImage(handle);
    if (!image || !path)
        return -1;
    std::vector<uint8_t> bytes(image->Pixels.size() * 4);
    for (size_t i = 0; i < image->Pixels.size(); ++i) {
        const uint32_t p = image->Pixels[i];
        bytes[i * 4 + 0] = uint8_t(p >> 16);
        bytes[i * 4 + 1] = uint8_t(p >> 8);
        bytes[i * 4 + 2] = uint8_t(p);
        bytes[i * 4 + 3] = uint8_t(p >> 24);
    }
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image->Width);
    png.height = png_uint_32(image->Height);
    png.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&png, path, 0, bytes.data(), 0, nullptr);
    png_image_free(&png);
    return ok ? 0 : -1;
}
