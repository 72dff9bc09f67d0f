/* The engine header compiled as strict C99: the record offsets a C compiler produces. */
#include <stddef.h>

#include "sme.h"

/* Entries are known by position alone, so inserting or moving one changes what each later index
   means. The array has external linkage, since a file-scope const in C is not private to its file
   as in C++. */
const size_t kLayoutFromC[] = {
    offsetof(SME_APP_T, appName),
    offsetof(SME_APP_T, stateTable),
    offsetof(SME_APP_T, currentState),
    sizeof(SME_APP_T),
    offsetof(SME_EVENT_T, data1),
    offsetof(SME_EVENT_T, data2),
    offsetof(SME_EVENT_T, destApp),
    offsetof(SME_EVENT_T, extTag),
    offsetof(SME_EVENT_T, origin),
    offsetof(SME_EVENT_T, consumed),
    sizeof(SME_EVENT_T),
    offsetof(SME_ENGINE_CONTEXT_T, eventPool),
    offsetof(SME_ENGINE_CONTEXT_T, nextPoolSlot),
    offsetof(SME_ENGINE_CONTEXT_T, threadId),
    sizeof(SME_ENGINE_CONTEXT_T),
    sizeof(SME_HANDLER_ENTRY_T),
    sizeof(SME_STATE_TREE_ENTRY_T),
};
/* Follows the array when entries change; 17 as it stands. */
const size_t kLayoutFromCCount = sizeof kLayoutFromC / sizeof kLayoutFromC[0];
