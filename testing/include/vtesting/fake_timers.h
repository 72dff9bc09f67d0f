// Timers on a clock that moves only when the test says so.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

#include "ramulo/loading/refresh_timers.h"

namespace velmora::ramulo::testing {

class FakeTimers : public TimerService {
  public:
    explicit FakeTimers(std::uint32_t startTick = 50000) : now_(startTick) {}

    std::uint32_t TickCount() const override { return now_; }
    std::uint32_t StartTimer(std::uint32_t milliseconds, std::function<void()> onExpiry) override {
        std::uint32_t id = ++lastId_;
        timers_[id] = Timer{now_ + milliseconds, std::move(onExpiry)};
        return id;
    }
    void KillTimer(std::uint32_t id) override {
        timers_.erase(id);
        ++kills;
    }

    // Moves the clock on and runs every timer that falls due, earliest first, each once.
    void Advance(std::uint32_t milliseconds) {
        std::uint32_t end = now_ + milliseconds;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= end && (due == timers_.end() || it->second.due < due->second.due))
                    due = it;
            if (due == timers_.end()) break;
            now_ = std::max(now_, due->second.due);
            std::function<void()> run = std::move(due->second.onExpiry);
            due->second.onExpiry = nullptr;
            due->second.due = UINT32_MAX; // fired; stays until killed, as a one-shot window timer would
            if (run) run();
        }
        now_ = end;
    }
    std::size_t Running() const {
        std::size_t count = 0;
        for (const auto &[id, timer] : timers_)
            count += timer.onExpiry ? 1 : 0;
        return count;
    }

    int kills = 0;

  private:
    struct Timer {
        std::uint32_t due;
        std::function<void()> onExpiry;
    };
    std::uint32_t now_;
    std::uint32_t lastId_ = 0;
    std::map<std::uint32_t, Timer> timers_;
};

} // namespace velmora::ramulo::testing
