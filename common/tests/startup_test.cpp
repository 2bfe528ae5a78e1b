// What every program does first: the allocator policy.
#include "common/core/startup.h"

#include <gtest/gtest.h>

#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The C library takes every setting of the policy; one it refuses is named on stderr, and the
// program goes on.
TEST(Startup, AllocatorPolicyIsTakenAndARefusalIsNamed) {
    EXPECT_TRUE(dz::keepFreedMemory());
#if defined(__GLIBC__)
    ::testing::internal::CaptureStderr();
    // past the largest size the library's fast bins take
    const bool taken = dz::setAllocatorOption(M_MXFAST, 1 << 30, "M_MXFAST");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(taken);
    EXPECT_NE(said.find("mallopt(M_MXFAST, 1073741824)"), std::string::npos) << said;
    EXPECT_TRUE(dz::keepFreedMemory());
#endif
}
