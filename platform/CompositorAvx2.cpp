// The AVX2 build of the compositor's blend of several pixels at once. Only this file is compiled for AVX2, and it
// defines nothing that other files share inline (its vector type is its own), so no AVX2 code reaches processors
// without it: the compositor calls in here only after asking the processor.
#include "platform/Platform.h"

#include <cstdint>
#include <immintrin.h>

#if defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")

#include "platform/BlendSeveral.h"

namespace {

struct Avx2 {
    using V = __m256i;
    static constexpr int Width = 8;
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(int16_t x) { return _mm256_set1_epi16(x); }
    static V Set32(int32_t x) { return _mm256_set1_epi32(x); }
    static V Set64(int64_t x) { return _mm256_set1_epi64x(x); }
    static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V x) { _mm256_storeu_si256(reinterpret_cast<V*>(p), x); }
    static V AlphaOf(V x) { return _mm256_srli_epi32(x, 24); }
    static bool AllEqual32(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V AddsU8(V a, V b) { return _mm256_adds_epu8(a, b); }
    static V SubsU8(V a, V b) { return _mm256_subs_epu8(a, b); }
    static V Packus16(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    // X / 255 rounded, in each 16-bit lane up to 65025.
    static V Div255(V x) { return MulHi16(Add16(x, Set16(128)), Set16(257)); }
    // The colour of c with the alpha of d: one blend where the alpha mask's bytes are set.
    static V KeepAlpha(V c, V d, V alphaMask) { return _mm256_blendv_epi8(c, d, alphaMask); }
    // Weights (0..255, one per 32-bit lane) into the 16-bit channel lanes of the low and the high pixels of each
    // 128-bit half, as the byte unpacks pair them: one byte shuffle each.
    static void SpreadWeights(V w, V& lo, V& hi) {
        const V toLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0, -1,
                                        0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
        const V toHi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8, -1, 8,
                                        -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
        lo = _mm256_shuffle_epi8(w, toLo);
        hi = _mm256_shuffle_epi8(w, toHi);
    }
};

} // namespace

namespace compositor {

template <int Mode, bool Tint>
int BlendEightAtATime(uint32_t* dst, const uint32_t* src, int n, const BlendState& state) {
    return BlendSeveral<Avx2, Mode, Tint>(dst, src, n, state);
}

template <int Mode, bool Tint, bool OntoBlack>
void BlendBlocksEightAtATime(Block* blocks, int count, size_t dstStride, size_t srcStride, const BlendState& state,
                             const uint32_t* sheet, const uint32_t* ontoBlack) {
    for (int k = 0; k < count; ++k) {
        uint32_t* dst = blocks[k].Dst;
        const uint32_t* src = blocks[k].Src;
        const int n = blocks[k].N, rows = blocks[k].Rows, whole = n & ~7;
        const uint32_t* made = OntoBlack ? ontoBlack + (src - sheet) : nullptr;
        for (int j = 0; j < rows; ++j)
            BlendSeveral<Avx2, Mode, Tint, OntoBlack>(dst + size_t(j) * dstStride, src + size_t(j) * srcStride, whole,
                                                      state, OntoBlack ? made + size_t(j) * srcStride : nullptr);
        blocks[k] = {dst + whole, src + whole, n - whole, rows};
    }
}

template int BlendEightAtATime<BlendNone, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendNone, true>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendAlpha, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendAlpha, true>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendAdd, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendAdd, true>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendSub, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendSub, true>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendFlash, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendFlash, true>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendGlowStrong, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendGlowStrong, true>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendGlowSoft, false>(uint32_t*, const uint32_t*, int, const BlendState&);
template int BlendEightAtATime<BlendGlowSoft, true>(uint32_t*, const uint32_t*, int, const BlendState&);

template void BlendBlocksEightAtATime<BlendNone, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                               const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendNone, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                              const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendNone, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                              const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendNone, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                             const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAlpha, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                                const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAlpha, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                               const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAlpha, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                               const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAlpha, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                              const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAdd, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                              const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAdd, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                             const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAdd, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                             const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendAdd, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                            const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendSub, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                              const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendSub, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                             const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendSub, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                             const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendSub, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                            const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendFlash, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                                const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendFlash, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                               const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendFlash, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                               const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendFlash, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                              const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowStrong, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                                     const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowStrong, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                                    const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowStrong, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                                    const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowStrong, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                                   const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowSoft, false, false>(Block*, int, size_t, size_t, const BlendState&,
                                                                   const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowSoft, false, true>(Block*, int, size_t, size_t, const BlendState&,
                                                                  const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowSoft, true, false>(Block*, int, size_t, size_t, const BlendState&,
                                                                  const uint32_t*, const uint32_t*);
template void BlendBlocksEightAtATime<BlendGlowSoft, true, true>(Block*, int, size_t, size_t, const BlendState&,
                                                                 const uint32_t*, const uint32_t*);

} // namespace compositor

#pragma GCC pop_options

namespace compositor {

bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

} // namespace compositor

#else

namespace compositor {

bool ProcessorHasAvx2() {
    return false;
}

} // namespace compositor

#endif
