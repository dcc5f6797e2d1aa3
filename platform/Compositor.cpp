// The software compositor: every image draw of the game lands here and is blended row by row into the draw target.
//
// Blend formulas. Notation per channel, all values 0..255: d = destination, s = source colour multiplied by the
// brightness (s = c * bright / 255), A = source alpha (the colour key is already baked into it; shapes have 255),
// p = blend parameter clamped to 0..255, w = weight. X / 255 is rounded to nearest.
//   0  none:          w = A;           out = d + (s - d) * w / 255     (alpha-honouring copy, p ignored)
//   1  alpha:         w = A * p / 255; out = d + (s - d) * w / 255
//   2  additive:      w = A * p / 255; out = min(255, d + s * w / 255)
//   3  subtractive:   w = A * p / 255; out = max(0,   d - s * w / 255)
//   10 hit flash:     w = A * p / 255; out = d + (255 - d) * w / 255    (the sprite's shape in white; brightness
//                                                                        does not tint the white)
//   12 strong glow:   w = A * p / 255; out = min(255, d + 2 * (s * w / 255))
//   13 soft glow:     w = A * p / 255; out = d + (s * w / 255) * (255 - d) / 255   (a screen blend: it brightens
//                                                                        without clipping flat to white)
// Any other mode number draws like mode 1. Blend mode, parameter and brightness stay in force until changed.
//
// Sampling is nearest neighbour everywhere: each destination pixel centre is mapped back into the source rectangle
// and the texel it falls in is taken; texels outside the source rectangle or the image are skipped.
#include "platform/Compositor.h"
#include "platform/BlendSeveral.h"
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using compositor::FloorDiv;
using compositor::Image;
using compositor::Target;

namespace {

int blendMode = BlendNone;
uint32_t blendParam = 255;
uint32_t brightR = 255, brightG = 255, brightB = 255;

int drawTarget = 0;
int64_t clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
bool clipWhole = true; // the clip follows the whole target

std::vector<uint32_t> scratch;

int64_t imageDrawCalls = 0; // every DrawImage* call, drawn or not

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Channels are spread into 16-bit lanes of a 64-bit word (0x0000RRRR0GGGG0BBBB, one lane each) so one multiply
// weights all three; every lane stays below 65536, so the lanes never carry into each other and the results are
// exactly those of the per-channel formulas above.
constexpr uint64_t LaneOnes = 0x0000000100010001ull;
constexpr uint64_t LaneLow = 0x000000FF00FF00FFull;

inline uint64_t Spread(uint32_t p) {
    return (uint64_t(p & 0xFF0000u) << 16) | (uint64_t(p & 0xFF00u) << 8) | uint64_t(p & 0xFFu);
}
inline uint32_t Gather(uint64_t x) {
    return uint32_t(((x >> 16) & 0xFF0000u) | ((x >> 8) & 0xFF00u) | (x & 0xFFu));
}
// Div255 in every lane; lanes up to 65025.
inline uint64_t Div255Lanes(uint64_t x) {
    x += 128 * LaneOnes;
    return ((x + ((x >> 8) & LaneLow)) >> 8) & LaneLow;
}
// Lanes up to 0x7FFF: those above 255 become 255.
inline uint64_t SaturateLanes(uint64_t x) {
    const uint64_t over = ((x + 0x7F00 * LaneOnes) >> 15) & LaneOnes;
    return (x | (over * 0xFF)) & LaneLow;
}

uint8_t tintR[256], tintG[256], tintB[256];

#if defined(__SSE2__)
struct Sse2 {
    using V = __m128i;
    static constexpr int Width = 4;
    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(int16_t x) { return _mm_set1_epi16(x); }
    static V Set32(int32_t x) { return _mm_set1_epi32(x); }
    static V Set64(int64_t x) { return _mm_set1_epi64x(x); }
    static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V x) { _mm_storeu_si128(reinterpret_cast<V*>(p), x); }
    static V AlphaOf(V x) { return _mm_srli_epi32(x, 24); }
    static bool AllEqual32(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V MulHi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V AddsU8(V a, V b) { return _mm_adds_epu8(a, b); }
    static V SubsU8(V a, V b) { return _mm_subs_epu8(a, b); }
    static V Packus16(V a, V b) { return _mm_packus_epi16(a, b); }
    static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    // X / 255 rounded, in each 16-bit lane up to 65025.
    static V Div255(V x) { return MulHi16(Add16(x, Set16(128)), Set16(257)); }
    // The colour of c with the alpha of d.
    static V KeepAlpha(V c, V d, V alphaMask) { return Or(AndNot(alphaMask, c), And(alphaMask, d)); }
    // Weights (0..255, one per 32-bit lane) into the 16-bit channel lanes of the low and the high pixels.
    static void SpreadWeights(V w, V& lo, V& hi) {
        const V w16 = _mm_unpacklo_epi16(_mm_packs_epi32(w, w), _mm_packs_epi32(w, w));
        lo = _mm_unpacklo_epi32(w16, w16);
        hi = _mm_unpackhi_epi32(w16, w16);
    }
};

const bool processorHasAvx2 = compositor::ProcessorHasAvx2();
bool avx2 = processorHasAvx2;

// Every mode goes through the vector blend first (BlendSeveral.h), eight pixels at a time where the processor can,
// then four; the pixel-by-pixel loop finishes the row.
template <int Mode, bool Tint> int BlendVectors(uint32_t* dst, const uint32_t* src, int n) {
    const compositor::BlendState state{blendParam, brightR, brightG, brightB};
    int done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (avx2)
        done = compositor::BlendEightAtATime<Mode, Tint>(dst, src, n, state);
#endif
    return done + compositor::BlendSeveral<Sse2, Mode, Tint>(dst + done, src + done, n - done, state);
}
#endif

template <int Mode, bool Tint> void BlendKernel(uint32_t* dst, const uint32_t* src, int n) {
    const uint32_t p = blendParam;
    int start = 0;
#if defined(__SSE2__)
    start = BlendVectors<Mode, Tint>(dst, src, n);
#endif
    for (int i = start; i < n; ++i) {
        uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (a == 0)
            continue;
        if constexpr (Tint && Mode != BlendFlash)
            s = (uint32_t(tintR[(s >> 16) & 255]) << 16) | (uint32_t(tintG[(s >> 8) & 255]) << 8) | tintB[s & 255];
        const uint32_t d = dst[i];
        const uint32_t da = d & 0xFF000000u;
        const uint32_t w = Mode == BlendNone ? a : Div255(a * p);
        if constexpr (Mode == BlendNone || Mode == BlendAlpha) {
            if (w == 255) {
                dst[i] = da | (s & 0xFFFFFFu);
                continue;
            }
            dst[i] = da | Gather(Div255Lanes(Spread(s) * w + Spread(d) * (255 - w)));
        } else if constexpr (Mode == BlendAdd) {
            dst[i] = da | Gather(SaturateLanes(Spread(d) + Div255Lanes(Spread(s) * w)));
        } else if constexpr (Mode == BlendSub) {
            // Borrow from a ninth bit per lane: where it is used up the channel went below zero.
            const uint64_t x = (Spread(d) | 0x100 * LaneOnes) - Div255Lanes(Spread(s) * w);
            const uint64_t keep = ((x >> 8) & LaneOnes) * 0xFF;
            dst[i] = da | Gather(x & keep);
        } else if constexpr (Mode == BlendFlash) {
            dst[i] = da | Gather(Div255Lanes(Spread(d) * (255 - w) + (255 * w) * LaneOnes));
        } else if constexpr (Mode == BlendGlowStrong) {
            dst[i] = da | Gather(SaturateLanes(Spread(d) + 2 * Div255Lanes(Spread(s) * w)));
        } else if constexpr (Mode == BlendGlowSoft) {
            const uint32_t c = Gather(Div255Lanes(Spread(s) * w));
            const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
            dst[i] = da | ((dr + Div255(((c >> 16) & 255) * (255 - dr))) << 16) |
                     ((dg + Div255(((c >> 8) & 255) * (255 - dg))) << 8) | (db + Div255((c & 255) * (255 - db)));
        }
    }
}

// Blocks as BlendKernel would do them row by row; the vector blend takes them all in one call where it can, and
// the columns it leaves on the right of each (fewer than it does at once) are finished after: the blocks do not
// overlap, so no pixel's blends change order.
template <int Mode, bool Tint>
void BlockKernel(compositor::Block* blocks, int count, size_t dstStride, size_t srcStride, const uint32_t* sheet,
                 const uint32_t* ontoBlack) {
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
    if (avx2) {
        const compositor::BlendState state{blendParam, brightR, brightG, brightB};
        if (ontoBlack)
            compositor::BlendBlocksEightAtATime<Mode, Tint, true>(blocks, count, dstStride, srcStride, state, sheet,
                                                                  ontoBlack);
        else
            compositor::BlendBlocksEightAtATime<Mode, Tint, false>(blocks, count, dstStride, srcStride, state, nullptr,
                                                                   nullptr);
    }
#endif
    for (int k = 0; k < count; ++k) {
        const compositor::Block& b = blocks[k];
        if (b.N > 0)
            for (int j = 0; j < b.Rows; ++j)
                BlendKernel<Mode, Tint>(b.Dst + size_t(j) * dstStride, b.Src + size_t(j) * srcStride, b.N);
    }
}

using Kernel = void (*)(uint32_t*, const uint32_t*, int);
using BlocksKernel = void (*)(compositor::Block*, int, size_t, size_t, const uint32_t*, const uint32_t*);

struct Kernels {
    Kernel Row;
    BlocksKernel Blocks;
};

template <int Mode> Kernels PickTint(bool tint) {
    if (tint)
        return {BlendKernel<Mode, true>, BlockKernel<Mode, true>};
    return {BlendKernel<Mode, false>, BlockKernel<Mode, false>};
}

Kernels kernel = {BlendKernel<BlendNone, false>, BlockKernel<BlendNone, false>};

// The tint tables follow the brightness; the game sets the blend mode around most draws, the brightness rarely.
void FillTintTables() {
    for (uint32_t c = 0; c < 256; ++c) {
        tintR[c] = uint8_t(Div255(c * brightR));
        tintG[c] = uint8_t(Div255(c * brightG));
        tintB[c] = uint8_t(Div255(c * brightB));
    }
}

void ChooseKernel() {
    const bool tint = brightR != 255 || brightG != 255 || brightB != 255;
    switch (blendMode) {
    case BlendNone:
        kernel = PickTint<BlendNone>(tint);
        break;
    case BlendAdd:
        kernel = PickTint<BlendAdd>(tint);
        break;
    case BlendSub:
        kernel = PickTint<BlendSub>(tint);
        break;
    case BlendFlash:
        kernel = PickTint<BlendFlash>(tint);
        break;
    case BlendGlowStrong:
        kernel = PickTint<BlendGlowStrong>(tint);
        break;
    case BlendGlowSoft:
        kernel = PickTint<BlendGlowSoft>(tint);
        break;
    default:
        kernel = PickTint<BlendAlpha>(tint);
        break;
    }
}

uint32_t ClampChannel(int v) {
    return uint32_t(std::clamp(v, 0, 255));
}

// The range [i0, i1) of destination offsets, clipped to [lo, hi).
struct Range {
    int64_t I0, I1;
    bool Empty() const { return I0 >= I1; }
};
Range Intersect(Range r, int64_t lo, int64_t hi) {
    return {std::max(r.I0, lo), std::min(r.I1, hi)};
}

// Source offsets of a plain (optionally mirrored) draw of `count` texels starting at `src`: the destination offsets
// whose texel lies inside [0, size).
Range ValidPlainOffsets(int64_t src, int64_t count, bool mirror, int64_t size) {
    if (mirror)
        return Intersect({src + count - size, src + count}, 0, count);
    return Intersect({-src, size - src}, 0, count);
}

// Nearest-neighbour texel offset (0..count-1) for destination offset i of a span of length span.
inline int64_t StretchOffset(int64_t i, int64_t span, int64_t count) {
    return int64_t((__int128(2 * i + 1) * count) / (__int128(2) * span));
}

// For a stretched axis: the texel index for every clipped destination position, -1 where it lies outside the image.
void StretchTable(std::vector<int>& table, int64_t lo, int64_t hi, int64_t start, int64_t span, int64_t src,
                  int64_t count, bool mirror, int64_t size) {
    table.resize(size_t(hi - lo));
    for (int64_t p = lo; p < hi; ++p) {
        int64_t off = StretchOffset(p - start, span, count);
        if (mirror)
            off = count - 1 - off;
        const int64_t texel = src + off;
        table[size_t(p - lo)] = (texel >= 0 && texel < size) ? int(texel) : -1;
    }
}

// Narrows [lo, hi) to the steps k at which start + k * step can lie in [0, limit), with a margin of a step or two
// each way (truncation stands in for floor, the exact test is made per pixel). invStep is 1 / step, or 0 for a
// step of 0.
void NarrowToInside(double start, double step, double invStep, double limit, int64_t n, int64_t& lo, int64_t& hi) {
    if (step == 0.0) {
        if (!(start >= 0.0 && start < limit))
            hi = lo;
        return;
    }
    double a = -start * invStep, b = (limit - start) * invStep;
    if (std::isnan(a) || std::isnan(b))
        return;
    if (step < 0.0)
        std::swap(a, b);
    lo = std::max(lo, int64_t(std::clamp(a, -2.0, double(n))) - 1);
    hi = std::min(hi, int64_t(std::clamp(b, -2.0, double(n))) + 2);
}

void DrawStretchedRegion(const Image& source, int x1, int y1, int x2, int y2, int srcX, int srcY, int w, int h,
                         int transparent) {
    if (w <= 0 || h <= 0 || x1 == x2 || y1 == y2)
        return;
    Target t;
    if (!compositor::CurrentTarget(t))
        return;
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int64_t lo = std::max(left, t.X1), hi = std::min(right, t.X2);
    const int64_t rowLo = std::max(top, t.Y1), rowHi = std::min(bottom, t.Y2);
    if (lo >= hi || rowLo >= rowHi)
        return;
    static std::vector<int> columns, rows;
    StretchTable(columns, lo, hi, left, right - left, srcX, w, x2 < x1, source.Width);
    StretchTable(rows, rowLo, rowHi, top, bottom - top, srcY, h, y2 < y1, source.Height);
    const int n = int(hi - lo);
    const uint32_t forceAlpha = transparent ? 0 : 0xFF000000u;
    uint32_t* buffer = compositor::ScratchRow(size_t(n));
    for (int64_t y = rowLo; y < rowHi; ++y) {
        const int row = rows[size_t(y - rowLo)];
        if (row < 0)
            continue;
        const uint32_t* srcRow = source.Pixels.data() + size_t(row) * size_t(source.Width);
        for (int k = 0; k < n; ++k)
            buffer[k] = columns[size_t(k)] < 0 ? 0 : (srcRow[columns[size_t(k)]] | forceAlpha);
        compositor::BlendRow(t.Surface->Pixels.data() + size_t(y) * size_t(t.Surface->Width) + size_t(lo), buffer, n);
    }
}

// What every texel of a sheet becomes when blended under the current state onto opaque black, the colour a
// cleared target holds: made by the blend itself, so it is exactly what the blend would write there. Made for the
// sheet drawn first after a clear (the far background of a map) once it has been asked for twice in a row with
// the same sheet and state, so a sheet drawn under a fading brightness is never remade frame after frame; kept for
// as long as the sheet and the state stay.
struct OntoBlackKey {
    int Handle = 0;
    uint64_t Changes = 0;
    int Mode = 0;
    uint32_t Param = 0, R = 0, G = 0, B = 0;
    bool operator==(const OntoBlackKey&) const = default;
};

const uint32_t* SheetOntoBlack(int handle, const Image& sheet) {
    static OntoBlackKey kept, asked;
    static std::vector<uint32_t> pixels;
    const OntoBlackKey key{handle, sheet.Changes, blendMode, blendParam, brightR, brightG, brightB};
    if (key == kept && !pixels.empty())
        return pixels.data();
    if (!(key == asked)) {
        asked = key;
        return nullptr;
    }
    pixels.assign(sheet.Pixels.size(), 0xFF000000u);
    for (size_t y = 0; y < size_t(sheet.Height); ++y) {
        const size_t row = y * size_t(sheet.Width);
        kernel.Row(pixels.data() + row, sheet.Pixels.data() + row, sheet.Width);
    }
    kept = key;
    return pixels.empty() ? nullptr : pixels.data();
}

} // namespace

namespace compositor {

bool CurrentTarget(Target& target) {
    if (drawTarget == BackBuffer)
        return false;
    Image* image = FindImage(drawTarget);
    if (!image)
        return false;
    target.Surface = image;
    target.X1 = clipWhole ? 0 : std::max<int64_t>(clipX1, 0);
    target.Y1 = clipWhole ? 0 : std::max<int64_t>(clipY1, 0);
    target.X2 = clipWhole ? image->Width : std::min<int64_t>(clipX2, image->Width);
    target.Y2 = clipWhole ? image->Height : std::min<int64_t>(clipY2, image->Height);
    if (target.X1 >= target.X2 || target.Y1 >= target.Y2)
        return false;
    target.JustCleared = image->JustCleared;
    image->JustCleared = false;
    ++image->Changes;
    return true;
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
    kernel.Row(dst, src, n);
}

void BlendBlocks(Block* blocks, int count, size_t dstStride, size_t srcStride, const uint32_t* sheet,
                 const uint32_t* ontoBlack) {
    kernel.Blocks(blocks, count, dstStride, srcStride, sheet, ontoBlack);
}

uint32_t* ScratchRow(size_t n) {
    if (scratch.size() < n)
        scratch.resize(n);
    return scratch.data();
}

void SolidSpan(const Target& target, int64_t y, int64_t x1, int64_t x2, uint32_t colour) {
    if (x1 >= x2)
        return;
    const int n = int(x2 - x1);
    uint32_t* buffer = ScratchRow(size_t(n));
    std::fill(buffer, buffer + n, colour | 0xFF000000u);
    BlendRow(target.Surface->Pixels.data() + size_t(y) * size_t(target.Surface->Width) + size_t(x1), buffer, n);
}

} // namespace compositor

void SetBlendMode(int mode, int param) {
    blendMode = mode;
    blendParam = ClampChannel(param);
    ChooseKernel();
}

void SetBrightness(int r, int g, int b) {
    const uint32_t red = ClampChannel(r), green = ClampChannel(g), blue = ClampChannel(b);
    if (red != brightR || green != brightG || blue != brightB) {
        brightR = red;
        brightG = green;
        brightB = blue;
        FillTintTables();
    }
    ChooseKernel();
}

void SetDrawTarget(int handle) {
    drawTarget = handle;
    clipWhole = true;
}

int GetDrawTarget() {
    return drawTarget;
}

void SetClipRect(int x1, int y1, int x2, int y2) {
    clipX1 = x1;
    clipY1 = y1;
    clipX2 = x2;
    clipY2 = y2;
    clipWhole = false;
}

void ResetClipRect() {
    clipWhole = true;
}

void ClearDrawTarget() {
    if (drawTarget == BackBuffer) {
        BackBufferClear();
        return;
    }
    if (Image* image = compositor::FindImage(drawTarget)) {
        std::fill(image->Pixels.begin(), image->Pixels.end(), 0xFF000000u);
        ++image->Changes;
        image->JustCleared = true;
    }
}

int64_t HeadlessImageDrawCalls() {
    return imageDrawCalls;
}

void HeadlessAllowAvx2(bool allow) {
#if defined(__SSE2__)
    avx2 = allow && processorHasAvx2;
#else
    (void)allow;
#endif
}

void DrawImageRect(int x, int y, int srcX, int srcY, int w, int h, int handle, int transparent, int mirrorX,
                   int mirrorY) {
    ++imageDrawCalls;
    if (w <= 0 || h <= 0)
        return;
    const Image* source = compositor::FindImage(handle);
    Target t;
    if (!source || !compositor::CurrentTarget(t))
        return;
    Range cols = ValidPlainOffsets(srcX, w, mirrorX, source->Width);
    Range rows = ValidPlainOffsets(srcY, h, mirrorY, source->Height);
    cols = Intersect(cols, t.X1 - x, t.X2 - x);
    rows = Intersect(rows, t.Y1 - y, t.Y2 - y);
    if (cols.Empty() || rows.Empty())
        return;
    const int n = int(cols.I1 - cols.I0);
    const bool direct = !mirrorX && transparent;
    uint32_t* buffer = direct ? nullptr : compositor::ScratchRow(size_t(n));
    const uint32_t forceAlpha = transparent ? 0 : 0xFF000000u;
    for (int64_t j = rows.I0; j < rows.I1; ++j) {
        const int64_t srcRowIndex = mirrorY ? int64_t(srcY) + h - 1 - j : int64_t(srcY) + j;
        const uint32_t* srcRow = source->Pixels.data() + size_t(srcRowIndex) * size_t(source->Width);
        uint32_t* dst = t.Surface->Pixels.data() + size_t(y + j) * size_t(t.Surface->Width) + size_t(x + cols.I0);
        if (direct) {
            compositor::BlendRow(dst, srcRow + (srcX + cols.I0), n);
            continue;
        }
        if (mirrorX) {
            const uint32_t* from = srcRow + (int64_t(srcX) + w - 1 - cols.I0);
            for (int k = 0; k < n; ++k)
                buffer[k] = from[-k] | forceAlpha;
        } else {
            const uint32_t* from = srcRow + (srcX + cols.I0);
            for (int k = 0; k < n; ++k)
                buffer[k] = from[k] | forceAlpha;
        }
        compositor::BlendRow(dst, buffer, n);
    }
}

namespace {

// Whether every texel of the w x h cell at (srcX, srcY), which lies wholly on the sheet, is opaque. Kept per cell
// of the sheet's own grid for as long as the sheet and the cell size stay.
bool CellOpaque(int handle, const Image& sheet, int64_t srcX, int64_t srcY, int w, int h) {
    const auto look = [&] {
        for (int64_t j = 0; j < h; ++j) {
            const uint32_t* row = sheet.Pixels.data() + size_t(srcY + j) * size_t(sheet.Width) + size_t(srcX);
            for (int i = 0; i < w; ++i)
                if ((row[i] >> 24) != 255)
                    return false;
        }
        return true;
    };
    static int keptHandle = 0, keptW = 0, keptH = 0, across = 0;
    static uint64_t keptChanges = 0;
    static std::vector<int8_t> known; // -1 not looked at yet
    if (keptHandle != handle || keptChanges != sheet.Changes || keptW != w || keptH != h) {
        keptHandle = handle;
        keptChanges = sheet.Changes;
        keptW = w;
        keptH = h;
        across = sheet.Width / w;
        known.assign(size_t(across) * size_t(sheet.Height / h), -1);
    }
    if (srcX % w != 0 || srcY % h != 0)
        return look();
    int8_t& k = known[size_t(srcY / h) * size_t(across) + size_t(srcX / w)];
    if (k < 0)
        k = look() ? 1 : 0;
    return k == 1;
}

// With behind, the pixels the grid drawn in place will cover with opaque texels are left out (see
// DrawImageGridBehind).
void DrawGrid(int x, int y, int columns, int rows, int w, int h, const int* sources, int handle, const int* offsets,
              int offsetCount, bool behind) {
    if (columns <= 0 || rows <= 0 || w <= 0 || h <= 0 || !sources || !offsets || offsetCount <= 0)
        return;
    const Image* source = compositor::FindImage(handle);
    Target t;
    if (!source || !compositor::CurrentTarget(t))
        return;
    // Each offset draws every cell's texels straight from the sheet, a row of cells in one blend call; cells never
    // overlap, so within one offset their order cannot matter. The texels of a cell that lie outside the sheet or
    // the clip are left out, which is what a clear texel would do.
    if (int64_t(columns) * w > (int64_t(1) << 24) || int64_t(rows) * h > (int64_t(1) << 24))
        return;
    const uint32_t* sheet = source->Pixels.data();
    const int64_t sheetWidth = source->Width, sheetHeight = source->Height;
    uint32_t* target = t.Surface->Pixels.data();
    const size_t targetWidth = size_t(t.Surface->Width);
    // (a sheet drawn onto itself changes under the draw: it takes the plain way, cell after cell)
    const bool itself = source == t.Surface;
    const uint32_t* ontoBlack = t.JustCleared && !itself ? SheetOntoBlack(handle, *source) : nullptr;
    // Behind: the cells that the in-place grid fills with opaque texels, each wholly on the sheet.
    behind = behind && !itself;
    static std::vector<uint8_t> covered;
    if (behind) {
        covered.assign(size_t(columns) * size_t(rows), 0);
        for (size_t i = 0; i < covered.size(); ++i) {
            const int64_t srcX = sources[2 * i], srcY = sources[2 * i + 1];
            covered[i] = srcX >= 0 && srcY >= 0 && srcX + w <= sheetWidth && srcY + h <= sheetHeight &&
                         CellOpaque(handle, *source, srcX, srcY, w, h);
        }
    }
    static std::vector<compositor::Block> blocks;
    blocks.resize(size_t(columns) * (behind ? 4 : 1));
    for (int k = 0; k < offsetCount; ++k) {
        const int64_t left = int64_t(x) + offsets[2 * k], top = int64_t(y) + offsets[2 * k + 1];
        // The in-place cells a cell drawn at this offset can lie over: these and the next ones across and down.
        const int64_t overColumn = FloorDiv(offsets[2 * k], w), overRow = FloorDiv(offsets[2 * k + 1], h);
        // Only the rows and columns of cells that reach into the clip.
        const int r0 = int(std::clamp<int64_t>(FloorDiv(t.Y1 - top, h), 0, rows));
        const int r1 = int(std::clamp<int64_t>(FloorDiv(t.Y2 - 1 - top, h) + 1, 0, rows));
        const int c0 = int(std::clamp<int64_t>(FloorDiv(t.X1 - left, w), 0, columns));
        const int c1 = int(std::clamp<int64_t>(FloorDiv(t.X2 - 1 - left, w) + 1, 0, columns));
        for (int r = r0; r < r1; ++r) {
            const int64_t cellTop = top + int64_t(r) * h;
            const int64_t clipTop = std::max<int64_t>(0, t.Y1 - cellTop),
                          clipBottom = std::min<int64_t>(h, t.Y2 - cellTop);
            int count = 0;
            const int* cell = sources + (size_t(r) * size_t(columns) + size_t(c0)) * 2;
            for (int c = c0; c < c1; ++c, cell += 2) {
                const int64_t srcX = cell[0], srcY = cell[1];
                if (srcX < 0 || srcX >= sheetWidth || srcY >= sheetHeight)
                    continue;
                const int64_t cellLeft = left + int64_t(c) * w;
                // The texels of the cell that lie on the sheet and land inside the clip.
                const int64_t i0 = std::max<int64_t>(0, t.X1 - cellLeft);
                const int64_t i1 = std::min({int64_t(w), sheetWidth - srcX, t.X2 - cellLeft});
                const int64_t j0 = std::max(clipTop, -srcY), j1 = std::min(clipBottom, sheetHeight - srcY);
                if (i0 >= i1 || j0 >= j1)
                    continue;
                const auto add = [&](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
                    blocks[size_t(count++)] = {target + size_t(cellTop + b0) * targetWidth + size_t(cellLeft + a0),
                                               sheet + size_t(srcY + b0) * size_t(sheetWidth) + size_t(srcX + a0),
                                               int(a1 - a0), int(b1 - b0)};
                };
                if (!behind) {
                    add(i0, i1, j0, j1);
                    continue;
                }
                // Split over the in-place cells it lies on; the parts over covered ones are left out.
                for (int64_t ir = r + overRow; ir <= r + overRow + 1; ++ir)
                    for (int64_t ic = c + overColumn; ic <= c + overColumn + 1; ++ic) {
                        const int64_t overLeft = int64_t(x) + ic * w - cellLeft,
                                      overTop = int64_t(y) + ir * h - cellTop;
                        const int64_t a0 = std::max(i0, overLeft), a1 = std::min(i1, overLeft + w);
                        const int64_t b0 = std::max(j0, overTop), b1 = std::min(j1, overTop + h);
                        if (a0 >= a1 || b0 >= b1)
                            continue;
                        if (ir >= 0 && ir < rows && ic >= 0 && ic < columns &&
                            covered[size_t(ir) * size_t(columns) + size_t(ic)])
                            continue;
                        add(a0, a1, b0, b1);
                    }
            }
            if (count > 0 && itself) {
                // Block by block and row by row, as one rectangle per cell would: the blocks read what they write.
                for (int b = 0; b < count; ++b)
                    for (int j = 0; j < blocks[size_t(b)].Rows; ++j)
                        compositor::BlendRow(blocks[size_t(b)].Dst + size_t(j) * targetWidth,
                                             blocks[size_t(b)].Src + size_t(j) * size_t(sheetWidth),
                                             blocks[size_t(b)].N);
            } else if (count > 0) {
                compositor::BlendBlocks(blocks.data(), count, targetWidth, size_t(sheetWidth), sheet, ontoBlack);
            }
        }
    }
}

} // namespace

void DrawImageGrid(int x, int y, int columns, int rows, int w, int h, const int* sources, int handle,
                   const int* offsets, int offsetCount) {
    DrawGrid(x, y, columns, rows, w, h, sources, handle, offsets, offsetCount, false);
}

void DrawImageGridBehind(int x, int y, int columns, int rows, int w, int h, const int* sources, int handle,
                         const int* offsets, int offsetCount) {
    DrawGrid(x, y, columns, rows, w, h, sources, handle, offsets, offsetCount, true);
}

void DrawImageRectStretched(int x1, int y1, int x2, int y2, int srcX, int srcY, int w, int h, int handle,
                            int transparent) {
    ++imageDrawCalls;
    if (const Image* source = compositor::FindImage(handle))
        DrawStretchedRegion(*source, x1, y1, x2, y2, srcX, srcY, w, h, transparent);
}

void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    ++imageDrawCalls;
    if (drawTarget == BackBuffer) {
        BackBufferStretch(handle, x1, y1, x2, y2);
        return;
    }
    if (const Image* source = compositor::FindImage(handle))
        DrawStretchedRegion(*source, x1, y1, x2, y2, 0, 0, source->Width, source->Height, transparent);
}

void DrawImageRectRotated(int cx, int cy, int srcX, int srcY, int w, int h, double scale, double angle, int handle,
                          int transparent, int mirrorX) {
    ++imageDrawCalls;
    if (w <= 0 || h <= 0 || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle))
        return;
    const Image* source = compositor::FindImage(handle);
    Target t;
    if (!source || !compositor::CurrentTarget(t))
        return;
    const double c = std::cos(angle), s = std::sin(angle);
    // Bounding box of the turned rectangle, one pixel wider each way, clamped before it becomes an integer.
    const double halfW = 0.5 * w * scale, halfH = 0.5 * h * scale;
    const double extentX = std::abs(c) * halfW + std::abs(s) * halfH + 1.0;
    const double extentY = std::abs(s) * halfW + std::abs(c) * halfH + 1.0;
    const double fx1 = std::clamp(std::floor(cx - extentX), double(t.X1), double(t.X2));
    const double fx2 = std::clamp(std::ceil(cx + extentX), double(t.X1), double(t.X2));
    const double fy1 = std::clamp(std::floor(cy - extentY), double(t.Y1), double(t.Y2));
    const double fy2 = std::clamp(std::ceil(cy + extentY), double(t.Y1), double(t.Y2));
    const int64_t x1 = int64_t(fx1), x2 = int64_t(fx2), y1 = int64_t(fy1), y2 = int64_t(fy2);
    if (x1 >= x2 || y1 >= y2)
        return;
    // Inverse map: a destination offset (dx, dy) from the centre lands at u = (dx c + dy s) / scale and
    // v = (-dx s + dy c) / scale from the source centre.
    const double inv = 1.0 / scale;
    const double uStep = c * inv, vStep = -s * inv;
    const double uInv = uStep == 0.0 ? 0.0 : 1.0 / uStep, vInv = vStep == 0.0 ? 0.0 : 1.0 / vStep;
    const double halfTexW = 0.5 * w, halfTexH = 0.5 * h;
    const int n = int(x2 - x1);
    const uint32_t forceAlpha = transparent ? 0 : 0xFF000000u;
    uint32_t* buffer = compositor::ScratchRow(size_t(n));
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
    // Texel positions then stay well inside 32 bits.
    constexpr int Reach = 1 << 30;
    const bool turnFourAtATime = avx2 && !source->Pixels.empty() && w <= Reach && h <= Reach && srcX >= -Reach &&
                                 srcX <= Reach && srcY >= -Reach && srcY <= Reach;
#endif
    for (int64_t y = y1; y < y2; ++y) {
        const double dy = double(y) + 0.5 - cy;
        const double dx0 = double(x1) + 0.5 - cx;
        const double u0 = (dx0 * c + dy * s) * inv + halfTexW;
        const double v0 = (-dx0 * s + dy * c) * inv + halfTexH;
        // Only the stretch of the row whose inverse map can land inside the rectangle is walked; the per-pixel
        // tests below still decide the edges exactly.
        int64_t kLo = 0, kHi = n;
        NarrowToInside(u0, uStep, uInv, w, n, kLo, kHi);
        NarrowToInside(v0, vStep, vInv, h, n, kLo, kHi);
        int64_t first = n, last = -1, k = kLo; // nothing to blend unless a texel lands (kLo may pass kHi)
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
        if (turnFourAtATime) {
            const compositor::TurnedRow row{u0,
                                            v0,
                                            uStep,
                                            vStep,
                                            w,
                                            h,
                                            srcX,
                                            srcY,
                                            mirrorX != 0,
                                            source->Pixels.data(),
                                            source->Width,
                                            source->Height,
                                            forceAlpha};
            k = compositor::SampleTurnedRowFourAtATime(row, buffer, k, kHi, first, last);
        }
#endif
        for (; k < kHi; ++k) {
            const double u = u0 + double(k) * uStep, v = v0 + double(k) * vStep;
            buffer[k] = 0;
            if (!(u >= 0.0 && u < w && v >= 0.0 && v < h))
                continue;
            int64_t tu = int64_t(u), tv = int64_t(v);
            if (tu >= w || tv >= h) // rounding at the far edge
                continue;
            if (mirrorX)
                tu = w - 1 - tu;
            const int64_t texX = srcX + tu, texY = srcY + tv;
            if (texX < 0 || texX >= source->Width || texY < 0 || texY >= source->Height)
                continue;
            buffer[k] = source->Pixels[size_t(texY) * size_t(source->Width) + size_t(texX)] | forceAlpha;
            first = std::min(first, k);
            last = k;
        }
        if (first <= last)
            compositor::BlendRow(t.Surface->Pixels.data() + size_t(y) * size_t(t.Surface->Width) + size_t(x1 + first),
                                 buffer + first, int(last + 1 - first));
    }
}
