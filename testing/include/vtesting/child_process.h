// A program started by a test or a benchmark, talked to line by line through its standard
// input and output. Descriptors of this process never leak into the child (they are made
// close-on-exec); the child's input closing is how the test programs learn to end.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace vtesting {

class ChildProcess {
  public:
    // What the destructor does once it has closed the child's input.
    enum class AtEnd {
        Wait,         // wait for the child to end by itself
        Kill,         // end it at once
        WaitThenKill, // give it a second to end by itself, then end it
    };
    struct Options {
        // When not -1, the child's standard input and output are this descriptor (a socket)
        // instead of pipes to this process.
        int stdioFd = -1;
        // When not -1, handed to the child as its descriptor 3.
        int extraFd = -1;
        // When not empty, the child's standard error goes to this file.
        std::string errorLog;
        AtEnd atEnd = AtEnd::Wait;
        // How long ReadLine() and Command() wait for a line; -1: as long as it takes.
        int readTimeoutMs = -1;
    };

    // argv[0] is the program, found on PATH when it holds no "/".
    ChildProcess(const std::vector<std::string> &argv, const Options &options);
    explicit ChildProcess(const std::vector<std::string> &argv) : ChildProcess(argv, Options{}) {}
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Writes line and a line break to the child's standard input.
    bool Send(const std::string &line);
    // The child's next output line without its line break; empty at the end of its output or
    // when none came within timeoutMs (-1: wait as long as it takes).
    std::string ReadLine(int timeoutMs);
    std::string ReadLine() { return ReadLine(readTimeoutMs_); }
    // Sends a command and reads its "ok".
    bool Command(const std::string &line) { return Send(line) && ReadLine() == "ok"; }

    // True once the child has ended (its status is then Wait()'s); never blocks, so a test can
    // keep its own thread's messages moving while the child runs.
    bool Ended();
    void CloseInput();
    void Kill();
    // Closes the child's input and waits for it to end: its status as waitpid gives it. Later
    // calls give the same status.
    int Wait();

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    AtEnd atEnd_ = AtEnd::Wait;
    int readTimeoutMs_ = -1;
    bool waited_ = false;
    int status_ = 0;
    std::string buffered_;
};

// The command that runs program, behind the emulator of a cross build: emulator is the build's
// CMAKE_CROSSCOMPILING_EMULATOR with its parts separated by ";", empty for native builds.
std::vector<std::string> EmulatedCommand(std::string_view emulator, const std::string &program);

} // namespace vtesting
