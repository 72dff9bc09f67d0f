// Assertions of the engine's debug builds. A failed assertion names the condition and the place
// on standard error and aborts; the release builds compile the check away entirely.
#pragma once

#include <cstdio>
#include <cstdlib>

#if KELVANE_DEBUG
#define KELVANE_ASSERT(condition)                                                                 \
    ((condition) ? (void)0                                                                        \
                 : (std::fprintf(stderr, "Kelvane: assertion failed: %s (%s:%d)\n", #condition,   \
                                 __FILE__, __LINE__),                                             \
                    std::abort()))
#else
#define KELVANE_ASSERT(condition) ((void)0)
#endif
