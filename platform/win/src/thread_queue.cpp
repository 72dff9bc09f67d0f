// Per-thread message queues and the registry of live threads.
#include "thread_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "spin_policy.h"
#include "time_source.h"
#include "vwin/win.h"

namespace vwin::detail {
namespace {

bool InRange(UINT message, UINT min, UINT max) {
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool MakePipe(int (&fds)[2]) {
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    fds[0] = fds[1] = -1;
    return false;
}

// Keeps a pipe readable exactly while `want` holds.
void SetSignal(int (&fds)[2], bool &signalled, bool want) {
    if (fds[0] < 0 || signalled == want) return;
    char byte = 0;
    ssize_t n = want ? write(fds[1], &byte, 1) : read(fds[0], &byte, 1);
    if (n == 1) signalled = want;
}

void ClosePipe(int (&fds)[2]) {
    for (int &fd : fds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// Live threads by identifier. Never destroyed: threads may end while the process exits.
struct QueueRegistry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};
QueueRegistry &Registry() {
    static QueueRegistry *registry = new QueueRegistry;
    return *registry;
}

std::atomic<DWORD> g_nextThreadId{1};

constexpr int kReplySpins = 128;
constexpr int kArrivalSpins = 64;

// Owns the calling thread's queue; the thread's end destroys its windows and closes the queue.
struct ThreadState {
    std::shared_ptr<ThreadQueue> queue;
    ThreadState() : queue(std::make_shared<ThreadQueue>(g_nextThreadId.fetch_add(1))) {
        std::lock_guard lock(Registry().mutex);
        Registry().queues.emplace(queue->ThreadId(), queue);
    }
    ~ThreadState() {
        DestroyThreadWindows(queue->ThreadId());
        {
            std::lock_guard lock(Registry().mutex);
            Registry().queues.erase(queue->ThreadId());
        }
        queue->Close();
    }
};

} // namespace

ThreadQueue::~ThreadQueue() {
    ClosePipe(fd_);
    ClosePipe(sentFd_);
}

bool ThreadQueue::Post(const MSG &msg) {
    MSG stamped = msg;
    stamped.time = GetTickCount();
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        posted_.push_back(stamped);
        arrivals_.fetch_add(1, std::memory_order_release);
        UpdateSignalsLocked();
        wake = waiting_ > 0;
    }
    if (wake) wake_.notify_all();
    return true;
}

bool ThreadQueue::EnqueueSent(SentMessage *message) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        sent_.push_back(message);
        arrivals_.fetch_add(1, std::memory_order_release);
        UpdateSignalsLocked();
        wake = waiting_ > 0;
    }
    if (wake) wake_.notify_all();
    return true;
}

void ThreadQueue::Complete(SentMessage *message) {
    std::lock_guard lock(mutex_);
    message->done = true;
    message->doneSoon.store(true, std::memory_order_release);
    // Notified under the lock: once the sender sees done it may return and end its thread.
    wake_.notify_all();
}

void ThreadQueue::Wake() {
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
}

void ThreadQueue::Close() {
    std::deque<SentMessage *> pending;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        pending.swap(sent_);
        posted_.clear();
        timers_.clear();
        UpdateSignalsLocked();
    }
    for (SentMessage *message : pending)
        message->sender->Complete(message);
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        quitPending_ = true;
        quitCode_ = exitCode;
        UpdateSignalsLocked();
    }
    wake_.notify_all();
}

SentMessage *ThreadQueue::PopSentLocked() {
    if (sent_.empty()) return nullptr;
    SentMessage *message = sent_.front();
    sent_.pop_front();
    UpdateSignalsLocked();
    return message;
}

bool ThreadQueue::TakeTimerLocked(MSG *msg, HWND filter, UINT min, UINT max, bool remove) {
    if (!InRange(WM_TIMER, min, max) || timers_.empty()) return false;
    const uint64_t now = NowMs();
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer &timer = timers_[i];
        if (timer.dueMs > now || (filter && timer.hwnd != filter)) continue;
        *msg = MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc),
                   static_cast<DWORD>(now)};
        if (remove) {
            if (timer.oneShot) {
                timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                timer.dueMs = now + timer.intervalMs;
            }
        }
        return true;
    }
    return false;
}

bool ThreadQueue::TakeLocked(MSG *msg, HWND filter, UINT min, UINT max, bool remove, int *result) {
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if ((filter && it->hwnd != filter) || !InRange(it->message, min, max)) continue;
        *msg = *it;
        if (remove) {
            posted_.erase(it);
            UpdateSignalsLocked();
        }
        *result = msg->message == WM_QUIT ? 0 : 1;
        return true;
    }
    if (quitPending_) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount()};
        if (remove) {
            quitPending_ = false;
            UpdateSignalsLocked();
        }
        *result = 0;
        return true;
    }
    if (TakeTimerLocked(msg, filter, min, max, remove)) {
        *result = 1;
        return true;
    }
    return false;
}

void ThreadQueue::WaitLocked(Lock &lock) {
    ++waiting_;
    WaitForChangeLocked(lock);
    --waiting_;
}

void ThreadQueue::WaitForChangeLocked(Lock &lock) {
    if (timers_.empty() || TimeIsManual()) {
        wake_.wait(lock);
        return;
    }
    uint64_t due = timers_.front().dueMs;
    for (const Timer &timer : timers_)
        due = std::min(due, timer.dueMs);
    const uint64_t now = NowMs();
    if (due > now) wake_.wait_for(lock, std::chrono::milliseconds(due - now));
}

int ThreadQueue::Get(MSG *msg, HWND filter, UINT min, UINT max) {
    Lock lock(mutex_);
    bool looked = false;
    for (;;) {
        if (SentMessage *message = PopSentLocked()) {
            lock.unlock();
            HandleSent(message);
            lock.lock();
            continue;
        }
        int result = 0;
        if (TakeLocked(msg, filter, min, max, true, &result)) return result;
        if (!looked) {
            // A thread that streams messages to this one usually has the next on its way:
            // looking again a few times spares both the sleep and the wake-up.
            looked = true;
            const uint32_t seen = arrivals_.load(std::memory_order_relaxed);
            lock.unlock();
            const int looks = LooksBeforeBlocking(kArrivalSpins);
            for (int i = 0; i < looks && arrivals_.load(std::memory_order_acquire) == seen; ++i) {
                std::this_thread::yield();
            }
            lock.lock();
            continue;
        }
        looked = false;
        WaitLocked(lock);
    }
}

bool ThreadQueue::Peek(MSG *msg, HWND filter, UINT min, UINT max, bool remove) {
    HandleSentMessages();
    Lock lock(mutex_);
    int result = 0;
    return TakeLocked(msg, filter, min, max, remove, &result);
}

void ThreadQueue::HandleSentMessages() {
    for (;;) {
        SentMessage *message;
        {
            std::lock_guard lock(mutex_);
            message = PopSentLocked();
        }
        if (message == nullptr) return;
        HandleSent(message);
    }
}

void ThreadQueue::WaitForReply(SentMessage *reply) {
    // Most messages are handled within microseconds: looking again a few times first saves
    // this thread from going to sleep and being woken, which costs more than the handling.
    const int looks = LooksBeforeBlocking(kReplySpins);
    for (int i = 0; i < looks && !reply->doneSoon.load(std::memory_order_acquire); ++i) {
        std::this_thread::yield();
    }
    Lock lock(mutex_);
    for (;;) {
        if (reply->done) return;
        if (SentMessage *message = PopSentLocked()) {
            lock.unlock();
            HandleSent(message);
            lock.lock();
            continue;
        }
        ++waiting_;
        wake_.wait(lock);
        --waiting_;
    }
}

void ThreadQueue::UpdateSignalsLocked() {
    SetSignal(fd_, fdSignalled_, !posted_.empty() || !sent_.empty() || quitPending_);
    SetSignal(sentFd_, sentFdSignalled_, !sent_.empty());
}

int ThreadQueue::Fd() {
    std::lock_guard lock(mutex_);
    if (fd_[0] < 0 && MakePipe(fd_)) UpdateSignalsLocked();
    return fd_[0];
}

int ThreadQueue::SentFd() {
    std::lock_guard lock(mutex_);
    if (sentFd_[0] < 0 && MakePipe(sentFd_)) UpdateSignalsLocked();
    return sentFd_[0];
}

UINT_PTR ThreadQueue::SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, bool oneShot) {
    std::lock_guard lock(mutex_);
    if (hWnd == nullptr && id == 0) id = nextThreadTimerId_++;
    if (hWnd != nullptr && id == 0) return 0;
    const uint64_t due = NowMs() + elapseMs;
    for (Timer &timer : timers_) {
        if (timer.hwnd == hWnd && timer.id == id) {
            timer = Timer{hWnd, id, elapseMs, due, oneShot, proc};
            return id;
        }
    }
    timers_.push_back(Timer{hWnd, id, elapseMs, due, oneShot, proc});
    return id;
}

bool ThreadQueue::KillTimer(HWND hWnd, UINT_PTR id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer &t) { return t.hwnd == hWnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void ThreadQueue::KillWindowTimers(HWND hWnd) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer &t) { return t.hwnd == hWnd; });
}

long ThreadQueue::MsUntilNextTimer() {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return -1;
    uint64_t due = timers_.front().dueMs;
    for (const Timer &timer : timers_)
        due = std::min(due, timer.dueMs);
    const uint64_t now = NowMs();
    return due > now ? static_cast<long>(due - now) : 0;
}

ThreadQueue &CurrentQueue() {
    thread_local ThreadState state;
    return *state.queue;
}

ThreadQueue *FindQueue(DWORD threadId) {
    // Threads mostly post to the same thread again and again: remember the last one found.
    // Identifiers are never reused, and a queue whose thread ended refuses every message.
    // Handing out the plain pointer spares every post a reference count change on the
    // queue's cache line, which its owner thread works on.
    thread_local DWORD t_lastId = 0;
    thread_local std::shared_ptr<ThreadQueue> t_last;
    if (threadId != 0 && threadId == t_lastId) return t_last.get();
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().queues.find(threadId);
    if (it == Registry().queues.end()) return nullptr;
    t_lastId = threadId;
    t_last = it->second;
    return t_last.get();
}

void WakeAllQueues() {
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        std::lock_guard lock(Registry().mutex);
        for (auto &entry : Registry().queues)
            queues.push_back(entry.second);
    }
    for (auto &queue : queues)
        queue->Wake();
}

} // namespace vwin::detail
