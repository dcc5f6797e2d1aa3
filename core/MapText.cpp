/*
 * Splits map text into tokens separated by ',' or line feeds, turns them into clamped numbers, and
 * keeps data-file names inside the data folder. ReadToken scans without state and returns where
 * the next token starts; MapTokenReader carries that position and one token buffer between calls,
 * so the pointer Next returns is overwritten by the following call. BuildDataPath and
 * ReadDataFileBounded refuse any name IsSafeDataName rejects before touching the file system.
 */
#include "core/MapText.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cstring>

size_t ReadToken(char (&destination)[TokenSize], const char* text, size_t length, size_t start) {
    // A start past the end reads as the end, so every further call gives an empty token.
    size_t pos = start < length ? start : length;
    // A loop rather than a call per comment: a file of many comment lines must not deepen the stack.
    for (;;) {
        while (pos < length && (text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
        if (pos >= length || text[pos] != '#')
            break;
        // A comment ended by ',' leaves an empty token in its place: "#x,5" reads "" then "5",
        // while "#x\n5" reads "5" at once.
        while (pos < length && text[pos] != ',' && text[pos] != '\n')
            ++pos;
    }
    int kept = 0;
    while (pos < length && text[pos] != ',' && text[pos] != '\n') {
        unsigned char c = static_cast<unsigned char>(text[pos++]);
        // Other bytes are consumed but dropped, so " 1 2" reads "12"; characters past the 63rd
        // kept one are dropped too.
        if (c >= '!' && c <= '~' && kept < TokenSize - 1)
            destination[kept++] = char(c);
    }
    destination[kept] = '\0';
    if (pos < length)
        ++pos; // the separator belongs to the token it ends
    return pos;
}

const char* MapTokenReader::Next() {
    Position = ReadToken(Token, Text, Length, Position);
    return Token;
}

int32_t MapTokenReader::Number() {
    int value = ParseInteger(Next());
    // For example 5000000 reads as 1048576.
    return std::clamp<int32_t>(value, -MapNumberLimit, MapNumberLimit);
}

int MapTokenReader::Count() {
    return std::clamp(Number(), 0, 255);
}

void ReadAnimTable(const char* text, size_t length, AnimTile (&anim)[AnimTileCount]) {
    MapTokenReader reader(text, length);
    for (AnimTile& entry : anim) {
        // Each number is cut to a byte: -1 becomes 255 and 300 becomes 44.
        entry.Tile = uint8_t(reader.Number());
        entry.Frames = uint8_t(reader.Number());
        entry.Period = uint8_t(reader.Number());
    }
}

bool IsSafeDataName(const char* name) {
    if (!name || name[0] == '/' || name[0] == '\\')
        return false;
    const char* component = name;
    for (const char* p = name;; ++p) {
        if (*p == ':')
            return false;
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - component == 2 && component[0] == '.' && component[1] == '.')
                return false;
            if (*p == '\0')
                return true;
            component = p + 1;
        }
    }
}

bool BuildDataPath(char* out, size_t size, const char* prefix, const char* name, const char* suffix) {
    if (size == 0)
        return false;
    // Emptied first, so every false return leaves an empty string.
    out[0] = '\0';
    if (!IsSafeDataName(name))
        return false;
    int n = FormatString(out, size, "%s%s%s", prefix, name, suffix);
    if (n < 0 || size_t(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

int ReadDataFileBounded(const char* path, int64_t maxBytes, std::vector<char>& data, bool optional) {
    data.clear();
    if (!IsSafeDataName(path))
        return -1;
    int file = OpenDataFile(path, optional ? 1 : 0);
    if (file == 0)
        return -1;
    int64_t size = GetDataFileSize(file);
    if (size < 0) {
        CloseDataFile(file);
        if (!optional)
            ReportDataFileProblem(path, "its size cannot be read");
        return -2;
    }
    // A file longer than maxBytes is cut short rather than refused.
    data.resize(size_t(std::min(size, maxBytes)));
    int64_t got = data.empty() ? 0 : ReadDataFile(data.data(), int64_t(data.size()), file);
    CloseDataFile(file);
    if (got < 0) {
        data.clear();
        if (!optional)
            ReportDataFileProblem(path, "it cannot be read");
        return -3;
    }
    // Shrinks to what was read when the file gives fewer bytes than its reported size.
    data.resize(size_t(std::min<int64_t>(got, int64_t(data.size()))));
    return 0;
}
