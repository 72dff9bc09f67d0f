// The receiving end of cross-process WM_COPYDATA: a listening socket per process, a thread
// that accepts connections from processes of the same user, and a thread per connection that
// hands each request to the window's owner thread as a sent message.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "copydata.h"
#include "copydata_protocol.h"
#include "socket_io.h"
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
        reply.status = GetLastError() == kErrorInvalidWindow ? ReplyStatus::kNoSuchWindow
                                                             : ReplyStatus::kNotDelivered;
    }
    return reply;
}

void ServeConnection(int fd) {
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
    ServeRequests([&reader](uint8_t *buffer, size_t n) { return reader.Read(buffer, n); }, reply, deliver);
    close(fd);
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
        std::thread(ServeConnection, fd).detach();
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
    std::thread(AcceptLoop, fd).detach();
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
