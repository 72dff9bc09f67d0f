/*
 * Starts a program with an empty input and its two outputs on pipes, and reads both pipes
 * together, since a program blocked on one full pipe would never close the other. Once both have
 * ended, or the child was silent too long and is killed, it is waited for and its exit status
 * taken.
 */
#include "program_run.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The caller's environment with VELMORA_HOME replaced.
std::vector<std::string> ChildEnvironment(const std::string &velmoraHome) {
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        // The 13 characters include the equals sign, so a longer name such as VELMORA_HOMES is
        // kept.
        if (std::strncmp(*entry, "VELMORA_HOME=", 13) != 0) env.emplace_back(*entry);
    }
    env.push_back("VELMORA_HOME=" + velmoraHome);
    return env;
}

// The pointers lead into texts, so it must outlive them unchanged.
std::vector<char *> Pointers(std::vector<std::string> &texts) {
    std::vector<char *> out;
    for (std::string &text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Reads both pipes until the child closes them; false when it stays silent for too long.
bool ReadBoth(int outFd, int errFd, ProgramRun &run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        // The 60 seconds start anew with each poll, so they limit silence and not the whole run.
        if (::poll(fds, 2, 60000) <= 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<std::size_t>(n));
            } else {
                // poll skips a negative descriptor, so the ended pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

} // namespace

ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args,
                      const std::string &velmoraHome) {
    ProgramRun run;
    int outPipe[2], errPipe[2];
    // The child must not inherit the pipe ends themselves; the copies dup2 makes for 1 and 2 do
    // not carry the close-on-exec flag and stay open.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return run;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment(velmoraHome);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    const bool ended = spawned == 0 && ReadBoth(outPipe[0], errPipe[0], run);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (spawned != 0) return run;
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && ended && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}
