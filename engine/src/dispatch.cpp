// Event dispatch through the state hierarchy, and the delivery rule for queued events.
//
// The remembered lookups below were measured against the alternatives: a two-way set-associative
// table of the same size, and copying the handler's fields into the answer, gave nothing. The table
// stays at 16 answers because the static TLS space the loader keeps is small (512 bytes of it on
// 64-bit hosts, 320 on ARM). Host release builds are optimised across the engine's files, since the
// run loop, the delivery rule and this dispatch are one path per event; device builds are not,
// because it costs them 2 KB of code.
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
// of the tables up the parent chain. Inlined into the two paths that search (the miss and the
// plain path), both out of line themselves: the remembered answers' path stays small.
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *
SearchHandler(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state, SME_EVENT_ID_T eventId) {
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
static_assert(kRememberedLookups == 16, "the slot index takes the top 4 bits of the hash and is masked");

constinit thread_local RememberedLookup t_lookups[kRememberedLookups]
    __attribute__((tls_model("initial-exec"))) = {};

// Slots of another generation are stale. A slot never filled has no state tree entry and matches
// nothing.
std::atomic<uint32_t> g_lookupGeneration{1};

// A state's events take consecutive slots from a starting slot that a multiplicative hash of the
// state tree entry's index picks: the events of one state (identifiers less than the table size
// apart, the usual numbering) never share a slot, and neighbouring states start far apart.
inline unsigned SlotOf(const SME_STATE_TREE_ENTRY_T *stateEntry, SME_EVENT_ID_T eventId) {
    const auto stateIndex =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stateEntry) / sizeof(SME_STATE_TREE_ENTRY_T));
    const uint32_t start = (stateIndex * 0x9E3779B1u) >> 28; // the top 4 bits: kRememberedLookups slots
    return (start + static_cast<uint32_t>(eventId)) & (kRememberedLookups - 1);
}

// Whether remembering pays on this thread just now. A hit saves the search and the paths, a miss
// costs the look and the store on top of them, and where hits and misses alternate the branch
// between them is mispredicted often enough to cost more than the search: the table pays only
// while nearly every lookup hits. Each hit earns a credit and each miss costs kMissCost; a
// thread whose credit falls to kCreditFloor (fewer than about 8 of 9 lookups hit: events drawn
// from more (state, event) pairs than the table holds, as a program's often are) stops looking
// and remembering for the next kBypassEvents events, which take the plain search at its plain
// cost, and then tries the table again from a credit of 0, enough to fill it with 15 new
// answers.
struct LookupUse {
    int16_t credit;
    uint16_t bypass; // events left that skip the table
};
constexpr int16_t kCreditCap = 64;
constexpr int16_t kMissCost = 8;
constexpr int16_t kCreditFloor = -128;
constexpr uint16_t kBypassEvents = 1024;

constinit thread_local LookupUse t_lookupUse __attribute__((tls_model("initial-exec"))) = {0, 0};

// Exits, runs the action, enters the target and descends into its default children. exitPath
// holds the states to leave from the innermost outward, entryPath those to enter from the
// target outward. Kept out of line so that internal transitions do not pay for its frame.
[[gnu::noinline]] void RunTransition(SME_APP_T *pApp, SME_EVENT_T *pEvent, SME_ACTION_FN action,
                                     SME_STATE_T target, const SME_STATE_T *exitPath, int exits,
                                     const SME_STATE_T *entryPath, int entries) {
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    for (int i = 0; i < exits; ++i) {
        pApp->currentState = exitPath[i];
        Call(tree[exitPath[i]].handlers[kExitRow].action, pApp, pEvent);
    }
    Call(action, pApp, pEvent);
    for (int i = entries - 1; i >= 0; --i) {
        pApp->currentState = entryPath[i];
        Call(tree[entryPath[i]].handlers[kEntryRow].action, pApp, pEvent);
    }
    SME_STATE_T state = target;
    while (tree[state].defaultChild != SME_INVALID_STATE) {
        state = tree[state].defaultChild;
        pApp->currentState = state;
        Call(tree[state].handlers[kEntryRow].action, pApp, pEvent);
    }
    pApp->currentState = state;
}

// A transition as the plan says: only the states it leaves and enters are followed, not both
// chains up to the root. False (with nothing called) when the plan found a path too deep.
[[gnu::noinline]] bool TransitionByPlan(SME_APP_T *pApp, SME_EVENT_T *pEvent,
                                        const SME_HANDLER_ENTRY_T &handler, TransitionPlan plan) {
    if (!plan.fits) return false;
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    SME_STATE_T entryPath[SME_MAX_STATE_TREE_DEPTH];
    SME_STATE_T state = handler.nextState;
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
    RunTransition(pApp, pEvent, handler.action, handler.nextState, exitPath, plan.exits, entryPath,
                  plan.entries);
    return true;
}

// The plain reading: the search's handler, then for a transition both paths built up to the
// root with their common outer part dropped, keeping at least one state on each side (a
// transition along an ancestor chain leaves and re-enters the outer state: an external
// transition). Returns what the dispatch returns; *plan, when wanted, gets the transition's
// plan before any application code runs.
[[gnu::always_inline]] inline int DispatchBySearch(SME_APP_T *pApp, SME_EVENT_T *pEvent,
                                                   const SME_HANDLER_ENTRY_T *handler, TransitionPlan *plan) {
    if (handler == nullptr) return 0;
    if (handler->nextState == SME_INTERNAL_TRAN) {
        Call(handler->action, pApp, pEvent);
        return 1;
    }
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    StatePath exitPath, entryPath;
    if (!BuildPath(tree, pApp->currentState, exitPath) || !BuildPath(tree, handler->nextState, entryPath)) {
        if (plan) *plan = {false, 0, 0};
        return 0;
    }
    while (exitPath.count > 1 && entryPath.count > 1 &&
           exitPath.states[exitPath.count - 1] == entryPath.states[entryPath.count - 1]) {
        --exitPath.count;
        --entryPath.count;
    }
    if (plan) *plan = {true, static_cast<uint8_t>(exitPath.count), static_cast<uint8_t>(entryPath.count)};
    RunTransition(pApp, pEvent, handler->action, handler->nextState, exitPath.states, exitPath.count,
                  entryPath.states, entryPath.count);
    return 1;
}

// The miss: searches, remembers the answer in slot and dispatches. The plan comes from the
// transition's own paths, so a miss follows them once, as the plain reading does; the slot is
// complete before application code runs, which may dispatch and reuse it.
[[gnu::noinline]] int DispatchAndRemember(RememberedLookup &slot, SME_APP_T *pApp, SME_EVENT_T *pEvent,
                                          uint32_t generation, LookupUse &use) {
    use.credit = static_cast<int16_t>(use.credit - kMissCost);
    if (use.credit <= kCreditFloor) {
        use.credit = 0;
        use.bypass = kBypassEvents;
    }
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    const SME_STATE_T state = pApp->currentState;
    // The debug builds first check every part of the tables that the search and the transition
    // will follow; a refused answer calls nothing and is not remembered.
    if (!CheckChainToRoot(pApp, state)) return 0;
    const SME_HANDLER_ENTRY_T *handler = SearchHandler(tree, state, pEvent->eventId);
    if (handler && !CheckNextState(pApp, state, *handler)) return 0;
    slot.stateEntry = &tree[state];
    slot.handler = handler;
    slot.eventId = pEvent->eventId;
    slot.generation = generation;
    slot.plan = {true, 0, 0};
    return DispatchBySearch(pApp, pEvent, handler, &slot.plan);
}

// The events a thread sends while the table does not pay: the plain search and paths.
[[gnu::noinline]] int DispatchPlainly(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    const SME_STATE_T state = pApp->currentState;
    if (!CheckChainToRoot(pApp, state)) return 0;
    const SME_HANDLER_ENTRY_T *handler = SearchHandler(pApp->stateTable, state, pEvent->eventId);
    if (handler && !CheckNextState(pApp, state, *handler)) return 0;
    return DispatchBySearch(pApp, pEvent, handler, nullptr);
}

// Dispatches through the remembered answer for eventId in the current state: the first handler
// in the state or its nearest ancestor, with the plan of its transition.
inline int DispatchRemembered(SME_APP_T *pApp, SME_EVENT_T *pEvent, LookupUse &use) {
    const SME_STATE_TREE_ENTRY_T *stateEntry = &pApp->stateTable[pApp->currentState];
    const SME_EVENT_ID_T eventId = pEvent->eventId;
    const uint32_t generation = g_lookupGeneration.load(std::memory_order_relaxed);
    RememberedLookup &slot = t_lookups[SlotOf(stateEntry, eventId)];
    // One branch for the three comparisons.
    if ((slot.stateEntry != stateEntry) | (slot.eventId != eventId) | (slot.generation != generation))
        [[unlikely]]
        return DispatchAndRemember(slot, pApp, pEvent, generation, use);
    if (use.credit < kCreditCap) ++use.credit;
    // Copied before application code runs, which may dispatch and reuse the slot.
    const SME_HANDLER_ENTRY_T *handler = slot.handler;
    if (handler == nullptr) return 0;
    if (handler->nextState == SME_INTERNAL_TRAN) {
        Call(handler->action, pApp, pEvent);
        return 1;
    }
    return TransitionByPlan(pApp, pEvent, *handler, slot.plan) ? 1 : 0;
}

// SmeDispatchEvent's work. The delivery rule calls it directly: a call to the exported name
// from inside the library would go through the dynamic linker's indirection.
int DispatchEvent(SME_EVENT_T *pEvent, SME_APP_T *pApp) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pEvent == nullptr || pApp == nullptr) return 0;
    const SME_STATE_T old = pApp->currentState;
    if (old == SME_INVALID_STATE) return 0;

    // The terminator's identifier is never a handler's, so no table has one for it.
    if (pEvent->eventId == SME_EVENT_INVALID) return 0;
    LookupUse &use = t_lookupUse;
    int handled;
    if (use.bypass == 0) [[likely]] {
        handled = DispatchRemembered(pApp, pEvent, use);
    } else {
        --use.bypass;
        handled = DispatchPlainly(pApp, pEvent);
    }
    if (!handled) return 0;

    if (pContext->onEventHandle) pContext->onEventHandle(pEvent->origin, pEvent, pApp, pApp->currentState);
    if (pApp->currentState != old) ReportStateChange(pEvent, pApp, pApp->currentState);
    return 1;
}

} // namespace

namespace kelvane {

void ForgetHandlerLookups() {
    g_lookupGeneration.fetch_add(1, std::memory_order_relaxed);
}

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

extern "C" SME_API int SmeDispatchEvent(SME_EVENT_T *pEvent, SME_APP_T *pApp) {
    return DispatchEvent(pEvent, pApp);
}
