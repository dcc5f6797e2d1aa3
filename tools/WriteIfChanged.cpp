/*
 * Compares generated bytes with what the file already holds and, when they differ, writes them to
 * a ".part" file beside the target, then renames that over it.
 */
#include "tools/WriteIfChanged.h"

#include <cstdio>
#include <system_error>

namespace content {

// Clears bytes first and reads in 64 KiB chunks; returns false when the file cannot be opened or a
// read error occurs.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

WriteResult WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.filename() == "savedata.sav") {
        return WriteResult::Refused;
    }
    std::vector<uint8_t> old;
    // A missing or unreadable file counts as changed, so it gets written.
    if (ReadWholeFile(path, old) && old == bytes) {
        return WriteResult::Unchanged;
    }
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return WriteResult::Failed;
        }
    }
    std::filesystem::path temp = path;
    temp += ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        return WriteResult::Failed;
    }
    // An empty vector skips fwrite and counts as written, producing an empty file.
    const bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!wrote || !closed) {
        // Removes the partial ".part" file so none is left behind on failure.
        std::filesystem::remove(temp, error);
        return WriteResult::Failed;
    }
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace content
