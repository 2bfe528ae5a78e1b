// The rows at or above a threshold with the instructions of processors that have AVX-512 and its
// vector popcount, chosen when the program runs; the other hit counts are the AVX2 ones.
#include "keyeval/core/rowscan.h"

#if DZ_X86_VARIANTS
#include <immintrin.h>

#include <bit>

namespace dz::keyeval::rowscan {
namespace {

// Sixteen rows at a time: a popcount of each lane, the qualifying rows' numbers packed and stored
// 16 at a time (cand has room past n).
__attribute__((target("avx512f,avx512vpopcntdq"))) size_t collect(const uint32_t* m, size_t n, uint32_t dm, int thr,
                                                                  uint32_t* cand) {
    const __m512i dmv = _mm512_set1_epi32(int(dm)), thrv = _mm512_set1_epi32(thr), step = _mm512_set1_epi32(16);
    __m512i rows = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    size_t i = 0, c = 0;
    for (; i + 16 <= n; i += 16, rows = _mm512_add_epi32(rows, step)) {
        const __m512i hits = _mm512_popcnt_epi32(_mm512_and_si512(_mm512_loadu_si512(m + i), dmv));
        const __mmask16 at = _mm512_cmpge_epi32_mask(hits, thrv);
        _mm512_storeu_si512(cand + c, _mm512_maskz_compress_epi32(at, rows));
        c += size_t(std::popcount(unsigned(at)));
    }
    for (; i < n; ++i) {
        cand[c] = uint32_t(i);
        c += std::popcount(m[i] & dm) >= thr;
    }
    return c;
}

}  // namespace

const Kernels* avx512() {
    static const Kernels* const k = []() -> const Kernels* {
        const Kernels* base = avx2();
        if (!base || !dz::runs(dz::Isa::Avx512Popcnt)) return nullptr;
        static Kernels set = *base;
        set.name = "avx512";
        set.collect = collect;
        return &set;
    }();
    return k;
}

}  // namespace dz::keyeval::rowscan

#else
const dz::keyeval::rowscan::Kernels* dz::keyeval::rowscan::avx512() { return nullptr; }
#endif
