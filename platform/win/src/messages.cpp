// Posting, sending, taking and dispatching messages; thread identifiers, timers, last error.
#include "copydata.h"
#include "thread_queue.h"
#include "vwin/win.h"
#include "window_table.h"

namespace vwin {
namespace {

// Puts Windows-style message calls on top of the per-thread queues. Posting finds the queue of the
// target thread or of the window's owner and returns at once; sending runs the window procedure
// directly when the caller owns the window, and otherwise hands the owner a record and waits for
// the answer. Taking messages and timers work on the calling thread's own queue. Error codes are
// kept here per thread, and these calls do not clear them on success.
thread_local DWORD t_lastError = kErrorNone;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

using detail::CurrentQueue;
using detail::FindLocalWindow;

DWORD GetLastError() {
    return t_lastError;
}
void SetLastError(DWORD error) {
    t_lastError = error;
}

DWORD GetCurrentThreadId() {
    // Asking for the identifier is enough to create and register the thread's queue, if it has
    // none yet.
    return CurrentQueue().ThreadId();
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    detail::ThreadQueue *queue = detail::FindQueue(threadId);
    // The time given as 0 is filled in by Post.
    if (!queue || !queue->Post(MSG{nullptr, message, wParam, lParam, 0})) return Fail(kErrorInvalidThread);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    CurrentQueue().PostQuit(exitCode);
}

BOOL GetMessage(MSG *msg, HWND filter, UINT min, UINT max) {
    if (msg == nullptr) {
        SetLastError(kErrorInvalidParameter);
        // Differs from the 0 that Get returns for WM_QUIT, so a loop has to test for a value above
        // 0.
        return -1;
    }
    return CurrentQueue().Get(msg, filter, min, max);
}

BOOL PeekMessage(MSG *msg, HWND filter, UINT min, UINT max, UINT removeFlags) {
    if (msg == nullptr) return Fail(kErrorInvalidParameter);
    return CurrentQueue().Peek(msg, filter, min, max, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG *) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG *msg) {
    if (msg == nullptr) return 0;
    // TakeTimerLocked puts the timer's procedure into lParam; when there is one it is called
    // instead of the window procedure, and no window is needed.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    std::shared_ptr<detail::Window> window = FindLocalWindow(msg->hwnd);
    // A procedure runs on its owner thread only; the shared pointer keeps the window object alive
    // while it runs.
    if (!window || window->ownerThread != GetCurrentThreadId()) return 0;
    return detail::CallProcedure(*window, msg->message, msg->wParam, msg->lParam);
}

int QueueFd() {
    return CurrentQueue().Fd();
}

BOOL PumpMessages(int *exitCode) {
    MSG msg;
    // Empties the queue without blocking. WM_QUIT stops it at once with FALSE, and what is still
    // queued stays there.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (exitCode) *exitCode = static_cast<int>(msg.wParam);
            return FALSE;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

long MsUntilNextTimer() {
    return CurrentQueue().MsUntilNextTimer();
}

BOOL SendMessageChecked(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) {
    LRESULT ignored = 0;
    if (result == nullptr) result = &ignored;
    *result = 0;
    if (hWnd == nullptr) return Fail(kErrorInvalidWindow);
    if (!detail::IsLocalHandle(hWnd)) {
        if (message != WM_COPYDATA) return Fail(kErrorCrossProcess);
        return detail::SendCopyDataToProcess(hWnd, wParam, reinterpret_cast<const COPYDATASTRUCT *>(lParam),
                                             result);
    }
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    if (!window) return Fail(kErrorInvalidWindow);
    detail::ThreadQueue &self = CurrentQueue();
    if (window->ownerThread == self.ThreadId()) {
        *result = detail::CallProcedure(*window, message, wParam, lParam);
        return TRUE;
    }
    detail::ThreadQueue *owner = detail::FindQueue(window->ownerThread);
    // The record lives on this stack and the owner's queue holds only its address, so this
    // function may not return before WaitForReply has seen it done.
    detail::SentMessage sent;
    sent.hwnd = hWnd;
    sent.message = message;
    sent.wParam = wParam;
    sent.lParam = lParam;
    sent.sender = &self;
    if (!owner || !owner->EnqueueSent(&sent)) return Fail(kErrorNotDelivered);
    self.WaitForReply(&sent);
    // Being done is not enough: a queue that closes completes its pending messages without having
    // run them.
    if (!sent.handled) return Fail(kErrorNotDelivered);
    *result = sent.result;
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The success flag is dropped, so a failed send and a procedure that answered 0 both give 0.
    SendMessageChecked(hWnd, message, wParam, lParam, &result);
    return result;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && !detail::IsLocalHandle(hWnd)) return Fail(kErrorCrossProcess);
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    if (!window) return Fail(kErrorInvalidWindow);
    detail::ThreadQueue *owner = detail::FindQueue(window->ownerThread);
    if (!owner || !owner->Post(MSG{hWnd, message, wParam, lParam, 0})) return Fail(kErrorNotDelivered);
    return TRUE;
}

namespace {

UINT_PTR StartTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, bool oneShot) {
    if (hWnd != nullptr) {
        std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
        if (!window) return Fail(kErrorInvalidWindow);
        // The timer goes into the calling thread's queue, so it would never reach a window owned
        // by another thread.
        if (window->ownerThread != GetCurrentThreadId()) return Fail(kErrorWrongThread);
        if (id == 0) return Fail(kErrorInvalidParameter);
    }
    return CurrentQueue().SetTimer(hWnd, id, elapseMs, proc, oneShot);
}

} // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    return StartTimer(hWnd, id, elapseMs, proc, false);
}

UINT_PTR SetOneShotTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    return StartTimer(hWnd, id, elapseMs, proc, true);
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
    // Looks in the calling thread's queue only; a timer set by another thread is not found.
    return CurrentQueue().KillTimer(hWnd, id) ? TRUE : Fail(kErrorInvalidParameter);
}

} // namespace vwin
