// Application threads, posting external events to them, and service calls to the host's
// service window.
//
// A host thread sets its context's threadId and calls a start function; the entry function, looked
// up in the application library (its wide name converted to a UTF-8 path), resets the context with
// SmeInitEngine (the start functions only bind it), activates its applications and runs SmeRun.
// External events travel as SME_EXT_EVENT_MSG with the block in wParam through the window layer's
// thread queues; AgtEndAppThread posts WM_QUIT with the exit procedure in lParam. Child threads
// poll for the library with vwin::Sleep, so a ManualClock steps them in tests.
//
// - A block that cannot be delivered (the post or send failed, the thread or window is gone) is
//   released here by the sender; one that finds the receiving pool full ends SmeRun but is released
//   too.
// - AgtEndAppThread returns 0 (and does not assert) when the thread has ended: the quit message
//   could not be posted. AgtSendServiceCall returns 0 when the service window never got the call.
// - NULL contexts, a NULL library name, negative sizes and sizes whose block would overflow are
//   refused with 0; a block without data is zero-filled.
// - The service window and the application library are atomics: child threads read the library
//   while the first thread loads it.
// - Threads may start at the same moment: the context accessors and the memory procedures are
//   atomics, written only when they differ, and the debug allocator's list has a lock, since every
//   SmeInitEngine resets it.
#include <atomic>
#include <string>

#include "ext_event.h"
#include "internal.h"
#include "vwin/library.h"
#include "vwin/text.h"
#include "vwin/win.h"

namespace kelvane {
namespace {

// Process-wide, set by AgtStartAppThread. Atomic because child threads wait for the library
// while the first thread loads it.
std::atomic<HWND> g_serviceWnd{nullptr};
std::atomic<HMODULE> g_appLibrary{nullptr};

constexpr DWORD kChildPollMs = 100;

// Calls the library's entry function entryName with pContext, when it has one.
void CallEntry(HMODULE library, const wchar_t *entryName, SME_ENGINE_CONTEXT_T *pContext) {
    if (entryName == nullptr) return;
    const std::string name = vwin::WideToUtf8(entryName);
    auto entry = reinterpret_cast<SME_APP_ENTRY_PROC_T>(vwin::GetProcAddress(library, name.c_str()));
    if (entry != nullptr) entry(pContext);
}

} // namespace

} // namespace kelvane

using namespace kelvane;

extern "C" {

SME_API int AgtStartAppThread(HWND serviceWnd, const wchar_t *appLibrary, const wchar_t *entryName,
                              SME_ENGINE_CONTEXT_T *pContext) {
    if (pContext == nullptr || appLibrary == nullptr) return 0;
    g_serviceWnd.store(serviceWnd, std::memory_order_release);
    InitThread(pContext);
    HMODULE library = vwin::LoadLibrary(vwin::WideToUtf8(appLibrary).c_str());
    if (library == nullptr) return 0;
    g_appLibrary.store(library, std::memory_order_release);
    CallEntry(library, entryName, pContext);
    return 1;
}

SME_API int AgtStartAppChildThread(const wchar_t *entryName, SME_ENGINE_CONTEXT_T *pContext) {
    if (entryName == nullptr || pContext == nullptr) return 0;
    HMODULE library;
    while ((library = g_appLibrary.load(std::memory_order_acquire)) == nullptr)
        vwin::Sleep(kChildPollMs);
    InitThread(pContext);
    CallEntry(library, entryName, pContext);
    return 1;
}

SME_API int AgtFreeAppDll(void) {
    HMODULE library = g_appLibrary.exchange(nullptr, std::memory_order_acq_rel);
    if (library == nullptr) return 0;
    vwin::FreeLibrary(library);
    ForgetHandlerLookups(); // the library's state tables are gone; another may load at their address
    return 1;
}

SME_API int AgtEndAppThread(SME_ENGINE_CONTEXT_T *pContext, SME_EXIT_PROC_T exitProc) {
    if (pContext == nullptr || pContext->threadId == 0) return 0;
    ReportStateChange(nullptr, nullptr, SME_INVALID_STATE); // the thread-end record
    // A thread that has already ended cannot be told to leave its loop: that is a failure.
    return vwin::PostThreadMessage(pContext->threadId, WM_QUIT, 0, reinterpret_cast<LPARAM>(exitProc)) ? 1
                                                                                                       : 0;
}

SME_API int AgtPostExtEvent(int eventId, void *data, int dataSize, int tag,
                            SME_ENGINE_CONTEXT_T *pDestContext) {
    if (pDestContext == nullptr || pDestContext->threadId == 0) return 0;
    uint8_t *block = NewExtEventBlock(eventId, data, dataSize, tag);
    if (block == nullptr) return 0;
    if (!vwin::PostThreadMessage(pDestContext->threadId, SME_EXT_EVENT_MSG, reinterpret_cast<WPARAM>(block),
                                 dataSize + kExtEventHeaderSize)) {
        FreeBlock(block); // never delivered: nobody else will release it
        return 0;
    }
    return 1;
}

SME_API int AgtPostServiceCall(int serviceId, void *data, int dataSize) {
    HWND serviceWnd = g_serviceWnd.load(std::memory_order_acquire);
    if (serviceWnd == nullptr) return 0;
    uint8_t *block = NewServiceCallBlock(serviceId, data, dataSize);
    if (block == nullptr) return 0;
    if (!vwin::PostMessage(serviceWnd, SME_SERVICE_CALL_MSG, reinterpret_cast<WPARAM>(block),
                           dataSize + kServiceCallHeaderSize)) {
        FreeBlock(block);
        return 0;
    }
    return 1;
}

SME_API int AgtSendServiceCall(int serviceId, void *data, int dataSize) {
    HWND serviceWnd = g_serviceWnd.load(std::memory_order_acquire);
    if (serviceWnd == nullptr) return 0;
    uint8_t *block = NewServiceCallBlock(serviceId, data, dataSize);
    if (block == nullptr) return 0;
    if (!vwin::SendMessageChecked(serviceWnd, SME_SERVICE_CALL_MSG, reinterpret_cast<WPARAM>(block),
                                  dataSize + kServiceCallHeaderSize, nullptr)) {
        FreeBlock(block); // the service window never saw it
        return 0;
    }
    return 1;
}

SME_API int AgtEndServiceCall(void *block) {
    if (block == nullptr) return 0;
    FreeBlock(block);
    return 1;
}

} // extern "C"
