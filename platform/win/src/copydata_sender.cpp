// The sending end of cross-process WM_COPYDATA. Each thread keeps its idle connections to other
// processes, so that repeated sends need no new connection; a send made while another of the
// same thread waits (a nested send from a handled message) opens a connection of its own.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>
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

struct IdleConnections {
    std::unordered_map<uint32_t, std::vector<int>> byProcess;
    ~IdleConnections() {
        for (auto &[process, fds] : byProcess) {
            for (int fd : fds)
                close(fd);
        }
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

// An idle connection to the process, or a new one; *reused tells which. -1 when unreachable.
int TakeConnection(uint32_t processId, bool *reused) {
    std::vector<int> &idle = t_idle.byProcess[processId];
    *reused = !idle.empty();
    if (*reused) {
        int fd = idle.back();
        idle.pop_back();
        return fd;
    }
    return Connect(processId);
}

void ReturnConnection(uint32_t processId, int fd) {
    t_idle.byProcess[processId].push_back(fd);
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
bool AwaitReply(int fd, Reply *reply) {
    uint8_t bytes[kReplySize];
    size_t got = 0;
    for (int i = 0, looks = LooksBeforeBlocking(kReplySpins); i < looks; ++i) {
        switch (TakeReplyBytes(fd, bytes, &got)) {
        case Look::kReady:
            return DecodeReply(bytes, reply);
        case Look::kFailed:
            return false;
        case Look::kNotYet:
            std::this_thread::yield();
            break;
        }
    }
    ThreadQueue &self = CurrentQueue();
    const int sentFd = self.SentFd();
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {sentFd, POLLIN, 0}};
        int ready = poll(fds, sentFd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (sentFd >= 0 && (fds[1].revents & POLLIN)) self.HandleSentMessages();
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
    const uint32_t processId = HandleProcessId(hWnd);
    RequestHeader header;
    header.hwnd = reinterpret_cast<uintptr_t>(hWnd);
    header.wParam = wParam;
    header.dwData = data->dwData;
    header.cbData = data->cbData;

    bool reused = false;
    int fd = TakeConnection(processId, &reused);
    bool written = fd >= 0 && WriteRequest(fd, header, data->lpData);
    if (fd >= 0 && !written && reused) {
        // The kept connection went stale; nothing of the request was taken. Try a fresh one.
        close(fd);
        fd = Connect(processId);
        written = fd >= 0 && WriteRequest(fd, header, data->lpData);
    }
    Reply reply;
    if (!written || !AwaitReply(fd, &reply)) {
        if (fd >= 0) close(fd);
        SetLastError(kErrorPeerUnreachable);
        return FALSE;
    }
    ReturnConnection(processId, fd);
    switch (reply.status) {
    case ReplyStatus::kHandled:
        *result = static_cast<LRESULT>(reply.result);
        return TRUE;
    case ReplyStatus::kNoSuchWindow:
        SetLastError(kErrorInvalidWindow);
        return FALSE;
    case ReplyStatus::kNotDelivered:
        break;
    }
    SetLastError(kErrorNotDelivered);
    return FALSE;
}

} // namespace vwin::detail
