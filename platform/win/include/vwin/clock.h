// The tick count, Sleep and the time source behind timers, replaceable in tests.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "vwin/win_types.h"

namespace vwin {

// Milliseconds since an arbitrary start, wrapping at 2^32 as a tick count does.
DWORD GetTickCount();
uint64_t GetTickCount64();
// Blocks the calling thread for at least ms milliseconds of the current time source.
void Sleep(DWORD ms);

// A time source that moves only when told to. While one exists, the tick count, Sleep and every
// thread's timers follow it: Advance wakes the sleepers and timers that became due.
// At most one exists at a time; it is meant for tests.
class ManualClock {
  public:
    explicit ManualClock(uint64_t startMs = 0);
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    void Advance(uint64_t ms);
    uint64_t Now() const;
    // Threads currently blocked in Sleep.
    int Sleepers() const;
    // Blocks until at least count threads are in Sleep (lets a test step a sleeping thread).
    void WaitForSleepers(int count) const;

    // Engine of Sleep under this clock.
    void SleepFor(uint64_t ms);

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    uint64_t now_;
    int sleepers_ = 0;
};

} // namespace vwin
