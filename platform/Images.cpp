// The image table: PNG loading and saving through libpng, off-screen images, the colour key, and the helper
// thread that decodes pictures a coming map will load.
#include "platform/Compositor.h"
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <png.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <list>
#include <mutex>
#include <string>
#include <thread>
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

// What tells one file from another, or from itself rewritten: a decoded picture is only used for the very file
// the game then opens.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    int64_t Modified = 0; // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

bool IdentifyFile(FILE* file, FileIdentity& id) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        return false;
    id = {info.st_dev, info.st_ino, info.st_size, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    return true;
}

// Decodes an opened PNG file with the colour key baked into alpha; false with *why set when it cannot. The rows
// are decoded straight into the image's own pixels (as bytes B, G, R, A, which is 0xAARRGGBB in memory) and the
// key is applied in place: fresh memory is what a load costs most.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are decoded as B, G, R, A bytes");
bool DecodePng(FILE* file, uint32_t key, Image& image, const char** why) {
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    *why = "not a PNG image that can be decoded";
    if (!png_image_begin_read_from_stdio(&png, file))
        return false;
    if (!SizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        *why = "the image is too large";
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    image.Width = int(png.width);
    image.Height = int(png.height);
    image.Pixels.resize(size_t(image.Width) * size_t(image.Height));
    const bool ok = png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!ok)
        return false;
    for (uint32_t& p : image.Pixels)
        if ((p & 0xFFFFFFu) == key)
            p &= 0xFFFFFFu;
    return true;
}

// Decodes the files the game says it will soon load, one at a time on a thread of its own, and keeps each picture
// until the game loads that file (or shuts down). Only the game thread calls in; a load that finds its file
// queued or being decoded waits for it: the decode costs no more there than in the load, and the load takes the
// same picture every time. Missing and broken files are left for the load to name.
class Prefetcher {
public:
    ~Prefetcher() { Stop(); }

    void Add(const char* path, uint32_t key) {
        std::lock_guard<std::mutex> lock(Mutex);
        for (const Entry& e : Entries)
            if (e.Path == path && e.Key == key)
                return;
        // Pictures asked for and never loaded (the player left another way) give way to newer ones.
        while (Entries.size() >= MaxEntries && Entries.front().State != Decoding)
            Entries.pop_front();
        Entry& entry = Entries.emplace_back();
        entry.Path = path;
        entry.Key = key;
        if (!Worker.joinable()) {
            Quit = false;
            Worker = std::thread([this] { Run(); });
        }
        Wake.notify_all();
    }

    // The picture of this very file with this key, when one was decoded for it. The entry goes either way.
    bool Take(const char* path, const FileIdentity& id, uint32_t key, Image& out) {
        std::unique_lock<std::mutex> lock(Mutex);
        for (auto it = Entries.begin(); it != Entries.end(); ++it) {
            if (it->Path != path || it->Key != key)
                continue;
            Done.wait(lock, [&] { return it->State == Decoded || it->State == Failed; });
            const bool usable = it->State == Decoded && it->Id == id;
            if (usable)
                out = std::move(it->Picture);
            Entries.erase(it);
            if (usable)
                ++Taken;
            return usable;
        }
        return false;
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Quit = true;
        }
        Wake.notify_all();
        if (Worker.joinable())
            Worker.join();
        Entries.clear();
    }

    int64_t Taken = 0; // the game thread's alone

private:
    enum Stage { Queued, Decoding, Decoded, Failed };
    struct Entry {
        std::string Path;
        uint32_t Key = 0;
        Stage State = Queued;
        FileIdentity Id;
        Image Picture;
    };
    static constexpr size_t MaxEntries = 16;

    void Run() {
        std::unique_lock<std::mutex> lock(Mutex);
        for (;;) {
            auto next = Entries.end();
            Wake.wait(lock, [&] {
                next = std::find_if(Entries.begin(), Entries.end(), [](const Entry& e) { return e.State == Queued; });
                return Quit || next != Entries.end();
            });
            if (Quit)
                return;
            // The entry stays where it is while it is decoded: nothing erases an entry in this state.
            Entry& entry = *next;
            entry.State = Decoding;
            const std::string path = entry.Path;
            const uint32_t key = entry.Key;
            lock.unlock();
            Image picture;
            FileIdentity id;
            const char* why = nullptr;
            FILE* file = OpenRegularFile(path.c_str(), nullptr);
            const bool ok = file && IdentifyFile(file, id) && DecodePng(file, key, picture, &why);
            if (file)
                fclose(file);
            lock.lock();
            entry.State = ok ? Decoded : Failed;
            entry.Id = id;
            entry.Picture = std::move(picture);
            Done.notify_all();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake, Done;
    std::list<Entry> Entries; // guarded by Mutex
    bool Quit = false;        // guarded by Mutex
    std::thread Worker;
};

Prefetcher& Prefetched() {
    static Prefetcher prefetcher;
    return prefetcher;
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
    Prefetched().Stop();
    Images().clear();
}

void PrefetchImageFile(const char* path) {
    if (path && IsSafeDataPath(path))
        Prefetched().Add(path, colourKey);
}

int64_t HeadlessPrefetchedImageLoads() {
    return Prefetched().Taken;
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
    // Tests may write through what they are given.
    if (Image* image = compositor::FindImage(handle)) {
        ++image->Changes;
        image->JustCleared = false;
    }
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
    Image image;
    FileIdentity id;
    if (IdentifyFile(file, id) && Prefetched().Take(path, id, colourKey, image)) {
        fclose(file);
        return compositor::AddImage(std::move(image));
    }
    const bool ok = DecodePng(file, colourKey, image, &why);
    fclose(file);
    if (!ok) {
        ReportDataFileProblem(path, why);
        return -1;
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
