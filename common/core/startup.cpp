#include "common/core/startup.h"

#include <csignal>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// AddressSanitizer brings an allocator of its own, which takes no options.
#if defined(__SANITIZE_ADDRESS__)
#define DZ_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DZ_OWN_ALLOCATOR 1
#endif
#endif

namespace dz {

void ignoreFileSizeSignal() {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGXFSZ, &sa, nullptr);
}

bool setAllocatorOption([[maybe_unused]] int option, [[maybe_unused]] int value, [[maybe_unused]] const char* name) {
#if defined(__GLIBC__)
    if (::mallopt(option, value) == 1) return true;
    std::fprintf(stderr, "dizov: the C library refused mallopt(%s, %d); freed memory may go back to the system\n", name,
                 value);
    return false;
#else
    return true;
#endif
}

bool keepFreedMemory() {
    bool all = true;
#if defined(__GLIBC__) && !defined(DZ_OWN_ALLOCATOR)
    // By default the C library serves blocks above 128 kB from mappings of their own and hands the
    // heap's free top back at once: a run's results, tables and lists, and Qt's PDF writer's buffer
    // of some megabytes a page, were then returned to the system and faulted in again page by page
    // on the next run or page (a key of 8184 ticket forms took half a minute to print). Blocks up
    // to 32 MB (the largest threshold the library takes) come from the heap, the heap grows 16 MB
    // at a time and is trimmed only past 128 MB free; the peak stays what it was.
    all &= setAllocatorOption(M_MMAP_THRESHOLD, 32 << 20, "M_MMAP_THRESHOLD");
    all &= setAllocatorOption(M_TRIM_THRESHOLD, 128 << 20, "M_TRIM_THRESHOLD");
    all &= setAllocatorOption(M_TOP_PAD, 16 << 20, "M_TOP_PAD");
#endif
    return all;
}

}  // namespace dz
