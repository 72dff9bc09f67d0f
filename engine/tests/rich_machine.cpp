/*
 * Defines the Rich state machine, whose handlers, entry and exit functions leave a trace of the
 * order in which they run. An event without a handler in the current state is offered to its
 * ancestors, which is how C reacts to EV_POST_TWO through the root. Some entries are odd on
 * purpose: C lists EV_DUPLICATE twice, where the first entry wins, and EV_NULL_ACTION moves to D
 * with no action to run.
 */
#include "rich_machine.h"

#include "call_trace.h"

// Names here must match those in the state definitions below; H has none, as its entry and exit
// are NULL.
TRACED_FN(entry_Rich)
TRACED_FN(exit_Rich)
TRACED_FN(entry_A)
TRACED_FN(exit_A)
TRACED_FN(entry_B)
TRACED_FN(exit_B)
TRACED_FN(entry_C)
TRACED_FN(exit_C)
TRACED_FN(entry_D)
TRACED_FN(exit_D)
TRACED_FN(entry_E)
TRACED_FN(exit_E)
TRACED_FN(entry_F)
TRACED_FN(exit_F)
TRACED_FN(entry_G)
TRACED_FN(exit_G)
TRACED_FN(act)
TRACED_FN(act_first)
TRACED_FN(act_second)

static int act_post_two(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    // Recorded before posting, so the trace shows this handler ahead of what it causes. Started in
    // C, the machine then handles EV_INTERNAL in place and leaves and re-enters C for EV_SELF.
    TheTrace().Record("act_post_two", pApp, pEvent);
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 1, 0, 0, pApp));
    SmePostEvent(SmeCreateIntEvent(EV_SELF, 2, 0, 0, pApp));
    return 0;
}

// clang-format off
SME_BEGIN_STATE_DEF(Rich, Rich)
    SME_STATE_ENTRY_FUNC(entry_Rich)
    SME_STATE_EXIT_FUNC(exit_Rich)
    SME_ON_EVENT(EV_FROM_ROOT, act, G)
    SME_ON_EVENT(EV_POST_TWO, act_post_two, SME_INTERNAL_TRAN)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, A)
    SME_STATE_ENTRY_FUNC(entry_A)
    SME_STATE_EXIT_FUNC(exit_A)
    SME_ON_EVENT(EV_TO_CHILD, act, B)
    SME_ON_EVENT(EV_FROM_ANCESTOR, act, H)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, B)
    SME_STATE_ENTRY_FUNC(entry_B)
    SME_STATE_EXIT_FUNC(exit_B)
    SME_ON_EVENT(EV_TO_PARENT, act, A)
    SME_ON_EVENT(EV_TO_TOP, act, H)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, C)
    SME_STATE_ENTRY_FUNC(entry_C)
    SME_STATE_EXIT_FUNC(exit_C)
    SME_ON_EVENT(EV_INTERNAL, act, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_SELF, act, C)
    SME_ON_EVENT(EV_SIBLING, act, D)
    SME_ON_EVENT(EV_DUPLICATE, act_first, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_DUPLICATE, act_second, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_NULL_ACTION, NULL, D)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, D)
    SME_STATE_ENTRY_FUNC(entry_D)
    SME_STATE_EXIT_FUNC(exit_D)
    SME_ON_EVENT(EV_TO_ROOT, act, Rich)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, E)
    SME_STATE_ENTRY_FUNC(entry_E)
    SME_STATE_EXIT_FUNC(exit_E)
    SME_ON_EVENT(EV_SELF_DEFAULT, act, E)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, F)
    SME_STATE_ENTRY_FUNC(entry_F)
    SME_STATE_EXIT_FUNC(exit_F)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, G)
    SME_STATE_ENTRY_FUNC(entry_G)
    SME_STATE_EXIT_FUNC(exit_G)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Rich, H)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(Rich)
    SME_STATE(Rich, Rich, SME_INVALID_STATE, A)
    SME_STATE(Rich, A, 0, B)
    SME_STATE(Rich, B, A, -1)
    SME_STATE(Rich, C, B, -1)
    SME_STATE(Rich, D, B, -1)
    SME_STATE(Rich, E, 0, F)
    SME_STATE(Rich, F, E, G)
    SME_STATE(Rich, G, F, -1)
    SME_STATE(Rich, H, 0, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(Rich, "Rich")
// clang-format on
