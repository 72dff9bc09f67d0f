// The message queue of one thread: posted messages, messages other threads send, the quit
// request and the thread's timers. Other threads post and send into it; only the owner takes
// messages out.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "vwin/win_types.h"

namespace vwin::detail {

class ThreadQueue;

// A message one thread sends to a window of another and waits for. It lives on the sender's
// stack; the owner thread fills in the result and marks it done under the sender's lock.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool handled = false;              // the window procedure ran
    bool done = false;                 // guarded by the sender's queue lock
    std::atomic<bool> doneSoon{false}; // the same, readable without the lock while spinning
    ThreadQueue *sender = nullptr;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT intervalMs;
    uint64_t dueMs;
    bool oneShot;
    TIMERPROC proc;
};

class ThreadQueue {
  public:
    explicit ThreadQueue(DWORD threadId) : threadId_(threadId) {}
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue &) = delete;
    ThreadQueue &operator=(const ThreadQueue &) = delete;

    DWORD ThreadId() const { return threadId_; }

    // ---- any thread
    bool Post(const MSG &msg);
    bool EnqueueSent(SentMessage *message);
    // Marks a message this queue's thread sent as done and wakes it.
    void Complete(SentMessage *message);
    // Wakes the owner so that it looks at its timers again (the time source moved).
    void Wake();
    // The owner thread ended: pending senders learn that their messages were not handled.
    void Close();

    // ---- owner thread
    void PostQuit(int exitCode);
    // 1 message, 0 WM_QUIT; waits (handling sent messages) until there is one.
    int Get(MSG *msg, HWND filter, UINT min, UINT max);
    bool Peek(MSG *msg, HWND filter, UINT min, UINT max, bool remove);
    // Blocks until message is done, handling messages sent to this thread meanwhile.
    void WaitForReply(SentMessage *message);
    // Handles every message sent to this thread that is waiting now.
    void HandleSentMessages();
    // Readable while posted, sent or quit messages wait / while sent messages wait.
    int Fd();
    int SentFd();

    UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, bool oneShot);
    bool KillTimer(HWND hWnd, UINT_PTR id);
    void KillWindowTimers(HWND hWnd);
    long MsUntilNextTimer();

  private:
    using Lock = std::unique_lock<std::mutex>;
    // What Get and Peek share: the first matching message, or false. Runs under the lock.
    bool TakeLocked(MSG *msg, HWND filter, UINT min, UINT max, bool remove, int *result);
    bool TakeTimerLocked(MSG *msg, HWND filter, UINT min, UINT max, bool remove);
    SentMessage *PopSentLocked();
    void UpdateSignalsLocked();
    // Waits for a message, a due timer or a wake-up; counted in waiting_ meanwhile.
    void WaitLocked(Lock &lock);
    void WaitForChangeLocked(Lock &lock);

    const DWORD threadId_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<MSG> posted_;
    std::deque<SentMessage *> sent_;
    bool quitPending_ = false;
    int quitCode_ = 0;
    bool closed_ = false;
    int waiting_ = 0;                   // owner waiting on wake_: only then do posts notify
    std::atomic<uint32_t> arrivals_{0}; // posted and sent messages so far, read while spinning
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimerId_ = 1;

    // Signal pipes, made on first request: [0] read end, [1] write end.
    int fd_[2] = {-1, -1};
    bool fdSignalled_ = false;
    int sentFd_[2] = {-1, -1};
    bool sentFdSignalled_ = false;
};

// The calling thread's queue, made on first use.
ThreadQueue &CurrentQueue();
// The queue of a live thread, or nullptr. The pointer stays good until the calling thread's
// next FindQueue: use it at once.
ThreadQueue *FindQueue(DWORD threadId);
// Wakes every thread (after the time source moved).
void WakeAllQueues();

// Runs the window procedure for a message another thread sent (defined with the windows).
void HandleSent(SentMessage *message);
// Destroys the windows the calling thread still owns (defined with the windows).
void DestroyThreadWindows(DWORD threadId);

} // namespace vwin::detail
