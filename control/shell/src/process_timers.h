// The deferred refresh's timers for the whole process: one-shot thread timers of the window
// layer (so a vwin::ManualClock steps them in tests) and the one RefreshTimers every control
// of the process shares.
#pragma once

#include "ramulo/loading/refresh_timers.h"

namespace velmora::ramulo::shell {

RefreshTimers &ProcessRefreshTimers();

} // namespace velmora::ramulo::shell
