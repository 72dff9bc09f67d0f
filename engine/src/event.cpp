// Events: the context's fixed pool of records and the internal FIFO queue.
#include "internal.h"
#include "table_check.h"

namespace kelvane {

// Takes event records from a fixed ring of slots in the context, fills them in, links them into a
// queue and hands them in turn to the delivery rule. A slot is free while its eventId is
// SME_EVENT_INVALID, so the allocator only finds one and CreateEvent claims it by writing the
// identifier. Creating and posting use the calling thread's context, while draining uses the one
// it is given.
SME_EVENT_T *AllocPoolEvent(SME_ENGINE_CONTEXT_T *pContext) {
    if (!CheckPoolSlot(pContext)) return nullptr;
    int slot = pContext->nextPoolSlot;
    // Tries each slot once from the cursor on: with the cursor at 0 and slots 0 and 1 taken, slot
    // 2 is returned and the cursor moves to 3. A full pool leaves the cursor alone.
    for (int tried = 0; tried < SME_EVENT_POOL_SIZE; ++tried) {
        SME_EVENT_T *pEvent = &pContext->eventPool[slot];
        slot = slot + 1 == SME_EVENT_POOL_SIZE ? 0 : slot + 1;
        if (pEvent->eventId == SME_EVENT_INVALID) {
            pContext->nextPoolSlot = slot;
            return pEvent;
        }
    }
    return nullptr;
}

int DrainQueue(SME_ENGINE_CONTEXT_T *pContext) {
    if (pContext == nullptr) return 0;
    while (SME_EVENT_T *pEvent = TakeEvent(pContext)) {
        pEvent->origin = SME_EVENT_ORIGIN_INTERNAL;
        if (pContext->onEventCome) pContext->onEventCome(SME_EVENT_ORIGIN_INTERNAL, pEvent);
        Deliver(pContext, pEvent);
        // Only now, since Deliver and the handlers still read the record; a handler must not keep
        // the pointer.
        ReleaseEvent(pEvent);
    }
    return 1;
}

} // namespace kelvane

using namespace kelvane;

namespace {

SME_EVENT_T *CreateEvent(int eventId, uintptr_t data1, unsigned long data2, unsigned char broadcast,
                         SME_APP_T *destApp, uint8_t dataFormat) {
    // A record with this identifier would still look free and could be handed out twice.
    if (eventId == SME_EVENT_INVALID) return nullptr;
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr) return nullptr;
    SME_EVENT_T *pEvent = AllocPoolEvent(pContext);
    if (pEvent == nullptr) return nullptr;
    pEvent->eventId = eventId;
    pEvent->reserved = 0;
    pEvent->next = nullptr;
    pEvent->data1 = data1;
    // Keeps the low 32 bits: where long has 64, 0x100000005 becomes 5.
    pEvent->data2 = static_cast<uint32_t>(data2);
    pEvent->destApp = destApp;
    pEvent->extTag = 0;
    pEvent->origin = SME_EVENT_ORIGIN_INTERNAL;
    pEvent->broadcast = broadcast;
    pEvent->dataFormat = dataFormat;
    // A leftover 1 would end a broadcast after its first application.
    pEvent->consumed = 0;
    return pEvent;
}

} // namespace

extern "C" {

SME_API SME_EVENT_T *SmeCreateIntEvent(int eventId, unsigned long param1, unsigned long param2,
                                       unsigned char broadcastFlag, SME_APP_T *destApp) {
    return CreateEvent(eventId, param1, param2, broadcastFlag, destApp, SME_EVENT_DATA_FORMAT_INT);
}

SME_API SME_EVENT_T *SmeCreatePtrEvent(int eventId, void *data, unsigned long dataSize,
                                       unsigned char broadcastFlag, SME_APP_T *destApp) {
    return CreateEvent(eventId, reinterpret_cast<uintptr_t>(data), dataSize, broadcastFlag, destApp,
                       SME_EVENT_DATA_FORMAT_PTR);
}

SME_API int SmeDeleteEvent(SME_EVENT_T *pEvent) {
    if (pEvent == nullptr) return 0;
    ReleaseEvent(pEvent);
    return 1;
}

SME_API void SmeConsumeEvent(SME_EVENT_T *pEvent) {
    if (pEvent != nullptr) pEvent->consumed = 1;
}

SME_API int SmePostEvent(SME_EVENT_T *pEvent) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pEvent == nullptr) return 0;
    // The event must not be queued already, or this cuts off those behind it.
    pEvent->next = nullptr;
    if (pContext->queueTail == nullptr)
        pContext->queueHead = pEvent;
    else
        pContext->queueTail->next = pEvent;
    pContext->queueTail = pEvent;
    return 1;
}

} // extern "C"
