// Starts vwin_peer as a child process with pipes to its standard input and output.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace peer {

class Process {
public:
    explicit Process(const std::vector<std::string> &arguments);
    ~Process(); // closes its input (which ends a server) and waits for it
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // One line of its output without the line end; empty at the end of the output.
    std::string ReadLine();
    // Closes its input and waits; the exit status as waitpid gives it.
    int Wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

} // namespace peer
