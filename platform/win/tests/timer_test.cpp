// Timers, the tick count and Sleep under a manual clock: nothing here waits for real time.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "vwin/win.h"

namespace {

// Moves a clock by hand and then pumps the message queue, so whether a timer fires depends on the
// ticks passed alone. DispatchDue hands due messages to the timer's callback or to the window's
// procedure, which records the id for the test to compare. The last two tests block a second
// thread in GetMessage or Sleep instead and wake it by advancing the clock.
std::vector<UINT_PTR> g_fired;
void RecordTimer(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER) g_fired.push_back(id);
}

// Takes every message that is due now and dispatches it; PeekMessage never waits.
void DispatchDue() {
    MSG msg;
    while (vwin::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        vwin::DispatchMessage(&msg);
}

class Timers : public ::testing::Test {
  protected:
    void SetUp() override { g_fired.clear(); }
    // gtest builds a new fixture for each test, so each starts at tick 1000 however far the last
    // one advanced.
    vwin::ManualClock clock_{1000};
};

TEST_F(Timers, TickCountFollowsTheManualClock) {
    EXPECT_EQ(vwin::GetTickCount(), 1000u);
    clock_.Advance(250);
    EXPECT_EQ(vwin::GetTickCount(), 1250u);
    EXPECT_EQ(vwin::GetTickCount64(), 1250u);
}

TEST_F(Timers, OneShotFiresOnceWhenDue) {
    UINT_PTR id = vwin::SetOneShotTimer(nullptr, 0, 100, RecordTimer);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(vwin::MsUntilNextTimer(), 100);
    // The timer is due at tick 1100: at 1099 it must stay silent, and one more tick makes it fire.
    clock_.Advance(99);
    DispatchDue();
    EXPECT_TRUE(g_fired.empty());
    clock_.Advance(1);
    DispatchDue();
    clock_.Advance(1000);
    DispatchDue();
    EXPECT_EQ(g_fired, std::vector<UINT_PTR>{id});
    EXPECT_EQ(vwin::MsUntilNextTimer(), -1);
}

TEST_F(Timers, RepeatingTimerFiresEachIntervalUntilKilled) {
    UINT_PTR id = vwin::SetTimer(nullptr, 0, 50, RecordTimer);
    for (int i = 0; i < 3; ++i) {
        // Each interval is pumped before the next begins, so three steps must give exactly three
        // messages.
        clock_.Advance(50);
        DispatchDue();
    }
    EXPECT_EQ(g_fired.size(), 3u);
    EXPECT_TRUE(vwin::KillTimer(nullptr, id));
    clock_.Advance(500);
    DispatchDue();
    EXPECT_EQ(g_fired.size(), 3u);
    EXPECT_FALSE(vwin::KillTimer(nullptr, id));
}

TEST_F(Timers, WindowTimersReachTheProcedureAndDieWithTheWindow) {
    // Static because a lambda converts to a plain procedure pointer only when it captures nothing.
    static std::vector<WPARAM> seen;
    seen.clear();
    WNDCLASS cls{0,
                 [](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
                     if (m == WM_TIMER) seen.push_back(w);
                     return 0;
                 },
                 "TimerWindow"};
    ASSERT_TRUE(vwin::RegisterClass(&cls));
    HWND h = vwin::CreateWindow("TimerWindow");
    EXPECT_EQ(vwin::SetTimer(h, 0, 10), 0u) << "a window timer needs an id";
    EXPECT_EQ(vwin::SetTimer(h, 7, 10), 7u);
    // The restart counts 30 ms from tick 1000, so nothing comes at 1010, where the first setting
    // was due, and the timer fires once at 1030.
    EXPECT_EQ(vwin::SetTimer(h, 7, 30), 7u) << "setting it again restarts it";
    clock_.Advance(10);
    DispatchDue();
    EXPECT_TRUE(seen.empty());
    clock_.Advance(20);
    DispatchDue();
    EXPECT_EQ(seen, std::vector<WPARAM>{7});
    vwin::DestroyWindow(h);
    clock_.Advance(100);
    DispatchDue();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(vwin::SetTimer(h, 7, 10), 0u);
}

TEST_F(Timers, GetMessageWakesWhenTheClockMakesATimerDue) {
    std::atomic<UINT_PTR> fired{0};
    std::thread waiter([&] {
        UINT_PTR id = vwin::SetOneShotTimer(nullptr, 0, 500);
        MSG msg;
        if (vwin::GetMessage(&msg) > 0 && msg.message == WM_TIMER && msg.wParam == id) fired = id;
    });
    // Advancing before the waiter has set its timer leaves it due later: keep advancing.
    while (fired == 0) {
        clock_.Advance(500);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_NE(fired, 0u);
}

TEST_F(Timers, SleepReturnsOnlyWhenTheClockHasMovedFarEnough) {
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        vwin::Sleep(100);
        woke = true;
    });
    // Without this wait the clock could reach 1099 before Sleep begins. The sleep would then last
    // until 1199, the final step to 1100 would not end it, and join would hang.
    clock_.WaitForSleepers(1);
    clock_.Advance(99);
    EXPECT_FALSE(woke);
    EXPECT_EQ(clock_.Sleepers(), 1);
    clock_.Advance(1);
    sleeper.join();
    EXPECT_TRUE(woke);
}

} // namespace
