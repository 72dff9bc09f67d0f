// Runs a check in a child process that sees a small, full file system: a fresh tmpfs is mounted
// over a folder in a mount namespace of the child's own (in a user namespace of its own where
// the user is not root), the files the check needs are put there, then a filler file takes every
// free block. Nothing outside the child sees the mount, and it goes when the child ends.
//
// Where the system allows no such namespaces (some containers, some CI machines) the result is
// kUnavailable and the test skips; tests of the same writers with FileSizeLimit run everywhere.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::testing {

enum class FullDiskResult { kPassed, kFailed, kUnavailable };

namespace detail {

inline bool WriteText(const std::string &path, const std::string &text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

inline bool EnterOwnMountNamespace() {
    if (::geteuid() == 0) return ::unshare(CLONE_NEWNS) == 0;
    const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return WriteText("/proc/self/setgroups", "deny") &&
           WriteText("/proc/self/uid_map", uid + " " + uid + " 1") &&
           WriteText("/proc/self/gid_map", gid + " " + gid + " 1");
}

inline bool FillUp(const std::string &folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Whatever is left is less than a block: take it byte by byte.
    while (::write(fd, "f", 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace detail

// `prepare` writes the files the check needs into the folder before it is filled; `check` runs
// on the full file system and returns whether everything held. The folder must exist.
inline FullDiskResult RunOnFullFileSystem(const std::string &folder, const std::function<void()> &prepare,
                                          const std::function<bool()> &check) {
    const pid_t child = ::fork();
    if (child < 0) return FullDiskResult::kUnavailable;
    if (child == 0) {
        constexpr int kUnavailableCode = 77;
        if (!detail::EnterOwnMountNamespace()) ::_exit(kUnavailableCode);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(kUnavailableCode);
        if (::mount("velmora-full", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
            ::_exit(kUnavailableCode);
        prepare();
        if (!detail::FillUp(folder)) ::_exit(kUnavailableCode);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return FullDiskResult::kFailed;
    if (WEXITSTATUS(status) == 77) return FullDiskResult::kUnavailable;
    return WEXITSTATUS(status) == 0 ? FullDiskResult::kPassed : FullDiskResult::kFailed;
}

} // namespace velmora::testing
