// Event dispatch through the state hierarchy, and the delivery rule for queued events.
#include <atomic>
#include <cstdint>

#include "internal.h"
#include "table_check.h"

using namespace kelvane;

namespace {

// A path of states from an innermost state outward, stopping before the root.
struct StatePath {
    SME_STATE_T states[SME_MAX_STATE_TREE_DEPTH];
    int count = 0;
};

// Collects the chain from state up to (not including) the root. False when it is too deep.
inline bool BuildPath(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state, StatePath &path) {
    while (state != 0) {
        if (path.count == SME_MAX_STATE_TREE_DEPTH) return false;
        path.states[path.count++] = state;
        state = tree[state].parent;
    }
    return true;
}

// The first handler for eventId in state or its nearest ancestor that has one: the linear search
// of the tables up the parent chain. Out of line: the remembered answers are the common case.
[[gnu::noinline]] const SME_HANDLER_ENTRY_T *SearchHandler(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state,
                                         SME_EVENT_ID_T eventId) {
    for (;;) {
        const SME_STATE_TREE_ENTRY_T &entry = tree[state];
        for (const SME_HANDLER_ENTRY_T *h = entry.handlers + 2;; ++h) {
            if (h->eventId == eventId) return h;
            if (h->eventId == SME_EVENT_INVALID) break;
        }
        if (state == 0) return nullptr;
        state = entry.parent;
    }
}

inline void Call(SME_ACTION_FN fn, SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    if (fn) fn(pApp, pEvent);
}

enum { kEntryRow = 0, kExitRow = 1 };

// What a transition from one state to a target does to the hierarchy: how many states it leaves,
// counting from the source upward, and how many it enters, counting from the target upward,
// once the common outer part is dropped. A pure function of the state tree.
struct TransitionPlan {
    bool fits; // false when either path is deeper than the engine allows
    uint8_t exits, entries;
};

// Builds both paths up to the root and drops their common outer part, but keeps at least one
// state on each side: a transition along an ancestor chain leaves and re-enters the outer state
// (external transition).
TransitionPlan PlanTransition(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T from, SME_STATE_T target) {
    StatePath exitPath, entryPath;
    if (!BuildPath(tree, from, exitPath) || !BuildPath(tree, target, entryPath)) return {false, 0, 0};
    while (exitPath.count > 1 && entryPath.count > 1 &&
           exitPath.states[exitPath.count - 1] == entryPath.states[entryPath.count - 1]) {
        --exitPath.count;
        --entryPath.count;
    }
    return {true, static_cast<uint8_t>(exitPath.count), static_cast<uint8_t>(entryPath.count)};
}

// The searches' results, remembered per thread. State tables are static data that the engine
// only reads, so the answer for (state tree entry, event) stays the same for as long as the
// tables stay where they are; the generation counter forgets every thread's answers whenever
// tables may have moved or changed (ForgetHandlerLookups). A state tree entry's address names
// the table and the state at once. A hit costs a few loads and no data-dependent branch, where
// the search's end depends on which event came; for a transition it also holds the plan, so
// that neither path has to be followed up to the root again.
//
// Kept small: the engine's thread-local data uses the initial-exec model, so all of it has to
// fit the static TLS space that the loader keeps for libraries opened with dlopen.
struct RememberedLookup {
    const SME_STATE_TREE_ENTRY_T *stateEntry;
    const SME_HANDLER_ENTRY_T *handler; // nullptr: neither the state nor an ancestor handles it
    SME_EVENT_ID_T eventId;
    uint32_t generation;
    TransitionPlan plan; // for a handler with a target state
};

constexpr unsigned kRememberedLookups = 16;
static_assert((kRememberedLookups & (kRememberedLookups - 1)) == 0, "the slot index is masked");

constinit thread_local RememberedLookup t_lookups[kRememberedLookups] __attribute__((tls_model("initial-exec"))) = {};

// Slots of another generation are stale. A slot never filled has no state tree entry and matches
// nothing.
std::atomic<uint32_t> g_lookupGeneration{1};

// Neighbouring states and neighbouring event identifiers (the usual numbering of both) land in
// different slots; folding in the next bits parts states a multiple of the table size apart.
inline unsigned SlotOf(const SME_STATE_TREE_ENTRY_T *stateEntry, SME_EVENT_ID_T eventId) {
    const auto stateIndex = reinterpret_cast<uintptr_t>(stateEntry) / sizeof(SME_STATE_TREE_ENTRY_T);
    const auto mixed = static_cast<uint32_t>(stateIndex) + static_cast<uint32_t>(eventId) * 5u;
    return (mixed ^ (mixed >> 4)) & (kRememberedLookups - 1);
}

// The answer of the debug builds for tables that failed a check: no handler, so nothing is
// called. It is not remembered.
constexpr RememberedLookup kRefusedLookup{};

// The miss: searches, plans the transition if there is one, and remembers both in slot. The
// debug builds first check every part of the tables that the search, the plan and the
// transition will follow; the answers that are remembered have passed.
[[gnu::noinline]] const RememberedLookup &SearchAndRemember(RememberedLookup &slot, const SME_APP_T *pApp,
                                                            SME_STATE_T state, SME_EVENT_ID_T eventId,
                                                            uint32_t generation) {
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    if (!CheckChainToRoot(pApp, state)) return kRefusedLookup;
    const SME_HANDLER_ENTRY_T *handler = SearchHandler(tree, state, eventId);
    if (handler && !CheckNextState(pApp, state, *handler)) return kRefusedLookup;
    slot.stateEntry = &tree[state];
    slot.handler = handler;
    slot.eventId = eventId;
    slot.generation = generation;
    slot.plan = handler && handler->nextState != SME_INTERNAL_TRAN ? PlanTransition(tree, state, handler->nextState)
                                                                   : TransitionPlan{true, 0, 0};
    return slot;
}

// The answer for eventId in state: the first handler in the state or its nearest ancestor, with
// the plan of its transition. It stays valid until the thread's next lookup, so callers copy
// what they need before calling application code.
inline const RememberedLookup &FindHandler(const SME_APP_T *pApp, SME_STATE_T state, SME_EVENT_ID_T eventId) {
    const SME_STATE_TREE_ENTRY_T *stateEntry = &pApp->stateTable[state];
    const uint32_t generation = g_lookupGeneration.load(std::memory_order_relaxed);
    RememberedLookup &slot = t_lookups[SlotOf(stateEntry, eventId)];
    // One branch for the three comparisons.
    if ((slot.stateEntry != stateEntry) | (slot.eventId != eventId) | (slot.generation != generation)) [[unlikely]]
        return SearchAndRemember(slot, pApp, state, eventId, generation);
    return slot;
}

// Exits, runs the action, enters the target and descends into its default children, as the plan
// says; false (with nothing called) when the plan found a path too deep. Kept out of line so
// that internal transitions do not pay for the paths' frame.
[[gnu::noinline]] bool Transition(SME_APP_T *pApp, SME_EVENT_T *pEvent, const SME_HANDLER_ENTRY_T &handler,
                                  TransitionPlan plan) {
    if (!plan.fits) return false;
    const SME_ACTION_FN action = handler.action;
    const SME_STATE_T target = handler.nextState;
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    // Both paths are known before anything is called.
    SME_STATE_T entryPath[SME_MAX_STATE_TREE_DEPTH];
    SME_STATE_T state = target;
    for (int i = 0; i < plan.entries; ++i) {
        entryPath[i] = state;
        state = tree[state].parent;
    }
    SME_STATE_T exitPath[SME_MAX_STATE_TREE_DEPTH];
    state = pApp->currentState;
    for (int i = 0; i < plan.exits; ++i) {
        exitPath[i] = state;
        state = tree[state].parent;
    }

    for (int i = 0; i < plan.exits; ++i) {
        pApp->currentState = exitPath[i];
        Call(tree[exitPath[i]].handlers[kExitRow].action, pApp, pEvent);
    }
    Call(action, pApp, pEvent);
    for (int i = plan.entries - 1; i >= 0; --i) {
        pApp->currentState = entryPath[i];
        Call(tree[entryPath[i]].handlers[kEntryRow].action, pApp, pEvent);
    }
    state = target;
    while (tree[state].defaultChild != SME_INVALID_STATE) {
        state = tree[state].defaultChild;
        pApp->currentState = state;
        Call(tree[state].handlers[kEntryRow].action, pApp, pEvent);
    }
    pApp->currentState = state;
    return true;
}

// SmeDispatchEvent's work. The delivery rule calls it directly: a call to the exported name
// from inside the library would go through the dynamic linker's indirection.
int DispatchEvent(SME_EVENT_T *pEvent, SME_APP_T *pApp) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pEvent == nullptr || pApp == nullptr) return 0;
    const SME_STATE_T old = pApp->currentState;
    if (old == SME_INVALID_STATE) return 0;

    // The terminator's identifier is never a handler's, so no table has one for it.
    const SME_EVENT_ID_T eventId = pEvent->eventId;
    if (eventId == SME_EVENT_INVALID) return 0;
    const RememberedLookup &found = FindHandler(pApp, old, eventId);
    const SME_HANDLER_ENTRY_T *handler = found.handler;
    if (handler == nullptr) return 0;

    if (handler->nextState == SME_INTERNAL_TRAN)
        Call(handler->action, pApp, pEvent);
    else if (!Transition(pApp, pEvent, *handler, found.plan))
        return 0;

    if (pContext->onEventHandle)
        pContext->onEventHandle(pEvent->origin, pEvent, pApp, pApp->currentState);
    if (pApp->currentState != old) ReportStateChange(pEvent, pApp, pApp->currentState);
    return 1;
}

} // namespace

namespace kelvane {

void ForgetHandlerLookups() { g_lookupGeneration.fetch_add(1, std::memory_order_relaxed); }

int Deliver(SME_ENGINE_CONTEXT_T *pContext, SME_EVENT_T *pEvent) {
    if (pContext == nullptr || pEvent == nullptr) return 0;
    if (pEvent->destApp) {
        if (pEvent->destApp->currentState != SME_INVALID_STATE) DispatchEvent(pEvent, pEvent->destApp);
    } else if (pEvent->broadcast == 0) {
        if (pContext->focusApp) DispatchEvent(pEvent, pContext->focusApp);
    } else {
        for (SME_APP_T *pApp = pContext->activeApps; pApp; pApp = pApp->nextActive) {
            DispatchEvent(pEvent, pApp);
            if (pEvent->consumed) break;
        }
    }
    return 1;
}

} // namespace kelvane

extern "C" SME_API int SmeDispatchEvent(SME_EVENT_T *pEvent, SME_APP_T *pApp) { return DispatchEvent(pEvent, pApp); }
