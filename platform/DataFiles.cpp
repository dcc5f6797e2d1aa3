// Data files (read-only, inside the working folder), the working folder itself and small whole-file reads and
// writes for the settings file.
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// Made on first use and never destroyed, so a static object's destructor can still close its file at exit.
std::unordered_map<int, FILE*>& DataFiles() {
    static auto* table = new std::unordered_map<int, FILE*>;
    return *table;
}

FILE* FindDataFile(int handle) {
    auto it = DataFiles().find(handle);
    return it == DataFiles().end() ? nullptr : it->second;
}

bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0)
            return false;
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

} // namespace

int OpenDataFile(const char* path) {
    if (!IsSafeDataPath(path))
        return 0;
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        fclose(file);
        return 0;
    }
    HeadlessChargeLoad();
    const int handle = AllocateHandle();
    DataFiles()[handle] = file;
    return handle;
}

int64_t GetDataFileSize(int handle) {
    FILE* file = FindDataFile(handle);
    struct stat info;
    if (!file || fstat(fileno(file), &info) != 0)
        return -1;
    return int64_t(info.st_size);
}

int64_t ReadDataFile(void* buffer, int64_t size, int handle) {
    FILE* file = FindDataFile(handle);
    if (!file || !buffer || size < 0)
        return -1;
    const size_t got = fread(buffer, 1, size_t(size), file);
    if (got < size_t(size) && ferror(file))
        return -1;
    return int64_t(got);
}

int CloseDataFile(int handle) {
    FILE* file = FindDataFile(handle);
    if (!file)
        return -1;
    fclose(file);
    DataFiles().erase(handle);
    return 0;
}

int ChangeDirectory(const char* path) {
    return path && chdir(path) == 0 ? 0 : -1;
}

int DirectoryExists(const char* path) {
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int ReadSmallFile(const char* path, void* buffer, int maxBytes) {
    if (!path || !buffer || maxBytes < 0)
        return -1;
    FILE* file = fopen(path, "rb");
    if (!file)
        return -1;
    const size_t got = fread(buffer, 1, size_t(maxBytes), file);
    const bool failed = got < size_t(maxBytes) && ferror(file);
    fclose(file);
    return failed ? -1 : int(got);
}

// The new content goes to a temporary file beside the old one and is renamed over it only once it is complete, so
// a crash or a full disk never leaves a half-written file behind.
int WriteSmallFile(const char* path, const void* buffer, int bytes) {
    if (!path || !*path || bytes < 0 || (bytes > 0 && !buffer))
        return -1;
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return -1;
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, static_cast<const char*>(buffer), size_t(bytes)) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path) == 0)
        return 0;
    unlink(temp.c_str());
    return -1;
}
