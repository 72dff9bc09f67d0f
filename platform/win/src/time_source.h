// The current time source: the steady clock, or a ManualClock while one exists.
#pragma once

#include <cstdint>

namespace vwin::detail {

uint64_t NowMs();
// True while a ManualClock stands in: waits for timers then wait for ManualClock::Advance.
bool TimeIsManual();

} // namespace vwin::detail
