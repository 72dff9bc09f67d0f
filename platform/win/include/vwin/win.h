// The window layer: per-thread message queues, windows and their procedures, sent and posted
// messages (WM_COPYDATA also to windows of other processes), timers, the tick count and Sleep.
//
// Every thread gets a message queue the first time it calls into this layer (asking for its
// thread identifier is enough), and loses it, together with its windows, when it ends.
#pragma once

#include <string>

#include "vwin/clock.h"
#include "vwin/win_types.h"

namespace vwin {

// ---- Errors ------------------------------------------------------------------------------
// Calls that fail set the calling thread's last error to one of these.
enum : DWORD {
    kErrorNone = 0,
    kErrorInvalidWindow = 1, // NULL, destroyed or unknown window handle
    kErrorInvalidThread = 2, // no such thread, or it has ended
    kErrorWrongThread = 3,   // the window belongs to another thread
    kErrorClassExists = 4,
    kErrorClassNotFound = 5,
    kErrorClassHasWindows = 6,
    kErrorInvalidParameter = 7,
    kErrorOutOfMemory = 8,
    kErrorNotDelivered = 9,     // the receiving thread or process went away before handling it
    kErrorCrossProcess = 10,    // only WM_COPYDATA can be sent to another process
    kErrorPeerUnreachable = 11, // the other process is gone or does not accept messages
    kErrorLibraryNotFound = 12,
    kErrorSymbolNotFound = 13,
    kErrorCreateRefused = 14, // the window procedure refused WM_CREATE
};
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Threads and their queues --------------------------------------------------------------
// A process-wide unique, nonzero identifier of the calling thread; never reused.
DWORD GetCurrentThreadId();

// Queues a message without a window for the thread. FALSE when the thread has no queue.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's message loop to end: GetMessage returns 0 once no posted message
// is left, with wParam = exitCode.
void PostQuitMessage(int exitCode);

// Waits for the next posted message (or due timer) of the calling thread, handling messages
// that other threads send meanwhile. A window filter, and a message range when max >= min and
// not both 0, select what is taken. Returns 1, or 0 for WM_QUIT (msg still filled in).
BOOL GetMessage(MSG *msg, HWND filter = nullptr, UINT min = 0, UINT max = 0);
// The same without waiting: TRUE when a message was found (removed with PM_REMOVE).
BOOL PeekMessage(MSG *msg, HWND filter, UINT min, UINT max, UINT removeFlags);
// There is no keyboard here: nothing to translate. Returns FALSE.
BOOL TranslateMessage(const MSG *msg);
// Calls the message's window procedure (or, for WM_TIMER with a timer procedure, that).
// Messages for windows of other threads or dead windows are dropped; the result is then 0.
LRESULT DispatchMessage(const MSG *msg);

// For hosts with their own event loop: a descriptor that is readable while the calling
// thread's queue holds a posted or sent message. Read nothing from it; call PumpMessages.
// -1 when no descriptor could be made.
int QueueFd();
// Handles what the calling thread's queue holds, without waiting. Returns FALSE when it took
// WM_QUIT (its wParam in *exitCode when given), TRUE otherwise.
BOOL PumpMessages(int *exitCode = nullptr);
// Milliseconds until the calling thread's next timer is due (0 when one is due), -1 without
// timers: hosts with their own loop wake up then and pump.
long MsUntilNextTimer();

// ---- Window classes and windows --------------------------------------------------------------
BOOL RegisterClass(const WNDCLASS *windowClass);
// Fails while windows of the class exist.
BOOL UnregisterClass(const char *className);

// Creates a window owned by the calling thread; its procedure gets WM_CREATE (lParam: a
// CREATESTRUCT) and may refuse with -1. nullptr on failure.
HWND CreateWindow(const char *className, const char *title = "", DWORD style = 0, HWND parent = nullptr,
                  void *createParam = nullptr);
// Owner thread only. The procedure gets WM_DESTROY, then the window's children are destroyed,
// then WM_NCDESTROY; afterwards the handle is dead.
BOOL DestroyWindow(HWND hWnd);
// TRUE for a live window of this process, and for a window of another process that is still
// running and accepts messages.
BOOL IsWindow(HWND hWnd);
// The owner thread's identifier; *processId gets the owner process when not null. 0 when dead.
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD *processId);
HWND GetParent(HWND hWnd);
std::string GetWindowText(HWND hWnd);

// GWLP_WNDPROC (the window procedure) or GWLP_USERDATA. Setting returns the previous value.
// 0 with kErrorInvalidWindow / kErrorInvalidParameter on failure.
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
// Calls a (saved) window procedure: the chaining half of replacing a procedure.
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// What a window does with a message its procedure does not handle: WM_CLOSE destroys it,
// everything else gives 0.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Sent and posted messages -------------------------------------------------------------
// On the owner thread the procedure is called directly. From another thread of this process
// the call blocks until the owner thread has handled the message in its GetMessage,
// PeekMessage or own SendMessage; meanwhile the caller handles messages sent to it. To a
// window of another process only WM_COPYDATA can be sent: lParam points at a COPYDATASTRUCT
// whose bytes are copied over; the call returns the remote procedure's result.
// Returns 0 when the message was not handled (see GetLastError).
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage that tells a handled message from a failed one: TRUE and the procedure's
// result in *result (when given), or FALSE.
BOOL SendMessageChecked(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);
// Queues a message for the window's owner thread (this process only).
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The largest WM_COPYDATA payload carried to another process.
constexpr DWORD kMaxCopyDataBytes = 16u * 1024u * 1024u;

// ---- Timers -------------------------------------------------------------------------------
// Timers run on the calling thread: when due, GetMessage produces WM_TIMER (wParam = id,
// lParam = proc) for hWnd (which must belong to the calling thread and needs a nonzero id) or
// for the thread (hWnd nullptr: id 0 makes a new timer whose id is returned). SetTimer repeats
// every elapseMs until KillTimer; SetOneShotTimer fires once. Setting an existing (hWnd, id)
// restarts it. Returns the timer id, 0 on failure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
UINT_PTR SetOneShotTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
BOOL KillTimer(HWND hWnd, UINT_PTR id);

} // namespace vwin
