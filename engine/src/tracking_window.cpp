// The tracking window: a hidden window, run on behalf of the desktop through the remote API,
// that collects the tracking records of every engine user and writes them to the remote API
// stream in the order they arrive.
#include <thread>

#include <unistd.h>

#include "internal.h"
#include "tracking_record.h"
#include "vrapi/rapi.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace kelvane {
namespace {

// The stream of the tracking run in this process, while the window runs.
std::atomic<IRAPIStream *> g_stream{nullptr};

// Looking for the window creates nothing (ExistingTracking): unloading the engine in a process
// that never tracked, for one, leaves the per-user folder as it was.
HWND SharedWindow() {
    TrackingSection *section = ExistingTracking();
    return section ? reinterpret_cast<HWND>(section->window.load()) : nullptr;
}

void PublishWindow(HWND window) {
    if (TrackingSection *section = SharedTracking()) section->window = reinterpret_cast<uintptr_t>(window);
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
    if (section == nullptr) return 0;
    g_stream = pStream;
    section->ownerProcess = static_cast<uintptr_t>(::getpid());

    // An earlier run may have left the class registered.
    vwin::UnregisterClass(kTrackingWindowClass);
    const WNDCLASS windowClass{0, EST_StateTrackWndProc, kTrackingWindowClass};
    if (!vwin::RegisterClass(&windowClass)) return 0;
    HWND window = vwin::CreateWindow(kTrackingWindowClass, "", 0, nullptr);
    if (window == nullptr) {
        vwin::UnregisterClass(kTrackingWindowClass);
        return 0;
    }
    PublishWindow(window);

    MSG msg;
    while (vwin::GetMessage(&msg)) {
        vwin::TranslateMessage(&msg);
        vwin::DispatchMessage(&msg);
    }
    PublishWindow(nullptr);
    g_stream = nullptr;
    vwin::DestroyWindow(window);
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
