// The receiving end of cross-process WM_COPYDATA: a listening socket per process, a thread
// that accepts connections from processes of the same user, and a thread per connection that
// hands each request to the window's owner thread as a sent message.
//
// Connections are bounded: at most kMaxReceiverConnections are served at once. When all are
// taken, the one that has waited longest for its next request makes room (its sender finds the
// kept connection closed and opens another); when none waits, the newcomer is turned away. A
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

#include "copydata.h"
#include "copydata_protocol.h"
#include "socket_io.h"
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

Reply DeliverToWindow(const RequestHeader &header, std::vector<uint8_t> &data) {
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
    } else {
        reply.status =
            GetLastError() == kErrorInvalidWindow ? ReplyStatus::kNoSuchWindow : ReplyStatus::kNotDelivered;
    }
    return reply;
}

// One served connection. The stage and the deadline change without the lock on the
// connection's own thread; the list, and a connection's fd and dropped flag, under it.
struct Connection {
    int fd = -1;
    std::atomic<FrameStage> stage{FrameStage::kIdle};
    std::atomic<uint64_t> sinceMs{0}; // when the stage began
    bool dropped = false;
};

constexpr uint64_t kNoLook = UINT64_MAX;

struct Connections {
    std::mutex mutex;
    std::list<Connection> served;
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

void DropLocked(Connection &connection) {
    shutdown(connection.fd, SHUT_RDWR); // its thread's next read fails
    connection.dropped = true;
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
    for (Connection &connection : connections.served) {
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

void EnterStage(Connection &connection, FrameStage stage) {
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
Connection *Admit(int fd) {
    Connections &connections = Served();
    std::lock_guard lock(connections.mutex);
    size_t live = 0;
    Connection *longestIdle = nullptr;
    for (Connection &connection : connections.served) {
        if (connection.dropped) continue;
        ++live;
        if (connection.stage == FrameStage::kIdle &&
            (longestIdle == nullptr || connection.sinceMs < longestIdle->sinceMs))
            longestIdle = &connection;
    }
    if (live >= kMaxReceiverConnections) {
        if (longestIdle == nullptr) {
            close(fd);
            return nullptr;
        }
        DropLocked(*longestIdle);
    }
    Connection &connection = connections.served.emplace_back();
    connection.fd = fd;
    connection.sinceMs = NowMs();
    return &connection;
}

void Forget(Connection *connection) {
    Connections &connections = Served();
    std::lock_guard lock(connections.mutex);
    close(connection->fd);
    connections.served.remove_if([connection](const Connection &c) { return &c == connection; });
}

void ServeConnection(Connection *connection) {
    const int fd = connection->fd;
    auto deliver = [](const RequestHeader &header, std::vector<uint8_t> &data) {
        {
            std::lock_guard lock(Replies().mutex);
            ++Replies().count;
        }
        return DeliverToWindow(header, data);
    };
    // ServeRequests writes exactly one reply after each delivery.
    auto reply = [fd](const uint8_t *buffer, size_t n) {
        bool written = WriteFully(fd, buffer, n);
        {
            std::lock_guard lock(Replies().mutex);
            --Replies().count;
        }
        Replies().done.notify_all();
        return written;
    };
    BufferedReader reader(fd);
    ServeRequests([&reader](uint8_t *buffer, size_t n) { return reader.Read(buffer, n); }, reply, deliver,
                  [connection](FrameStage stage) { EnterStage(*connection, stage); });
    Forget(connection);
}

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
        if (Connection *connection = Admit(fd)) std::thread(ServeConnection, connection).detach();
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
    for (const Connection &connection : connections.served) {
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
    }
    return load;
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
