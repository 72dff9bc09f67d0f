/*
 * floor_api.h - the benchmark's interface floor: the hand-written hierarchical floor behind the
 * same shape of interface as the engine's. Every call is an exported function of a shared
 * library that reads the calling thread's context from an initial-exec thread-local slot and
 * checks its arguments the way the engine's entry points do, so the engine is measured against
 * hand-written code that pays for the same crossing.
 *
 * Three parts:
 *   - FlrDispatchEvent: a state x event table of handlers (action, target), parent links,
 *     handler search up the parent chain, exit and entry paths worked out per transition.
 *   - the run-loop floor: event records from a fixed pool of 8 with a rotating free-slot
 *     search, a FIFO queue linked through the records, external events fetched through a
 *     procedure, every internal event drained before the next external one.
 *   - FlrPlainDispatchEvent: a plain reading of the engine's own dispatch rules over its own
 *     generated tables (linear handler search up the chain, both paths built to the root and
 *     trimmed, no remembered answers).
 */
#ifndef FLOORLIB_FLOOR_API_H
#define FLOORLIB_FLOOR_API_H

#include <stdint.h>

#include "sme.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(FLOORLIB_BUILDING)
#define FLR_API __attribute__((visibility("default")))
#else
#define FLR_API
#endif

#define FLR_NO_HANDLER ((int16_t)-2)
#define FLR_INTERNAL ((int16_t)-1)
#define FLR_NO_STATE ((int16_t)-1)
#define FLR_POOL_SIZE 8
#define FLR_MAX_DEPTH 15

struct FLR_APP_T;
struct FLR_EVENT_T;

typedef void (*FLR_FN)(struct FLR_APP_T *app, struct FLR_EVENT_T *event);

typedef struct FLR_HANDLER_T {
    FLR_FN action;
    int16_t next; /* FLR_INTERNAL, FLR_NO_HANDLER or the target state */
} FLR_HANDLER_T;

/* A machine's tables, owned by the caller: handlers[state * eventCount + eventId]. */
typedef struct FLR_MACHINE_T {
    int32_t stateCount;
    int32_t eventCount;
    const FLR_HANDLER_T *handlers;
    const int16_t *parent;       /* FLR_NO_STATE for the root */
    const int16_t *defaultChild; /* FLR_NO_STATE for a leaf */
    const FLR_FN *entry;
    const FLR_FN *exit;
} FLR_MACHINE_T;

typedef struct FLR_APP_T {
    const FLR_MACHINE_T *machine;
    int16_t current; /* FLR_NO_STATE while inactive */
} FLR_APP_T;

typedef struct FLR_EVENT_T {
    int32_t eventId; /* -1 while the pool slot is free */
    struct FLR_EVENT_T *next;
    struct FLR_APP_T *dest;
} FLR_EVENT_T;

typedef FLR_EVENT_T *(*FLR_GET_EXT_EVENT_T)(void);

typedef struct FLR_CONTEXT_T {
    FLR_EVENT_T pool[FLR_POOL_SIZE];
    int32_t nextSlot;
    FLR_EVENT_T *head, *tail;
    FLR_GET_EXT_EVENT_T getExtEvent;
} FLR_CONTEXT_T;

/* Binds the context to the calling thread and empties it. 0 for NULL. */
FLR_API int FlrInitContext(FLR_CONTEXT_T *context);
/* Enters the root and its default chain. 0 without a context or for an active app. */
FLR_API int FlrStart(FLR_APP_T *app);
/* Leaves every state of the active configuration. */
FLR_API int FlrStop(FLR_APP_T *app);
/* Processes one event; 0 when nothing handles it or an argument is unusable. */
FLR_API int FlrDispatchEvent(FLR_EVENT_T *event, FLR_APP_T *app);

/* The run-loop floor. */
FLR_API FLR_EVENT_T *FlrCreateEvent(int eventId, FLR_APP_T *dest);
FLR_API int FlrDeleteEvent(FLR_EVENT_T *event);
FLR_API int FlrPostEvent(FLR_EVENT_T *event);
FLR_API void FlrSetExtEventProc(FLR_GET_EXT_EVENT_T getExtEvent);
/* Drains the queue, fetches the next external event, delivers it, drains again, until the
 * procedure has no more. External events are released by the loop. */
FLR_API void FlrRun(void);

/* The plain reading of the engine's dispatch over its tables; the calling thread needs a
 * context (FlrInitContext) as every call here does. */
FLR_API int FlrPlainDispatchEvent(SME_EVENT_T *event, SME_APP_T *app);

#ifdef __cplusplus
}
#endif

#endif
