// Writes a generated file only when its bytes differ from what is already there, so a rebuild leaves unchanged
// data (and its timestamps) alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace content {

enum class WriteResult { Unchanged, Written, Refused, Failed };

// Creates the parent folders when needed and replaces the file in one step (write beside it, then rename), so a
// half-written file never stands in the data folder. The player's settings file is never written: "savedata.sav"
// keeps the best score, and no generator has any business with it.
WriteResult WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

} // namespace content
