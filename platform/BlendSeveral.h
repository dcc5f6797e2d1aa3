// The compositor's blend of modes 0, 1 and 2 several pixels at a time, written once over a vector instruction set
// (SSE2 in Compositor.cpp, AVX2 in CompositorAvx2.cpp). The channels sit in 16-bit lanes and take the formulas of
// the pixel-by-pixel loop, so the bytes are the same: a clear source pixel (w 0) gives d back exactly, an opaque
// one at full weight (w 255) gives s, the additive sum saturates per byte as SaturateLanes does, and Div255 of a
// lane up to 65025 is (x + 128) * 257 >> 16, the same rounding. The unpacks work within 128-bit halves, so every
// width pairs the pixels with their weights alike. Returns how many pixels it did; the loop finishes the row.
#pragma once

#include "platform/Platform.h"

#include <cstdint>

namespace compositor {

struct BlendState {
    uint32_t Param;
    uint32_t BrightR, BrightG, BrightB;
};

template <class Isa, int Mode, bool Tint>
inline int BlendSeveral(uint32_t* dst, const uint32_t* src, int n, const BlendState& state) {
    using V = typename Isa::V;
    const V zero = Isa::Zero();
    const V param = Isa::Set32(int32_t(state.Param));
    const V full = Isa::Set16(255);
    const V opaque = Isa::Set32(255);
    const V alphaMask = Isa::Set32(int32_t(0xFF000000u));
    // Brightness per channel lane: B, G, R, and the alpha lane, which is never used.
    const V bright = Isa::Set64(int64_t(uint64_t(state.BrightB) | (uint64_t(state.BrightG) << 16) |
                                        (uint64_t(state.BrightR) << 32) | (uint64_t(255) << 48)));
    int i = 0;
    for (; i + Isa::Width <= n; i += Isa::Width) {
        const V s = Isa::Load(src + i);
        const V d = Isa::Load(dst + i);
        V w = Isa::AlphaOf(s);
        if constexpr (Mode != BlendNone)
            w = Isa::Div255(Isa::MulLo16(w, param)); // a * p < 65536 fits the low lane of each pixel
        if (Isa::AllEqual32(w, zero))
            continue; // all clear: the target stays
        if (Mode != BlendAdd && !Tint && Isa::AllEqual32(w, opaque)) {
            Isa::Store(dst + i, Isa::Or(Isa::AndNot(alphaMask, s), Isa::And(alphaMask, d)));
            continue; // all opaque at full weight: the colour is replaced, the target's alpha kept
        }
        const V w16 = Isa::UnpackLo16(Isa::Packs32(w, w), Isa::Packs32(w, w));
        const V wLo = Isa::UnpackLo32(w16, w16), wHi = Isa::UnpackHi32(w16, w16);
        V sLo = Isa::UnpackLo8(s, zero), sHi = Isa::UnpackHi8(s, zero);
        if constexpr (Tint) {
            sLo = Isa::Div255(Isa::MulLo16(sLo, bright));
            sHi = Isa::Div255(Isa::MulLo16(sHi, bright));
        }
        if constexpr (Mode == BlendAdd) {
            const V c = Isa::Packus16(Isa::Div255(Isa::MulLo16(sLo, wLo)), Isa::Div255(Isa::MulLo16(sHi, wHi)));
            Isa::Store(dst + i, Isa::AddsU8(d, Isa::AndNot(alphaMask, c)));
        } else {
            const V dLo = Isa::UnpackLo8(d, zero), dHi = Isa::UnpackHi8(d, zero);
            const V outLo = Isa::Div255(Isa::Add16(Isa::MulLo16(sLo, wLo), Isa::MulLo16(dLo, Isa::Sub16(full, wLo))));
            const V outHi = Isa::Div255(Isa::Add16(Isa::MulLo16(sHi, wHi), Isa::MulLo16(dHi, Isa::Sub16(full, wHi))));
            Isa::Store(dst + i, Isa::Or(Isa::AndNot(alphaMask, Isa::Packus16(outLo, outHi)), Isa::And(alphaMask, d)));
        }
    }
    return i;
}

// The AVX2 build, eight pixels at a time, for modes 0, 1 and 2 (CompositorAvx2.cpp); only called on processors
// that have AVX2.
template <int Mode, bool Tint>
int BlendEightAtATime(uint32_t* dst, const uint32_t* src, int n, const BlendState& state);
bool ProcessorHasAvx2();

} // namespace compositor
