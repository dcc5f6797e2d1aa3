// The compositor's blend of every mode several pixels at a time, written once over a vector instruction set
// (SSE2 in Compositor.cpp, AVX2 in CompositorAvx2.cpp). The channels sit in 16-bit lanes and take the formulas of
// the pixel-by-pixel loop, so the bytes are the same: a clear source pixel (w 0) gives d back exactly in every
// mode, an opaque one at full weight (w 255) gives s in modes 0 and 1, sums saturate per byte as SaturateLanes
// does and differences stop at 0 as the borrow test does (the strong glow adds its weighted source twice, which
// saturates alike), and Div255 of a lane up to 65025 is (x + 128) * 257 >> 16, the same rounding. The unpacks
// work within 128-bit halves, so every width pairs the pixels with their weights alike. Returns how many pixels
// it did; the loop finishes the row.
#pragma once

#include "platform/Compositor.h"
#include "platform/Platform.h"

#include <cstdint>

namespace compositor {

struct BlendState {
    uint32_t Param;
    uint32_t BrightR, BrightG, BrightB;
};

// With OntoBlack, where all the target pixels of a step are still opaque black, the step takes what the blend
// makes of the texels on black from `made` (laid out as src) instead.
template <class Isa, int Mode, bool Tint, bool OntoBlack = false>
inline int BlendSeveral(uint32_t* dst, const uint32_t* src, int n, const BlendState& state,
                        const uint32_t* made = nullptr) {
    using V = typename Isa::V;
    const V zero = Isa::Zero();
    const V param = Isa::Set32(int32_t(state.Param));
    const V full = Isa::Set16(255);
    const V opaque = Isa::Set32(255);
    const V alphaMask = Isa::Set32(int32_t(0xFF000000u));
    // Brightness per channel lane: B, G, R, and the alpha lane, which is never used.
    const V bright = Isa::Set64(int64_t(uint64_t(state.BrightB) | (uint64_t(state.BrightG) << 16) |
                                        (uint64_t(state.BrightR) << 32) | (uint64_t(255) << 48)));
    // At full parameter the weight is the texel's alpha itself (a * 255 / 255 rounds to a).
    const bool fullParam = Mode == BlendNone || state.Param == 255;
    // Under black brightness the source colour comes to 0 whatever it was: only the target's share is left.
    const bool black = Tint && state.BrightR == 0 && state.BrightG == 0 && state.BrightB == 0;
    int i = 0;
    for (; i + Isa::Width <= n; i += Isa::Width) {
        const V d = Isa::Load(dst + i);
        if constexpr (OntoBlack) {
            if (Isa::AllEqual32(d, alphaMask)) { // opaque black is the alpha mask itself
                Isa::Store(dst + i, Isa::Load(made + i));
                continue;
            }
        }
        const V s = Isa::Load(src + i);
        V w = Isa::AlphaOf(s);
        if (!fullParam)
            w = Isa::Div255(Isa::MulLo16(w, param)); // a * p < 65536 fits the low lane of each pixel
        if (Isa::AllEqual32(w, zero))
            continue; // all clear: the target stays
        if ((Mode == BlendNone || Mode == BlendAlpha) && !Tint && Isa::AllEqual32(w, opaque)) {
            Isa::Store(dst + i, Isa::KeepAlpha(s, d, alphaMask));
            continue; // all opaque at full weight: the colour is replaced, the target's alpha kept
        }
        // Each pixel's weight in the 16-bit lanes of its four channels.
        V wLo, wHi;
        Isa::SpreadWeights(w, wLo, wHi);
        const V dLo = Isa::UnpackLo8(d, zero), dHi = Isa::UnpackHi8(d, zero);
        if constexpr ((Mode == BlendNone || Mode == BlendAlpha) && Tint) {
            if (black) {
                const V outLo = Isa::Div255(Isa::MulLo16(dLo, Isa::Sub16(full, wLo)));
                const V outHi = Isa::Div255(Isa::MulLo16(dHi, Isa::Sub16(full, wHi)));
                Isa::Store(dst + i, Isa::KeepAlpha(Isa::Packus16(outLo, outHi), d, alphaMask));
                continue;
            }
        }
        if constexpr (Mode == BlendFlash) {
            // White at the weight: the brightness does not tint it.
            const V outLo = Isa::Div255(Isa::Add16(Isa::MulLo16(dLo, Isa::Sub16(full, wLo)), Isa::MulLo16(full, wLo)));
            const V outHi = Isa::Div255(Isa::Add16(Isa::MulLo16(dHi, Isa::Sub16(full, wHi)), Isa::MulLo16(full, wHi)));
            Isa::Store(dst + i, Isa::KeepAlpha(Isa::Packus16(outLo, outHi), d, alphaMask));
            continue;
        }
        V sLo = Isa::UnpackLo8(s, zero), sHi = Isa::UnpackHi8(s, zero);
        if constexpr (Tint) {
            sLo = Isa::Div255(Isa::MulLo16(sLo, bright));
            sHi = Isa::Div255(Isa::MulLo16(sHi, bright));
        }
        if constexpr (Mode == BlendNone || Mode == BlendAlpha) {
            const V outLo = Isa::Div255(Isa::Add16(Isa::MulLo16(sLo, wLo), Isa::MulLo16(dLo, Isa::Sub16(full, wLo))));
            const V outHi = Isa::Div255(Isa::Add16(Isa::MulLo16(sHi, wHi), Isa::MulLo16(dHi, Isa::Sub16(full, wHi))));
            Isa::Store(dst + i, Isa::KeepAlpha(Isa::Packus16(outLo, outHi), d, alphaMask));
            continue;
        }
        // The weighted source, s * w / 255 per channel.
        const V cLo = Isa::Div255(Isa::MulLo16(sLo, wLo)), cHi = Isa::Div255(Isa::MulLo16(sHi, wHi));
        if constexpr (Mode == BlendGlowSoft) {
            const V outLo = Isa::Add16(dLo, Isa::Div255(Isa::MulLo16(cLo, Isa::Sub16(full, dLo))));
            const V outHi = Isa::Add16(dHi, Isa::Div255(Isa::MulLo16(cHi, Isa::Sub16(full, dHi))));
            Isa::Store(dst + i, Isa::KeepAlpha(Isa::Packus16(outLo, outHi), d, alphaMask));
            continue;
        }
        const V c = Isa::AndNot(alphaMask, Isa::Packus16(cLo, cHi));
        if constexpr (Mode == BlendAdd)
            Isa::Store(dst + i, Isa::AddsU8(d, c));
        else if constexpr (Mode == BlendSub)
            Isa::Store(dst + i, Isa::SubsU8(d, c));
        else if constexpr (Mode == BlendGlowStrong)
            Isa::Store(dst + i, Isa::AddsU8(Isa::AddsU8(d, c), c));
    }
    return i;
}

// The AVX2 build, eight pixels at a time (CompositorAvx2.cpp); only called on processors that have AVX2.
template <int Mode, bool Tint>
int BlendEightAtATime(uint32_t* dst, const uint32_t* src, int n, const BlendState& state);
// The same over several blocks in one call, so the constants are set up once for them all; each block is left
// with the columns it did not do (fewer than eight on its right). With OntoBlack, what the blend makes of the
// sheet's texels on black is laid out at ontoBlack as the sheet is at sheet.
template <int Mode, bool Tint, bool OntoBlack>
void BlendBlocksEightAtATime(Block* blocks, int count, size_t dstStride, size_t srcStride, const BlendState& state,
                             const uint32_t* sheet, const uint32_t* ontoBlack);
// One target row of a turned draw: the texel at u = U0 + k * UStep, v = V0 + k * VStep of the W x H rectangle at
// (SrcX, SrcY) of the sheet (mirrored across when asked) for each k, none where that lies outside the rectangle or
// the sheet. The sheet holds at least one and fewer than 2^31 texels, and SrcX, SrcY, W and H lie within +-2^30.
struct TurnedRow {
    double U0, V0, UStep, VStep;
    int W, H, SrcX, SrcY;
    bool MirrorX;
    const uint32_t* Sheet;
    int SheetWidth, SheetHeight;
    uint32_t ForceAlpha;
};
// Fills buffer[k] four at a time from k = from while four more fit before to, with the texel (its alpha forced as
// asked) or 0 for none, exactly as the pixel-by-pixel loop does; widens [first, last] to the ks that took a texel.
// Returns the k it stopped at.
int64_t SampleTurnedRowFourAtATime(const TurnedRow& row, uint32_t* buffer, int64_t from, int64_t to, int64_t& first,
                                   int64_t& last);
bool ProcessorHasAvx2();

} // namespace compositor
