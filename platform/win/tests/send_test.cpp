// SendMessage within a thread, between threads, and to windows whose thread ends.
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vwin/win.h"

namespace {

// Posted messages that reached the window procedure: their wParam and the thread handling them.
struct Posted {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<WPARAM, DWORD>> seen;
} g_posted;

// The window procedure of the threads below: WM_USER answers wParam * 2 on the owner thread;
// WM_USER + 1 sends WM_USER to the window in lParam first (a send from inside a send);
// WM_USER + 2 is noted in g_posted.
std::atomic<DWORD> g_handlerThread{0};
LRESULT Answering(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 2) {
        std::lock_guard<std::mutex> lock(g_posted.mutex);
        g_posted.seen.emplace_back(wParam, vwin::GetCurrentThreadId());
        g_posted.arrived.notify_all();
        return 0;
    }
    if (message == WM_USER) {
        g_handlerThread = vwin::GetCurrentThreadId();
        return static_cast<LRESULT>(wParam * 2);
    }
    if (message == WM_USER + 1) {
        return vwin::SendMessage(reinterpret_cast<HWND>(lParam), WM_USER, wParam, 0) + 1;
    }
    return 0;
}

// A thread that owns one window and runs a message loop until told to quit.
class WindowThread {
  public:
    WindowThread() {
        std::promise<void> ready;
        thread_ = std::thread([this, &ready] {
            threadId_ = vwin::GetCurrentThreadId();
            window_ = vwin::CreateWindow("Answering");
            ready.set_value();
            MSG msg;
            while (vwin::GetMessage(&msg) > 0)
                vwin::DispatchMessage(&msg);
        });
        ready.get_future().wait();
    }
    ~WindowThread() { Stop(); }
    void Stop() {
        if (!thread_.joinable()) return;
        vwin::PostThreadMessage(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND window() const { return window_; }
    DWORD threadId() const { return threadId_; }

  private:
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

class Send : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS cls{0, Answering, "Answering"};
        vwin::RegisterClass(&cls);
    }
};

TEST_F(Send, OnTheOwnerThreadCallsTheProcedureDirectly) {
    HWND h = vwin::CreateWindow("Answering");
    EXPECT_EQ(vwin::SendMessage(h, WM_USER, 21, 0), 42);
    EXPECT_EQ(g_handlerThread, vwin::GetCurrentThreadId());
    vwin::DestroyWindow(h);
}

TEST_F(Send, FromAnotherThreadRunsOnTheOwnerAndReturnsItsResult) {
    WindowThread owner;
    LRESULT result = 0;
    EXPECT_TRUE(vwin::SendMessageChecked(owner.window(), WM_USER, 5, 0, &result));
    EXPECT_EQ(result, 10);
    EXPECT_EQ(g_handlerThread, owner.threadId());
}

TEST_F(Send, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    // This thread's window answers while this thread waits for the other thread's answer.
    HWND mine = vwin::CreateWindow("Answering");
    WindowThread other;
    EXPECT_EQ(vwin::SendMessage(other.window(), WM_USER + 1, 4, reinterpret_cast<LPARAM>(mine)), 9);
    EXPECT_EQ(g_handlerThread, vwin::GetCurrentThreadId()) << "the inner send ran on this thread";
    vwin::DestroyWindow(mine);
}

TEST_F(Send, ManySendersAreAllAnswered) {
    WindowThread owner;
    std::vector<std::thread> senders;
    std::atomic<int> right{0};
    for (int i = 0; i < 8; ++i) {
        senders.emplace_back([&, i] {
            for (int n = 0; n < 50; ++n)
                right += vwin::SendMessage(owner.window(), WM_USER, i, 0) == 2 * i;
        });
    }
    for (auto &t : senders)
        t.join();
    EXPECT_EQ(right, 8 * 50);
}

TEST_F(Send, ToAWindowWhoseThreadEndsFails) {
    WindowThread owner;
    HWND h = owner.window();
    owner.Stop();
    LRESULT result = 1;
    EXPECT_FALSE(vwin::SendMessageChecked(h, WM_USER, 1, 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(vwin::PostMessage(h, WM_USER, 0, 0));
}

// The owner waits until a message is sent to it and ends without handling it: the waiting
// sender is released with a failure instead of waiting for ever.
TEST_F(Send, APendingSendIsReleasedWhenTheOwnerEnds) {
    std::promise<HWND> made;
    std::thread owner([&] {
        int fd = vwin::QueueFd();
        made.set_value(vwin::CreateWindow("Answering"));
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, -1);
    });
    HWND h = made.get_future().get();
    LRESULT result = 1;
    EXPECT_FALSE(vwin::SendMessageChecked(h, WM_USER, 1, 0, &result));
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorNotDelivered);
    EXPECT_EQ(result, 0);
    owner.join();
}

TEST_F(Send, PostMessageReachesTheOwnerThread) {
    WindowThread owner;
    ASSERT_TRUE(vwin::PostMessage(owner.window(), WM_USER + 2, 3, 0));
    std::unique_lock<std::mutex> lock(g_posted.mutex);
    ASSERT_TRUE(
        g_posted.arrived.wait_for(lock, std::chrono::seconds(10), [] { return !g_posted.seen.empty(); }));
    EXPECT_EQ(g_posted.seen, (std::vector<std::pair<WPARAM, DWORD>>{{3, owner.threadId()}}));
    g_posted.seen.clear();
}

} // namespace
