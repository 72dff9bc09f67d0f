// Engine-internal operations shared by the engine's source files. Nothing here is exported.
#pragma once

#include <atomic>

#include "sme.h"

namespace kelvane {

// The thread-local slot, the slot reader and the process-wide getter (context.cpp); read them
// through CurrentContext. The getter is atomic: threads that start at the same moment install
// it while running threads read it. Relaxed order suffices, since it only ever changes from
// none to the slot reader, and a thread that has not installed it yet has no context either.
using ContextGetter = SME_ENGINE_CONTEXT_T *(*)();
extern constinit thread_local SME_ENGINE_CONTEXT_T *t_context __attribute__((tls_model("initial-exec")));
extern std::atomic<ContextGetter> g_getContext;
SME_ENGINE_CONTEXT_T *ReadSlot();

// The engine context bound to the calling thread, or nullptr. Inline, because every engine call
// asks for it. The getter is only ever none or the slot reader, and the slot is written only
// through the setter installed with it, so until the first thread initialisation the slot is
// null just as the missing getter would answer: reading the slot directly gives the getter's
// answer without loading and comparing the getter on every call.
inline SME_ENGINE_CONTEXT_T *CurrentContext() {
    return t_context;
}

// Binds pContext to the calling thread and installs the thread defaults: the steps shared by
// SmeInitEngine and the thread start functions.
void InitThread(SME_ENGINE_CONTEXT_T *pContext);

// Removes and returns the first event of the context's internal queue. Inline: the run loop and
// the drain take every internal event through it.
inline SME_EVENT_T *TakeEvent(SME_ENGINE_CONTEXT_T *pContext) {
    SME_EVENT_T *pEvent = pContext->queueHead;
    if (pEvent == nullptr) return nullptr;
    pContext->queueHead = pEvent->next;
    if (pContext->queueHead == nullptr) pContext->queueTail = nullptr;
    return pEvent;
}

// Returns the event's slot to the pool: SmeDeleteEvent's work, for the engine's own callers, who
// would otherwise reach it through the exported name's indirection.
inline void ReleaseEvent(SME_EVENT_T *pEvent) {
    pEvent->eventId = SME_EVENT_INVALID;
}

// Delivers every queued event of the context, including those posted meanwhile. 0 for nullptr.
int DrainQueue(SME_ENGINE_CONTEXT_T *pContext);

// Makes every thread forget the handler lookups it remembered (dispatch.cpp). Called wherever
// state tables may change identity: engine initialisation and unloading an application library.
void ForgetHandlerLookups();

// Applies the delivery rule (destination, focus, or broadcast) to one event. 0 for nullptr.
int Deliver(SME_ENGINE_CONTEXT_T *pContext, SME_EVENT_T *pEvent);

// Fills a free pool slot of the context; nullptr when the pool is exhausted.
SME_EVENT_T *AllocPoolEvent(SME_ENGINE_CONTEXT_T *pContext);

// The state-change report: every change of an application's state (and a thread's end, with a
// null application) passes through here. Returns nonzero when the report was handed on. The
// release builds report nothing, so there it is inline and every call compiles away.
#if KELVANE_DEBUG
int ReportStateChange(SME_EVENT_T *pEvent, SME_APP_T *pApp, SME_STATE_T newState);
#else
inline int ReportStateChange(SME_EVENT_T *, SME_APP_T *, SME_STATE_T) {
    return 1;
}
#endif

} // namespace kelvane
