// Small helpers over Unix-domain stream sockets, shared by the WM_COPYDATA sender and receiver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace vwin::detail {

// Reads exactly n bytes; false at the end of the stream or on an error.
bool ReadFully(int fd, uint8_t *buffer, size_t n);
// Writes all n bytes without raising SIGPIPE; false on an error.
bool WriteFully(int fd, const uint8_t *buffer, size_t n);
// Writes a header and a body as one message where the socket takes it at once.
bool WriteFully(int fd, const uint8_t *header, size_t headerSize, const uint8_t *body, size_t bodySize);

// Reads a stream through a buffer, so that a small request takes one system call. Two threads
// may take turns with one reader (a receiver connection's own thread and the window's owner
// thread), never at once.
class BufferedReader {
  public:
    static constexpr size_t kCapacity = 4096;

    explicit BufferedReader(int fd) : fd_(fd) {}
    // Exactly n bytes; false at the end of the stream or on an error.
    bool Read(uint8_t *buffer, size_t n);

    // What has come and is not taken yet, to look at before taking it.
    size_t Buffered() const { return end_ - start_; }
    const uint8_t *Peek() const { return buffer_ + start_; }
    void Consume(size_t n) { start_ += n; }
    // One receive without waiting, appended to what is buffered (moved to the front first):
    // recv's result (0 at the end of the stream, -1 with errno, EAGAIN when nothing came).
    ssize_t FillNow();

  private:
    static constexpr int kLooksBeforeBlocking = 128;
    // One receive into the buffer, looking a few times before blocking; recv's result.
    ssize_t Fill();

    int fd_;
    uint8_t buffer_[kCapacity];
    size_t start_ = 0, end_ = 0;
};
// True when the process at the other end runs as the same user as this one.
bool PeerIsSameUser(int fd);
// Fills a socket address for path; false when the path does not fit.
bool FitsSocketPath(const std::string &path);

} // namespace vwin::detail
