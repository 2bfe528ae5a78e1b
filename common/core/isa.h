// The instruction sets a hot loop may be built for besides the plain code every processor runs.
// A function built for several takes its variant as a parameter (by default the best this
// processor runs), so that the tests run each variant against the plain one on any processor
// that has it. A variant is an ordinary function with a target attribute, e.g.
//   DZ_TARGET_POPCNT void countPopcnt(...) { countBody(...); }   // the body always_inline
//   void countPlain(...) { countBody(...); }
// called by a switch on dz::chooseIsa(kVariants, asked).
#pragma once
#include <span>

// x86-64 builds have the variants; other processors, and builds with DIZOV_SCALAR (which compile
// only what other processors run), have the plain code alone.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DIZOV_SCALAR)
#define DZ_X86_VARIANTS 1
#define DZ_TARGET_POPCNT __attribute__((target("popcnt")))
#define DZ_TARGET_AVX2 __attribute__((target("avx2")))
#define DZ_TARGET_AVX512_POPCNT __attribute__((target("avx512f,avx512vpopcntdq")))
#else
#define DZ_X86_VARIANTS 0
#endif

namespace dz {

enum class Isa {
    Best,          // the first variant of a function's list that this processor runs
    Plain,         // no instruction beyond the processor family's baseline
    Sse2,          // SSE2 vectors (the x86-64 baseline)
    Popcnt,        // the popcount instruction
    Avx2,          // AVX2 vectors
    Avx512Popcnt,  // AVX-512 with its vector popcount
};

// Its name: "best", "plain", "sse2", "popcnt", "avx2", "avx512".
const char* isaName(Isa isa);

// Whether this processor and build run code built for isa (Best and Plain always do).
bool runs(Isa isa);

// The variant a function whose variants are listed (best first, Plain last) runs when asked for
// one: Best gives the first of the list that this processor runs; any other is run as asked where
// the processor runs it, and the plain code where it does not.
Isa chooseIsa(std::span<const Isa> variants, Isa asked);

}  // namespace dz
