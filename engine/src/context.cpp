// Thread binding of the engine context and engine initialisation.
#include "engine_memory.h"
#include "internal.h"

namespace kelvane {
namespace {

// The per-thread slot. It lives as long as the library is loaded, as the engine requires.
thread_local SME_ENGINE_CONTEXT_T *t_context = nullptr;

SME_ENGINE_CONTEXT_T *GetSlot() { return t_context; }
void SetSlot(SME_ENGINE_CONTEXT_T *pContext) { t_context = pContext; }

// The process-wide getter and setter. Until the first thread initialisation installs them, every
// engine call behaves as on a thread without a context.
using ContextGetter = SME_ENGINE_CONTEXT_T *(*)();
using ContextSetter = void (*)(SME_ENGINE_CONTEXT_T *);
ContextGetter g_getContext = nullptr;
ContextSetter g_setContext = nullptr;

void ResetContext(SME_ENGINE_CONTEXT_T *pContext) {
    pContext->activeApps = nullptr;
    pContext->focusApp = nullptr;
    pContext->queueHead = nullptr;
    pContext->queueTail = nullptr;
    pContext->onEventCome = nullptr;
    pContext->onEventHandle = nullptr;
    for (SME_EVENT_T &slot : pContext->eventPool) slot.eventId = SME_EVENT_INVALID;
    pContext->nextPoolSlot = 0;
}

} // namespace

SME_ENGINE_CONTEXT_T *CurrentContext() { return g_getContext ? g_getContext() : nullptr; }

void InitThread(SME_ENGINE_CONTEXT_T *pContext) {
    g_getContext = GetSlot;
    g_setContext = SetSlot;
    g_setContext(pContext);
    InstallDefaultMemoryProcs();
}

} // namespace kelvane

using namespace kelvane;

extern "C" SME_API int SmeInitEngine(SME_ENGINE_CONTEXT_T *pContext) {
    if (pContext == nullptr) return 0;
    InitThread(pContext);
    ResetContext(pContext);
    SmeDbgInit(); // releases every block the debug allocator still tracks, process-wide
    return 1;
}
