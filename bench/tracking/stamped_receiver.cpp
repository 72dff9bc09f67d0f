/*
 * Runs a window on its own thread and turns each tracking record it gets into a count and an
 * arrival time. Run creates the window and pumps its messages, Procedure takes the time and
 * Arrived stores it under the mutex, waking WaitForCount on the benchmark's thread. The count is
 * never reset, so callers wait for a running total.
 */
#include "stamped_receiver.h"

#include <cstdlib>
#include <ctime>

#include "tessaro/tessaro.h"
#include "vwin/win.h"

int64_t MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

StampedReceiver::StampedReceiver() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // Once this returns hWnd_ is final, which lets Handle read it without the lock.
    ready_.wait(lock, [this] { return started_; });
}

StampedReceiver::~StampedReceiver() {
    // Closing leads to WM_DESTROY, whose quit message ends the loop in Run so the join can return.
    // With no window, Run has already returned.
    if (hWnd_ != nullptr) vwin::PostMessage(hWnd_, WM_CLOSE, 0, 0);
    thread_.join();
}

bool StampedReceiver::WaitForCount(uint64_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return count_ >= count; });
}

int64_t StampedReceiver::LastArrival() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastArrival_;
}

void StampedReceiver::Arrived(HWND hWnd, int64_t arrival) {
    // Null until Run has stored the pointer; messages handled during creation have no receiver to
    // count for.
    auto *self = reinterpret_cast<StampedReceiver *>(vwin::GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (self == nullptr) return;
    std::lock_guard<std::mutex> lock(self->mutex_);
    ++self->count_;
    self->lastArrival_ = arrival;
    self->arrived_.notify_all();
}

LRESULT StampedReceiver::Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TESSARO_WM_STATE_RECORD) {
        const int64_t arrival = MonotonicNanoseconds(); // first, so the bookkeeping is not counted
        std::free(reinterpret_cast<void *>(wParam));    // the receiver owns the copy
        Arrived(hWnd, arrival);
        return 0;
    }
    if (message == WM_COPYDATA) {
        const int64_t arrival = MonotonicNanoseconds();
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        // Data of another kind or shorter than a record is refused and leaves the count alone.
        if (data == nullptr || data->dwData != kLocalRecordKind || data->cbData < TESSARO_RECORD_SIZE)
            return FALSE;
        Arrived(hWnd, arrival);
        return TRUE;
    }
    if (message == WM_DESTROY) vwin::PostQuitMessage(0);
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

void StampedReceiver::Run() {
    static const WNDCLASS windowClass{0, Procedure, "TrackingBenchReceiver"};
    vwin::RegisterClass(&windowClass);
    HWND hWnd = vwin::CreateWindow("TrackingBenchReceiver");
    if (hWnd != nullptr) vwin::SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    {
        // Set even when creation failed, or the constructor would wait forever.
        std::lock_guard<std::mutex> lock(mutex_);
        hWnd_ = hWnd;
        started_ = true;
    }
    ready_.notify_all();
    if (hWnd == nullptr) return;
    MSG msg;
    while (vwin::GetMessage(&msg))
        vwin::DispatchMessage(&msg);
}
