// The sending end of cross-process WM_COPYDATA. Each thread keeps its idle connections, one per
// window it sent to, so that repeated sends need no new connection; a send made while another
// of the same thread waits (a nested send from a handled message) opens a connection of its own.
// A connection per window, not per process: the receiver lets the owner thread of the window a
// connection carried a request for read that connection itself from then on, so the requests on
// a connection are best all for windows of one thread (another thread's window on it costs a
// hand-over between the receiver's threads; see copydata_receiver.cpp). At most
// kMaxIdleConnections are kept per thread, the least recently used closed first.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <iterator>
#include <vector>

#include "copydata.h"
#include "copydata_protocol.h"
#include "socket_io.h"
#include "spin_policy.h"
#include "thread_queue.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace vwin::detail {
namespace {

constexpr size_t kMaxIdleConnections = 8;

struct IdleConnection {
    HWND window;
    int fd;
};
// Oldest first.
struct IdleConnections {
    std::vector<IdleConnection> kept;
    ~IdleConnections() {
        for (const IdleConnection &connection : kept)
            close(connection.fd);
    }
};
thread_local IdleConnections t_idle;

int Connect(uint32_t processId) {
    std::string path = SocketPath(processId);
    if (path.empty()) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 || !PeerIsSameUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The idle connection kept for the window, or a new one to its process; *reused tells which.
// -1 when unreachable.
int TakeConnection(HWND hWnd, bool *reused) {
    std::vector<IdleConnection> &kept = t_idle.kept;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (it->window != hWnd) continue;
        const int fd = it->fd;
        kept.erase(std::next(it).base());
        *reused = true;
        return fd;
    }
    *reused = false;
    return Connect(HandleProcessId(hWnd));
}

void KeepConnection(HWND hWnd, int fd) {
    std::vector<IdleConnection> &kept = t_idle.kept;
    if (kept.size() >= kMaxIdleConnections) {
        close(kept.front().fd);
        kept.erase(kept.begin());
    }
    kept.push_back(IdleConnection{hWnd, fd});
}

bool WriteRequest(int fd, const RequestHeader &header, const void *data) {
    uint8_t bytes[kRequestHeaderSize];
    EncodeRequestHeader(header, bytes);
    return WriteFully(fd, bytes, sizeof bytes, static_cast<const uint8_t *>(data), header.cbData);
}

// A reply usually comes within a few tens of microseconds: looking for it a few times before
// sleeping in poll spares the sender the wake-up, which costs about as much as the handling.
constexpr int kReplySpins = 128;

enum class Look { kReady, kNotYet, kFailed };

// Reads what has come of the reply so far without blocking.
Look TakeReplyBytes(int fd, uint8_t (&bytes)[kReplySize], size_t *got) {
    ssize_t n = recv(fd, bytes + *got, kReplySize - *got, MSG_DONTWAIT);
    if (n > 0) {
        *got += static_cast<size_t>(n);
        return *got == kReplySize ? Look::kReady : Look::kNotYet;
    }
    if (n == 0) return Look::kFailed; // the receiver has gone
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Look::kNotYet : Look::kFailed;
}

// Waits for the reply, handling messages that other threads send to this one meanwhile, so
// that two threads sending to each other across processes do not wait for ever. The short
// look first handles no sent messages; they wait at most until it ends.
// Meanwhile requests that come on the receiver connections parked with this thread are served
// too (the other process's procedure may send back on one).
bool AwaitReply(int fd, Reply *reply) {
    uint8_t bytes[kReplySize];
    size_t got = 0;
    const int looks = LooksBeforeBlocking(WaitKind::kSocketReply, kReplySpins);
    for (int i = 0; i < looks; ++i) {
        switch (TakeReplyBytes(fd, bytes, &got)) {
        case Look::kReady:
            LooksEnded(WaitKind::kSocketReply, true);
            return DecodeReply(bytes, reply);
        case Look::kFailed:
            return false;
        case Look::kNotYet:
            std::this_thread::yield();
            break;
        }
    }
    LooksEnded(WaitKind::kSocketReply, false);
    ThreadQueue &self = CurrentQueue();
    const int sentFd = self.SentFd();
    const int connectionsFd = self.ConnectionsFd();
    for (;;) {
        pollfd fds[3] = {{fd, POLLIN, 0}, {sentFd, POLLIN, 0}, {connectionsFd, POLLIN, 0}};
        int ready = poll(fds, 3, -1); // a negative descriptor is left out
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if ((fds[1].revents | fds[2].revents) & POLLIN) self.HandleSentMessages();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) break;
    }
    return ReadFully(fd, bytes + got, kReplySize - got) && DecodeReply(bytes, reply);
}

} // namespace

BOOL SendCopyDataToProcess(HWND hWnd, WPARAM wParam, const COPYDATASTRUCT *data, LRESULT *result) {
    if (data == nullptr || data->cbData > kMaxCopyDataBytes ||
        (data->cbData > 0 && data->lpData == nullptr)) {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    RequestHeader header;
    header.hwnd = reinterpret_cast<uintptr_t>(hWnd);
    header.wParam = wParam;
    header.dwData = data->dwData;
    header.cbData = data->cbData;

    bool reused = false;
    int fd = TakeConnection(hWnd, &reused);
    bool written = fd >= 0 && WriteRequest(fd, header, data->lpData);
    if (fd >= 0 && !written && reused) {
        // The kept connection went stale; nothing of the request was taken. Try a fresh one.
        close(fd);
        fd = Connect(HandleProcessId(hWnd));
        written = fd >= 0 && WriteRequest(fd, header, data->lpData);
    }
    Reply reply;
    if (!written || !AwaitReply(fd, &reply)) {
        if (fd >= 0) close(fd);
        SetLastError(kErrorPeerUnreachable);
        return FALSE;
    }
    switch (reply.status) {
    case ReplyStatus::kHandled:
        KeepConnection(hWnd, fd);
        *result = static_cast<LRESULT>(reply.result);
        return TRUE;
    case ReplyStatus::kNoSuchWindow:
        close(fd); // the window is gone: no more sends to it
        SetLastError(kErrorInvalidWindow);
        return FALSE;
    case ReplyStatus::kNotDelivered:
        KeepConnection(hWnd, fd);
        break;
    }
    SetLastError(kErrorNotDelivered);
    return FALSE;
}

} // namespace vwin::detail
