// Application threads, posting external events to them, and service calls to the host's
// service window.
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
