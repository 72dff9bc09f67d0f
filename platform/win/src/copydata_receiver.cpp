// The receiving end of cross-process WM_COPYDATA: a listening socket per process, a thread
// that accepts connections from processes of the same user, and a thread per connection.
//
// A connection's first request is read by the connection's thread and handed to the window's
// owner thread as a sent message (four thread switches per round trip: sender, connection
// thread, owner, connection thread, sender). Once one was handled, the connection's thread
// parks the connection with that owner thread's queue and sleeps: from then on the owner reads
// the connection itself whenever it waits for messages (thread_queue.h), runs the procedure and
// writes the reply, two switches per round trip as a plain socket echo makes. The owner takes
// only what it can serve at once: a whole request already in the socket, no larger than the
// reader's buffer, for a window of its own (or for no live window: answered at once). Anything
// else (a request for another thread's window, a large one, one that arrives in pieces, bad
// bytes, the end of the stream) wakes the connection's thread with the bytes as they stand,
// and it goes on as before: reads under the frame time-out, hands over, replies, and parks the
// connection again with the owner of the window it served. A reply the owner cannot write
// without waiting (a peer that reads none) is finished by the connection's thread too, so a
// peer never blocks a window's thread. A thread that is busy leaves its parked connections'
// requests in their sockets until it waits again, as it would leave sent messages in its
// queue; a thread that ends, a window destroyed, or the receiver dropping a connection gives
// the connection back to its thread, which parks it again only after it handed a request over
// again. Requests of one connection keep their order: only one thread reads it at any time, and
// the reader's buffer goes with it. Senders of this layer keep a connection per window, so a
// parked connection carries requests for its owner's windows only; a peer that mixes windows
// of two threads on one connection has the other thread's request read (and handed over) when
// the parked owner next waits.
//
// Connections are bounded: at most kMaxReceiverConnections are served at once. When all are
// taken, the one that has waited longest for its next request makes room (its sender finds the
// kept connection closed and opens another; one whose request waits unread in its socket for a
// busy owner does not count as waiting); when none waits, the newcomer is turned away. A
// request, once its first byte has come, must arrive whole within kFrameTimeoutMs of the window
// layer's clock: a thread of the receiver shuts down the connections whose time is up, so a
// peer that stops half-way holds no thread for ever. Sent messages being handled have no limit.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "copydata.h"
#include "copydata_protocol.h"
#include "socket_io.h"
#include "thread_queue.h"
#include "time_source.h"
#include "vbase/user_folder.h"
#include "vwin/handle.h"
#include "vwin/win.h"
#include "window_table.h"

namespace vwin::detail {
namespace {

std::mutex g_startMutex;
bool g_started = false;
// The socket file, removed when the process exits.
char g_socketPath[sizeof(sockaddr_un{}.sun_path)] = {};

// Requests taken from a connection whose reply is not written yet. A process that ends right
// after its window handled a message (say, one that asked it to quit) still answers it.
struct InFlight {
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
};
InFlight &Replies() {
    static InFlight *replies = new InFlight; // used at exit
    return *replies;
}
constexpr auto kExitReplyWait = std::chrono::seconds(1);

void AtExit() {
    {
        std::unique_lock lock(Replies().mutex);
        Replies().done.wait_for(lock, kExitReplyWait, [] { return Replies().count == 0; });
    }
    if (g_socketPath[0] != '\0') unlink(g_socketPath);
}

void BeginReply() {
    std::lock_guard lock(Replies().mutex);
    ++Replies().count;
}

void EndReply() {
    {
        std::lock_guard lock(Replies().mutex);
        --Replies().count;
    }
    Replies().done.notify_all();
}

std::atomic<uint64_t> g_servedByOwners{0};

} // namespace

// One served connection. The stage and the deadline change without the lock on the thread
// reading the connection; the list, and a connection's fd and dropped flag, under it. The
// reader and the last request's window belong to whichever thread reads the connection.
struct ReceiverConnection {
    explicit ReceiverConnection(int socket) : fd(socket), reader(socket) {}

    int fd = -1;
    std::atomic<FrameStage> stage{FrameStage::kIdle};
    std::atomic<uint64_t> sinceMs{0}; // when the stage began
    bool dropped = false;
    BufferedReader reader;
    // The window of the last request handled and its owner thread (0: none, do not park).
    HWND lastWindow = nullptr;
    DWORD lastOwner = 0;
    // Nonzero while parked with that thread's queue (read by whoever drops the connection).
    std::atomic<DWORD> parkedWith{0};
    // The connection's thread sleeps while parked; ReturnParkedConnection wakes it.
    std::mutex parkMutex;
    std::condition_variable returned;
    bool parked = false;
    // What the owner could not write of a reply without waiting.
    uint8_t pendingReply[kReplySize] = {};
    size_t pendingBytes = 0;
    // The owner's copy of a request's data, aligned as the receiving thread's copy would be.
    std::vector<uint8_t> data;
};

namespace {

Reply DeliverToWindow(const RequestHeader &header, std::vector<uint8_t> &data,
                      ReceiverConnection &connection) {
    connection.lastOwner = 0;
    Reply reply;
    if (header.hwnd > UINTPTR_MAX) {
        reply.status = ReplyStatus::kNoSuchWindow;
        return reply;
    }
    HWND hWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(header.hwnd));
    if (!IsLocalHandle(hWnd)) {
        reply.status = ReplyStatus::kNoSuchWindow;
        return reply;
    }
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(header.dwData), header.cbData,
                        data.empty() ? nullptr : data.data()};
    LRESULT result = 0;
    if (SendMessageChecked(hWnd, WM_COPYDATA, static_cast<WPARAM>(header.wParam),
                           reinterpret_cast<LPARAM>(&copy), &result)) {
        reply.result = result;
        connection.lastWindow = hWnd;
        connection.lastOwner = GetWindowThreadProcessId(hWnd, nullptr); // 0 once destroyed
    } else {
        reply.status =
            GetLastError() == kErrorInvalidWindow ? ReplyStatus::kNoSuchWindow : ReplyStatus::kNotDelivered;
    }
    return reply;
}

constexpr uint64_t kNoLook = UINT64_MAX;

struct Connections {
    std::mutex mutex;
    std::list<ReceiverConnection> served;
    DWORD watchThread = 0; // set by that thread once it runs, before any connection is served
    std::condition_variable watchStarted;
    // When the watching thread looks at the connections next (the layer's clock), the largest
    // number while it will not: a request due before then wakes it.
    std::atomic<uint64_t> nextLookMs{kNoLook};
};
Connections &Served() {
    static Connections *connections = new Connections; // used by detached threads up to the exit
    return *connections;
}

constexpr UINT kRequestBegun = WM_USER;

void DropLocked(ReceiverConnection &connection) {
    shutdown(connection.fd, SHUT_RDWR); // its thread's next read fails
    connection.dropped = true;
    // A parked connection goes back to its thread now: its owner may not wait again for long.
    // While the owner reads it, the owner finds the socket shut down and gives it back itself.
    if (const DWORD owner = connection.parkedWith.load()) {
        ThreadQueue *queue = FindQueue(owner);
        if (queue && queue->Reclaim(&connection)) ReturnParkedConnection(&connection);
    }
}

// Shuts down the connections whose request is over time; milliseconds until the next one is
// due, -1 when no request is arriving. After a wake-up by a beginning request it looks again
// one time-out later even so: requests are usually whole long before, and a stream of them
// then wakes this thread once per time-out, not once per request.
long DropOverdueRequests(bool requestBegun) {
    Connections &connections = Served();
    connections.nextLookMs = kNoLook; // a request that begins from now on wakes this thread
    const uint64_t now = NowMs();
    long next = -1;
    std::lock_guard lock(connections.mutex);
    for (ReceiverConnection &connection : connections.served) {
        if (connection.dropped || connection.stage != FrameStage::kArriving) continue;
        const uint64_t due = connection.sinceMs + kFrameTimeoutMs;
        if (due <= now) {
            DropLocked(connection);
            continue;
        }
        if (next < 0 || static_cast<long>(due - now) < next) next = static_cast<long>(due - now);
    }
    if (next < 0 && requestBegun) next = static_cast<long>(kFrameTimeoutMs);
    if (next >= 0) connections.nextLookMs = now + static_cast<uint64_t>(next);
    return next;
}

void WatchLoop() {
    UINT_PTR timer = 0;
    MSG msg;
    while (GetMessage(&msg)) { // a request began, or the timer of the next look
        bool requestBegun = msg.message == kRequestBegun;
        for (;;) {
            const uint64_t lookedAt = NowMs();
            const long wait = DropOverdueRequests(requestBegun);
            if (wait < 0) {
                if (timer != 0) KillTimer(nullptr, timer);
                break;
            }
            timer = SetOneShotTimer(nullptr, timer, static_cast<UINT>(wait));
            // The timer counts from the time it was set: when the clock moved since the look,
            // look again rather than late.
            if (NowMs() == lookedAt) break;
            requestBegun = false;
        }
    }
}

void EnterStage(ReceiverConnection &connection, FrameStage stage) {
    const uint64_t now = NowMs();
    connection.sinceMs = now;
    connection.stage = stage;
    if (stage != FrameStage::kArriving) return;
    // Wakes the watching thread only when it would look too late: with a steady clock that is
    // when it does not look at all.
    Connections &connections = Served();
    const uint64_t due = now + kFrameTimeoutMs;
    uint64_t next = connections.nextLookMs.load();
    while (due < next) {
        if (connections.nextLookMs.compare_exchange_weak(next, due)) {
            PostThreadMessage(connections.watchThread, kRequestBegun, 0, 0);
            return;
        }
    }
}

// Takes a new connection on, making room when every place is taken; nullptr when none could be
// made (the connection is closed then).
// True while a request's bytes wait unread in the socket (a parked connection whose owner is
// busy looks idle otherwise).
bool HasUnreadBytes(int fd) {
    uint8_t byte;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

ReceiverConnection *Admit(int fd) {
    Connections &connections = Served();
    std::lock_guard lock(connections.mutex);
    size_t live = 0;
    ReceiverConnection *longestIdle = nullptr;
    for (ReceiverConnection &connection : connections.served) {
        if (connection.dropped) continue;
        ++live;
        if (connection.stage == FrameStage::kIdle &&
            (longestIdle == nullptr || connection.sinceMs < longestIdle->sinceMs) &&
            !HasUnreadBytes(connection.fd))
            longestIdle = &connection;
    }
    if (live >= kMaxReceiverConnections) {
        if (longestIdle == nullptr) {
            close(fd);
            return nullptr;
        }
        DropLocked(*longestIdle);
    }
    ReceiverConnection &connection = connections.served.emplace_back(fd);
    connection.sinceMs = NowMs();
    return &connection;
}

void Forget(ReceiverConnection *connection) {
    Connections &connections = Served();
    std::lock_guard lock(connections.mutex);
    close(connection->fd);
    connections.served.remove_if([connection](const ReceiverConnection &c) { return &c == connection; });
}

// Between two requests: parks the connection with the owner thread of the window the last one
// was for and sleeps until it comes back, then finishes the reply the owner left.
void ParkWithOwner(ReceiverConnection &connection) {
    if (connection.lastOwner == 0 || connection.reader.Buffered() > 0) return;
    ThreadQueue *owner = FindQueue(connection.lastOwner);
    if (owner == nullptr) return;
    {
        std::lock_guard lock(connection.parkMutex);
        connection.parked = true;
    }
    connection.parkedWith = connection.lastOwner;
    if (!owner->Park(&connection, connection.fd, connection.lastWindow)) {
        connection.parkedWith = 0;
        connection.parked = false;
        return;
    }
    bool dropped;
    {
        std::lock_guard lock(Served().mutex);
        dropped = connection.dropped;
    }
    // Dropped before it was parked: whoever dropped it could not give it back.
    if (dropped && owner->Reclaim(&connection)) ReturnParkedConnection(&connection);
    {
        std::unique_lock lock(connection.parkMutex);
        connection.returned.wait(lock, [&connection] { return !connection.parked; });
    }
    connection.parkedWith = 0;
    // Parked again only after this thread handed a request over again: a connection given back
    // for a destroyed window or an ended thread stays with its thread.
    connection.lastOwner = 0;
    if (connection.pendingBytes > 0) {
        EnterStage(connection, FrameStage::kHandling);
        const size_t at = kReplySize - connection.pendingBytes;
        if (!WriteFully(connection.fd, connection.pendingReply + at, connection.pendingBytes))
            shutdown(connection.fd, SHUT_RDWR); // the next read ends the connection
        connection.pendingBytes = 0;
        EndReply();
        EnterStage(connection, FrameStage::kIdle);
    }
}

void ServeConnection(ReceiverConnection *connection) {
    const int fd = connection->fd;
    auto deliver = [connection](const RequestHeader &header, std::vector<uint8_t> &data) {
        BeginReply();
        return DeliverToWindow(header, data, *connection);
    };
    // ServeRequests writes exactly one reply after each delivery.
    auto reply = [fd](const uint8_t *buffer, size_t n) {
        bool written = WriteFully(fd, buffer, n);
        EndReply();
        return written;
    };
    ServeRequests([connection](uint8_t *buffer, size_t n) { return connection->reader.Read(buffer, n); },
                  reply, deliver,
                  [connection](FrameStage stage) {
                      EnterStage(*connection, stage);
                      if (stage == FrameStage::kIdle) ParkWithOwner(*connection);
                  });
    Forget(connection);
}

// Answers one whole request from the connection's buffer on its owner thread. False when the
// reply could not be written whole at once (the rest is left for the connection's thread).
bool AnswerOnOwner(ReceiverConnection &connection, const RequestHeader &header, Window *window,
                   HWND *target) {
    const size_t whole = kRequestHeaderSize + header.cbData;
    const uint8_t *bytes = connection.reader.Peek();
    connection.data.assign(bytes + kRequestHeaderSize, bytes + whole);
    connection.reader.Consume(whole);
    EnterStage(connection, FrameStage::kHandling);
    BeginReply();
    Reply reply;
    if (window == nullptr) {
        reply.status = ReplyStatus::kNoSuchWindow;
    } else {
        COPYDATASTRUCT copy{static_cast<ULONG_PTR>(header.dwData), header.cbData,
                            connection.data.empty() ? nullptr : connection.data.data()};
        reply.result = CallProcedure(*window, WM_COPYDATA, static_cast<WPARAM>(header.wParam),
                                     reinterpret_cast<LPARAM>(&copy));
        *target = window->handle;
        g_servedByOwners.fetch_add(1, std::memory_order_relaxed);
    }
    uint8_t replyBytes[kReplySize];
    EncodeReply(reply, replyBytes);
    ssize_t sent;
    do {
        sent = send(connection.fd, replyBytes, sizeof replyBytes, MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    EnterStage(connection, FrameStage::kIdle);
    if (sent == static_cast<ssize_t>(sizeof replyBytes)) {
        EndReply();
        return true;
    }
    const size_t done = sent > 0 ? static_cast<size_t>(sent) : 0;
    connection.pendingBytes = sizeof replyBytes - done;
    std::memcpy(connection.pendingReply + done, replyBytes + done, connection.pendingBytes);
    return false;
}

} // namespace

bool ServeParkedConnection(ReceiverConnection *connection, HWND *target) {
    BufferedReader &reader = connection->reader;
    const ssize_t got = reader.FillNow();
    if (got == 0) return false; // the end of the stream
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    const DWORD self = GetCurrentThreadId();
    while (reader.Buffered() > 0) {
        uint8_t headerBytes[kRequestHeaderSize];
        RequestHeader header;
        if (reader.Buffered() < sizeof headerBytes) return false;
        std::memcpy(headerBytes, reader.Peek(), sizeof headerBytes);
        if (!DecodeRequestHeader(headerBytes, &header)) return false;
        if (reader.Buffered() < sizeof headerBytes + header.cbData) return false;
        std::shared_ptr<Window> window;
        if (header.hwnd <= UINTPTR_MAX)
            window = FindLocalWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(header.hwnd)));
        if (window && window->ownerThread != self) return false; // handed over by its thread
        if (!AnswerOnOwner(*connection, header, window.get(), target)) return false;
    }
    return true;
}

void ReturnParkedConnection(ReceiverConnection *connection) {
    // Notified under the lock: once the thread sees the connection back it may end and free it.
    std::lock_guard lock(connection->parkMutex);
    connection->parked = false;
    connection->returned.notify_one();
}

namespace {

void AcceptLoop(int listenFd) {
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: let connections end before taking the next.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            return;
        }
        if (!PeerIsSameUser(fd)) {
            close(fd);
            continue;
        }
        if (ReceiverConnection *connection = Admit(fd)) std::thread(ServeConnection, connection).detach();
    }
}

// Binds and listens on this process's socket; -1 on failure.
int Listen(const std::string &path) {
    if (!FitsSocketPath(path)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    unlink(path.c_str()); // left behind by an ended process that had this identifier
    const mode_t oldMask = umask(077);
    const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    umask(oldMask);
    if (!bound || listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string SocketFolder() {
    std::string user = vbase::UserFolder();
    if (user.empty()) return {};
    std::string folder = user + "/win";
    return vbase::EnsurePrivateFolder(folder) ? folder : std::string();
}

std::string SocketPath(uint32_t processId) {
    std::string folder = SocketFolder();
    if (folder.empty()) return {};
    std::string path = folder + "/" + std::to_string(processId) + ".sock";
    return FitsSocketPath(path) ? path : std::string();
}

void StartCopyDataReceiver() {
    std::lock_guard lock(g_startMutex);
    if (g_started) return;
    std::string path = SocketPath(static_cast<uint32_t>(getpid()));
    int fd = path.empty() ? -1 : Listen(path);
    if (fd < 0) return; // tried again with the next window
    g_started = true;
    std::memcpy(g_socketPath, path.c_str(), path.size() + 1);
    std::atexit(AtExit);
    // The listener lives as long as the process; so do the threads that serve it.
    std::thread([] {
        {
            std::lock_guard started(Served().mutex);
            Served().watchThread = GetCurrentThreadId();
        }
        Served().watchStarted.notify_all();
        WatchLoop();
    }).detach();
    {
        std::unique_lock started(Served().mutex);
        Served().watchStarted.wait(started, [] { return Served().watchThread != 0; });
    }
    std::thread(AcceptLoop, fd).detach();
}

ReceiverLoad CurrentReceiverLoad() {
    Connections &connections = Served();
    std::lock_guard lock(connections.mutex);
    ReceiverLoad load;
    for (const ReceiverConnection &connection : connections.served) {
        if (connection.dropped) continue;
        switch (connection.stage.load()) {
        case FrameStage::kIdle:
            ++load.idle;
            break;
        case FrameStage::kArriving:
            ++load.arriving;
            break;
        case FrameStage::kHandling:
            ++load.handling;
            break;
        }
        load.parked += connection.parkedWith.load() != 0;
    }
    return load;
}

uint64_t RequestsServedByOwners() {
    return g_servedByOwners.load(std::memory_order_relaxed);
}

BOOL PeerAcceptsMessages(uint32_t processId) {
    // Larger numbers would turn negative and name process groups.
    if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX)) return FALSE;
    if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return FALSE;
    std::string path = SocketPath(processId);
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace vwin::detail
