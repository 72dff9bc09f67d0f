// Heap allocations made in this process. Linking VelmoraAllocationCounter replaces malloc,
// calloc and realloc (operator new goes through malloc) with versions that count each call, so
// it goes only into test and benchmark programs that measure allocations, and never into a
// sanitizer build (the sanitizers' runtimes own malloc).
#pragma once

#include <cstdint>

namespace vtesting {

uint64_t AllocationCount();

} // namespace vtesting
