// Starts threads_bench_peer in a mode; the peer ends when its standard input closes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class BenchPeer {
public:
    // socketFd, when not -1, becomes the peer's descriptor 3.
    BenchPeer(const std::vector<std::string> &arguments, int socketFd = -1);
    ~BenchPeer();
    std::string ReadLine();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};
