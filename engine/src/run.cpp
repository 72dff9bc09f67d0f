// The thread's event loop, its replaceable external-event procedures and hooks, and posting
// to another thread's context.
#include "internal.h"

using namespace kelvane;

extern "C" {

SME_API void SmeRun(void) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pContext->getExtEvent == nullptr) return;

    // One cycle per external event: internal events come first, and every internal event an
    // external one causes is delivered before the next external event is fetched.
    for (;;) {
        SME_EVENT_T *pExternal = nullptr;
        SME_EVENT_T *pEvent = TakeEvent(pContext);
        if (pEvent) {
            if (pContext->onEventCome) pContext->onEventCome(SME_EVENT_ORIGIN_INTERNAL, pEvent);
        } else {
            if (pContext->getExtEvent == nullptr) return;
            pExternal = pContext->getExtEvent();
            if (pExternal == nullptr) return;
            pExternal->origin = SME_EVENT_ORIGIN_EXTERNAL;
            if (pContext->onEventCome) pContext->onEventCome(SME_EVENT_ORIGIN_EXTERNAL, pExternal);
            pEvent = pExternal;
        }

        Deliver(pContext, pEvent);
        if (pExternal == nullptr) ReleaseEvent(pEvent);
        // Most events post nothing: the drain is called only when there is something to drain.
        if (pContext->queueHead) DrainQueue(pContext);

        // Without a delete procedure the external event belongs to whoever fetched it.
        if (pExternal && pContext->delExtEvent) {
            pContext->delExtEvent(pExternal);
            ReleaseEvent(pExternal);
        }
    }
}

SME_API void SmeSetExtEventOprProc(SME_GET_EXT_EVENT_PROC_T getExtEvent, SME_DEL_EXT_EVENT_PROC_T delExtEvent,
                                   SME_POST_THREAD_EXT_EVENT_PROC_T postThreadExtEvent) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr) return;
    pContext->getExtEvent = getExtEvent;
    pContext->delExtEvent = delExtEvent;
    pContext->postThreadExtEvent = postThreadExtEvent;
}

SME_API SME_ON_EVENT_COME_HOOK_T SmeSetOnEventComeHook(SME_ON_EVENT_COME_HOOK_T fn) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr) return nullptr;
    SME_ON_EVENT_COME_HOOK_T previous = pContext->onEventCome;
    pContext->onEventCome = fn;
    return previous;
}

SME_API SME_ON_EVENT_HANDLE_HOOK_T SmeSetOnEventHandleHook(SME_ON_EVENT_HANDLE_HOOK_T fn) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr) return nullptr;
    SME_ON_EVENT_HANDLE_HOOK_T previous = pContext->onEventHandle;
    pContext->onEventHandle = fn;
    return previous;
}

// Runs on the posting thread; touches nothing of the destination but its posting procedure.
SME_API int SmePostExtThreadEvent(int eventId, void *data, int dataSize, int tag,
                                  SME_ENGINE_CONTEXT_T *pDestContext) {
    if (pDestContext == nullptr || pDestContext->postThreadExtEvent == nullptr) return 0;
    return pDestContext->postThreadExtEvent(eventId, data, dataSize, tag, pDestContext);
}

} // extern "C"
