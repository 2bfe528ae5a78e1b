// The set of hit counts a run takes, chosen once.
#include "keyeval/core/rowscan.h"

namespace dz::keyeval {

namespace rowscan {

namespace {
const Kernels* named(RowScan scan) {
    switch (scan) {
    case RowScan::Best: {
        static const Kernels* const best = avx512() ? avx512() : avx2() ? avx2() : popcnt() ? popcnt() : &plain();
        return best;
    }
    case RowScan::Plain: return &plain();
    case RowScan::Popcnt: return popcnt();
    case RowScan::Avx2: return avx2();
    case RowScan::Avx512: return avx512();
    }
    return nullptr;
}
}  // namespace

const Kernels& kernelsFor(RowScan scan) {
    const Kernels* k = named(scan);
    return k ? *k : plain();
}

}  // namespace rowscan

bool rowScanRuns(RowScan scan) { return rowscan::named(scan) != nullptr; }

const char* rowScanName(RowScan scan) {
    switch (scan) {
    case RowScan::Best: return rowscan::kernelsFor(scan).name;
    case RowScan::Plain: break;
    case RowScan::Popcnt: return "popcnt";
    case RowScan::Avx2: return "avx2";
    case RowScan::Avx512: return "avx512";
    }
    return "plain";
}

}  // namespace dz::keyeval
