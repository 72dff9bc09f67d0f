// The debug builds' checks on state tables and pool indexes (table_check.h).
//
// What is checked: every parent, default child and next state names a state of its table (not
// negative, and the row it selects carries that index as its identifier), the root's parent is -1,
// a default child is a child of its state, no chain below the root is longer than 15 states (a
// circle of parents is caught so), and the context's next pool slot lies in the pool. The checks
// run where the engine first follows a table: activation (the default descent from the root),
// deactivation (the chain from the current state), a lookup that is not remembered (the current
// state's chain, and the found handler's target with its chain and its default descent; remembered
// answers have passed), the pool search. A refusal is never remembered as an answer. A transition
// deeper than the limit is such a fault in the debug builds; the release builds refuse it silently.
#include "table_check.h"

#if KELVANE_DEBUG
#include "engine_check.h"

namespace kelvane {
namespace {

const char *NameOf(const SME_APP_T *pApp) {
    return pApp->appName ? pApp->appName : "(unnamed)";
}

bool NamesState(const SME_STATE_TREE_ENTRY_T *tree, SME_STATE_T state) {
    return state >= 0 && tree[state].stateId == state;
}

} // namespace

bool CheckChainToRoot(const SME_APP_T *pApp, SME_STATE_T state) {
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    if (!KELVANE_CHECK(NamesState(tree, state), "%s: state %d is no state of its table", NameOf(pApp), state))
        return false;
    const SME_STATE_T start = state;
    for (int below = 0; state != 0; ++below) {
        if (!KELVANE_CHECK(below < SME_MAX_STATE_TREE_DEPTH,
                           "%s: state %d lies more than %d states below the root", NameOf(pApp), start,
                           SME_MAX_STATE_TREE_DEPTH))
            return false;
        const SME_STATE_T parent = tree[state].parent;
        if (!KELVANE_CHECK(NamesState(tree, parent), "%s: the parent %d of state %d is no state of its table",
                           NameOf(pApp), parent, state))
            return false;
        state = parent;
    }
    return KELVANE_CHECK(tree[0].parent == SME_INVALID_STATE, "%s: the root's parent is %d, not %d",
                         NameOf(pApp), tree[0].parent, SME_INVALID_STATE);
}

bool CheckDefaultDescent(const SME_APP_T *pApp, SME_STATE_T state) {
    const SME_STATE_TREE_ENTRY_T *tree = pApp->stateTable;
    for (int steps = 0; tree[state].defaultChild != SME_INVALID_STATE; ++steps) {
        const SME_STATE_T child = tree[state].defaultChild;
        if (!KELVANE_CHECK(steps < SME_MAX_STATE_TREE_DEPTH,
                           "%s: the default children below state %d go deeper than %d states", NameOf(pApp),
                           state, SME_MAX_STATE_TREE_DEPTH) ||
            !KELVANE_CHECK(NamesState(tree, child),
                           "%s: the default child %d of state %d is no state of its table", NameOf(pApp),
                           child, state) ||
            !KELVANE_CHECK(tree[child].parent == state,
                           "%s: the default child %d of state %d is a child of %d", NameOf(pApp), child,
                           state, tree[child].parent))
            return false;
        state = child;
    }
    return true;
}

bool CheckNextState(const SME_APP_T *pApp, SME_STATE_T state, const SME_HANDLER_ENTRY_T &handler) {
    const SME_STATE_T next = handler.nextState;
    if (next == SME_INTERNAL_TRAN) return true;
    if (!KELVANE_CHECK(
            NamesState(pApp->stateTable, next),
            "%s: the next state %d of the handler for event %d found from state %d is no state of its table",
            NameOf(pApp), next, handler.eventId, state))
        return false;
    return CheckChainToRoot(pApp, next) && CheckDefaultDescent(pApp, next);
}

bool CheckPoolSlot(const SME_ENGINE_CONTEXT_T *pContext) {
    const int slot = pContext->nextPoolSlot;
    return KELVANE_CHECK(slot >= 0 && slot < SME_EVENT_POOL_SIZE,
                         "the context's next pool slot %d is none of its %d slots", slot,
                         SME_EVENT_POOL_SIZE);
}

} // namespace kelvane
#endif
