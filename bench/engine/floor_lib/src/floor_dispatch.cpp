// The interface floor's dispatch: the handler search up the parent chain in a state x event
// table, then the action alone or the exit path, the action, the entry path and the default
// descent, with the engine's trimming rule (at least one state left and entered on each side).
#include "floor_internal.h"

namespace floorlib {

namespace {

inline void Call(FLR_FN fn, FLR_APP_T *app, FLR_EVENT_T *event) {
    if (fn) fn(app, event);
}

// Out of line, as the engine's: internal transitions do not pay for the paths' frame.
[[gnu::noinline]] int Transition(FLR_APP_T *app, FLR_EVENT_T *event, const FLR_HANDLER_T &handler) {
    const FLR_MACHINE_T &m = *app->machine;
    int16_t exitPath[FLR_MAX_DEPTH], entryPath[FLR_MAX_DEPTH];
    int exits = 0, entries = 0;
    for (int16_t s = app->current; s != 0; s = m.parent[s]) {
        if (exits == FLR_MAX_DEPTH) return 0;
        exitPath[exits++] = s;
    }
    for (int16_t s = handler.next; s != 0; s = m.parent[s]) {
        if (entries == FLR_MAX_DEPTH) return 0;
        entryPath[entries++] = s;
    }
    while (exits > 1 && entries > 1 && exitPath[exits - 1] == entryPath[entries - 1])
        --exits, --entries;

    for (int i = 0; i < exits; ++i) {
        app->current = exitPath[i];
        Call(m.exit[exitPath[i]], app, event);
    }
    Call(handler.action, app, event);
    for (int i = entries - 1; i >= 0; --i) {
        app->current = entryPath[i];
        Call(m.entry[entryPath[i]], app, event);
    }
    int16_t state = handler.next;
    while (m.defaultChild[state] != FLR_NO_STATE) {
        state = m.defaultChild[state];
        app->current = state;
        Call(m.entry[state], app, event);
    }
    app->current = state;
    return 1;
}

} // namespace

int Dispatch(FLR_CONTEXT_T *context, FLR_EVENT_T *event, FLR_APP_T *app) {
    if (context == nullptr || event == nullptr || app == nullptr) return 0;
    const int16_t current = app->current;
    if (current == FLR_NO_STATE) return 0;
    const FLR_MACHINE_T &m = *app->machine;
    const int eventId = event->eventId;
    if (eventId < 0 || eventId >= m.eventCount) return 0;
    int16_t state = current;
    const FLR_HANDLER_T *handler;
    for (;;) {
        handler = &m.handlers[state * m.eventCount + eventId];
        if (handler->next != FLR_NO_HANDLER) break;
        if (state == 0) return 0;
        state = m.parent[state];
    }
    if (handler->next == FLR_INTERNAL) {
        Call(handler->action, app, event);
        return 1;
    }
    return Transition(app, event, *handler);
}

} // namespace floorlib

extern "C" FLR_API int FlrDispatchEvent(FLR_EVENT_T *event, FLR_APP_T *app) {
    return floorlib::Dispatch(floorlib::t_context, event, app);
}
