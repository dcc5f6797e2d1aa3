// Data files (read-only, inside the working folder), the working folder itself and small whole-file reads and
// writes for the settings file.
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The working folder as the game named it, so that a message names a file the way the player sees it.
std::string& DataFolderName() {
    static auto* name = new std::string;
    return *name;
}

std::set<std::string>& ReportedDataFiles() {
    static auto* reported = new std::set<std::string>;
    return *reported;
}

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

FILE* OpenRegularFile(const char* path, const char** why) {
    // Without O_NONBLOCK opening a named pipe waits for a writer, for ever.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = strerror(errno);
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        if (why)
            *why = "not a regular file";
        return nullptr;
    }
    // Reading a regular file never blocks; the flag is dropped all the same, so reads behave as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        if (why)
            *why = strerror(errno);
    }
    return file;
}

void ReportDataFileProblem(const char* path, const char* problem) {
    std::string name = path ? path : "";
    if (name.rfind("./", 0) == 0)
        name.erase(0, 2);
    if (!ReportedDataFiles().insert(name).second)
        return;
    std::string folder = DataFolderName();
    if (folder.rfind("./", 0) == 0)
        folder.erase(0, 2);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::fprintf(stderr, "MORVA: cannot read %s%s: %s\n", folder.c_str(), name.c_str(), problem ? problem : "");
}

void HeadlessForgetReportedDataFiles() {
    ReportedDataFiles().clear();
}

int OpenDataFile(const char* path, int optional) {
    if (!IsSafeDataPath(path)) {
        if (!optional)
            ReportDataFileProblem(path, "not a path inside the data folder");
        return 0;
    }
    const char* why = nullptr;
    FILE* file = OpenRegularFile(path, &why);
    if (!file) {
        if (!optional)
            ReportDataFileProblem(path, why);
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

void CloseAllDataFiles() {
    for (auto& [handle, file] : DataFiles())
        fclose(file);
    DataFiles().clear();
}

int ChangeDirectory(const char* path) {
    if (!path || chdir(path) != 0)
        return -1;
    DataFolderName() = path;
    return 0;
}

int DirectoryExists(const char* path) {
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int ReadSmallFile(const char* path, void* buffer, int maxBytes) {
    if (!path || !buffer || maxBytes < 0)
        return -1;
    FILE* file = OpenRegularFile(path, nullptr);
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

void RemoveInterruptedWrites(const char* path) {
    if (!path || !*path)
        return;
    const std::string whole = path;
    const size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? whole : whole.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The name mkstemp gives a temporary file in WriteSmallFile.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool plain = true;
        for (size_t i = prefix.size(); i < name.size(); ++i) {
            const char c = name[i];
            plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        }
        struct stat info;
        const std::string file = slash == std::string::npos ? name : folder + name;
        if (plain && lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            stale.push_back(file);
    }
    closedir(dir);
    for (const std::string& file : stale)
        unlink(file.c_str());
}
