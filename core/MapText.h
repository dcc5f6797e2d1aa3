// The tokenizer of map texts and mapchip animation tables, and the checks on names that become data paths.
#pragma once

#include "core/LayerData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int TokenSize = 64; // 63 characters and the terminator
// Numbers of a map are held within this bound so that arithmetic on them cannot overflow.
constexpr int32_t MapNumberLimit = 1 << 20;

// Reads the token that starts at `start` into `destination`; returns where the next token starts. A token
// ends at ',' or a line feed; line breaks before a token are skipped; a token starting with '#' is a comment
// up to the next ',' or line feed; only '!'..'~' are kept, at most 63 of them. Past the end: empty tokens.
size_t ReadToken(char (&destination)[TokenSize], const char* text, size_t length, size_t start);

// Reads the tokens of a text in order.
class MapTokenReader {
public:
    MapTokenReader(const char* text, size_t length) : Text(text), Length(length) {}
    const char* Next();
    // A number within +-MapNumberLimit; an empty token or junk reads as 0.
    int32_t Number();
    // A list count, 0..255.
    int Count();

private:
    const char* Text;
    size_t Length;
    size_t Position = 0;
    char Token[TokenSize] = {};
};

// Fills the 30 animated-tile entries from a table of Tile, Frames, Period triples; entries the table does not
// give are cleared.
void ReadAnimTable(const char* text, size_t length, AnimTile (&anim)[AnimTileCount]);

// True for a relative name that stays inside the data folder: no leading '/' or '\', no ':', no ".."
// component. Subfolders ("a/b") are allowed.
bool IsSafeDataName(const char* name);

// Formats prefix + name + suffix into out; false when the name is unsafe or the path does not fit.
bool BuildDataPath(char* out, size_t size, const char* prefix, const char* name, const char* suffix);

// Reads at most maxBytes of a data file: 0, or -1 it cannot be opened, -2 its size cannot be read, -3 it
// cannot be read. A file that is not optional is named on standard error when it fails.
int ReadDataFileBounded(const char* path, int64_t maxBytes, std::vector<char>& data, bool optional = false);
