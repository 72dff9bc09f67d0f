/*
 * Starts a program with posix_spawnp and exchanges lines with it over two pipes, or gives it a
 * descriptor of the caller's as standard input and output. Send and ReadLine use the parent's pipe
 * ends; the methods that end or await the child share pid_ and waited_. Once waited_ is set, the
 * pid is neither waited for nor signalled again, since the system may reuse it.
 */
#include "vtesting/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char **environ;

namespace vtesting {
namespace {

// The -1 makes a second call harmless, so CloseInput may run from the caller, from Wait and from
// the destructor.
void CloseIfOpen(int &fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const Options &options)
    : atEnd_(options.atEnd), readTimeoutMs_(options.readTimeoutMs) {
    if (argv.empty()) return;
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    const bool piped = options.stdioFd < 0;
    // Close-on-exec keeps the parent's ends out of the child: holding a write end of its own
    // input, it would never see end of file there. The copies made by dup2 stay open.
    if (piped && ::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (piped && ::pipe2(fromChild, O_CLOEXEC) != 0) {
        CloseIfOpen(toChild[0]);
        CloseIfOpen(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, piped ? toChild[0] : options.stdioFd, 0);
    posix_spawn_file_actions_adddup2(&actions, piped ? fromChild[1] : options.stdioFd, 1);
    // Comes after the copies to 0 and 1, so a pipe end that happens to be number 3 is already
    // copied when this replaces it.
    if (options.extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.extraFd, 3);
    if (!options.errorLog.empty())
        posix_spawn_file_actions_addopen(&actions, 2, options.errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends. While it held fromChild[1] itself, ReadLine could not
    // see end of file after the child's exit.
    CloseIfOpen(toChild[0]);
    CloseIfOpen(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

ChildProcess::~ChildProcess() {
    CloseInput();
    if (pid_ > 0 && !waited_) {
        if (atEnd_ == AtEnd::WaitThenKill) {
            // 100 tries of 10 ms give the child about a second to end by itself after its input
            // closed.
            for (int tries = 0; tries < 100 && !waited_; ++tries) {
                if (::waitpid(pid_, &status_, WNOHANG) == pid_)
                    waited_ = true;
                else
                    ::poll(nullptr, 0, 10);
            }
        }
        if (atEnd_ != AtEnd::Wait) Kill();
        Wait();
    }
    CloseIfOpen(output_);
}

bool ChildProcess::Send(const std::string &line) {
    const std::string text = line + "\n";
    return input_ >= 0 && ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Bytes behind the newline stay in buffered_ for the next call, as does an unfinished line on a
// timeout. The timeout holds for each poll, not for the whole call. An empty result can mean an
// empty line, a timeout, an error or end of file.
std::string ChildProcess::ReadLine(int timeoutMs) {
    for (;;) {
        const size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        if (output_ < 0) return {};
        pollfd ready{output_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return {};
        char chunk[256];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

bool ChildProcess::Ended() {
    if (pid_ <= 0 || waited_) return true;
    pid_t done;
    while ((done = ::waitpid(pid_, &status_, WNOHANG)) < 0 && errno == EINTR) {
    }
    // An error other than EINTR counts as ended too: there is no child left to wait for.
    waited_ = done == pid_ || done < 0;
    return waited_;
}

void ChildProcess::CloseInput() {
    CloseIfOpen(input_);
}

void ChildProcess::Kill() {
    if (pid_ > 0 && !waited_) ::kill(pid_, SIGKILL);
}

// Closes the input first, because a child that reads to end of file would otherwise never finish.
// The result is the raw waitpid status, to be read with WIFEXITED and WEXITSTATUS.
int ChildProcess::Wait() {
    CloseInput();
    if (pid_ > 0 && !waited_) {
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
    }
    return status_;
}

// Splits at semicolons and drops empty parts: "a;;b" with program "p" gives a, b, p, and an empty
// emulator gives just p.
std::vector<std::string> EmulatedCommand(std::string_view emulator, const std::string &program) {
    std::vector<std::string> command;
    while (!emulator.empty()) {
        const size_t end = emulator.find(';');
        if (std::string_view part = emulator.substr(0, end); !part.empty()) command.emplace_back(part);
        if (end == std::string_view::npos) break;
        emulator.remove_prefix(end + 1);
    }
    command.push_back(program);
    return command;
}

} // namespace vtesting
