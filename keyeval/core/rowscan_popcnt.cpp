// The hit counts of the plain set built with the processor's popcount instruction, chosen when the
// program runs.
#include "keyeval/core/rowscan.h"

#if DZ_X86_VARIANTS

namespace dz::keyeval::rowscan {
namespace {

// The shared scan body built for the popcnt target, so hitsOf's builtin becomes the single
// instruction; the four functions here differ from the plain set only in that target.
__attribute__((target("popcnt"))) size_t scan(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* hist,
                                               uint32_t* cand) {
    return scanBody(m, n, dm, thr, hist, cand);
}

__attribute__((target("popcnt"))) size_t collect(const uint32_t* m, size_t n, uint32_t dm, int thr, uint32_t* cand) {
    return collectBody(m, n, dm, thr, cand);
}

__attribute__((target("popcnt"))) void listPlays(const uint32_t* m, const uint32_t* rows, size_t n, uint32_t dm,
                                                  uint32_t line, bool plus, int k, std::vector<Hit>& hits) {
    listPlaysBody(m, rows, n, dm, line, plus, k, hits);
}

__attribute__((target("popcnt"))) long long tableSum(const uint32_t* m, size_t n, uint32_t dm, const int32_t* table) {
    return tableSumBody(m, n, dm, table);
}

}  // namespace

const Kernels* popcnt() {
    static const Kernels* const k = []() -> const Kernels* {
        // Returns nullptr when the processor lacks the instruction; avx2() builds on this set, so
        // it is then absent too.
        if (!dz::runs(dz::Isa::Popcnt)) return nullptr;
        // Built once within the once-run lambda; its address stays valid for the whole run.
        static const Kernels set{"popcnt", scan, collect, listPlays, tableSum};
        return &set;
    }();
    return k;
}

}  // namespace dz::keyeval::rowscan

#else
// Without x86 variants there is no popcnt set, so kernelsFor falls back to the plain one.
const dz::keyeval::rowscan::Kernels* dz::keyeval::rowscan::popcnt() { return nullptr; }
#endif
