// Checks of the debug builds on the state tables an application hands the engine, and on its
// context's pool index. Each returns true when what it looks at is sound; otherwise it reports
// the fault through the failure hook (engine_check.h) and returns false, and the caller refuses
// the operation before it reads what the fault points at. The release builds check nothing:
// every check there is the constant true, so the callers' refusals compile away.
//
// The tables carry no length. A state index is taken to lie in its table when it is not
// negative and the entry it selects carries that index as its identifier, as every generated
// row does; an index past the end lands on memory that names another state or none.
#pragma once

#include "sme.h"

namespace kelvane {

#if KELVANE_DEBUG
// The state and every ancestor name states of the table, the root's parent is
// SME_INVALID_STATE, and the chain below the root holds at most SME_MAX_STATE_TREE_DEPTH states.
bool CheckChainToRoot(const SME_APP_T *pApp, SME_STATE_T state);
// The default children from state downward name states, each a child of the one before, and
// the descent ends within SME_MAX_STATE_TREE_DEPTH steps.
bool CheckDefaultDescent(const SME_APP_T *pApp, SME_STATE_T state);
// A handler's next state, found from state: SME_INTERNAL_TRAN, or a state whose chain to the
// root and default descent are sound.
bool CheckNextState(const SME_APP_T *pApp, SME_STATE_T state, const SME_HANDLER_ENTRY_T &handler);
// The context's next pool slot is one of its SME_EVENT_POOL_SIZE slots.
bool CheckPoolSlot(const SME_ENGINE_CONTEXT_T *pContext);
#else
constexpr bool CheckChainToRoot(const SME_APP_T *, SME_STATE_T) {
    return true;
}
constexpr bool CheckDefaultDescent(const SME_APP_T *, SME_STATE_T) {
    return true;
}
constexpr bool CheckNextState(const SME_APP_T *, SME_STATE_T, const SME_HANDLER_ENTRY_T &) {
    return true;
}
constexpr bool CheckPoolSlot(const SME_ENGINE_CONTEXT_T *) {
    return true;
}
#endif

} // namespace kelvane
