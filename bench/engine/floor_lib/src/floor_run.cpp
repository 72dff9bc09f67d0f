// The run-loop floor: the engine's run-loop semantics written by hand. Event records come from
// the context's pool of 8 (rotating free-slot search), internal events wait in a FIFO queue
// linked through the records, and every internal event is delivered before the next external
// one is fetched.
#include "floor_internal.h"

using namespace floorlib;

namespace {

FLR_EVENT_T *Take(FLR_CONTEXT_T *context) {
    FLR_EVENT_T *event = context->head;
    if (event == nullptr) return nullptr;
    context->head = event->next;
    if (context->head == nullptr) context->tail = nullptr;
    return event;
}

void Drain(FLR_CONTEXT_T *context) {
    while (FLR_EVENT_T *event = Take(context)) {
        if (event->dest) Dispatch(context, event, event->dest);
        event->eventId = -1;
    }
}

} // namespace

extern "C" {

FLR_API FLR_EVENT_T *FlrCreateEvent(int eventId, FLR_APP_T *dest) {
    FLR_CONTEXT_T *context = t_context;
    if (context == nullptr || eventId < 0) return nullptr;
    int slot = context->nextSlot;
    for (int tried = 0; tried < FLR_POOL_SIZE; ++tried) {
        FLR_EVENT_T *event = &context->pool[slot];
        slot = slot + 1 == FLR_POOL_SIZE ? 0 : slot + 1;
        if (event->eventId == -1) {
            context->nextSlot = slot;
            event->eventId = eventId;
            event->next = nullptr;
            event->dest = dest;
            return event;
        }
    }
    return nullptr;
}

FLR_API int FlrDeleteEvent(FLR_EVENT_T *event) {
    if (event == nullptr) return 0;
    event->eventId = -1;
    return 1;
}

FLR_API int FlrPostEvent(FLR_EVENT_T *event) {
    FLR_CONTEXT_T *context = t_context;
    if (context == nullptr || event == nullptr) return 0;
    event->next = nullptr;
    if (context->tail == nullptr)
        context->head = event;
    else
        context->tail->next = event;
    context->tail = event;
    return 1;
}

FLR_API void FlrSetExtEventProc(FLR_GET_EXT_EVENT_T getExtEvent) {
    if (t_context) t_context->getExtEvent = getExtEvent;
}

FLR_API void FlrRun(void) {
    FLR_CONTEXT_T *context = t_context;
    if (context == nullptr || context->getExtEvent == nullptr) return;
    for (;;) {
        Drain(context);
        FLR_EVENT_T *external = context->getExtEvent();
        if (external == nullptr) return;
        if (external->dest) Dispatch(context, external, external->dest);
        Drain(context);
        external->eventId = -1;
    }
}

} // extern "C"
