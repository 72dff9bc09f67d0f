/*
 * Runs a window on its own thread and gathers the records posted to it. Procedure, called from the
 * loop in Run, fills records_ under mutex_ and signals arrived_; the waiting methods run on the
 * test's thread and return copies.
 */
#include "vtesting/record_receiver.h"

#include <cstdlib>
#include <cstring>

#include "tessaro/tessaro.h"
#include "vwin/win.h"

std::ostream &operator<<(std::ostream &out, const TrackedRecord &record) {
    return out << "(" << record.name << ", " << record.state << ")";
}

RecordReceiver::RecordReceiver() {
    // Started in the body because thread_ is declared before the mutex and condition variables
    // that Run uses.
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return hWnd_ != nullptr; });
}

RecordReceiver::~RecordReceiver() {
    // WM_CLOSE leads through DefWindowProc to WM_DESTROY, whose quit message ends the loop; the
    // join depends on that.
    vwin::PostMessage(hWnd_, WM_CLOSE, 0, 0);
    thread_.join();
}

std::vector<TrackedRecord> RecordReceiver::WaitFor(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // On a timeout fewer than count records come back, and more may come if they arrived
    // meanwhile.
    arrived_.wait_for(lock, limit, [&] { return records_.size() >= count; });
    return records_;
}

namespace {
// Posted behind the records: when the window has it, it has had every record posted before.
constexpr UINT kFlushMessage = WM_USER + 77;
} // namespace

std::optional<std::vector<TrackedRecord>> RecordReceiver::AfterPostedSoFar() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The lock is held from here until the wait releases it, so the flush cannot be counted in
    // between. With 2 handled, the call waits for 3.
    const int wanted = flushesHandled_ + 1;
    if (!vwin::PostMessage(hWnd_, kFlushMessage, 0, 0)) return std::nullopt;
    if (!arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return flushesHandled_ >= wanted; }))
        return std::nullopt;
    return records_;
}

LRESULT RecordReceiver::Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto *self = reinterpret_cast<RecordReceiver *>(vwin::GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (message == TESSARO_WM_STATE_RECORD && self) {
        auto *block = reinterpret_cast<const char *>(wParam);
        TrackedRecord record;
        std::memcpy(&record.state, block, 4);
        // The name follows the 4 bytes of state; strnlen stops at the record's end if no null ends
        // the name.
        record.name.assign(block + 4, strnlen(block + 4, TESSARO_RECORD_SIZE - 4));
        std::free(reinterpret_cast<void *>(wParam)); // the receiver owns the copy
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->records_.push_back(record);
        self->arrived_.notify_all();
        return 0;
    }
    if (message == kFlushMessage && self) {
        std::lock_guard<std::mutex> lock(self->mutex_);
        ++self->flushesHandled_;
        self->arrived_.notify_all();
        return 0;
    }
    if (message == WM_DESTROY) vwin::PostQuitMessage(0);
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

void RecordReceiver::Run() {
    static const WNDCLASS windowClass{0, Procedure, "TrackedRecordReceiver"};
    vwin::RegisterClass(&windowClass); // a second receiver finds the class registered
    HWND hWnd = vwin::CreateWindow("TrackedRecordReceiver");
    vwin::SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    {
        // The handle is published only after the window knows its receiver, so a record posted
        // through Handle() finds self set.
        std::lock_guard<std::mutex> lock(mutex_);
        hWnd_ = hWnd;
    }
    ready_.notify_all();
    MSG msg;
    while (vwin::GetMessage(&msg))
        vwin::DispatchMessage(&msg);
}
