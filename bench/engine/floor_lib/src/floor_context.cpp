// The interface floor's thread binding, and entering and leaving a machine's configuration.
#include "floor_internal.h"

namespace floorlib {

constinit thread_local FLR_CONTEXT_T *t_context __attribute__((tls_model("initial-exec"))) = nullptr;

} // namespace floorlib

using namespace floorlib;

extern "C" {

// Frees every pool slot, empties the queue and clears the external-event procedure, so a second
// call on a context in use drops its queued events.
FLR_API int FlrInitContext(FLR_CONTEXT_T *context) {
    if (context == nullptr) return 0;
    for (FLR_EVENT_T &slot : context->pool)
        slot.eventId = -1;
    context->nextSlot = 0;
    context->head = context->tail = nullptr;
    context->getExtEvent = nullptr;
    t_context = context;
    return 1;
}

// The app must hold FLR_NO_STATE beforehand: a zeroed app counts as already active in state 0, the
// root, and is refused.
FLR_API int FlrStart(FLR_APP_T *app) {
    if (t_context == nullptr || app == nullptr || app->machine == nullptr || app->current != FLR_NO_STATE)
        return 0;
    const FLR_MACHINE_T &m = *app->machine;
    int16_t state = 0;
    // Set before the entry call, because entry functions read app->current to learn which state
    // they belong to.
    app->current = state;
    if (m.entry[state]) m.entry[state](app, nullptr);
    while (m.defaultChild[state] != FLR_NO_STATE) {
        state = m.defaultChild[state];
        app->current = state;
        if (m.entry[state]) m.entry[state](app, nullptr);
    }
    return 1;
}

FLR_API int FlrStop(FLR_APP_T *app) {
    if (t_context == nullptr || app == nullptr || app->current == FLR_NO_STATE) return 0;
    const FLR_MACHINE_T &m = *app->machine;
    // Runs from the current state outwards; the root's parent, FLR_NO_STATE, ends the walk.
    for (int16_t s = app->current; s != FLR_NO_STATE; s = m.parent[s]) {
        app->current = s;
        if (m.exit[s]) m.exit[s](app, nullptr);
    }
    app->current = FLR_NO_STATE;
    return 1;
}

} // extern "C"
