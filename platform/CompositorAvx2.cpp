// The AVX2 build of the compositor's blend of several pixels at once. Only this file is compiled for AVX2, and it
// defines nothing that other files share inline (its vector type is its own), so no AVX2 code reaches processors
// without it: the compositor calls in here only after asking the processor.
#include "platform/Platform.h"

#include <algorithm>
#include <cstdint>
#include <immintrin.h>

#if defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")

#include "platform/BlendSeveral.h"

namespace {

// The AVX2 operation set that BlendSeveral is instantiated with: each member wraps one intrinsic
// or a short sequence, so the shared blend template holds no vector-width-specific code.
struct Avx2 {
    using V = __m256i;
    // Eight 32-bit pixels fit in one 256-bit register, so one step of BlendSeveral handles eight
    // pixels.
    static constexpr int Width = 8;
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(int16_t x) { return _mm256_set1_epi16(x); }
    static V Set32(int32_t x) { return _mm256_set1_epi32(x); }
    static V Set64(int64_t x) { return _mm256_set1_epi64x(x); }
    // Unaligned load and store, so destination and source rows need no particular alignment.
    static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V x) { _mm256_storeu_si256(reinterpret_cast<V*>(p), x); }
    // A logical shift, so each 32-bit lane holds just the alpha byte, 0..255, with zeros above it;
    // for example 0x80FF0000 gives 128.
    static V AlphaOf(V x) { return _mm256_srli_epi32(x, 24); }
    // The byte movemask yields 32 bits, one per byte of the eight lane compares; it is -1 only
    // when every byte, and so every one of the eight lanes, compared equal.
    static bool AllEqual32(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    // The low 16 bits of each product; a channel times a weight (at most 255 * 255 = 65025) fits
    // in those 16 unsigned bits, so nothing is lost.
    static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    // The high 16 bits of the unsigned product; Div255 relies on this. For x = 510: (510 + 128) *
    // 257 = 163966, whose high half is 2, that is 510 / 255.
    static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    // Per-byte saturation: sums stop at 255 and differences at 0 instead of wrapping.
    static V AddsU8(V a, V b) { return _mm256_adds_epu8(a, b); }
    static V SubsU8(V a, V b) { return _mm256_subs_epu8(a, b); }
    // Packs signed 16-bit lanes to unsigned bytes with saturation, within each 128-bit half, just
    // as the byte unpacks split them, so unpacking and then packing keeps the pixels in their
    // places.
    static V Packus16(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    // The first operand is the one complemented: the result is (not a) and b.
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    // X / 255 rounded, in each 16-bit lane up to 65025.
    static V Div255(V x) { return MulHi16(Add16(x, Set16(128)), Set16(257)); }
    // The colour of c with the alpha of d: one blend where the alpha mask's bytes are set.
    static V KeepAlpha(V c, V d, V alphaMask) { return _mm256_blendv_epi8(c, d, alphaMask); }
    // Weights (0..255, one per 32-bit lane) into the 16-bit channel lanes of the low and the high pixels of each
    // 128-bit half, as the byte unpacks pair them: one byte shuffle each.
    static void SpreadWeights(V w, V& lo, V& hi) {
        // The shuffle works within each 128-bit half, so both halves of the mask repeat the same
        // pattern.
        const V toLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0, -1, 0,
                                        -1, 4, -1, 4, -1, 4, -1, 4, -1);
        const V toHi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8, -1, 8, -1,
                                        8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
        lo = _mm256_shuffle_epi8(w, toLo);
        hi = _mm256_shuffle_epi8(w, toHi);
    }
};

} // namespace

namespace compositor {

// The eight-at-a-time row blend for one mode and tint choice, compiled here under the AVX2 target;
// other files reach it only through the explicit instantiations below, and it returns what
// BlendSeveral returns.
template <int Mode, bool Tint>
int BlendEightAtATime(uint32_t* dst, const uint32_t* src, int n, const BlendState& state) {
    return BlendSeveral<Avx2, Mode, Tint>(dst, src, n, state);
}

// Blends, for each block, only the columns that make whole groups of eight, then rewrites the
// block to describe the leftover right-hand columns. For N = 21, sixteen columns are blended and
// the block becomes Dst + 16, Src + 16, N = 5, with the same Rows. A block with N below 8 is left
// describing all of its pixels.
template <int Mode, bool Tint, bool OntoBlack>
void BlendBlocksEightAtATime(Block* blocks, int count, size_t dstStride, size_t srcStride, const BlendState& state,
                             const uint32_t* sheet, const uint32_t* ontoBlack) {
    for (int k = 0; k < count; ++k) {
        uint32_t* dst = blocks[k].Dst;
        const uint32_t* src = blocks[k].Src;
        // n & ~7 rounds n down to a multiple of eight.
        const int n = blocks[k].N, rows = blocks[k].Rows, whole = n & ~7;
        // The onto-black table is laid out like the source image, so the offset of Src within the
        // sheet finds the matching entries; sheet and ontoBlack are only read when OntoBlack is
        // set.
        const uint32_t* made = OntoBlack ? ontoBlack + (src - sheet) : nullptr;
        // Row offsets are taken as size_t so that row times stride cannot overflow int.
        for (int j = 0; j < rows; ++j)
            BlendSeveral<Avx2, Mode, Tint, OntoBlack>(dst + size_t(j) * dstStride, src + size_t(j) * srcStride, whole,
                                                      state, OntoBlack ? made + size_t(j) * srcStride : nullptr);
        // The remainder, always under eight columns wide, is left for the caller to finish pixel
        // by pixel.
        blocks[k] = {dst + whole, src + whole, n - whole, rows};
    }
}

// The same doubles as the pixel-by-pixel loop (k is exact, then one multiply and one add, never fused), the same
// tests, ordered so that NaN fails them, and the truncation toward zero of a value known to lie in [0, W).
int64_t SampleTurnedRowFourAtATime(const TurnedRow& row, uint32_t* buffer, int64_t k, int64_t to, int64_t& first,
                                   int64_t& last) {
    // Samples the row four target pixels at a time while four remain before to, and returns the
    // first k not handled. buffer[k] gets the texel, with ForceAlpha ORed in, or 0 where no texel
    // applies. first keeps the smallest k that found a texel and last the largest.
    const __m256d u0 = _mm256_set1_pd(row.U0), v0 = _mm256_set1_pd(row.V0);
    const __m256d uStep = _mm256_set1_pd(row.UStep), vStep = _mm256_set1_pd(row.VStep);
    const __m256d zero = _mm256_setzero_pd(), w = _mm256_set1_pd(double(row.W)), h = _mm256_set1_pd(double(row.H));
    // Lane offsets, so the four lanes sample k, k + 1, k + 2 and k + 3.
    const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    // The compares give all-ones or zero per 64-bit lane; this permutation moves the even 32-bit
    // halves into the low 128 bits, giving four 32-bit masks in lane order.
    const __m256i low32 = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    // lastColumn is W - 1 for mirroring; none is -1, so "greater than none" tests for a coordinate
    // of at least 0.
    const __m128i lastColumn = _mm_set1_epi32(row.W - 1), srcX = _mm_set1_epi32(row.SrcX);
    const __m128i srcY = _mm_set1_epi32(row.SrcY), none = _mm_set1_epi32(-1);
    const __m128i sheetWidth = _mm_set1_epi32(row.SheetWidth), sheetHeight = _mm_set1_epi32(row.SheetHeight);
    const __m128i forceAlpha = _mm_set1_epi32(int32_t(row.ForceAlpha));
    const int* sheet = reinterpret_cast<const int*>(row.Sheet);
    for (; k + 4 <= to; k += 4) {
        const __m256d kd = _mm256_add_pd(_mm256_set1_pd(double(k)), lanes);
        const __m256d u = _mm256_add_pd(u0, _mm256_mul_pd(kd, uStep));
        const __m256d v = _mm256_add_pd(v0, _mm256_mul_pd(kd, vStep));
        // A lane is inside only when 0 <= u < W and 0 <= v < H.
        const __m256d inside =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(u, zero, _CMP_GE_OQ), _mm256_cmp_pd(u, w, _CMP_LT_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, h, _CMP_LT_OQ)));
        __m128i take = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(inside), low32));
        // Out-of-range lanes may convert to any value; they are already cleared from take, and for
        // inside lanes truncation equals the floor.
        __m128i tu = _mm256_cvttpd_epi32(u);
        const __m128i tv = _mm256_cvttpd_epi32(v);
        // Mirroring maps column 0 to W - 1 and W - 1 to 0 within the W-wide region.
        if (row.MirrorX)
            tu = _mm_sub_epi32(lastColumn, tu);
        const __m128i texX = _mm_add_epi32(srcX, tu), texY = _mm_add_epi32(srcY, tv);
        // The offset texel must also lie on the sheet; lanes whose SrcX + u or SrcY + v falls off
        // it are dropped.
        take = _mm_and_si128(take, _mm_and_si128(_mm_cmpgt_epi32(texX, none), _mm_cmplt_epi32(texX, sheetWidth)));
        take = _mm_and_si128(take, _mm_and_si128(_mm_cmpgt_epi32(texY, none), _mm_cmplt_epi32(texY, sheetHeight)));
        // Four plain loads: a gather is slower on some processors. Lanes without a texel read texel 0.
        alignas(16) int32_t index[4];
        // index = texY * SheetWidth + texX, for example 3 * 100 + 7 = 307; dropped lanes are
        // masked to index 0, so each of the four loads stays within the sheet. With images capped
        // at 2^26 pixels the 32-bit product cannot overflow.
        _mm_store_si128(reinterpret_cast<__m128i*>(index),
                        _mm_and_si128(take, _mm_add_epi32(_mm_mullo_epi32(texY, sheetWidth), texX)));
        const __m128i texels = _mm_setr_epi32(sheet[index[0]], sheet[index[1]], sheet[index[2]], sheet[index[3]]);
        // Dropped lanes store 0, which has zero alpha.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + k), _mm_and_si128(take, _mm_or_si128(texels, forceAlpha)));
        // One bit per lane from the mask's sign bits. For found = 0b0110, first becomes at most k
        // + 1, and last becomes k + 31 - 29 = k + 2.
        if (const int found = _mm_movemask_ps(_mm_castsi128_ps(take))) {
            first = std::min<int64_t>(first, k + __builtin_ctz(unsigned(found)));
            // Each later group lies further right, so the latest group that found a texel always
            // holds the rightmost one.
            last = k + 31 - __builtin_clz(unsigned(found));
        }
    }
    // Fewer than four pixels remain between k and to.
    return k;
}

// Seven blend modes, each with and without tint. These are the only row-blend combinations other
// files can link to, so a new mode needs lines here.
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

// The block blend for the same seven modes, with every tint and onto-black combination:
// twenty-eight instantiations.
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

// Defined after pop_options, so it is compiled for the default target and can run before AVX2 is
// known to be present.
bool ProcessorHasAvx2() {
    // Initialises the processor data that __builtin_cpu_supports reads; this matters when the
    // check runs before static constructors have run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

} // namespace compositor

#else

namespace compositor {

// Builds that are not GCC on x86-64 report no AVX2; none of the eight-at-a-time functions above
// exist in such a build.
bool ProcessorHasAvx2() {
    return false;
}

} // namespace compositor

#endif
