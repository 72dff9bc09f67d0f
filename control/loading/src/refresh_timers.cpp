// The refresh timers: pending timers, a 1000 ms delay and a 3000 ms throttle. The first
// timer-driven refresh is not throttled, however small the tick count; later ones wait 3000 ms from
// the previous timer-driven refresh.
#include "ramulo/loading/refresh_timers.h"

#include "ramulo/loading/solution_loader.h"

namespace velmora::ramulo {

void RefreshTimers::Schedule() {
    pending_.push_back(timers_.StartTimer(kDelayMs, [this] { OnExpiry(); }));
}

void RefreshTimers::OnExpiry() {
    if (!pending_.empty()) {
        timers_.KillTimer(pending_.front());
        pending_.pop_front();
    }
    if (!current_) return;
    std::uint32_t now = timers_.TickCount();
    // Until the first timer-driven refresh nothing throttles, however small the tick count.
    if (lastRefreshTick_ && static_cast<std::uint32_t>(now - *lastRefreshTick_) < kThrottleMs) return;
    lastRefreshTick_ = now;
    current_->Refresh();
    current_->RestoreSelection();
}

} // namespace velmora::ramulo
