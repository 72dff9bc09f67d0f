/*
 * Writes a file under a temporary name in the target's folder and moves it into place at the end.
 * Create opens the temporary file, Write gathers bytes in a buffer that Flush empties to the
 * descriptor, and Commit or Discard ends the object's work. The first error is held in failure_;
 * from then on Write ignores its input and Commit skips its remaining steps, reports that error
 * and removes the temporary file. done_ marks the end, after which neither Commit nor Discard
 * touches the disk.
 */
#include "replacement_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::lumbrix::linecount {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} << 10;
constexpr int kNameAttempts = 100;

// A bare name gives "." and "/b.txt" gives "/", so the result is never empty for these.
std::string FolderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.PID-N.tmp" beside the target: hidden, and unique among the writers of this process.
std::string TemporaryName(const std::string &target) {
    // The serial grows with each call, so a retry in Create gets a new name. For "/a/b.txt" in
    // process 42 the first is "/a/.b.txt.42-0.tmp"; the root folder is dropped to "" to avoid a
    // double slash.
    static std::atomic<unsigned> serial{0};
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "" : folder) + "/." + FileNameOf(target) + "." + std::to_string(::getpid()) +
           "-" + std::to_string(serial.fetch_add(1)) + ".tmp";
}

} // namespace

std::unique_ptr<ReplacementFile> ReplacementFile::Create(const std::string &target, std::string &error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string temporary = TemporaryName(target);
        // O_EXCL makes open fail on a name already taken, so a file left there by someone else is
        // not overwritten. Only that failure, EEXIST, is worth another name; others end the
        // attempt at once.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::unique_ptr<ReplacementFile>(new ReplacementFile(target, std::move(temporary), fd));
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return nullptr;
        }
    }
    error = std::strerror(EEXIST);
    return nullptr;
}

ReplacementFile::ReplacementFile(std::string target, std::string temporary, int fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

ReplacementFile::~ReplacementFile() {
    Discard();
}

void ReplacementFile::Write(std::string_view bytes) {
    if (done_ || !failure_.empty()) return;
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) Flush();
}

void ReplacementFile::Flush() {
    std::string_view rest = buffer_;
    // write may take fewer bytes than offered, so the loop goes on with the rest. An interrupted
    // call (EINTR) is repeated and does not count as a failure.
    while (!rest.empty() && failure_.empty()) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0) {
            if (errno != EINTR) Fail(errno);
            continue;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    buffer_.clear();
}

void ReplacementFile::Fail(int error) {
    if (failure_.empty()) failure_ = std::strerror(error);
}

void ReplacementFile::CloseDescriptor() {
    if (fd_ < 0) return;
    // close can report a late write error, so its result counts too; in Commit this comes before
    // the rename.
    if (::close(fd_) != 0) Fail(errno);
    fd_ = -1;
}

bool ReplacementFile::Commit(std::string &error) {
    if (done_) {
        error = "already finished";
        return false;
    }
    Flush();
    struct stat existing {};
    // The mode is copied while the descriptor is open and before the rename, so the new file has
    // it when it appears under the target's name. Without a regular file there, the mode given by
    // open stays.
    if (failure_.empty() && ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd_, existing.st_mode & 07777) != 0)
        Fail(errno);
    // The data is synced before the rename; otherwise a crash could leave the target's name on a
    // file whose bytes never reached the disk.
    if (failure_.empty() && ::fsync(fd_) != 0) Fail(errno);
    CloseDescriptor();
    if (failure_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    if (!failure_.empty()) {
        error = failure_;
        Discard();
        return false;
    }
    done_ = true;
    return true;
}

void ReplacementFile::Discard() {
    if (done_) return;
    CloseDescriptor();
    ::unlink(temporary_.c_str());
    done_ = true;
}

} // namespace velmora::lumbrix::linecount
