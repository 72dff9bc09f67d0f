// Per-thread message queues and the registry of live threads.
#include "thread_queue.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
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

// Gives each thread a queue of posted messages, messages sent by other threads, timers and parked
// receiver connections. Other threads lock the queue, add an entry and wake its owner; the owner
// takes sent messages first, then connection requests, posted messages, a pending quit and due
// timers. Handlers run with the lock released, because they may enter the queue again. The owner
// sleeps on the condition variable, or in an epoll set while connections are parked, so waking it
// has to cover both. Here, two zero bounds mean no range.
bool InRange(UINT message, UINT min, UINT max) {
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool MakePipe(int (&fds)[2]) {
    // Non-blocking, because SetSignal reads and writes the pipe while the queue's lock is held.
    // Both ends at -1 mean there is no pipe.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    fds[0] = fds[1] = -1;
    return false;
}

// Keeps a pipe readable exactly while `want` holds.
void SetSignal(int (&fds)[2], bool &signalled, bool want) {
    // The pipe holds one byte at most. The flag changes only when that byte really moved, so a
    // failed write or read is tried again at the next update.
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
    // Guards the map. The map shares ownership of the queues with their threads and with the
    // pointers FindQueue remembers.
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};
QueueRegistry &Registry() {
    static QueueRegistry *registry = new QueueRegistry;
    return *registry;
}

// Starts at 1, which leaves 0 free to mean "no thread" in FindQueue.
std::atomic<DWORD> g_nextThreadId{1};

// Upper limits for the looks; LooksBeforeBlocking may grant fewer or none.
constexpr int kReplySpins = 128;
constexpr int kArrivalSpins = 64;

// epoll tags: the eventfd in the connection set, the signal pipe in the host set; parked
// connections count from 1.
constexpr uint64_t kWakeTag = 0;
constexpr uint64_t kQueueTag = 0;

void CloseFd(int &fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Owns the calling thread's queue; the thread's end destroys its windows and closes the queue.
struct ThreadState {
    std::shared_ptr<ThreadQueue> queue;
    ThreadState() : queue(std::make_shared<ThreadQueue>(g_nextThreadId.fetch_add(1))) {
        std::lock_guard lock(Registry().mutex);
        Registry().queues.emplace(queue->ThreadId(), queue);
    }
    ~ThreadState() {
        // The order matters: the windows go while the queue is still registered and open, then new
        // look-ups stop finding it, and at last Close refuses threads that still remember the
        // queue and answers the senders waiting on it.
        DestroyThreadWindows(queue->ThreadId());
        {
            std::lock_guard lock(Registry().mutex);
            Registry().queues.erase(queue->ThreadId());
        }
        queue->Close();
    }
};

} // namespace

// May run long after the owner thread ended and on another thread, since FindQueue keeps the last
// queue it found alive.
ThreadQueue::~ThreadQueue() {
    ClosePipe(fd_);
    ClosePipe(sentFd_);
    CloseFd(hostFd_);
    int connections = connectionsFd_.exchange(-1);
    CloseFd(connections);
    CloseFd(wakeFd_);
}

// Gets an owner out of epoll_wait, which a notify on the condition variable cannot reach.
void ThreadQueue::PokeLocked() {
    // Written under the lock, once per wait: the owner drains it under the lock after waking,
    // so no stale wake-up outlives the wait, and the queue (its eventfd) outlives the write.
    if (!pollWaiting_ || wakeWritten_) return;
    const uint64_t one = 1;
    // Stays false when the write failed, so the next poke tries again.
    wakeWritten_ = write(wakeFd_, &one, sizeof one) == sizeof one;
}

bool ThreadQueue::Post(const MSG &msg) {
    MSG stamped = msg;
    stamped.time = GetTickCount();
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        posted_.push_back(stamped);
        // Lets the owner notice a new message while it looks without the lock in Get.
        arrivals_.fetch_add(1, std::memory_order_release);
        UpdateSignalsLocked();
        PokeLocked();
        // Read under the lock, where a waiter counts itself before sleeping, so no sleeper is
        // missed; without one the notify is spared.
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
        // Only the address is queued: the sender keeps the record alive until it is done. When
        // this function returns false nothing was queued and there is no reply to wait for.
        sent_.push_back(message);
        arrivals_.fetch_add(1, std::memory_order_release);
        UpdateSignalsLocked();
        PokeLocked();
        wake = waiting_ > 0;
    }
    if (wake) wake_.notify_all();
    return true;
}

// Called on the sender's queue, not the handler's. The flag done belongs to the lock; doneSoon is
// its twin for the sender's looks without the lock.
void ThreadQueue::Complete(SentMessage *message) {
    std::lock_guard lock(mutex_);
    message->done = true;
    message->doneSoon.store(true, std::memory_order_release);
    // Notified under the lock: once the sender sees done it may return and end its thread.
    PokeLocked();
    wake_.notify_all();
}

// Adds nothing to the queue: a sleeping owner just goes round its loop again and works out its
// timeout afresh.
void ThreadQueue::Wake() {
    {
        std::lock_guard lock(mutex_);
        PokeLocked();
    }
    wake_.notify_all();
}

void ThreadQueue::Close() {
    std::deque<SentMessage *> pending;
    std::vector<Parked> parked;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Taken out under the lock but answered after it is released, because Complete locks the
        // sender's queue, and holding two queue locks could deadlock with a thread that takes them
        // the other way round.
        pending.swap(sent_);
        posted_.clear();
        timers_.clear();
        for (const Parked &entry : parked_)
            RemoveFromSetsLocked(entry);
        parked.swap(parked_);
        hasParked_.store(false, std::memory_order_relaxed);
        UpdateSignalsLocked();
    }
    // Completed without being marked as handled, which makes SendMessageChecked report them as not
    // delivered.
    for (SentMessage *message : pending)
        message->sender->Complete(message);
    for (const Parked &entry : parked)
        ReturnParkedConnection(entry.connection);
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        // A flag and not a queued message: a second call before it is taken just replaces the exit
        // code, and TakeLocked gives it out only when no posted message matches.
        quitPending_ = true;
        quitCode_ = exitCode;
        UpdateSignalsLocked();
        PokeLocked();
    }
    wake_.notify_all();
}

// ---- parked connections

bool ThreadQueue::EnsureConnectionSetsLocked() {
    if (connectionsFd_.load(std::memory_order_relaxed) >= 0) return true;
    int set = epoll_create1(EPOLL_CLOEXEC);
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeTag;
    // All or nothing: after a failure both descriptors are closed and the members are unchanged,
    // so a later call can try again.
    if (set < 0 || wake < 0 || epoll_ctl(set, EPOLL_CTL_ADD, wake, &event) != 0) {
        CloseFd(set);
        CloseFd(wake);
        return false;
    }
    wakeFd_ = wake;
    // Stored last, as its value tells that the set is complete, with the wake-up descriptor in it.
    connectionsFd_.store(set, std::memory_order_release);
    return true;
}

bool ThreadQueue::AddToSetLocked(int set, const Parked &parked) {
    epoll_event event{};
    // Level-triggered: a socket with unread bytes is reported again by the next wait. The peer
    // closing its end counts as an event too.
    event.events = EPOLLIN | EPOLLRDHUP;
    // The identifier and not the entry's address, because entries move within the vector, and an
    // event for one already removed must simply find nothing.
    event.data.u64 = parked.id;
    return epoll_ctl(set, EPOLL_CTL_ADD, parked.fd, &event) == 0;
}

bool ThreadQueue::AddToSetsLocked(const Parked &parked) {
    const int connections = connectionsFd_.load(std::memory_order_relaxed);
    if (!AddToSetLocked(connections, parked)) return false;
    // In both sets or in neither: when the host set refuses the socket, it is taken out of the
    // first one again.
    if (hostFd_ < 0 || AddToSetLocked(hostFd_, parked)) return true;
    epoll_ctl(connections, EPOLL_CTL_DEL, parked.fd, nullptr);
    return false;
}

void ThreadQueue::RemoveFromSetsLocked(const Parked &parked) {
    if (parked.disarmed) return;
    epoll_ctl(connectionsFd_.load(std::memory_order_relaxed), EPOLL_CTL_DEL, parked.fd, nullptr);
    if (hostFd_ >= 0) epoll_ctl(hostFd_, EPOLL_CTL_DEL, parked.fd, nullptr);
}

ThreadQueue::Parked *ThreadQueue::FindParkedLocked(uint64_t id) {
    for (Parked &entry : parked_) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

bool ThreadQueue::Park(ReceiverConnection *connection, int fd, HWND target) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_ || !EnsureConnectionSetsLocked()) return false;
        parked_.push_back(Parked{connection, fd, target, nextParkedId_++});
        // A socket no set watches would never be read: the connection's thread keeps it.
        if (!AddToSetsLocked(parked_.back())) {
            parked_.pop_back();
            return false;
        }
        hasParked_.store(true, std::memory_order_relaxed);
        // An owner asleep on the condition variable wakes to wait in the epoll set instead; one
        // in the set (or polling it) sees the socket once it is readable.
        wake = waiting_ > 0;
    }
    if (wake) wake_.notify_all();
    return true;
}

bool ThreadQueue::Reclaim(ReceiverConnection *connection) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(parked_.begin(), parked_.end(),
                           [connection](const Parked &entry) { return entry.connection == connection; });
    // False tells the caller that it does not have the connection back: it is not parked here, or
    // the owner is serving a request on it right now.
    if (it == parked_.end() || it->serving) return false;
    RemoveFromSetsLocked(*it);
    parked_.erase(it);
    hasParked_.store(!parked_.empty(), std::memory_order_relaxed);
    return true;
}

int ThreadQueue::ConnectionsFd() {
    std::lock_guard lock(mutex_);
    return EnsureConnectionSetsLocked() ? connectionsFd_.load(std::memory_order_relaxed) : -1;
}

bool ThreadQueue::ServeConnections() {
    // Spares the system call when nothing is parked. The wait below has a zero timeout, so this
    // never blocks.
    if (!hasParked_.load(std::memory_order_relaxed)) return false;
    epoll_event events[kEventBatch];
    const int count = epoll_wait(connectionsFd_.load(std::memory_order_acquire), events, kEventBatch, 0);
    return count > 0 && ServeEvents(events, count);
}

bool ThreadQueue::ServeEvents(const epoll_event *events, int count) {
    bool served = false;
    for (int i = 0; i < count; ++i) {
        const uint64_t id = events[i].data.u64;
        if (id == kWakeTag) continue; // drained where the owner waited
        ReceiverConnection *connection;
        HWND target;
        {
            std::lock_guard lock(mutex_);
            Parked *entry = FindParkedLocked(id);
            if (entry == nullptr) continue;
            if (entry->serving) {
                // A wait nested in one of its requests: the connection stays out of the sets
                // until that request is answered, or its bytes would wake every wait.
                RemoveFromSetsLocked(*entry);
                entry->disarmed = true;
                continue;
            }
            // Keeps Reclaim and ReleaseConnectionsFor away from the entry while the lock is
            // released.
            entry->serving = true;
            connection = entry->connection;
            target = entry->target;
        }
        // Runs unlocked, and connections may be parked or removed meanwhile, which moves the
        // entries; so the entry is looked up again by its identifier afterwards. The target is
        // passed as a copy and written back.
        bool stays = ServeParkedConnection(connection, &target);
        served = true;
        {
            std::lock_guard lock(mutex_);
            // Only this thread removes an entry that is being served.
            Parked *entry = FindParkedLocked(id);
            entry->serving = false;
            entry->target = target;
            // A nested wait took the socket out of the sets. Adding it again also reports bytes
            // that came in the meantime, so no request is lost.
            if (entry->disarmed) {
                entry->disarmed = false;
                if (!AddToSetsLocked(*entry)) {
                    entry->disarmed = true; // in no set: nothing to take it out of
                    stays = false;
                }
            }
            if (!stays) {
                RemoveFromSetsLocked(*entry);
                parked_.erase(parked_.begin() + (entry - parked_.data()));
                hasParked_.store(!parked_.empty(), std::memory_order_relaxed);
            }
        }
        // Handed back after the lock is released and the entry is gone.
        if (!stays) ReturnParkedConnection(connection);
    }
    return served;
}

void ThreadQueue::ReleaseConnectionsFor(HWND hWnd) {
    if (!hasParked_.load(std::memory_order_relaxed)) return;
    std::vector<ReceiverConnection *> released;
    {
        std::lock_guard lock(mutex_);
        for (auto it = parked_.begin(); it != parked_.end();) {
            // An entry being served is skipped, because ServeEvents still needs to find it when
            // the request ends.
            if (it->target != hWnd || it->serving) {
                ++it;
                continue;
            }
            RemoveFromSetsLocked(*it);
            released.push_back(it->connection);
            it = parked_.erase(it);
        }
        hasParked_.store(!parked_.empty(), std::memory_order_relaxed);
    }
    for (ReceiverConnection *connection : released)
        ReturnParkedConnection(connection);
}

bool ThreadQueue::PollWaitLocked(Lock &lock, long timeoutMs) {
    // Set before the lock is released: a thread that posts from now on writes the eventfd, which
    // stays readable even if epoll_wait has not begun yet.
    pollWaiting_ = true;
    const int set = connectionsFd_.load(std::memory_order_relaxed);
    lock.unlock();
    epoll_event events[kEventBatch];
    // A negative timeout waits without limit; a long one is cut to what epoll's int can hold, and
    // the caller simply waits again.
    int count = epoll_wait(set, events, kEventBatch, static_cast<int>(std::min<long>(timeoutMs, INT32_MAX)));
    lock.lock();
    pollWaiting_ = false;
    // Drained under the lock, together with its flag, so the next wait starts with a quiet
    // eventfd.
    if (wakeWritten_) {
        uint64_t value;
        if (read(wakeFd_, &value, sizeof value) != sizeof value) {
            // Nothing to drain after all: the count was read already.
        }
        wakeWritten_ = false;
    }
    if (count <= 0) return false;
    lock.unlock();
    const bool served = ServeEvents(events, count);
    lock.lock();
    return served;
}

SentMessage *ThreadQueue::PopSentLocked() {
    if (sent_.empty()) return nullptr;
    SentMessage *message = sent_.front();
    sent_.pop_front();
    UpdateSignalsLocked();
    return message;
}

// Timer messages are never queued but made here when asked for, so a slow owner does not pile them
// up. With several due, the first in list order wins, not the one due longest.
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
                // Counted from now and not from the missed time: with an interval of 100, a timer
                // due at 1000 but taken at 1350 is next due at 1450, giving one message instead of
                // four.
                timer.dueMs = now + timer.intervalMs;
            }
        }
        return true;
    }
    return false;
}

bool ThreadQueue::TakeLocked(MSG *msg, HWND filter, UINT min, UINT max, bool remove, int *result) {
    // The oldest match wins; messages that the filter or range excludes stay in their places.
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
    // Reached only when no posted message matched; the filter and range do not hold a pending quit
    // back.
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

bool ThreadQueue::WaitLocked(Lock &lock) {
    // Parked sockets can wake only an epoll wait, so the condition variable serves just while
    // there are none. True means a request was already served during the wait.
    if (!parked_.empty()) return PollWaitLocked(lock, TimeoutLocked());
    ++waiting_;
    WaitForChangeLocked(lock);
    --waiting_;
    return false;
}

long ThreadQueue::TimeoutLocked() {
    // Minus one means no time limit. With manual time a real delay says nothing about when a timer
    // is due, so the thread sleeps until it is woken.
    if (timers_.empty() || TimeIsManual()) return -1;
    uint64_t due = timers_.front().dueMs;
    for (const Timer &timer : timers_)
        due = std::min(due, timer.dueMs);
    const uint64_t now = NowMs();
    return due > now ? static_cast<long>(due - now) : 0;
}

void ThreadQueue::WaitForChangeLocked(Lock &lock) {
    const long timeoutMs = TimeoutLocked();
    if (timeoutMs < 0) {
        wake_.wait(lock);
        return;
    }
    // With a timer already due there is no sleep at all, and the caller goes on to take it.
    if (timeoutMs > 0) wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs));
}

int ThreadQueue::Get(MSG *msg, HWND filter, UINT min, UINT max) {
    Lock lock(mutex_);
    bool looked = false;
    bool served = false; // a look or the wait just served a request: no need to ask the set again
    // Every round begins with sent messages again, since more may have come while the lock was
    // released. An empty queue is first looked at a few times without the lock, then checked once
    // more, and only then waited on.
    for (;;) {
        if (SentMessage *message = PopSentLocked()) {
            lock.unlock();
            HandleSent(message);
            lock.lock();
            continue;
        }
        // Requests on parked connections come before posted messages, as sent messages do.
        if (!served && !parked_.empty()) {
            lock.unlock();
            const bool any = ServeConnections();
            lock.lock();
            if (any) continue;
        }
        served = false;
        int result = 0;
        if (TakeLocked(msg, filter, min, max, true, &result)) return result;
        if (!looked) {
            // A thread that streams messages to this one usually has the next on its way:
            // looking again a few times spares both the sleep and the wake-up.
            looked = true;
            // Read under the lock after the queue gave nothing, so any message added from here on
            // changes the count.
            const uint32_t seen = arrivals_.load(std::memory_order_relaxed);
            const bool connections = !parked_.empty();
            lock.unlock();
            const int looks = LooksBeforeBlocking(WaitKind::kArrival, kArrivalSpins);
            bool found = false;
            for (int i = 0; i < looks && !found; ++i) {
                std::this_thread::yield();
                found = arrivals_.load(std::memory_order_acquire) != seen;
                if (!found && connections) found = served = ServeConnections();
            }
            LooksEnded(WaitKind::kArrival, found);
            lock.lock();
            // Goes round even when the looks found nothing: a message that came before the lock
            // was taken again is picked up, and otherwise the thread waits with the lock held
            // since that check.
            continue;
        }
        // The next time the queue runs empty, after this wait, the looks are made again.
        looked = false;
        served = WaitLocked(lock);
    }
}

bool ThreadQueue::Peek(MSG *msg, HWND filter, UINT min, UINT max, bool remove) {
    // Happens whatever the filter, and also when the message is only looked at, so a thread that
    // just peeks still answers its senders.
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
            // The lock covers only the taking; the handler may send messages itself or get new
            // ones.
            message = PopSentLocked();
        }
        if (message == nullptr) break;
        HandleSent(message);
    }
    ServeConnections();
}

void ThreadQueue::WaitForReply(SentMessage *reply) {
    // Most messages are handled within microseconds: looking again a few times first saves
    // this thread from going to sleep and being woken, which costs more than the handling.
    const int looks = LooksBeforeBlocking(WaitKind::kReply, kReplySpins);
    bool found = reply->doneSoon.load(std::memory_order_acquire);
    for (int i = 0; i < looks && !found; ++i) {
        std::this_thread::yield();
        found = reply->doneSoon.load(std::memory_order_acquire);
    }
    LooksEnded(WaitKind::kReply, found);
    Lock lock(mutex_);
    for (;;) {
        // Checked under the lock and not through doneSoon: Complete holds the lock until it has
        // notified, so the record and this queue are not left while it still uses them.
        if (reply->done) return;
        // Answering others while waiting keeps two threads that send to each other from blocking
        // for good. Posted messages are left for Get and Peek.
        if (SentMessage *message = PopSentLocked()) {
            lock.unlock();
            HandleSent(message);
            lock.lock();
            continue;
        }
        if (!parked_.empty()) {
            lock.unlock();
            const bool any = ServeConnections();
            lock.lock();
            // The reply may have come while the lock was released, when no wait was marked and so
            // nothing was written to the eventfd; sleeping without this check could miss it.
            if (any || reply->done) continue;
            // No timeout, as timers are not taken here.
            PollWaitLocked(lock, -1);
            continue;
        }
        ++waiting_;
        wake_.wait(lock);
        --waiting_;
    }
}

void ThreadQueue::UpdateSignalsLocked() {
    // The first pipe tells of posted, sent and quit messages, the second of sent ones alone.
    // Timers signal neither, so a host loop also needs MsUntilNextTimer.
    SetSignal(fd_, fdSignalled_, !posted_.empty() || !sent_.empty() || quitPending_);
    SetSignal(sentFd_, sentFdSignalled_, !sent_.empty());
}

int ThreadQueue::Fd() {
    std::lock_guard lock(mutex_);
    if (hostFd_ >= 0) return hostFd_;
    // The pipe is made at the first request, and the update lets it show messages that were queued
    // before it existed.
    if (fd_[0] < 0 && MakePipe(fd_)) UpdateSignalsLocked();
    if (fd_[0] < 0) return -1;
    // A set around the pipe and the parked sockets gives the host one descriptor to watch for
    // both.
    int set = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kQueueTag;
    if (set < 0 || epoll_ctl(set, EPOLL_CTL_ADD, fd_[0], &event) != 0) {
        CloseFd(set);
        return -1;
    }
    hostFd_ = set;
    for (const Parked &entry : parked_) {
        // A disarmed entry is added to both sets by ServeEvents when its request ends.
        if (!entry.disarmed) AddToSetLocked(hostFd_, entry);
    }
    return hostFd_;
}

int ThreadQueue::SentFd() {
    std::lock_guard lock(mutex_);
    if (sentFd_[0] < 0 && MakePipe(sentFd_)) UpdateSignalsLocked();
    return sentFd_[0];
}

UINT_PTR ThreadQueue::SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, bool oneShot) {
    std::lock_guard lock(mutex_);
    // A timer without a window may leave the choice of identifier to the queue and learns it from
    // the return value; a window's timer must bring its own, and 0 reports failure.
    if (hWnd == nullptr && id == 0) id = nextThreadTimerId_++;
    if (hWnd != nullptr && id == 0) return 0;
    const uint64_t due = NowMs() + elapseMs;
    for (Timer &timer : timers_) {
        if (timer.hwnd == hWnd && timer.id == id) {
            // Setting an existing timer again replaces all its values and starts its interval
            // anew, so there is one entry for each window and identifier.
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
    // Due at 1500 with the time at 1200 gives 300. A time already past gives 0, which also keeps
    // the unsigned subtraction from wrapping round.
    return due > now ? static_cast<long>(due - now) : 0;
}

ThreadQueue &CurrentQueue() {
    // Made at the thread's first call and ended with the thread, so the reference must not be kept
    // beyond it.
    thread_local ThreadState state;
    return *state.queue;
}

ThreadQueue *FindQueue(DWORD threadId) {
    // Threads mostly post to the same thread again and again: remember the last one found.
    // Identifiers are never reused, and a queue whose thread ended refuses every message.
    // Handing out the plain pointer spares every post a reference count change on the
    // queue's cache line, which its owner thread works on.
    thread_local DWORD t_lastId = 0;
    // Shares ownership, so the plain pointer returned below stays valid after that thread ends,
    // but only until this thread looks up another one.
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
    // Copied so that the queues are woken without the registry's lock held; the shared pointers
    // keep them alive if their threads end meanwhile.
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
