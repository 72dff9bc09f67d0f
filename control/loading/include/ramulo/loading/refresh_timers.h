// The deferred refresh: an added or removed project item starts a one-shot timer of 1000 ms;
// when a timer runs out, the current control refreshes its tree, at most once per 3000 ms.
// One RefreshTimers serves the whole process (the control shell keeps it): the pending timers,
// the time of the last timer-driven refresh and the control that last created its tree window
// are process-wide.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace velmora::ramulo {

// One-shot timers and a millisecond tick count; the window layer provides them, tests replace them.
class TimerService {
  public:
    virtual ~TimerService() = default;
    virtual std::uint32_t TickCount() const = 0;
    // Calls onExpiry once, from the message loop, after `milliseconds`, unless killed first.
    virtual std::uint32_t StartTimer(std::uint32_t milliseconds, std::function<void()> onExpiry) = 0;
    virtual void KillTimer(std::uint32_t id) = 0;
};

class SolutionLoader;

class RefreshTimers {
  public:
    static constexpr std::uint32_t kDelayMs = 1000;
    static constexpr std::uint32_t kThrottleMs = 3000;

    explicit RefreshTimers(TimerService &timers) : timers_(timers) {}

    // The control that last created its tree window; timer-driven refreshes reach only it.
    void SetCurrent(SolutionLoader *loader) { current_ = loader; }
    // A control going away stops being current.
    void Forget(SolutionLoader *loader) {
        if (current_ == loader) current_ = nullptr;
    }
    void Schedule();
    std::size_t Pending() const { return pending_.size(); }

  private:
    void OnExpiry();

    TimerService &timers_;
    std::deque<std::uint32_t> pending_;
    std::optional<std::uint32_t> lastRefreshTick_;
    SolutionLoader *current_ = nullptr;
};

} // namespace velmora::ramulo
