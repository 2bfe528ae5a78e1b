// The hit counts as plain code, for processors without the popcount instruction (and for builds
// with DIZOV_SCALAR): the set every processor runs and the tests hold the others to.
#include "keyeval/core/rowscan.h"

namespace dz::keyeval::rowscan {
namespace {

size_t scan(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* hist, uint32_t* cand) {
    return scanBody(m, n, dm, thr, hist, cand);
}

size_t collect(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* cand) {
    return collectBody(m, n, dm, thr, cand);
}

void listPlays(const uint32_t* m, const uint32_t* rows, size_t n, uint32_t dm, uint32_t line, bool plus, int k,
               std::vector<Hit>& hits) {
    listPlaysBody(m, rows, n, dm, line, plus, k, hits);
}

long long tableSum(const uint32_t* m, size_t n, uint32_t dm, const int32_t* table) {
    return tableSumBody(m, n, dm, table);
}

}  // namespace

const Kernels& plain() {
    static const Kernels k{"plain", scan, collect, listPlays, tableSum};
    return k;
}

}  // namespace dz::keyeval::rowscan
