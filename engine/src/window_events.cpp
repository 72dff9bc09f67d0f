// Window events: external event blocks sent or posted to a window of a thread that runs the
// window system's message loop instead of SmeRun. The engine's hook on that window turns each
// block into an event, delivers it in the window's thread, then lets the window see the message.
//
// - The hook lets the window's own procedure see SME_EXT_EVENT_MSG before the event's block is
//   released, so the procedure may still read it. A block that reaches a hooked window of a thread
//   without an engine context is released unread.
// - MfcHookWnd on the window the engine already hooks returns 1; on another window, while one is
//   hooked, 0: the engine's single hook serves one window, and it is free again once that window is
//   destroyed. The hook map is locked, since windows of different threads are hooked at once.
#include <cstdint>

#include "ext_event.h"
#include "internal.h"
#include "subclass_wnd.h"
#include "vwin/win.h"

namespace kelvane {
namespace {

class CEgnSubclassWnd : public CSubclassWnd {
  public:
    LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != SME_EXT_EVENT_MSG || wParam == 0)
            return CSubclassWnd::WindowProc(hWnd, message, wParam, lParam);

        uint8_t *block = reinterpret_cast<uint8_t *>(wParam);
        SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
        SME_EVENT_T *pEvent = pContext ? EventFromExtBlock(block) : nullptr;
        if (pEvent != nullptr) {
            if (pContext->onEventCome) pContext->onEventCome(SME_EVENT_ORIGIN_EXTERNAL, pEvent);
            Deliver(pContext, pEvent);
            DrainQueue(pContext);
        }
        // The window's own procedure sees the message while the block is still there.
        LRESULT result = CSubclassWnd::WindowProc(hWnd, message, wParam, lParam);
        if (pEvent == nullptr) {
            FreeBlock(block); // no context or no free pool slot: the block is dropped, not leaked
        } else if (pContext->delExtEvent) {
            pContext->delExtEvent(pEvent);
            SmeDeleteEvent(pEvent);
        }
        return result;
    }
};

// The engine's one hook object; it hooks one window at a time.
CEgnSubclassWnd g_engineHook;

LRESULT PostBlock(uint8_t *block, int dataSize, HWND hWnd) {
    if (block == nullptr) return 0;
    if (!vwin::PostMessage(hWnd, SME_EXT_EVENT_MSG, reinterpret_cast<WPARAM>(block),
                           dataSize + kExtEventHeaderSize)) {
        FreeBlock(block); // never delivered
        return 0;
    }
    return 1;
}

LRESULT SendBlock(uint8_t *block, int dataSize, HWND hWnd) {
    if (block == nullptr) return 0;
    LRESULT result = 0;
    if (!vwin::SendMessageChecked(hWnd, SME_EXT_EVENT_MSG, reinterpret_cast<WPARAM>(block),
                                  dataSize + kExtEventHeaderSize, &result)) {
        FreeBlock(block); // the window's thread never saw it
        return 0;
    }
    return result;
}

} // namespace

} // namespace kelvane

using namespace kelvane;

extern "C" {

SME_API int MfcHookWnd(HWND hWnd) {
    if (hWnd == nullptr || vwin::GetWindowThreadProcessId(hWnd, nullptr) == 0) return 0;
    if (g_engineHook.HookedWindow() == hWnd) return 1;
    // The engine's hook serves one window: another window is refused while it is in use.
    if (g_engineHook.HookedWindow() != nullptr) return 0;
    return g_engineHook.HookWindow(hWnd) ? 1 : 0;
}

SME_API LRESULT MfcPostExtPtrEventToWnd(int eventId, void *data, int dataSize, int tag, HWND hWnd) {
    return PostBlock(NewExtEventBlock(eventId, data, dataSize, tag), dataSize, hWnd);
}

SME_API LRESULT MfcSendExtPtrEventToWnd(int eventId, void *data, int dataSize, int tag, HWND hWnd) {
    return SendBlock(NewExtEventBlock(eventId, data, dataSize, tag), dataSize, hWnd);
}

SME_API LRESULT MfcPostExtIntEventToWnd(int eventId, int param1, int param2, int tag, HWND hWnd) {
    const int32_t params[2] = {param1, param2};
    return MfcPostExtPtrEventToWnd(eventId, const_cast<int32_t *>(params), sizeof params, tag, hWnd);
}

SME_API LRESULT MfcSendExtIntEventToWnd(int eventId, int param1, int param2, int tag, HWND hWnd) {
    const int32_t params[2] = {param1, param2};
    return MfcSendExtPtrEventToWnd(eventId, const_cast<int32_t *>(params), sizeof params, tag, hWnd);
}

} // extern "C"
