// A plain reading of the engine's dispatch rules over the engine's own generated tables: the
// linear handler search up the parent chain, then for a transition both paths built up to the
// root, their common outer part dropped (keeping one state on each side), the exits, the
// action, the entries and the default descent. Nothing is remembered between events: this is
// what the engine's per-thread memory of lookups is measured against.
#include "floor_internal.h"

namespace {

const SME_HANDLER_ENTRY_T *Search(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state,
                                  SME_EVENT_ID_T eventId) {
    for (;;) {
        const SME_STATE_TREE_ENTRY_T &entry = tree[state];
        for (const SME_HANDLER_ENTRY_T *h = entry.handlers + 2; h->eventId != SME_EVENT_INVALID; ++h)
            if (h->eventId == eventId) return h;
        if (state == 0) return nullptr;
        state = entry.parent;
    }
}

inline void Call(SME_ACTION_FN fn, SME_APP_T *app, SME_EVENT_T *event) {
    if (fn) fn(app, event);
}

[[gnu::noinline]] int Transition(SME_APP_T *app, SME_EVENT_T *event, const SME_HANDLER_ENTRY_T &handler) {
    const SME_STATE_TREE_ENTRY_T *tree = app->stateTable;
    SME_STATE_T exitPath[SME_MAX_STATE_TREE_DEPTH], entryPath[SME_MAX_STATE_TREE_DEPTH];
    int exits = 0, entries = 0;
    for (SME_STATE_T s = app->currentState; s != 0; s = tree[s].parent) {
        if (exits == SME_MAX_STATE_TREE_DEPTH) return 0;
        exitPath[exits++] = s;
    }
    for (SME_STATE_T s = handler.nextState; s != 0; s = tree[s].parent) {
        if (entries == SME_MAX_STATE_TREE_DEPTH) return 0;
        entryPath[entries++] = s;
    }
    while (exits > 1 && entries > 1 && exitPath[exits - 1] == entryPath[entries - 1])
        --exits, --entries;

    for (int i = 0; i < exits; ++i) {
        app->currentState = exitPath[i];
        Call(tree[exitPath[i]].handlers[1].action, app, event);
    }
    Call(handler.action, app, event);
    for (int i = entries - 1; i >= 0; --i) {
        app->currentState = entryPath[i];
        Call(tree[entryPath[i]].handlers[0].action, app, event);
    }
    SME_STATE_T state = handler.nextState;
    while (tree[state].defaultChild != SME_INVALID_STATE) {
        state = tree[state].defaultChild;
        app->currentState = state;
        Call(tree[state].handlers[0].action, app, event);
    }
    app->currentState = state;
    return 1;
}

} // namespace

extern "C" FLR_API int FlrPlainDispatchEvent(SME_EVENT_T *event, SME_APP_T *app) {
    if (floorlib::t_context == nullptr || event == nullptr || app == nullptr) return 0;
    if (app->currentState == SME_INVALID_STATE || event->eventId == SME_EVENT_INVALID) return 0;
    const SME_HANDLER_ENTRY_T *handler = Search(app->stateTable, app->currentState, event->eventId);
    if (handler == nullptr) return 0;
    if (handler->nextState == SME_INTERNAL_TRAN) {
        Call(handler->action, app, event);
        return 1;
    }
    return Transition(app, event, *handler);
}
