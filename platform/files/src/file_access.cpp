#include "velmora/files/file_access.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::files {
namespace {

void SetError(std::string *error, std::string text) {
    if (error) *error = std::move(text);
}

std::string SystemError(int code) {
    return std::strerror(code);
}

std::string Megabytes(std::size_t bytes) {
    const std::size_t mib = bytes >> 20;
    return mib > 0 ? std::to_string(mib) + " MiB" : std::to_string(bytes) + " bytes";
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now and tells whether the close succeeded (a file system may report a failed
    // write only here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name beside the target that no other writer in this or another process uses at the same time.
std::string TemporaryNameFor(const std::string &path) {
    static std::atomic<unsigned> counter{0};
    return path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::string &path, std::string *error, std::size_t limit) {
    // O_NONBLOCK: opening a pipe that no one writes to would wait for a writer otherwise.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        SetError(error, SystemError(errno));
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        SetError(error, SystemError(errno));
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        SetError(error, "is a folder");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        SetError(error, "is not a regular file");
        return std::nullopt;
    }
    const std::string tooLarge = "is larger than " + Megabytes(limit);
    if (static_cast<unsigned long long>(status.st_size) > limit) {
        SetError(error, tooLarge);
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        // One byte beyond the limit tells a file that grew past it from one that ends there.
        if (filled == bytes.size())
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(4096, bytes.size() * 2)));
        if (filled == bytes.size()) break;
        const ssize_t n = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetError(error, SystemError(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > limit) {
        SetError(error, tooLarge);
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

bool ReplaceFileSafely(const std::string &path, std::string_view bytes, std::string *error) {
    struct stat target {};
    const bool targetExists = ::stat(path.c_str(), &target) == 0;
    if (targetExists && !S_ISREG(target.st_mode)) {
        SetError(error, "cannot write " + path + ": it is not a regular file");
        return false;
    }
    const std::string temporary = TemporaryNameFor(path);
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        SetError(error, "cannot write " + path + ": " + SystemError(errno));
        return false;
    }
    const auto fail = [&](int code) {
        ::unlink(temporary.c_str());
        SetError(error, "cannot write " + path + ": " + SystemError(code));
        return false;
    };
    if (targetExists && ::fchmod(file.Get(), target.st_mode & 07777) != 0) return fail(errno);
    if (!WriteAll(file.Get(), bytes)) return fail(errno);
    // A file system that accepted the bytes into its cache may still fail to store them: fsync
    // and close are where it says so. EINVAL: a file system without fsync, nothing to wait for.
    if (::fsync(file.Get()) != 0 && errno != EINVAL) return fail(errno);
    if (!file.Close()) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        SetError(error, "cannot replace " + path + ": " + SystemError(code));
        return false;
    }
    return true;
}

} // namespace velmora::files
