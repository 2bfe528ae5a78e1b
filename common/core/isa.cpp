/*
 * Names each instruction set and picks the variant a multi-variant function runs: runs queries the
 * processor once through cached statics, and chooseIsa uses it to walk a best-first list, falling
 * back to Plain.
 */
#include "common/core/isa.h"

namespace dz {

const char* isaName(Isa isa) {
    switch (isa) {
    case Isa::Best: return "best";
    case Isa::Plain: return "plain";
    case Isa::Sse2: return "sse2";
    case Isa::Popcnt: return "popcnt";
    case Isa::Avx2: return "avx2";
    case Isa::Avx512Popcnt: return "avx512";
    }
    return "?";
}

bool runs(Isa isa) {
#if DZ_X86_VARIANTS
    // The comma operator runs __builtin_cpu_init before the first feature query, and the statics
    // below are initialised after it.
    static const bool popcnt = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt"));
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    switch (isa) {
    case Isa::Best:
    case Isa::Plain:
    case Isa::Sse2: return true;
    case Isa::Popcnt: return popcnt;
    case Isa::Avx2: return avx2;
    case Isa::Avx512Popcnt: return avx512;
    }
    return false;
#else
    return isa == Isa::Best || isa == Isa::Plain;
#endif
}

Isa chooseIsa(std::span<const Isa> variants, Isa asked) {
    if (asked != Isa::Best) return runs(asked) ? asked : Isa::Plain;
    for (Isa v : variants)
        if (runs(v)) return v;
    return Isa::Plain;
}

}  // namespace dz
