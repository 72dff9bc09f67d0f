/*
 * Starts a program with posix_spawn and talks to it in lines over two pipes, or gives it a socket
 * as both input and output. In socket mode input_ and output_ stay -1, so Send and ReadLine fail
 * at once and the socket remains the caller's to close. Destruction closes the input first, since
 * that is the signal to leave, and only then waits or kills.
 */
#include "spawned_process.h"

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

SpawnedProcess::SpawnedProcess(const std::vector<std::string> &argv, const Options &options) {
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    const bool piped = options.socketFd < 0;
    // Close-on-exec keeps the pipe ends out of the child, apart from the copies dup2 makes as
    // descriptors 0 and 1.
    if (piped && (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, piped ? toChild[0] : options.socketFd, 0);
    posix_spawn_file_actions_adddup2(&actions, piped ? fromChild[1] : options.socketFd, 1);
    if (!options.errorLog.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, options.errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<char *> args;
    for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies now. Keeping its write end open here would stop ReadLine from
    // ever seeing the end of output.
    if (piped) {
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
    }
}

SpawnedProcess::~SpawnedProcess() {
    if (input_ >= 0) close(input_);
    // Up to 100 tries 10 ms apart, about a second. Once the child is reaped, pid_ becomes -1 so
    // the kill below cannot hit a reused process id.
    if (pid_ > 0) {
        // The device program and the echo end when their input closes; give them a moment.
        for (int tries = 0; tries < 100; ++tries) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            poll(nullptr, 0, 10);
        }
    }
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

bool SpawnedProcess::Send(const std::string &line) {
    const std::string text = line + "\n";
    return input_ >= 0 && write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string SpawnedProcess::ReadLine(int timeoutMs) {
    // One read may bring several lines or part of one; the rest stays in buffered_ for the next
    // pass or call. The timeout applies to each wait, not to the whole line.
    for (;;) {
        const size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd ready{output_, POLLIN, 0};
        if (output_ < 0 || poll(&ready, 1, timeoutMs) <= 0) return {};
        char chunk[256];
        const ssize_t n = read(output_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}
