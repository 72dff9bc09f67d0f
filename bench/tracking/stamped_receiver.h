// The benchmark's receiver window: a window on a thread of its own that counts the tracking
// records the bridge posts to it (message 1231) and those a program started with the tracking
// variable sends it (WM_COPYDATA 1100), and notes, in its procedure, when each one arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "vwin/win_types.h"

// CLOCK_MONOTONIC in nanoseconds: the clock the device program stamps its state changes with.
int64_t MonotonicNanoseconds();

class StampedReceiver {
  public:
    StampedReceiver();
    ~StampedReceiver();
    StampedReceiver(const StampedReceiver &) = delete;
    StampedReceiver &operator=(const StampedReceiver &) = delete;

    // nullptr when the window could not be made.
    HWND Handle() const { return hWnd_; }
    // Waits until count records in all have arrived; false when limit passed first.
    bool WaitForCount(uint64_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // When the latest record arrived (MonotonicNanoseconds).
    int64_t LastArrival();

  private:
    static constexpr ULONG_PTR kLocalRecordKind = 1100;
    static void Arrived(HWND hWnd, int64_t arrival);
    static LRESULT Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_, arrived_;
    bool started_ = false;
    HWND hWnd_ = nullptr;
    uint64_t count_ = 0;
    int64_t lastArrival_ = 0;
};
