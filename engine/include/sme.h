/*
 * sme.h - public header of the Kelvane state machine engine.
 *
 * Device programs and the generated state machine files include this header. It holds the
 * records the engine shares with application code (their field order and widths are part of the
 * binary interface), the SME_ declaration macros used by the generated files, and the exported
 * functions. It compiles as C99 and as C++.
 */
#ifndef SME_H
#define SME_H

#include <stddef.h>
#include <stdint.h>

#include "vwin/win_types.h" /* HWND, WPARAM, LPARAM, LRESULT */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KELVANE_BUILDING)
#define SME_API __attribute__((visibility("default")))
#else
#define SME_API
#endif

/* ---- Identifiers and constants ---------------------------------------------------------- */

typedef int16_t SME_STATE_T;    /* state identifier within an application; the root is 0 */
typedef int32_t SME_EVENT_ID_T; /* event identifier */

#define SME_INVALID_STATE ((SME_STATE_T)-1)
#define SME_INTERNAL_TRAN ((SME_STATE_T)-1)

#define SME_EVENT_INVALID (-1)
#define SME_EVENT_FOCUS_LOST (-2)
#define SME_EVENT_FOCUS_GAINED (-3)

#define SME_EVENT_POOL_SIZE 8
/* A chain from any state up to (not including) the root holds at most this many states. */
#define SME_MAX_STATE_TREE_DEPTH 15

#define SME_EVENT_ORIGIN_INTERNAL 0
#define SME_EVENT_ORIGIN_EXTERNAL 1

#define SME_EVENT_DATA_FORMAT_INT 0
#define SME_EVENT_DATA_FORMAT_PTR 1

struct SME_APP_T;
struct SME_EVENT_T;
struct SME_ENGINE_CONTEXT_T;

/* Entry, exit and event handler functions. The engine ignores the returned value. */
typedef int (*SME_ACTION_FN)(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);

/* ---- State tables (static, generated) --------------------------------------------------- */

/* One row of a state's event handler table. Row 0 holds the entry function, row 1 the exit
 * function, rows 2.. the handlers; a row with eventId SME_EVENT_INVALID ends the table. */
typedef struct SME_HANDLER_ENTRY_T {
    SME_EVENT_ID_T eventId;
    SME_ACTION_FN action;
    SME_STATE_T nextState;
} SME_HANDLER_ENTRY_T;

/* One row of an application's state tree table, indexed by state identifier. */
typedef struct SME_STATE_TREE_ENTRY_T {
    const SME_HANDLER_ENTRY_T *handlers;
    SME_STATE_T stateId;
    SME_STATE_T parent;       /* -1 for the root, 0 for a top-level state */
    SME_STATE_T defaultChild; /* -1 for none */
} SME_STATE_TREE_ENTRY_T;

/* ---- Applications and events ------------------------------------------------------------ */

typedef struct SME_APP_T {
    const char *appName;
    struct SME_APP_T *parentApp;
    struct SME_APP_T *nextActive;
    void *reserved1;
    void *reserved2;
    void *reserved3;
    const SME_STATE_TREE_ENTRY_T *stateTable;
    SME_STATE_T currentState; /* SME_INVALID_STATE while inactive */
} SME_APP_T;

typedef struct SME_EVENT_T {
    SME_EVENT_ID_T eventId; /* SME_EVENT_INVALID while the pool slot is free */
    uint32_t reserved;
    struct SME_EVENT_T *next; /* internal queue link */
    uintptr_t data1;          /* integer: first parameter; pointer data: the data's address */
    uint32_t data2;           /* integer: second parameter; pointer data: the data's size */
    struct SME_APP_T *destApp;
    int32_t extTag;
    uint8_t origin;     /* SME_EVENT_ORIGIN_INTERNAL or SME_EVENT_ORIGIN_EXTERNAL */
    uint8_t broadcast;  /* 0: to the focused application when there is no destination */
    uint8_t dataFormat; /* SME_EVENT_DATA_FORMAT_INT or SME_EVENT_DATA_FORMAT_PTR */
    uint8_t consumed;   /* set by SmeConsumeEvent; stops a broadcast */
} SME_EVENT_T;

/* ---- Engine context (one per thread that runs state machines) --------------------------- */

typedef SME_EVENT_T *(*SME_GET_EXT_EVENT_PROC_T)(void);
typedef void (*SME_DEL_EXT_EVENT_PROC_T)(SME_EVENT_T *pEvent);
typedef int (*SME_POST_THREAD_EXT_EVENT_PROC_T)(int eventId, void *data, int dataSize, int tag,
                                                struct SME_ENGINE_CONTEXT_T *pDestContext);
typedef void (*SME_ON_EVENT_COME_HOOK_T)(int origin, SME_EVENT_T *pEvent);
typedef void (*SME_ON_EVENT_HANDLE_HOOK_T)(int origin, SME_EVENT_T *pEvent, SME_APP_T *pApp,
                                           SME_STATE_T newState);

typedef struct SME_ENGINE_CONTEXT_T {
    SME_APP_T *activeApps; /* most recently activated first, linked by nextActive */
    SME_APP_T *focusApp;
    SME_EVENT_T eventPool[SME_EVENT_POOL_SIZE];
    int32_t nextPoolSlot;
    SME_EVENT_T *queueHead;
    SME_EVENT_T *queueTail;
    SME_GET_EXT_EVENT_PROC_T getExtEvent;
    SME_DEL_EXT_EVENT_PROC_T delExtEvent;
    SME_POST_THREAD_EXT_EVENT_PROC_T postThreadExtEvent;
    SME_ON_EVENT_COME_HOOK_T onEventCome;
    SME_ON_EVENT_HANDLE_HOOK_T onEventHandle;
    uint32_t threadId; /* written by the context's owner, never by the engine */
} SME_ENGINE_CONTEXT_T;

/* ---- Declaration macros used by the generated files ------------------------------------- */

#ifdef __cplusplus
#define SME_EXTERN_C extern "C"
#else
#define SME_EXTERN_C extern
#endif

/* The application record of App, by which other files refer to the application. */
#define SME_APP(App) (&App##App)
#define SME_APP_DEC(App) SME_EXTERN_C SME_APP_T App##App

#define SME_BEGIN_STATE_DECLARE(App) enum App##_StateIds {
#define SME_STATE_DECLARE(State) State,
#define SME_MAX_STATE(App) App##_MaxState
#define SME_END_STATE_DECLARE                                                                                \
    }                                                                                                        \
    ;

#define SME_BEGIN_STATE_DEF(App, State) static const SME_HANDLER_ENTRY_T App##_##State##_Handlers[] = {
#define SME_STATE_ENTRY_FUNC(fn) {0, (SME_ACTION_FN)(fn), SME_INVALID_STATE},
#define SME_STATE_EXIT_FUNC(fn) {0, (SME_ACTION_FN)(fn), SME_INVALID_STATE},
#define SME_ON_EVENT(EventId, Action, Next) {(EventId), (SME_ACTION_FN)(Action), (SME_STATE_T)(Next)},
#define SME_END_STATE_DEF                                                                                    \
    { SME_EVENT_INVALID, (SME_ACTION_FN)0, SME_INVALID_STATE }                                               \
    }                                                                                                        \
    ;

#define SME_BEGIN_STATE_TREE_DEF(App) static const SME_STATE_TREE_ENTRY_T App##_StateTree[] = {
#define SME_STATE(App, State, Parent, Default)                                                               \
    {App##_##State##_Handlers, (SME_STATE_T)(State), (SME_STATE_T)(Parent), (SME_STATE_T)(Default)},
#define SME_END_STATE_TREE_DEF                                                                               \
    }                                                                                                        \
    ;

#define SME_APPLICATION_DEF(App, Name)                                                                       \
    SME_APP_DEC(App);                                                                                        \
    SME_APP_T App##App = {Name, 0, 0, 0, 0, 0, App##_StateTree, SME_INVALID_STATE};

/* ---- Events (the thread's pool and internal queue) -------------------------------------- */

SME_API SME_EVENT_T *SmeCreateIntEvent(int eventId, unsigned long param1, unsigned long param2,
                                       unsigned char broadcastFlag, SME_APP_T *destApp);
SME_API SME_EVENT_T *SmeCreatePtrEvent(int eventId, void *data, unsigned long dataSize,
                                       unsigned char broadcastFlag, SME_APP_T *destApp);
SME_API int SmeDeleteEvent(SME_EVENT_T *pEvent);
SME_API void SmeConsumeEvent(SME_EVENT_T *pEvent);
SME_API int SmePostEvent(SME_EVENT_T *pEvent);

/* ---- Applications and focus ------------------------------------------------------------- */

SME_API int SmeActivateApp(SME_APP_T *pApp, SME_APP_T *pParentApp);
SME_API int SmeDeactivateApp(SME_APP_T *pApp);
SME_API int SmeSetFocus(SME_APP_T *pApp);

/* ---- Dispatch ---------------------------------------------------------------------------- */

SME_API int SmeDispatchEvent(SME_EVENT_T *pEvent, SME_APP_T *pApp);

/* ---- Initialisation, run loop and hooks --------------------------------------------------- */

SME_API int SmeInitEngine(SME_ENGINE_CONTEXT_T *pContext);
SME_API void SmeRun(void);
SME_API void SmeSetExtEventOprProc(SME_GET_EXT_EVENT_PROC_T getExtEvent, SME_DEL_EXT_EVENT_PROC_T delExtEvent,
                                   SME_POST_THREAD_EXT_EVENT_PROC_T postThreadExtEvent);
SME_API SME_ON_EVENT_COME_HOOK_T SmeSetOnEventComeHook(SME_ON_EVENT_COME_HOOK_T fn);
SME_API SME_ON_EVENT_HANDLE_HOOK_T SmeSetOnEventHandleHook(SME_ON_EVENT_HANDLE_HOOK_T fn);
SME_API int SmePostExtThreadEvent(int eventId, void *data, int dataSize, int tag,
                                  SME_ENGINE_CONTEXT_T *pDestContext);

/* ---- Memory ------------------------------------------------------------------------------
 * The release functions call two replaceable procedures (thread initialisation installs the C
 * library's). The debug functions add a guard word after each block, a fill pattern, a list of
 * live blocks with the file and line of their allocation, counters and an observer hook. All of
 * this is process-wide. Threads may start (every thread initialisation installs the procedures
 * and resets the list) and allocate at the same moment: the procedures are swapped atomically
 * and one lock keeps the list, the counters and the calls of the hook. */

typedef void *(*SME_MEM_ALLOC_PROC_T)(int size);
typedef int (*SME_MEM_FREE_PROC_T)(void *block);
/* Observer of the debug functions; see the SME_MEM_OP_ values. Only the result for
 * SME_MEM_OP_BEFORE_ALLOC is used: 0 refuses the allocation. */
typedef int (*SME_MEM_OPR_HOOK_T)(int op, void *block, int size, const char *file, int line);
/* Called for each live debug block, newest first; returning 0 stops the walk. */
typedef int (*SME_MEM_ENUM_PROC_T)(void *block, int size, const char *file, int line);

#define SME_MEM_OP_BEFORE_ALLOC 0 /* block NULL, the requested size, the caller's file and line */
#define SME_MEM_OP_ALLOCATED 1    /* the new block, its rounded size, the caller's file and line */
#define SME_MEM_OP_FREE_FOUND 2   /* the block, its rounded size, its allocation's file and line */
#define SME_MEM_OP_FREE_CHECKED 3 /* as above, after the guard word was found intact */

#define SME_MEM_GUARD_WORD 0xFDFDFDFDu
#define SME_MEM_FILL_BYTE 0xCD

SME_API void SmeSetMemOprProc(SME_MEM_ALLOC_PROC_T allocProc, SME_MEM_FREE_PROC_T freeProc);
SME_API void *SmeMAllocRelease(int size);
SME_API int SmeMFreeRelease(void *block);
SME_API void *SmeMAllocDebug(int size, const char *file, int line);
SME_API int SmeMFreeDebug(void *block, const char *file, int line);
SME_API int SmeDbgInit(void);
SME_API int SmeEnumMem(SME_MEM_ENUM_PROC_T fn);
SME_API int SmeAllocMemSize(void);
SME_API SME_MEM_OPR_HOOK_T SmeSetMemOprHook(SME_MEM_OPR_HOOK_T hook);

/* ---- Trace output --------------------------------------------------------------------------
 * printf-style text filtered by module: modules 0 to 127 are switched on and off at run time
 * (all on at load), SME_TRACE_ALWAYS always passes, any other number never does. Text goes to
 * the installed output procedure, else to the default output (the desktop's trace receiver
 * window on host builds when one is published; otherwise nowhere, returning 0). Text is cut to
 * SME_TRACE_MAX_CHARS characters. */

#define SME_TRACE_ALWAYS (-1)
#define SME_TRACE_MODULE_COUNT 128
#define SME_TRACE_MAX_CHARS 512

#if defined(__GNUC__)
#define SME_PRINTF_FORMAT(formatArg, firstArg) __attribute__((format(printf, formatArg, firstArg)))
#else
#define SME_PRINTF_FORMAT(formatArg, firstArg)
#endif

typedef int (*SME_OUTPUT_DEBUG_ASCII_STR_PROC_T)(const char *text);
typedef int (*SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T)(const wchar_t *text);

SME_API void SmeTurnOnModuleTracer(int module);
SME_API void SmeTurnOffModuleTracer(int module);
SME_API void SmeTurnOnAllModuleTracers(void);
SME_API void SmeTurnOffAllModuleTracers(void);
SME_API int SmeAsciiTrace(int module, const char *format, ...) SME_PRINTF_FORMAT(2, 3);
SME_API int SmeUnicodeTrace(int module, const wchar_t *format, ...);
SME_API int SmeUnicodeTraceAscFmt(int module, const char *format, ...) SME_PRINTF_FORMAT(2, 3);
SME_API SME_OUTPUT_DEBUG_ASCII_STR_PROC_T
SmeSetOutputDebugAsciiStrProc(SME_OUTPUT_DEBUG_ASCII_STR_PROC_T proc);
SME_API SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T
SmeSetOutputDebugUnicodeStrProc(SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T proc);

/* ---- Checks of the debug builds ----------------------------------------------------------
 * The debug libraries check what application tables and contexts hand the engine: every
 * parent, default child and next state names a state of its table, no state lies deeper than
 * SME_MAX_STATE_TREE_DEPTH below the root, the context's next pool slot lies in the pool. A
 * failed check (as any failed assertion of the engine) calls the failure hook with a
 * description of the fault and the place of the check; the default hook prints both on
 * standard error and aborts. When an installed hook returns, the engine refuses the operation
 * (0 or NULL) without touching what the fault points at. The release libraries check nothing
 * and do not export SmeSetCheckFailureHook. */

typedef void (*SME_CHECK_FAILURE_HOOK_T)(const char *message, const char *file, int line);

/* Installs hook (NULL: the default) and returns the previous one (NULL for the default).
 * Debug libraries only. */
SME_API SME_CHECK_FAILURE_HOOK_T SmeSetCheckFailureHook(SME_CHECK_FAILURE_HOOK_T hook);

/* ---- Application threads, external events and service calls ------------------------------
 * A host starts each application thread with AgtStartAppThread (the first: it loads the
 * application library and remembers the host's service window) or AgtStartAppChildThread (the
 * others: they wait for the library). External events travel as copied blocks {event id,
 * data size, tag, data} in SME_EXT_EVENT_MSG (wParam the block, lParam its size); service
 * calls as blocks {service id, data size, data} in SME_SERVICE_CALL_MSG to the service window,
 * whose host releases each with AgtEndServiceCall. */

#define SME_EXT_EVENT_MSG 0xBFFF
#define SME_SERVICE_CALL_MSG (WM_APP + 1)

/* An application library's entry function: runs the thread's applications (usually SmeRun). */
typedef void (*SME_APP_ENTRY_PROC_T)(SME_ENGINE_CONTEXT_T *pContext);
/* Called on the ending thread with the quit message's exit code. */
typedef void (*SME_EXIT_PROC_T)(unsigned long *exitCode);

SME_API int AgtStartAppThread(HWND serviceWnd, const wchar_t *appLibrary, const wchar_t *entryName,
                              SME_ENGINE_CONTEXT_T *pContext);
SME_API int AgtStartAppChildThread(const wchar_t *entryName, SME_ENGINE_CONTEXT_T *pContext);
SME_API int AgtFreeAppDll(void);
SME_API int AgtEndAppThread(SME_ENGINE_CONTEXT_T *pContext, SME_EXIT_PROC_T exitProc);
SME_API int AgtPostExtEvent(int eventId, void *data, int dataSize, int tag,
                            SME_ENGINE_CONTEXT_T *pDestContext);
SME_API int AgtPostServiceCall(int serviceId, void *data, int dataSize);
SME_API int AgtSendServiceCall(int serviceId, void *data, int dataSize);
SME_API int AgtEndServiceCall(void *block);

/* ---- Window events ---------------------------------------------------------------------------
 * For a thread that runs the window system's message loop instead of SmeRun: the engine hooks
 * one window of it; external event blocks posted or sent to that window become events of the
 * window's thread (which needs its own engine context), and then reach the window's own
 * procedure too. The integer variants carry {param1, param2} as an 8-byte pointer event. */

SME_API int MfcHookWnd(HWND hWnd);
SME_API LRESULT MfcPostExtPtrEventToWnd(int eventId, void *data, int dataSize, int tag, HWND hWnd);
SME_API LRESULT MfcSendExtPtrEventToWnd(int eventId, void *data, int dataSize, int tag, HWND hWnd);
SME_API LRESULT MfcPostExtIntEventToWnd(int eventId, int param1, int param2, int tag, HWND hWnd);
SME_API LRESULT MfcSendExtIntEventToWnd(int eventId, int param1, int param2, int tag, HWND hWnd);

/* ---- State tracking ---------------------------------------------------------------------------
 * The debug builds report every state change of every application as a 72-byte record (the new
 * state as a signed 32-bit value, then the application's name, NUL-terminated) to the tracking
 * window, which the desktop starts through the remote API (TessaroFuncCall, stream mode) and
 * ends again (EvcEndStateTrackFuncCall, block mode). Reports made while no tracking window
 * exists wait, at most 15 of them. The release builds send nothing. */

struct IRAPIStream;

/* Sets whether reports are sent to the tracking window and whether each is traced as text;
 * both are on at load. Returns send. */
SME_API int SmeEnableStateTracking(int send, int trace);
SME_API HRESULT TessaroFuncCall(DWORD cbInput, BYTE *pInput, DWORD *pcbOutput, BYTE **ppOutput,
                                struct IRAPIStream *pStream);
SME_API HRESULT EvcEndStateTrackFuncCall(DWORD cbInput, BYTE *pInput, DWORD *pcbOutput, BYTE **ppOutput,
                                         struct IRAPIStream *pStream);
SME_API LRESULT EST_StateTrackWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#ifdef __cplusplus
}
#endif

#endif /* SME_H */
