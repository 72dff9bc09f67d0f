/*
 * Moves bytes over a socket under time limits and packs values into length-prefixed frames.
 * WriteFrame and ReadFrame carry a 4-byte little-endian length and then the payload; FrameWriter
 * and FrameReader build and take apart such a payload with the same number format. Socket reads go
 * through ReadSome, which waits with poll before it receives. For whole buffers and frames the
 * time-out is turned into a deadline once, so that many small reads share one limit.
 */
#include "vrapi/wire.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::rapi {
namespace {

// Waits until fd is readable. True when it is (data or end of stream), false on time-out.
bool WaitReadable(int fd, Milliseconds timeout, bool &failed) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int n = ::poll(&p, 1, static_cast<int>(timeout.count()));
        if (n < 0 && errno == EINTR) continue;
        failed = n < 0;
        return n > 0;
    }
}

using SteadyClock = std::chrono::steady_clock;

// The end of a time-out that starts now; a negative time-out has none.
std::optional<SteadyClock::time_point> DeadlineAfter(Milliseconds timeout) {
    if (timeout.count() < 0) return std::nullopt;
    return SteadyClock::now() + timeout;
}

// What is left of a deadline for one wait: -1 (no limit) without one, never below 0.
Milliseconds Remaining(const std::optional<SteadyClock::time_point> &deadline) {
    if (!deadline) return Milliseconds(-1);
    // Rounded up: rounding down would turn the last 0.4 ms into a zero wait and end the time
    // early.
    auto left = std::chrono::ceil<Milliseconds>(*deadline - SteadyClock::now());
    return left.count() > 0 ? left : Milliseconds(0);
}

// Each pass waits only for what is left of the deadline, so a peer that sends single bytes can't
// extend it: if the first byte takes 60 of 100 ms, the next wait gets at most 40. After TimedOut
// or Closed, part of the data may already be taken from the socket, so the next read need not
// start at a frame boundary.
IoResult ReadExactlyBy(int fd, void *data, size_t size,
                       const std::optional<SteadyClock::time_point> &deadline) {
    char *p = static_cast<char *>(data);
    while (size > 0) {
        long n = ReadSome(fd, p, size, Remaining(deadline));
        if (n == 0) return IoResult::TimedOut;
        if (n < 0) return IoResult::Closed;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return IoResult::Ok;
}

} // namespace

bool WriteAll(int fd, const void *data, size_t size) {
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        // With MSG_NOSIGNAL a closed peer gives an error return, not a SIGPIPE that would end the
        // process. send may take only part of the data, hence the loop.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

long ReadSome(int fd, void *data, size_t size, Milliseconds timeout) {
    bool failed = false;
    if (!WaitReadable(fd, timeout, failed)) return failed ? -1 : 0;
    for (;;) {
        ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        // recv returns 0 at end of stream; that becomes -1, since 0 from this function means a
        // time-out.
        return n > 0 ? static_cast<long>(n) : -1;
    }
}

IoResult ReadExactly(int fd, void *data, size_t size, Milliseconds timeout) {
    return ReadExactlyBy(fd, data, size, DeadlineAfter(timeout));
}

bool WriteFrame(int fd, const Bytes &payload) {
    uint8_t header[4];
    const uint32_t size = static_cast<uint32_t>(payload.size());
    // Lowest byte first, whatever the host's own order: 258 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<uint8_t>(size >> (8 * i));
    return WriteAll(fd, header, sizeof header) && WriteAll(fd, payload.data(), payload.size());
}

IoResult ReadFrame(int fd, Bytes &payload, Milliseconds timeout, uint32_t maxSize) {
    const auto deadline = DeadlineAfter(timeout);
    uint8_t header[4];
    IoResult result = ReadExactlyBy(fd, header, sizeof header, deadline);
    if (result != IoResult::Ok) return result;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= uint32_t(header[i]) << (8 * i);
    // Checked before the resize, so that an announced length can't make the buffer grow past
    // maxSize. The payload stays unread in the socket.
    if (size > maxSize) return IoResult::TooLarge;
    payload.resize(size);
    return ReadExactlyBy(fd, payload.data(), size, deadline);
}

FrameWriter &FrameWriter::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

FrameWriter &FrameWriter::Text(const std::string &text) {
    U32(static_cast<uint32_t>(text.size()));
    return Raw(text.data(), text.size());
}

FrameWriter &FrameWriter::Blob(const Bytes &blob) {
    U32(static_cast<uint32_t>(blob.size()));
    return Raw(blob.data(), blob.size());
}

FrameWriter &FrameWriter::Raw(const void *data, size_t size) {
    const uint8_t *p = static_cast<const uint8_t *>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
}

std::optional<uint32_t> FrameReader::U32() {
    uint8_t raw[4];
    if (!Raw(raw, sizeof raw)) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(raw[i]) << (8 * i);
    return value;
}

std::optional<int32_t> FrameReader::I32() {
    auto value = U32();
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<std::string> FrameReader::Text(uint32_t maxSize) {
    auto size = U32();
    // The size is compared with the bytes left, not added to offset_, so a huge length can't
    // overflow the check. offset_ advances only after such a check, which keeps the subtraction
    // from wrapping.
    if (!size || *size > maxSize || *size > bytes_.size() - offset_) return std::nullopt;
    std::string text(reinterpret_cast<const char *>(bytes_.data() + offset_), *size);
    offset_ += *size;
    return text;
}

std::optional<Bytes> FrameReader::Blob(uint32_t maxSize) {
    auto size = U32();
    if (!size || *size > maxSize || *size > bytes_.size() - offset_) return std::nullopt;
    Bytes blob(bytes_.begin() + static_cast<long>(offset_),
               bytes_.begin() + static_cast<long>(offset_ + *size));
    offset_ += *size;
    return blob;
}

bool FrameReader::Raw(void *data, size_t size) {
    if (size > bytes_.size() - offset_) return false;
    std::memcpy(data, bytes_.data() + offset_, size);
    offset_ += size;
    return true;
}

} // namespace velmora::rapi
