// The set of hit counts a run takes, chosen once.
#include "keyeval/core/rowscan.h"

namespace dz::keyeval::rowscan {

const Kernels& kernelsFor(dz::Isa isa) {
    static const dz::Isa best = dz::chooseIsa(kRowScanVariants, dz::Isa::Best);
    const Kernels* k = nullptr;
    switch (isa == dz::Isa::Best ? best : isa) {
    case dz::Isa::Avx512Popcnt: k = avx512(); break;
    case dz::Isa::Avx2: k = avx2(); break;
    case dz::Isa::Popcnt: k = popcnt(); break;
    default: break;
    }
    return k ? *k : plain();
}

}  // namespace dz::keyeval::rowscan
