/*
 * Builds the state tables of an application whose Counting state adds one to its own record's
 * count for each EV_COUNT, as an internal transition that leaves the state in place.
 */
#include "counter_machine.h"

#include <type_traits>

static_assert(std::is_standard_layout_v<CountingApp>, "the handler reaches the count through the record");

// clang-format off
SME_BEGIN_STATE_DECLARE(Counter)
    SME_STATE_DECLARE(Counter)
    SME_STATE_DECLARE(Counting)
    SME_MAX_STATE(Counter)
SME_END_STATE_DECLARE

static int Count(SME_APP_T *pApp, SME_EVENT_T *) {
    // Release pairs with the acquire load in WaitUntilCounted. The cast relies on app being the
    // first member.
    reinterpret_cast<CountingApp *>(pApp)->counted.fetch_add(1, std::memory_order_release);
    return 0;
}

SME_BEGIN_STATE_DEF(Counter, Counter)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Counter, Counting)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_COUNT, Count, SME_INTERNAL_TRAN)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(Counter)
    SME_STATE(Counter, Counter, SME_INVALID_STATE, Counting)
    SME_STATE(Counter, Counting, 0, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(Counter, "Counter")
// clang-format on
