// The tracking window: a hidden window, run on behalf of the desktop through the remote API,
// that collects the tracking records of every engine user and writes them to the remote API
// stream in the order they arrive.
//
// One tracking run per process at a time. A second TessaroFuncCall (a desktop that reconnects
// after a crash, say) takes over: it tells the running window's thread to quit, waits until that
// run has stopped writing to its stream and has removed its window and class, and only then
// starts its own window with its own stream. When the running one does not end in time (its
// thread stuck writing to a stream nobody reads), the new call fails instead; either way no
// window ever writes to a stream whose call has returned.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "internal.h"
#include "tracking_record.h"
#include "vrapi/rapi.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace kelvane {
namespace {

// The stream of the tracking run in this process, while the window runs. Only the run's own
// thread writes it and reads it (in the window procedure).
std::atomic<IRAPIStream *> g_stream{nullptr};

// The tracking run of this process: whether one runs, and the thread whose loop runs it.
struct TrackingRun {
    std::mutex mutex;
    std::condition_variable ended;
    bool running = false;
    DWORD thread = 0;
};
TrackingRun &Run() {
    static TrackingRun *run = new TrackingRun; // used by connection threads up to the exit
    return *run;
}
constexpr auto kTakeOverWait = std::chrono::seconds(5);

// Makes the calling thread the process's tracking run, ending an earlier run first. False when
// the earlier run did not end in time.
bool ClaimTrackingRun() {
    TrackingRun &run = Run();
    std::unique_lock<std::mutex> lock(run.mutex);
    const auto giveUp = std::chrono::steady_clock::now() + kTakeOverWait;
    while (run.running) {
        // Posting does not wait for the other thread, so it is safe under the lock.
        vwin::PostThreadMessage(run.thread, WM_QUIT, 0, 0);
        if (run.ended.wait_until(lock, giveUp) == std::cv_status::timeout && run.running) return false;
    }
    run.running = true;
    run.thread = vwin::GetCurrentThreadId();
    return true;
}

void EndTrackingRun() {
    TrackingRun &run = Run();
    {
        std::lock_guard<std::mutex> lock(run.mutex);
        run.running = false;
        run.thread = 0;
    }
    run.ended.notify_all();
}

// Looking for the window creates nothing (ExistingTracking): unloading the engine in a process
// that never tracked, for one, leaves the per-user folder as it was.
HWND SharedWindow() {
    TrackingSection *section = ExistingTracking();
    return section ? reinterpret_cast<HWND>(section->window.load()) : nullptr;
}

void PublishWindow(HWND window) {
    if (TrackingSection *section = SharedTracking()) section->window = reinterpret_cast<uintptr_t>(window);
}

// Clears the published window only while it is still this run's.
void WithdrawWindow(HWND window) {
    if (TrackingSection *section = SharedTracking()) {
        uintptr_t mine = reinterpret_cast<uintptr_t>(window);
        section->window.compare_exchange_strong(mine, 0);
    }
}

// Tells the tracking window to end its loop. False when it could not be told.
bool EndTrackingWindow(HWND window) {
    if (vwin::HandleProcessId(window) == static_cast<uint32_t>(::getpid()))
        return vwin::SendMessageChecked(window, WM_DESTROY, 0, 0, nullptr);
    COPYDATASTRUCT end{kEndTrackingCopyDataId, 0, nullptr};
    return vwin::SendMessageChecked(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&end), nullptr);
}

// When a process unloads the engine while a tracking window exists, tracking ends. By then the
// unloading thread's window-layer state may be gone, so a thread of its own tells the window.
struct EndTrackingOnUnload {
    ~EndTrackingOnUnload() {
        if (HWND window = SharedWindow())
            std::thread([window] {
                if (vwin::IsWindow(window)) EndTrackingWindow(window);
            }).join();
    }
} g_endTrackingOnUnload;

} // namespace
} // namespace kelvane

using namespace kelvane;

extern "C" {

SME_API LRESULT EST_StateTrackWndProc(HWND /*hWnd*/, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
    if (message == WM_DESTROY) {
        vwin::PostQuitMessage(0);
        return 1;
    }
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        if (data && data->dwData == kEndTrackingCopyDataId && data->cbData == 0) {
            vwin::PostQuitMessage(0); // WM_DESTROY sent from another process
            return 1;
        }
        // A record comes from another process: never read past what it sent.
        if (data == nullptr || data->lpData == nullptr || data->cbData < kTrackingRecordSize) return 0;
        if (IRAPIStream *stream = g_stream.load()) {
            DWORD written = 0;
            if (FAILED(stream->lpVtbl->Write(stream, data->lpData, kTrackingRecordSize, &written))) return 0;
        }
        return 1;
    }
    return 1;
}

SME_API HRESULT TessaroFuncCall(DWORD /*cbInput*/, BYTE * /*pInput*/, DWORD * /*pcbOutput*/,
                                BYTE ** /*ppOutput*/, struct IRAPIStream *pStream) {
    TrackingSection *section = SharedTracking();
    if (section == nullptr || pStream == nullptr) return 0;
    if (!ClaimTrackingRun()) return 0;

    // An earlier run of another thread may have left the class registered.
    vwin::UnregisterClass(kTrackingWindowClass);
    const WNDCLASS windowClass{0, EST_StateTrackWndProc, kTrackingWindowClass};
    HWND window = nullptr;
    if (vwin::RegisterClass(&windowClass)) window = vwin::CreateWindow(kTrackingWindowClass, "", 0, nullptr);
    if (window == nullptr) {
        vwin::UnregisterClass(kTrackingWindowClass);
        EndTrackingRun();
        return 0;
    }
    g_stream = pStream;
    section->ownerProcess = static_cast<uintptr_t>(::getpid());
    PublishWindow(window);

    MSG msg;
    while (vwin::GetMessage(&msg)) {
        vwin::TranslateMessage(&msg);
        vwin::DispatchMessage(&msg);
    }
    WithdrawWindow(window);
    g_stream = nullptr;
    vwin::DestroyWindow(window);
    vwin::UnregisterClass(kTrackingWindowClass);
    EndTrackingRun();
    return 1;
}

SME_API HRESULT EvcEndStateTrackFuncCall(DWORD /*cbInput*/, BYTE * /*pInput*/, DWORD * /*pcbOutput*/,
                                         BYTE ** /*ppOutput*/, struct IRAPIStream * /*pStream*/) {
    HWND window = SharedWindow();
    if (window == nullptr || !EndTrackingWindow(window)) return 1;
    // Wait for the window's loop to end; a handle whose window is gone no longer counts.
    while ((window = SharedWindow()) != nullptr && vwin::IsWindow(window)) {
        vwin::Sleep(1000);
        vwin::UnregisterClass(kTrackingWindowClass);
    }
    return 1;
}

} // extern "C"
