// Heap allocations made in this process: the benchmark binary replaces malloc, calloc and realloc
// (operator new goes through malloc) with versions that count each call.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

} // namespace bench
