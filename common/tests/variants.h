// Tests run once for each variant of a function built for several instruction sets:
//   class T : public ::testing::TestWithParam<dz::Isa> {};
//   INSTANTIATE_TEST_SUITE_P(Variants, T, ::testing::ValuesIn(kVariants), dz::testing::variantName);
//   TEST_P(T, ...) { DZ_SKIP_UNLESS_RUN(GetParam()); ... }
#pragma once
#include "common/core/isa.h"

#include <gtest/gtest.h>

#include <string>

namespace dz::testing {

inline std::string variantName(const ::testing::TestParamInfo<dz::Isa>& info) { return dz::isaName(info.param); }

}  // namespace dz::testing

// A variant this processor (or build) cannot run is skipped, with the reason.
#define DZ_SKIP_UNLESS_RUN(isa)                                                                            \
    do {                                                                                                   \
        if (!dz::runs(isa)) GTEST_SKIP() << "this processor or build does not run " << dz::isaName(isa); \
    } while (0)
