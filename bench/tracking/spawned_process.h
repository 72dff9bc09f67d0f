// A program the tracking benchmark starts: velmora-rapid, the device program, the raw echo peer.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class SpawnedProcess {
public:
    struct Options {
        // When not -1, the program's standard input and output are this descriptor (a socket)
        // instead of pipes to this process.
        int socketFd = -1;
        // When not empty, the program's standard error goes to this file.
        std::string errorLog;
    };
    SpawnedProcess(const std::vector<std::string> &argv, const Options &options);
    explicit SpawnedProcess(const std::vector<std::string> &argv) : SpawnedProcess(argv, Options{}) {}
    // Closes the program's input (which ends the device program and the echo), then kills what
    // is still running and waits for it.
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess &) = delete;
    SpawnedProcess &operator=(const SpawnedProcess &) = delete;

    bool Started() const { return pid_ > 0; }
    // Writes line and a line break to the program's standard input.
    bool Send(const std::string &line);
    // The program's next output line without its line break; empty when none came in time.
    std::string ReadLine(int timeoutMs = 10000);

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    std::string buffered_;
};
