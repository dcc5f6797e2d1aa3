// What the compositor's files share: the image table, the clipped draw target and the row blender. Only platform/
// includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace compositor {

// Pixels are 0xAARRGGBB, row by row, no padding.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
    // Counts the occasions its pixels may have changed: drawn on, cleared, or handed out to be written.
    uint64_t Changes = 0;
    // Cleared, and nothing has been drawn on it since: most likely still all opaque black.
    bool JustCleared = false;
};

// Images larger than this (either side, or in total) are refused: a corrupt file must not eat the memory.
constexpr int MaxImageSide = 16384;
constexpr int64_t MaxImagePixels = int64_t(1) << 26;

Image* FindImage(int handle); // nullptr for 0, -1, stale or non-image handles
int AddImage(Image&& image);  // a fresh handle

// The current draw target with the clip rectangle already intersected with it (right and bottom exclusive).
struct Target {
    Image* Surface;
    int64_t X1, Y1, X2, Y2;
    bool JustCleared; // as the image was before this draw
};
// False when nothing can be drawn: no target image (the back buffer included) or an empty clip. Every draw asks
// for its target here before it writes, so the image counts as changed.
bool CurrentTarget(Target& target);

// Blends n source pixels onto dst under the current blend mode, parameter and brightness. Source alpha is honoured;
// destination alpha is left as it was.
void BlendRow(uint32_t* dst, const uint32_t* src, int n);

// A rectangle of source pixels for the target: Rows rows of N pixels from Src onto Dst, the rows of each a
// stride apart (those of the target and of the source image).
struct Block {
    uint32_t* Dst;
    const uint32_t* Src;
    int N, Rows;
};
// Blends every block as BlendRow would, row by row; the blocks must not overlap. They may be changed. Given
// ontoBlack, what the blend makes of each texel of the source image on opaque black, laid out as the source image
// is at sheet, target pixels still opaque black may take that instead.
void BlendBlocks(Block* blocks, int count, size_t dstStride, size_t srcStride, const uint32_t* sheet = nullptr,
                 const uint32_t* ontoBlack = nullptr);

// Scratch row for gathering source pixels; valid until the next call.
uint32_t* ScratchRow(size_t n);

// Fills the span [x1, x2) of row y with one opaque colour through BlendRow; the span must already be clipped.
void SolidSpan(const Target& target, int64_t y, int64_t x1, int64_t x2, uint32_t colour);

inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace compositor
