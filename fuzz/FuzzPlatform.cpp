/*
 * Serves the platform calls the loaders make from memory. Data files come from two strings chosen
 * by path, and file handles with their read positions live in a map. Image handles come from one
 * counter and are tracked in a set. FuzzSetFiles must come before the loads it feeds, and
 * FuzzExpectNoLiveImages at the end aborts on any image or file still open. Closing, releasing and
 * drawing check the live sets and abort on misuse, so a fault stops the run at once.
 */
#include "fuzz/FuzzPlatform.h"

#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {
std::string layerFile, animFile;
bool imagesLoad = true;
// Files and images share one counter, so a handle is never 0 and never handed out twice.
int nextHandle = 1;
std::set<int> liveImages;
struct OpenFile {
    // Points at layerFile or animFile instead of holding the bytes.
    const std::string* Bytes;
    size_t Position;
};
std::map<int, OpenFile> openFiles;

bool EndsWith(const char* s, const char* suffix) {
    size_t n = strlen(s), m = strlen(suffix);
    return n >= m && strcmp(s + n - m, suffix) == 0;
}

[[noreturn]] void Fail(const char* what, int handle) {
    fprintf(stderr, "fuzz platform: %s (handle %d)\n", what, handle);
    abort();
}
} // namespace

void FuzzSetFiles(const std::string& layer, const std::string& anim, bool load) {
    layerFile = layer;
    animFile = anim;
    imagesLoad = load;
}

void FuzzExpectNoLiveImages() {
    if (!liveImages.empty())
        Fail("an image was never released", *liveImages.begin());
    if (!openFiles.empty())
        Fail("a data file was never closed", openFiles.begin()->first);
}

int OpenDataFile(const char* path, int) {
    if (!path)
        return 0;
    const std::string* bytes = nullptr;
    // Any path ending in .lyr gets the layer bytes, a .txt under /mapchips/ gets the animation
    // table, and anything else fails with 0.
    if (EndsWith(path, ".lyr"))
        bytes = &layerFile;
    else if (strstr(path, "/mapchips/") && EndsWith(path, ".txt"))
        bytes = &animFile;
    if (!bytes)
        return 0;
    int handle = nextHandle++;
    openFiles[handle] = {bytes, 0};
    return handle;
}

int64_t GetDataFileSize(int handle) {
    auto it = openFiles.find(handle);
    return it == openFiles.end() ? -1 : int64_t(it->second.Bytes->size());
}

int64_t ReadDataFile(void* buffer, int64_t size, int handle) {
    auto it = openFiles.find(handle);
    if (it == openFiles.end() || size < 0)
        return -1;
    OpenFile& file = it->second;
    // Reads at most what remains. For example, with 10 bytes at position 7, a request of 5 returns
    // 3, and later reads return 0.
    size_t n = std::min<size_t>(size_t(size), file.Bytes->size() - file.Position);
    memcpy(buffer, file.Bytes->data() + file.Position, n);
    file.Position += n;
    return int64_t(n);
}

int CloseDataFile(int handle) {
    if (openFiles.erase(handle) == 0)
        Fail("closing a file that is not open", handle);
    return 0;
}

int LoadImageFile(const char* path) {
    // When loading is turned off, every image fails with -1, so the loaders' failure paths run.
    if (!path || !imagesLoad)
        return -1;
    int handle = nextHandle++;
    liveImages.insert(handle);
    return handle;
}

void PrefetchImageFile(const char*) {}

int ReadSmallFile(const char*, void*, int) {
    return -1;
}

int ReleaseHandle(int handle) {
    // Handles of 0 or below, such as a failed load's -1, are ignored.
    if (handle <= 0)
        return 0;
    if (liveImages.erase(handle) == 0)
        Fail("releasing an image twice or one never loaded", handle);
    return 0;
}

void DrawImageRect(int, int, int, int, int, int, int handle, int, int, int) {
    // Non-positive handles pass unchecked, as in ReleaseHandle.
    if (handle > 0 && !liveImages.count(handle))
        Fail("drawing a released image", handle);
}

void DrawImageGrid(int, int, int, int, int, int, const int*, int handle, const int*, int) {
    if (handle > 0 && !liveImages.count(handle))
        Fail("drawing a released image", handle);
}

void DrawImageGridBehind(int, int, int, int, int, int, const int*, int handle, const int*, int) {
    if (handle > 0 && !liveImages.count(handle))
        Fail("drawing a released image", handle);
}

// Damaged inputs are the fuzzer's daily bread: naming each one would only flood its log.
void ReportDataFileProblem(const char*, const char*) {}

void SetBlendMode(int, int) {}
void SetBrightness(int, int, int) {}
void SetWindowCaption(const char*) {}

// Map layers are filed for drawing through this alone; a list outside 0..28 would be written out of bounds.
void AppendToDrawList(int list, IDraw* item) {
    if (list < 0 || list >= DrawListCount || !item)
        Fail("filing a layer outside the draw lists", list);
}
void EmptyDrawLists() {}
