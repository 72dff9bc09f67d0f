// The default external-event procedures: external events arrive as blocks in the thread's
// message queue (message SME_EXT_EVENT_MSG), and the quit message ends the run loop.
#include <cstdint>

#include "ext_event.h"
#include "internal.h"
#include "vwin/win.h"

namespace kelvane {
namespace {

// Waits for the thread's next external event, dispatching every other message to its window
// meanwhile. nullptr (which ends SmeRun) for the quit message, after its exit procedure ran.
SME_EVENT_T *DefaultGetExtEvent() {
    for (;;) {
        MSG msg;
        const BOOL got = vwin::GetMessage(&msg);
        if (got < 0) return nullptr;
        if (got == 0) {
            if (msg.lParam != 0) {
                unsigned long exitCode = static_cast<unsigned long>(msg.wParam);
                reinterpret_cast<SME_EXIT_PROC_T>(msg.lParam)(&exitCode);
            }
            return nullptr;
        }
        if (msg.message == SME_EXT_EVENT_MSG && msg.wParam != 0) {
            uint8_t *block = reinterpret_cast<uint8_t *>(msg.wParam);
            SME_EVENT_T *pEvent = EventFromExtBlock(block);
            // A full pool ends the loop; the block that found no slot is released.
            if (pEvent == nullptr) FreeBlock(block);
            return pEvent;
        }
        vwin::DispatchMessage(&msg);
    }
}

// The block sits just before the event's data.
void DefaultDelExtEvent(SME_EVENT_T *pEvent) {
    if (pEvent == nullptr || pEvent->data1 == static_cast<uintptr_t>(kExtEventHeaderSize)) return;
    FreeBlock(reinterpret_cast<uint8_t *>(pEvent->data1 - kExtEventHeaderSize));
}

} // namespace

void InstallDefaultExtEventProcs(SME_ENGINE_CONTEXT_T *pContext) {
    pContext->getExtEvent = DefaultGetExtEvent;
    pContext->delExtEvent = DefaultDelExtEvent;
    pContext->postThreadExtEvent = AgtPostExtEvent;
}

} // namespace kelvane
