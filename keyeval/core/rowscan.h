// The hit counts of a key's rows against a draw, one set for each kind of processor behind one
// table: rowscan_plain.cpp (every processor; the only set of a DIZOV_SCALAR build, so that it is
// compiled and tested here too), rowscan_popcnt.cpp, rowscan_avx2.cpp and rowscan_avx512.cpp
// (x86-64). rowscan.cpp chooses the set a run takes. Only the runs (and their tests) include this.
#pragma once
#include "keyeval/core/evaluation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dz::keyeval::rowscan {

// The rows m[0..n) against the draw mask dm: hist[h] = rows with h hits (h = 0..8); when cand is
// set, the rows with at least thr hits into it in row order (cand has room for n + 16, for the
// stores of whole vectors). Returns their count.
using ScanFn = size_t (*)(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* hist, uint32_t* cand);
// The same rows into cand alone (their distribution is known).
using CollectFn = size_t (*)(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* cand);

struct Kernels {
    const char* name;  // "plain", "popcnt", "avx2" or "avx512"
    ScanFn scan;
    CollectFn collect;
    // The plays the rows rows[0..n) of m list in draw `line` onto hits, while it holds fewer than
    // kHitListCap (see listPlaysBy).
    void (*listPlays)(const uint32_t* m, const uint32_t* rows, size_t n, uint32_t dm, uint32_t line, bool plus, int k,
                      std::vector<Hit>& hits);
    // The sum over the rows m[0..n) of table[their hits] (table holds 32 entries).
    long long (*tableSum)(const uint32_t* m, size_t n, uint32_t dm, const int32_t* table);
};

// The sets the build and the processor have: nullptr where there is none. Each takes the one
// before it and replaces what it does better.
const Kernels& plain();
const Kernels* popcnt();
const Kernels* avx2();
const Kernels* avx512();
// The set a run takes: the processor's best, or the one named (the plain one where that one does
// not run), chosen once.
const Kernels& kernelsFor(dz::Isa scan);

// What the plain and the popcnt sets share, built into each with its own instructions: inlined
// always, so that a popcount becomes the instruction where the caller's target has it.
[[gnu::always_inline]] inline int hitsOf(uint32_t m, uint32_t dm) { return __builtin_popcount(m & dm); }

// Four tallies break the chain of increments on one slot; rows at or above the threshold are
// noted in row order when Collect is set.
template <bool Collect>
[[gnu::always_inline]] inline size_t scanRows(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* hist,
                                              uint32_t* cand) {
    uint32_t h4[4][16] = {};
    size_t c = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const int a = hitsOf(m[i], dm), b = hitsOf(m[i + 1], dm);
        const int x = hitsOf(m[i + 2], dm), y = hitsOf(m[i + 3], dm);
        ++h4[0][a];
        ++h4[1][b];
        ++h4[2][x];
        ++h4[3][y];
        if constexpr (Collect) {
            cand[c] = uint32_t(i);
            c += a >= thr;
            cand[c] = uint32_t(i + 1);
            c += b >= thr;
            cand[c] = uint32_t(i + 2);
            c += x >= thr;
            cand[c] = uint32_t(i + 3);
            c += y >= thr;
        }
    }
    for (; i < n; ++i) {
        const int a = hitsOf(m[i], dm);
        ++h4[0][a];
        if constexpr (Collect) {
            cand[c] = uint32_t(i);
            c += a >= thr;
        }
    }
    for (int h = 0; h <= 8; ++h) hist[h] = h4[0][h] + h4[1][h] + h4[2][h] + h4[3][h];
    return c;
}

[[gnu::always_inline]] inline size_t scanBody(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* hist,
                                              uint32_t* cand) {
    return cand ? scanRows<true>(m, n, dm, thr, hist, cand) : scanRows<false>(m, n, dm, thr, hist, cand);
}

// The rows at or above the threshold through a whole scan, its distribution dropped.
[[gnu::always_inline]] inline size_t collectBody(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* cand) {
    uint32_t hist[9];
    return scanRows<true>(m, n, dm, thr, hist, cand);
}

// The plays of the listed rows rows[0..n) (hitsOf(row): their hits) in a draw onto hits, while it
// holds fewer than kHitListCap: a plus play where the draw's extra number is played, and from 5 hits
// on a plain play for each other extra number ticked (k in all).
template <class HitsOf>
[[gnu::always_inline]] inline void listPlaysBy(const uint32_t* rows, size_t n, HitsOf hitsOf, uint32_t line, bool plus,
                                             int k, std::vector<Hit>& hits) {
    for (size_t j = 0; j < n && hits.size() < kHitListCap; ++j) {
        const uint32_t row = rows[j];
        const int h = hitsOf(row);
        const int plain = h > 4 ? (plus ? k - 1 : k) : 0;
        if (plus) hits.push_back({line, row, uint32_t(h), true});
        for (int p = 0; p < plain && hits.size() < kHitListCap; ++p) hits.push_back({line, row, uint32_t(h), false});
    }
}

// The hits of a row by its mask.
struct MaskHits {
    const uint32_t* m;
    uint32_t dm;
    [[gnu::always_inline]] int operator()(uint32_t row) const { return hitsOf(m[row], dm); }
};

[[gnu::always_inline]] inline void listPlaysBody(const uint32_t* m, const uint32_t* rows, size_t n, uint32_t dm,
                                                 uint32_t line, bool plus, int k, std::vector<Hit>& hits) {
    listPlaysBy(rows, n, MaskHits{m, dm}, line, plus, k, hits);
}

// Four sums, so that the loads of the table do not wait on each other.
[[gnu::always_inline]] inline long long tableSumBody(const uint32_t* m, size_t n, uint32_t dm, const int32_t* table) {
    long long a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        a0 += table[hitsOf(m[i], dm)];
        a1 += table[hitsOf(m[i + 1], dm)];
        a2 += table[hitsOf(m[i + 2], dm)];
        a3 += table[hitsOf(m[i + 3], dm)];
    }
    for (; i < n; ++i) a0 += table[hitsOf(m[i], dm)];
    return a0 + a1 + a2 + a3;
}

}  // namespace dz::keyeval::rowscan
