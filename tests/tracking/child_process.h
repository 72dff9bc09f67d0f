// A program started by a test, talked to through its standard input and output.
#pragma once

#include <string>
#include <vector>

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string> &argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Writes line and a line break to the child's standard input.
    bool Send(const std::string &line);
    // The child's next output line (without its line break); empty when none came in time.
    std::string ReadLine(int timeoutMs = 10000);
    // Sends a command and waits for its "ok".
    bool Command(const std::string &line) { return Send(line) && ReadLine() == "ok"; }
    void Kill();
    // Waits for the child to end; its exit status.
    int Wait();

private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
};
