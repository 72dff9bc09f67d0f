// The counter array that ParseCommentState passes by address: four unsigned 32-bit counters
// of the line classifier's counting mode, in this order. A null address asks for strip mode.
#pragma once

#include <cstdint>

namespace velmora::ramulo {

enum LineCounterIndex : int {
    kCodeLines = 0,
    kCommentLines = 1,
    kMixedLines = 2,
    kBlankLines = 3,
    kLineCounterCount = 4,
};

using LineCounterArray = std::uint32_t[kLineCounterCount];

} // namespace velmora::ramulo
