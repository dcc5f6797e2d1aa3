// PNG encoding to memory with fixed settings: the same picture always gives the same bytes (no time stamp, no
// text chunks, fixed compression).
#pragma once

#include "tools/Image.h"

#include <cstdint>
#include <vector>

namespace content {

// 8-bit RGBA; throws ContentError when libpng fails.
std::vector<uint8_t> EncodePng(const Image& image);

} // namespace content
