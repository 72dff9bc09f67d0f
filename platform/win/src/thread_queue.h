// The message queue of one thread: posted messages, messages other threads send, the quit
// request, the thread's timers, and the receiver connections whose requests the thread reads
// itself. Other threads post and send into it; only the owner takes messages out.
//
// Parked connections. Once a receiver connection (copydata_receiver.cpp) has carried a
// WM_COPYDATA for a window of this thread, the receiver parks it here: while the thread waits
// (GetMessage, PeekMessage, a SendMessage of its own to another thread or process, a host loop
// watching QueueFd) it reads the next request from the socket, runs the window procedure and
// writes the reply itself, with no hand-over between threads. While a queue holds parked
// connections its blocking waits poll an epoll set of them beside an eventfd that posters
// write to instead of notifying the condition variable; a queue without any waits as before.
// A parked connection goes back to its own thread (which then hands its requests over as sent
// messages) when a request is not one this thread can serve whole and at once: for a window of
// another thread, larger than the reader's buffer, arriving in pieces, malformed, or the end of
// the stream; and when its window is destroyed, its thread ends or the receiver drops it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/epoll.h>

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

// A receiver connection, as the receiver defines it.
struct ReceiverConnection;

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
    // The owner thread ended: pending senders learn that their messages were not handled, and
    // parked connections go back to their threads.
    void Close();
    // Parks a receiver connection whose last request was for `target`, a window of this
    // queue's thread. False when the thread has ended.
    bool Park(ReceiverConnection *connection, int fd, HWND target);
    // Takes a parked connection back for the receiver unless the owner is reading it right now
    // (then the owner gives it back once it finds the socket shut down). True when taken.
    bool Reclaim(ReceiverConnection *connection);

    // ---- owner thread
    void PostQuit(int exitCode);
    // 1 message, 0 WM_QUIT; waits (handling sent messages) until there is one.
    int Get(MSG *msg, HWND filter, UINT min, UINT max);
    bool Peek(MSG *msg, HWND filter, UINT min, UINT max, bool remove);
    // Blocks until message is done, handling messages sent to this thread meanwhile.
    void WaitForReply(SentMessage *message);
    // Handles every message sent to this thread that is waiting now, and the requests that
    // have come on parked connections.
    void HandleSentMessages();
    // Readable while posted, sent or quit messages wait or a parked connection has bytes (an
    // epoll set: read nothing from it) / while sent messages wait.
    int Fd();
    int SentFd();
    // The set of parked connections (readable when one has bytes; may be spuriously readable
    // from a stale wake-up), -1 while nothing was ever parked.
    int ConnectionsFd();
    // Serves the parked connections that have bytes, without waiting. True when one did.
    bool ServeConnections();
    // Gives back the parked connections whose last request was for hWnd (being destroyed).
    void ReleaseConnectionsFor(HWND hWnd);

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
    struct Parked {
        ReceiverConnection *connection;
        int fd;
        HWND target;
        uint64_t id;           // the epoll tag; never reused
        bool serving = false;  // the owner is running a request of it (nested waits skip it)
        bool disarmed = false; // taken out of the epoll sets while serving
    };
    static constexpr int kEventBatch = 16;

    // Waits for a message, a due timer or a wake-up; counted in waiting_ meanwhile. With parked
    // connections, serves those that have bytes (the lock is let go meanwhile): true then.
    bool WaitLocked(Lock &lock);
    void WaitForChangeLocked(Lock &lock);
    // Milliseconds until the next timer is due, -1 without one (or under the manual clock).
    long TimeoutLocked();
    // Blocks in the epoll set until a connection has bytes, a poster writes the eventfd or
    // timeoutMs passes, then serves the connections (true when it served one). The lock is let
    // go meanwhile.
    bool PollWaitLocked(Lock &lock, long timeoutMs);
    // Wakes the owner in whichever way it waits.
    void NotifyLocked();
    // Serves what epoll reported; true when a connection was served.
    bool ServeEvents(const epoll_event *events, int count);
    // Writes the eventfd when the owner is blocked in the epoll set.
    void PokeLocked();
    bool EnsureConnectionSetsLocked();
    // False when epoll refused the socket (it is then in neither set).
    bool AddToSetLocked(int set, const Parked &parked);
    bool AddToSetsLocked(const Parked &parked);
    void RemoveFromSetsLocked(const Parked &parked);
    Parked *FindParkedLocked(uint64_t id);

    const DWORD threadId_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<MSG> posted_;
    std::deque<SentMessage *> sent_;
    bool quitPending_ = false;
    int quitCode_ = 0;
    bool closed_ = false;
    int waiting_ = 0;                   // owner waiting on wake_: only then do posts notify
    bool pollWaiting_ = false;          // owner blocked in the epoll set: posts write wakeFd_
    bool wakeWritten_ = false;          // wakeFd_ holds a count to drain
    std::atomic<uint32_t> arrivals_{0}; // posted and sent messages so far, read while spinning
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimerId_ = 1;

    // Signal pipes, made on first request: [0] read end, [1] write end.
    int fd_[2] = {-1, -1};
    bool fdSignalled_ = false;
    int sentFd_[2] = {-1, -1};
    bool sentFdSignalled_ = false;
    int hostFd_ = -1; // QueueFd: an epoll set of fd_[0] and the parked connections

    // Parked connections; the owner reads them, the receiver adds and reclaims them.
    std::vector<Parked> parked_;
    std::atomic<bool> hasParked_{false}; // parked_ is not empty, read without the lock
    uint64_t nextParkedId_ = 1;
    std::atomic<int> connectionsFd_{-1}; // epoll set: wakeFd_ and the parked connections' sockets
    int wakeFd_ = -1;                    // eventfd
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

// Serves the whole requests that have come on a connection parked with the calling thread
// (defined with the receiver); *target becomes the window of the last one served. False when
// the connection has to go back to its own thread.
bool ServeParkedConnection(ReceiverConnection *connection, HWND *target);
// Lets a connection's own thread read it again (defined with the receiver). The connection is
// not to be touched afterwards.
void ReturnParkedConnection(ReceiverConnection *connection);

} // namespace vwin::detail
