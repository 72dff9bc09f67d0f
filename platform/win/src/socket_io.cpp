// Reading, writing and checking the peer of Unix-domain stream sockets.
#include "socket_io.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

namespace vwin::detail {

bool ReadFully(int fd, uint8_t *buffer, size_t n) {
    while (n > 0) {
        ssize_t got = recv(fd, buffer, n, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        buffer += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteFully(int fd, const uint8_t *buffer, size_t n) {
    while (n > 0) {
        ssize_t put = send(fd, buffer, n, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        buffer += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

bool PeerIsSameUser(int fd) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == geteuid();
}

bool FitsSocketPath(const std::string &path) {
    return !path.empty() && path.size() < sizeof(sockaddr_un{}.sun_path);
}

} // namespace vwin::detail
