// What every program of the suite does before anything else.
#pragma once

namespace dz {

// A file-size limit (ulimit -f) must make a write fail with its message, not kill the program
// mid-save: the signal it raises is ignored, so the write returns EFBIG instead. Every main()
// calls this on its first line, before any window or file exists.
void ignoreFileSizeSignal();

// The suite's one allocator policy: memory a run frees is kept for the next run, not handed back
// to the system and faulted in again page by page (see startup.cpp for the settings). Every
// main() calls this before anything else. A setting the C library refuses is named on stderr and
// the program goes on (only its speed suffers); false then. Builds with AddressSanitizer, whose
// allocator takes no settings, set none.
bool keepFreedMemory();

// One option of the C library's allocator (mallopt); a refusal is named on stderr. False when refused.
bool setAllocatorOption(int option, int value, const char* name);

}  // namespace dz
