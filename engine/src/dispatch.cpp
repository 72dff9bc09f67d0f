// Event dispatch through the state hierarchy, and the delivery rule for queued events.
//
// The path of one event, cheapest first:
//   - the current state's first two rows are compared in place: most events a state receives
//     are its own, and its first handlers the most frequent;
//   - an event not among them is looked up in the per-thread memory of searches (below), which
//     is set aside while it does not pay, and otherwise searched plainly: the rest of the
//     state's rows, then its ancestors';
//   - a transition to a sibling or to a top-level state is known from the target's parent;
//     any other builds both chains up to the root and trims their common part, as the rules
//     read: for the few states of a usual transition nothing remembered is cheaper.
// The debug builds check every part of the tables an event will follow before any of it is
// read; the release builds compile the checks away.
//
// The memory was measured against the alternatives: a two-way set-associative table of the same
// size, and copying the handler's fields into the answer, gave nothing. It stays at 16 answers
// because the static TLS space the loader keeps is small (512 bytes of it on 64-bit hosts, 320 on
// ARM). Host release builds are optimised across the engine's files, since the run loop, the
// delivery rule and this dispatch are one path per event; device builds are not, because it
// costs them 2 KB of code.
#include <atomic>
#include <cstdint>

#include "internal.h"
#include "table_check.h"

using namespace kelvane;

namespace {

// The row of `rows` (a state's handler rows, from the first handler on) for eventId, or
// nullptr at the terminator. The caller has refused SME_EVENT_INVALID, the terminator's
// identifier, so the first comparison alone finds a handler.
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *FindInRows(const SME_HANDLER_ENTRY_T *rows,
                                                                    SME_EVENT_ID_T eventId) {
    for (const SME_HANDLER_ENTRY_T *h = rows;; ++h) {
        if (h->eventId == eventId) return h;
        if (h->eventId == SME_EVENT_INVALID) return nullptr;
    }
}

enum { kEntryRow = 0, kExitRow = 1, kFirstHandlerRow = 2 };

// How many of the current state's handler rows are compared in place before the memory is
// asked. Two, measured on the engine benchmark (x86-64) against three and four (the count
// before): a remembered answer costs about 30 instructions and no branch on which row holds
// the event, less than the rows past the first two with the mispredicted exits of their scan;
// an odd count splits a state's first pair of handlers between the scan and the memory.
constexpr int kRowsScannedFirst = 2;

// The first of a state's first kRowsScannedFirst handler rows (from `rows` on) that handles
// eventId, or nullptr with `scanned` set to the rows compared (fewer at the terminator). The
// rows' comparisons are gathered into a bit per row, the first row's highest, and the first
// set bit taken: written so, the compiler reads every row before it branches on a match, which
// measured a third faster on a state's own internal transitions than a loop that leaves at
// the first match (whose exit the next event decides), and no slower elsewhere.
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *
FindInFirstRows(const SME_HANDLER_ENTRY_T *rows, SME_EVENT_ID_T eventId, int &scanned) {
    unsigned matches = 0;
    int row = 0;
    for (; row < kRowsScannedFirst; ++row) {
        const SME_EVENT_ID_T rowEvent = rows[row].eventId;
        if (rowEvent == SME_EVENT_INVALID) break;
        matches = matches * 2 + (rowEvent == eventId ? 1u : 0u);
    }
    scanned = row;
    if (matches == 0) return nullptr;
    constexpr int kBits = 32;
    static_assert(kRowsScannedFirst < kBits && sizeof(unsigned) * 8 == kBits);
    return rows + (row - kBits + __builtin_clz(matches));
}

// The first handler for eventId in the ancestors of state (not state itself), nearest first:
// the plain search up the parent chain.
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *
SearchAncestors(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state, SME_EVENT_ID_T eventId) {
    while (state != 0) {
        state = tree[state].parent;
        if (const SME_HANDLER_ENTRY_T *h = FindInRows(tree[state].handlers + kFirstHandlerRow, eventId))
            return h;
    }
    return nullptr;
}

inline void Call(SME_ACTION_FN fn, SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    if (fn) fn(pApp, pEvent);
}

// The searches' results, remembered per thread. State tables are static data that the
// engine only reads, so the answer for (state tree entry, event) stays the same for as long as
// the tables stay where they are; the generation counter forgets every thread's answers
// whenever tables may have moved or changed (ForgetHandlerLookups), each thread at its next
// lookup. A state tree entry's address names the table and the state at once. Only searches
// that go past the state's first rows are remembered: they scan long tables or climb through
// several, where a hit costs a few loads whatever the depth; the first rows are cheaper to scan
// than to look up.
//
// Kept small: the engine's thread-local data uses the initial-exec model, so all of it has to
// fit the static TLS space that the loader keeps for libraries opened with dlopen.
struct RememberedLookup {
    const SME_STATE_TREE_ENTRY_T *stateEntry;
    const SME_HANDLER_ENTRY_T *handler; // nullptr: neither the state nor an ancestor handles it
    SME_EVENT_ID_T eventId;
};

constexpr unsigned kRememberedLookups = 16;
static_assert(kRememberedLookups == 16, "the slot index takes the top 4 bits of the hash and is masked");

// Whether remembering pays on this thread just now. A hit saves the search, a miss costs the
// look and the store on top of it, and where hits and misses alternate the branch between them
// is mispredicted often enough to cost more than the search: the table pays only while nearly
// every lookup hits. Each hit earns a credit and each miss costs kMissCost; a thread whose
// credit falls to kCreditFloor (fewer than about 8 of 9 lookups hit: events drawn from more
// (state, event) pairs than the table holds, as a program's often are) stops looking and
// remembering for the next kBypassEvents searches, which take the plain search at its
// plain cost, and then tries the table again from a credit of 0, enough to fill it with 15 new
// answers.
struct LookupUse {
    int16_t credit;
    uint16_t bypass; // searches left that skip the table
};
constexpr int16_t kCreditCap = 64;
constexpr int16_t kMissCost = 8;
constexpr int16_t kCreditFloor = -128;
constexpr uint16_t kBypassEvents = 1024;

// The thread's whole memory in one thread-local object, so that a lookup finds the slots and
// the credit from one thread-pointer offset. The slots hold answers of one generation, the
// memory's own: a lookup that finds the process-wide generation moved on empties them first,
// so that a hit compares no generation of its own.
struct LookupMemory {
    uint32_t generation; // 0: never used; the process-wide generation starts at 1
    LookupUse use;
    RememberedLookup slots[kRememberedLookups];
};

constinit thread_local LookupMemory t_memory __attribute__((tls_model("initial-exec"))) = {};

// A slot never filled, or emptied, has no state tree entry and matches nothing.
std::atomic<uint32_t> g_lookupGeneration{1};

// Forgets every answer of the thread's memory, which belonged to an earlier generation.
[[gnu::noinline]] void EmptyMemory(LookupMemory &memory, uint32_t generation) {
    for (RememberedLookup &slot : memory.slots)
        slot.stateEntry = nullptr;
    memory.generation = generation;
}

// A state's events take consecutive slots from a starting slot that a multiplicative hash of the
// state tree entry's index picks: the events of one state (identifiers less than the table size
// apart, the usual numbering) never share a slot, and neighbouring states start far apart.
inline unsigned SlotOf(const SME_STATE_TREE_ENTRY_T *stateEntry, SME_EVENT_ID_T eventId) {
    const auto stateIndex =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stateEntry) / sizeof(SME_STATE_TREE_ENTRY_T));
    const uint32_t start = (stateIndex * 0x9E3779B1u) >> 28; // the top 4 bits: kRememberedLookups slots
    return (start + static_cast<uint32_t>(eventId)) & (kRememberedLookups - 1);
}

// The plain search from `resume` (a row of state's own table) on: the rest of the state's rows,
// then its ancestors'.
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *SearchFrom(const SME_STATE_TREE_ENTRY_T *tree,
                                                                    SME_STATE_T state, SME_EVENT_ID_T eventId,
                                                                    const SME_HANDLER_ENTRY_T *resume) {
    if (const SME_HANDLER_ENTRY_T *h = FindInRows(resume, eventId)) return h;
    return SearchAncestors(tree, state, eventId);
}

// A search while the memory is set aside: the path of a thread whose events meet more pairs
// than the memory holds, as a program's often do. Inline (measured: such events a tenth
// faster, the rest no slower); only the miss that fills a slot is out of line.
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *SearchAside(const SME_STATE_TREE_ENTRY_T *tree,
                                                                     SME_STATE_T state,
                                                                     SME_EVENT_ID_T eventId,
                                                                     const SME_HANDLER_ENTRY_T *resume) {
    --t_memory.use.bypass;
    return SearchFrom(tree, state, eventId, resume);
}

// The miss: charges it, searches, and keeps the answer in slot.
[[gnu::noinline]] const SME_HANDLER_ENTRY_T *SearchAndRemember(RememberedLookup &slot,
                                                               const SME_STATE_TREE_ENTRY_T *tree,
                                                               SME_STATE_T state, SME_EVENT_ID_T eventId,
                                                               const SME_HANDLER_ENTRY_T *resume) {
    LookupUse &use = t_memory.use;
    use.credit = static_cast<int16_t>(use.credit - kMissCost);
    if (use.credit <= kCreditFloor) {
        use.credit = 0;
        use.bypass = kBypassEvents;
    }
    const SME_HANDLER_ENTRY_T *handler = SearchFrom(tree, state, eventId, resume);
    slot = {&tree[state], handler, eventId};
    return handler;
}

// The handler for eventId in state, whose rows before `resume` do not hold it, or the nearest
// ancestor: from the memory while it pays, else by the plain search from `resume` on. Inline:
// with two rows scanned first, the hit's saved call is worth more than the registers the
// dispatch keeps for it (measured: the searches past the first rows 4 to 7% faster, the
// events among them no slower; with four rows scanned first it was the other way round).
[[gnu::always_inline]] inline const SME_HANDLER_ENTRY_T *FindRemembered(const SME_STATE_TREE_ENTRY_T *tree,
                                                                        SME_STATE_T state,
                                                                        SME_EVENT_ID_T eventId,
                                                                        const SME_HANDLER_ENTRY_T *resume) {
    LookupMemory &memory = t_memory;
    if (memory.use.bypass != 0) return SearchAside(tree, state, eventId, resume);
    const uint32_t generation = g_lookupGeneration.load(std::memory_order_relaxed);
    if (memory.generation != generation) [[unlikely]]
        EmptyMemory(memory, generation);
    const SME_STATE_TREE_ENTRY_T *stateEntry = &tree[state];
    RememberedLookup &slot = memory.slots[SlotOf(stateEntry, eventId)];
    if (slot.stateEntry != stateEntry || slot.eventId != eventId) [[unlikely]]
        return SearchAndRemember(slot, tree, state, eventId, resume);
    if (memory.use.credit < kCreditCap) ++memory.use.credit;
    return slot.handler;
}

// The number of states from state up to (not including) the root, or -1 when the chain is
// deeper than the engine allows.
inline int DepthOf(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state) {
    int depth = 0;
    for (; state != 0; state = tree[state].parent)
        if (++depth > SME_MAX_STATE_TREE_DEPTH) return -1;
    return depth;
}

// Leaves `exits` states from the current state upward, runs the action, enters entryPath from
// its last state (the outermost) to its first (the target) and descends into the target's
// default children.
[[gnu::always_inline]] inline void RunTransition(SME_APP_T *pApp, SME_EVENT_T *pEvent,
                                                 const SME_HANDLER_ENTRY_T &handler, int exits,
                                                 const SME_STATE_T *entryPath, int entries) {
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    SME_STATE_T state = pApp->currentState;
    for (int i = 0; i < exits; ++i) {
        pApp->currentState = state;
        Call(tree[state].handlers[kExitRow].action, pApp, pEvent);
        state = tree[state].parent;
    }
    Call(handler.action, pApp, pEvent);
    for (int i = entries - 1; i >= 0; --i) {
        pApp->currentState = entryPath[i];
        Call(tree[entryPath[i]].handlers[kEntryRow].action, pApp, pEvent);
    }
    state = handler.nextState;
    while (tree[state].defaultChild != SME_INVALID_STATE) {
        state = tree[state].defaultChild;
        pApp->currentState = state;
        Call(tree[state].handlers[kEntryRow].action, pApp, pEvent);
    }
    pApp->currentState = state;
}

// A transition from the current state to the handler's next state: the states of the two chains
// below their common outer part are left and entered, but at least one state on each side (a
// transition along an ancestor chain leaves and re-enters the outer state: an external
// transition). False, with nothing called, when either chain is deeper than the engine allows.
// Out of line so that internal transitions do not pay for its frame.
//
// Two shapes, the most frequent, are known from the target's parent alone, without building
// and comparing the chains: a target that shares the current state's parent (a sibling, or the
// state itself) is one exit and one entry, and a top-level target leaves the whole chain of
// the current state and enters the target alone. Every other transition builds both chains up
// to the root and drops their common outer part, as the rules read. (Measured: remembering
// each transition's counts, or finding every common ancestor from the two depths, costs more
// than these walks.)
[[gnu::noinline]] bool Transition(SME_APP_T *pApp, SME_EVENT_T *pEvent, const SME_HANDLER_ENTRY_T &handler) {
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    const SME_STATE_T source = pApp->currentState;
    const SME_STATE_T target = handler.nextState;
    if (target != 0) {
        const SME_STATE_T targetParent = tree[target].parent;
        const bool sibling = targetParent == tree[source].parent;
        if (sibling || targetParent == 0) {
            // A sibling's chain is as deep as the current state's; a top-level target's is 1.
            const int depth = DepthOf(tree, source);
            if (depth < 0) return false;
            RunTransition(pApp, pEvent, handler, sibling ? 1 : depth, &target, 1);
            return true;
        }
    }

    SME_STATE_T entryPath[SME_MAX_STATE_TREE_DEPTH], exitPath[SME_MAX_STATE_TREE_DEPTH];
    int exits = 0, entries = 0;
    // The walks of the less frequent shapes are not unrolled: peeled, they copy what follows
    // into every exit of them, kilobytes that the few states of a usual transition do not repay.
#pragma GCC unroll 1
    for (SME_STATE_T state = source; state != 0; state = tree[state].parent) {
        if (exits == SME_MAX_STATE_TREE_DEPTH) return false;
        exitPath[exits++] = state;
    }
#pragma GCC unroll 1
    for (SME_STATE_T state = target; state != 0; state = tree[state].parent) {
        if (entries == SME_MAX_STATE_TREE_DEPTH) return false;
        entryPath[entries++] = state;
    }
    while (exits > 1 && entries > 1 && exitPath[exits - 1] == entryPath[entries - 1]) {
        --exits;
        --entries;
    }
    RunTransition(pApp, pEvent, handler, exits, entryPath, entries);
    return true;
}

// SmeDispatchEvent's work for the calling thread's context, which the caller has read. The
// delivery rule calls it directly: a call to the exported name from inside the library would
// go through the dynamic linker's indirection and read the context again.
inline int DispatchEvent(SME_ENGINE_CONTEXT_T *pContext, SME_EVENT_T *pEvent, SME_APP_T *pApp) {
    if (pContext == nullptr || pEvent == nullptr || pApp == nullptr) return 0;
    const SME_STATE_T old = pApp->currentState;
    if (old == SME_INVALID_STATE) return 0;
    // The terminator's identifier is never a handler's, so no table has one for it.
    const SME_EVENT_ID_T eventId = pEvent->eventId;
    if (eventId == SME_EVENT_INVALID) return 0;

    // The debug builds first check every part of the tables that the search and the
    // transition will follow; a refused event calls nothing.
    if (!CheckChainToRoot(pApp, old)) return 0;
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    const SME_HANDLER_ENTRY_T *const rows = tree[old].handlers + kFirstHandlerRow;
    int scanned = 0;
    const SME_HANDLER_ENTRY_T *handler = FindInFirstRows(rows, eventId, scanned);
    if (handler == nullptr) {
        handler = FindRemembered(tree, old, eventId, rows + scanned);
        if (handler == nullptr) return 0;
    }
    if (!CheckNextState(pApp, old, *handler)) return 0;

    if (handler->nextState == SME_INTERNAL_TRAN) {
        Call(handler->action, pApp, pEvent);
    } else if (!Transition(pApp, pEvent, *handler)) {
        return 0;
    }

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
        if (pEvent->destApp->currentState != SME_INVALID_STATE)
            DispatchEvent(pContext, pEvent, pEvent->destApp);
    } else if (pEvent->broadcast == 0) {
        if (pContext->focusApp) DispatchEvent(pContext, pEvent, pContext->focusApp);
    } else {
        for (SME_APP_T *pApp = pContext->activeApps; pApp; pApp = pApp->nextActive) {
            DispatchEvent(pContext, pEvent, pApp);
            if (pEvent->consumed) break;
        }
    }
    return 1;
}

} // namespace kelvane

extern "C" SME_API int SmeDispatchEvent(SME_EVENT_T *pEvent, SME_APP_T *pApp) {
    return DispatchEvent(CurrentContext(), pEvent, pApp);
}
