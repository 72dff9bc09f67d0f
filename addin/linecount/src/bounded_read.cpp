/*
 * Reads a regular file through one fixed buffer and passes each piece to a callback, which can end
 * the reading early. ReadInPieces() opens the file, checks what was opened and then loops;
 * ReadWholeFile() is the same loop with a callback that collects the text. Failures come back as a
 * result plus a reason in `error`, which stays untouched otherwise.
 */
#include "bounded_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora::lumbrix::linecount {
namespace {

constexpr std::size_t kPieceSize = std::size_t{256} << 10;

// Owns the descriptor, so every return closes it; copying is barred because two owners would close
// it twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

std::string SystemText(int error) {
    return std::strerror(error);
}

std::string TooLargeText(std::size_t limit) {
    // The shift rounds down to whole MiB: 67108864 >> 20 gives 64.
    return "is larger than " + std::to_string(limit >> 20) + " MiB";
}

} // namespace

ReadOutcome ReadInPieces(const std::string &path, const std::function<bool(std::string_view)> &piece,
                         std::string &error, std::size_t limit) {
    // O_NONBLOCK: opening a pipe without a writer would wait for one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        error = SystemText(errno);
        return ReadOutcome::Failed;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        error = SystemText(errno);
        return ReadOutcome::Failed;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a folder";
        return ReadOutcome::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "is not a regular file";
        return ReadOutcome::Failed;
    }
    // A file of exactly `limit` bytes passes.
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        error = TooLargeText(limit);
        return ReadOutcome::Failed;
    }
    std::vector<char> buffer(kPieceSize);
    std::size_t read = 0;
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            // A signal interrupted the call before any data came; nothing is lost by reading
            // again.
            if (errno == EINTR) continue;
            error = SystemText(errno);
            return ReadOutcome::Failed;
        }
        // An empty file ends here at once, without a call of `piece`.
        if (got == 0) return ReadOutcome::Done;
        read += static_cast<std::size_t>(got);
        if (read > limit) { // it grew while being read
            error = TooLargeText(limit);
            return ReadOutcome::Failed;
        }
        // The view points into the buffer, which the next read overwrites; a callback must copy
        // what it keeps.
        if (!piece(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return ReadOutcome::Stopped;
    }
}

std::optional<std::string> ReadWholeFile(const std::string &path, std::string &error, std::size_t limit) {
    std::string text;
    const ReadOutcome outcome = ReadInPieces(
        path,
        [&](std::string_view piece) {
            text += piece;
            return true;
        },
        error, limit);
    // Text collected before a failure is dropped, never returned as if whole.
    if (outcome != ReadOutcome::Done) return std::nullopt;
    return text;
}

} // namespace velmora::lumbrix::linecount
