// Reading, writing and checking the peer of Unix-domain stream sockets.
#include "socket_io.h"

#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "spin_policy.h"

namespace vwin::detail {

// Moves exact byte counts over stream sockets, where one call may transfer less than asked, by
// repeating until all is done. BufferedReader adds a buffer in front of this: Read takes what is
// buffered and refills when it runs dry, while FillNow adds what has come without waiting, for a
// caller that inspects it with Peek before Consume. Interrupted calls are repeated, except in
// Fill, which leaves that to Read.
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

bool WriteFully(int fd, const uint8_t *header, size_t headerSize, const uint8_t *body, size_t bodySize) {
    iovec parts[2] = {{const_cast<uint8_t *>(header), headerSize}, {const_cast<uint8_t *>(body), bodySize}};
    msghdr message{};
    message.msg_iov = parts;
    // An empty body is left out of the message.
    message.msg_iovlen = bodySize > 0 ? 2 : 1;
    ssize_t put;
    do {
        put = sendmsg(fd, &message, MSG_NOSIGNAL);
    } while (put < 0 && errno == EINTR);
    if (put < 0) return false;
    // The rest, when the socket took only part of it.
    size_t done = static_cast<size_t>(put);
    // With a header of 8 and a body of 100 bytes, a send that took 50 leaves done at 42 and 58
    // body bytes to write; one that took 5 leaves 3 header bytes and the whole body.
    if (done < headerSize) {
        return WriteFully(fd, header + done, headerSize - done) && WriteFully(fd, body, bodySize);
    }
    done -= headerSize;
    return done >= bodySize || WriteFully(fd, body + done, bodySize - done);
}

ssize_t BufferedReader::Fill() {
    // A peer that streams requests usually has the next on its way once it got its reply:
    // looking a few times before blocking spares this thread the sleep and the wake-up.
    const int looks = LooksBeforeBlocking(WaitKind::kSocketRequest, kLooksBeforeBlocking);
    for (int i = 0; i < looks; ++i) {
        ssize_t got = recv(fd_, buffer_, sizeof buffer_, MSG_DONTWAIT);
        // Data, the end of the stream and real errors all end the looking; only "nothing yet" goes
        // on.
        if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            LooksEnded(WaitKind::kSocketRequest, true);
            return got;
        }
        std::this_thread::yield();
    }
    LooksEnded(WaitKind::kSocketRequest, false);
    return recv(fd_, buffer_, sizeof buffer_, 0);
}

ssize_t BufferedReader::FillNow() {
    // Moves the untaken bytes to the front so that the whole rest of the buffer can receive.
    // Pointers from an earlier Peek no longer fit after this.
    if (start_ > 0) {
        std::memmove(buffer_, buffer_ + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    // A receive into no space would return 0 and look like the end of the stream, so a full buffer
    // gets an error of its own.
    if (end_ == sizeof buffer_) {
        errno = ENOBUFS;
        return -1;
    }
    ssize_t got;
    do {
        got = recv(fd_, buffer_ + end_, sizeof buffer_ - end_, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got > 0) end_ += static_cast<size_t>(got);
    return got;
}

bool BufferedReader::Read(uint8_t *buffer, size_t n) {
    while (n > 0) {
        if (start_ == end_) {
            // Large reads go straight to the caller's buffer; small ones fill ours.
            if (n >= sizeof buffer_) return ReadFully(fd_, buffer, n);
            ssize_t got = Fill();
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            // Fill wrote from the front of the buffer, which loses nothing because it runs only
            // when everything was taken.
            start_ = 0;
            end_ = static_cast<size_t>(got);
        }
        size_t take = std::min(n, end_ - start_);
        std::memcpy(buffer, buffer_ + start_, take);
        start_ += take;
        buffer += take;
        n -= take;
    }
    return true;
}

bool PeerIsSameUser(int fd) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    // A failed query counts as another user.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == geteuid();
}

bool FitsSocketPath(const std::string &path) {
    // The strict comparison leaves room for the terminator: sun_path has 108 bytes on Linux, so
    // 107 characters fit.
    return !path.empty() && path.size() < sizeof(sockaddr_un{}.sun_path);
}

} // namespace vwin::detail
