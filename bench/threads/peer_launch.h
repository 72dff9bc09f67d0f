// Starts threads_bench_peer in a mode; the peer ends when its standard input closes.
#pragma once

#include "vtesting/child_process.h"

#include <string>
#include <vector>

class BenchPeer : public vtesting::ChildProcess {
  public:
    // socketFd, when not -1, becomes the peer's descriptor 3.
    explicit BenchPeer(const std::vector<std::string> &arguments, int socketFd = -1);
};
