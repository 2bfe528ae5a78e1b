// The row scan with the instructions of processors that have AVX2, chosen when the program runs;
// the other hit counts are the popcnt ones.
#include "keyeval/core/rowscan.h"

#if DZ_X86_VARIANTS
#include <immintrin.h>

#include <bit>

namespace dz::keyeval::rowscan {
namespace {

// For every 8-bit pattern of rows at or above the threshold, their lane numbers packed to the front.
struct CompressTable {
    alignas(32) uint32_t idx[256][8];
    CompressTable() {
        for (int b = 0; b < 256; ++b) {
            int k = 0;
            for (int l = 0; l < 8; ++l)
                if (b >> l & 1) idx[b][k++] = uint32_t(l);
            for (; k < 8; ++k) idx[b][k] = 0;
        }
    }
};
const CompressTable kCompress;

// The histogram, eight rows at a time: a nibble popcount through a table, then a one-hot nibble
// per row (hit counts 0..7; 8 is what is left) summed in a register for 15 steps.
template <bool Collect>
__attribute__((target("avx2,popcnt"))) inline size_t scanAvx2(const uint32_t* m, size_t n, uint32_t dm, int thr,
                                                               uint32_t* hist, uint32_t* cand) {
    const __m256i lut = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2,
                                         2, 3, 2, 3, 3, 4);
    const __m256i low4 = _mm256_set1_epi8(0x0F), ones8 = _mm256_set1_epi8(1), ones16 = _mm256_set1_epi16(1);
    const __m256i one32 = _mm256_set1_epi32(1), nibble = _mm256_set1_epi32(0xF), dmv = _mm256_set1_epi32(int(dm));
    const __m256i below = _mm256_set1_epi32(thr - 1), lanes8 = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i tot[8];
    for (auto& t : tot) t = _mm256_setzero_si256();
    size_t i = 0, c = 0;
    while (i + 8 <= n) {
        __m256i acc = _mm256_setzero_si256();
        for (int step = 0; step < 15 && i + 8 <= n; ++step, i += 8) {
            const __m256i v = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + i)), dmv);
            const __m256i c8 = _mm256_add_epi8(_mm256_shuffle_epi8(lut, _mm256_and_si256(v, low4)),
                                               _mm256_shuffle_epi8(lut, _mm256_and_si256(_mm256_srli_epi32(v, 4), low4)));
            const __m256i c32 = _mm256_madd_epi16(_mm256_maddubs_epi16(c8, ones8), ones16);
            acc = _mm256_add_epi32(acc, _mm256_sllv_epi32(one32, _mm256_slli_epi32(c32, 2)));
            if constexpr (Collect) {
                // The qualifying rows' numbers, packed, written 8 at a time (cand has room past n).
                const unsigned bits = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(c32, below))));
                const __m256i perm = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.idx[bits]));
                const __m256i rowsIdx = _mm256_add_epi32(_mm256_set1_epi32(int(i)), lanes8);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(cand + c), _mm256_permutevar8x32_epi32(rowsIdx, perm));
                c += size_t(std::popcount(bits));
            }
        }
        for (int h = 0; h < 8; ++h)
            tot[h] = _mm256_add_epi32(tot[h], _mm256_and_si256(_mm256_srlv_epi32(acc, _mm256_set1_epi32(4 * h)), nibble));
    }
    uint32_t counted = 0;
    for (int h = 0; h < 8; ++h) {
        alignas(32) uint32_t lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), tot[h]);
        hist[h] = lanes[0] + lanes[1] + lanes[2] + lanes[3] + lanes[4] + lanes[5] + lanes[6] + lanes[7];
        counted += hist[h];
    }
    hist[8] = uint32_t(i) - counted;
    for (; i < n; ++i) {
        const int h = hitsOf(m[i], dm);
        ++hist[h];
        if constexpr (Collect) {
            cand[c] = uint32_t(i);
            c += h >= thr;
        }
    }
    return c;
}

__attribute__((target("avx2,popcnt"))) size_t scan(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* hist,
                                                    uint32_t* cand) {
    return cand ? scanAvx2<true>(m, n, dm, thr, hist, cand) : scanAvx2<false>(m, n, dm, thr, hist, cand);
}

__attribute__((target("avx2,popcnt"))) size_t collect(const uint32_t* m, size_t n, uint32_t dm, int thr,
                                                       uint32_t* cand) {
    uint32_t hist[9];
    return scanAvx2<true>(m, n, dm, thr, hist, cand);
}

}  // namespace

const Kernels* avx2() {
    static const Kernels* const k = []() -> const Kernels* {
        const Kernels* base = popcnt();
        if (!base || !dz::runs(dz::Isa::Avx2)) return nullptr;
        static Kernels set = *base;
        set.name = "avx2";
        set.scan = scan;
        set.collect = collect;
        return &set;
    }();
    return k;
}

}  // namespace dz::keyeval::rowscan

#else
const dz::keyeval::rowscan::Kernels* dz::keyeval::rowscan::avx2() { return nullptr; }
#endif
