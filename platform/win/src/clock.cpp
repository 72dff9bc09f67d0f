// The tick count, Sleep, and the manual time source that tests install.
#include "vwin/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "thread_queue.h"
#include "time_source.h"

namespace vwin {
namespace {

std::atomic<ManualClock *> g_manual{nullptr};
// The manual clock's time, kept apart from it: a thread that reads the time while a test
// removes its clock then reads a number, never the clock's freed members.
std::atomic<uint64_t> g_manualNow{0};

uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

namespace detail {

uint64_t NowMs() {
    return g_manual.load(std::memory_order_acquire) ? g_manualNow.load(std::memory_order_acquire)
                                                    : SteadyMs();
}

bool TimeIsManual() {
    return g_manual.load(std::memory_order_acquire) != nullptr;
}

} // namespace detail

DWORD GetTickCount() {
    return static_cast<DWORD>(detail::NowMs());
}
uint64_t GetTickCount64() {
    return detail::NowMs();
}

void Sleep(DWORD ms) {
    if (ManualClock *manual = g_manual.load(std::memory_order_acquire)) {
        manual->SleepFor(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ManualClock::ManualClock(uint64_t startMs) : now_(startMs) {
    g_manualNow.store(startMs, std::memory_order_release);
    ManualClock *expected = nullptr;
    if (!g_manual.compare_exchange_strong(expected, this)) std::abort(); // one at a time
    detail::WakeAllQueues();
}

ManualClock::~ManualClock() {
    g_manual.store(nullptr, std::memory_order_release);
    detail::WakeAllQueues();
}

void ManualClock::Advance(uint64_t ms) {
    {
        std::lock_guard lock(mutex_);
        now_ += ms;
        g_manualNow.store(now_, std::memory_order_release);
    }
    changed_.notify_all();
    detail::WakeAllQueues();
}

uint64_t ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

int ManualClock::Sleepers() const {
    std::lock_guard lock(mutex_);
    return sleepers_;
}

void ManualClock::WaitForSleepers(int count) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return sleepers_ >= count; });
}

void ManualClock::SleepFor(uint64_t ms) {
    std::unique_lock lock(mutex_);
    const uint64_t until = now_ + ms;
    ++sleepers_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return now_ >= until; });
    --sleepers_;
}

} // namespace vwin
