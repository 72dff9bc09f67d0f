// The sending end of cross-process WM_COPYDATA. Each thread keeps its idle connections to other
// processes, so that repeated sends need no new connection; a send made while another of the
// same thread waits (a nested send from a handled message) opens a connection of its own.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "copydata.h"
#include "copydata_protocol.h"
#include "socket_io.h"
#include "thread_queue.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace vwin::detail {
namespace {

struct IdleConnections {
    std::unordered_map<uint32_t, std::vector<int>> byProcess;
    ~IdleConnections() {
        for (auto &[process, fds] : byProcess) {
            for (int fd : fds) close(fd);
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

void ReturnConnection(uint32_t processId, int fd) { t_idle.byProcess[processId].push_back(fd); }

bool WriteRequest(int fd, const RequestHeader &header, const void *data) {
    uint8_t bytes[kRequestHeaderSize];
    EncodeRequestHeader(header, bytes);
    return WriteFully(fd, bytes, sizeof bytes, static_cast<const uint8_t *>(data), header.cbData);
}

// Waits for the reply, handling messages that other threads send to this one meanwhile, so
// that two threads sending to each other across processes do not wait for ever.
bool AwaitReply(int fd, Reply *reply) {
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
    uint8_t bytes[kReplySize];
    return ReadFully(fd, bytes, sizeof bytes) && DecodeReply(bytes, reply);
}

} // namespace

BOOL SendCopyDataToProcess(HWND hWnd, WPARAM wParam, const COPYDATASTRUCT *data, LRESULT *result) {
    if (data == nullptr || data->cbData > kMaxCopyDataBytes || (data->cbData > 0 && data->lpData == nullptr)) {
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
