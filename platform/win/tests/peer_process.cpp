#include "peer_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

extern char **environ;

namespace peer {
namespace {

// The peer's program, and (in cross builds) the emulator that runs it, as the build gives them.
std::vector<std::string> Launcher() {
    std::vector<std::string> command;
    std::stringstream emulator(VWIN_PEER_EMULATOR);
    for (std::string part; std::getline(emulator, part, ';');) {
        if (!part.empty()) command.push_back(part);
    }
    command.push_back(VWIN_PEER_PATH);
    return command;
}

} // namespace

Process::Process(const std::vector<std::string> &arguments) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    std::vector<std::string> command = Launcher();
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &part : command) argv.push_back(part.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

Process::~Process() {
    Wait();
    if (output_ >= 0) close(output_);
}

std::string Process::ReadLine() {
    std::string line;
    char c;
    while (output_ >= 0) {
        ssize_t n = read(output_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    return line;
}

int Process::Wait() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (pid_ > 0 && !waited_) {
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
    }
    return status_;
}

} // namespace peer
