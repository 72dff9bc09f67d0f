/*
 * Puts THREADS_BENCH_PEER ahead of the caller's arguments, stores the socket in the launch options
 * and hands both to the ChildProcess base, which BenchPeer adds no state to.
 */
#include "peer_launch.h"

namespace {

std::vector<std::string> PeerCommand(const std::vector<std::string> &arguments) {
    std::vector<std::string> command{THREADS_BENCH_PEER};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

vtesting::ChildProcess::Options WithDescriptor3(int socketFd) {
    vtesting::ChildProcess::Options options;
    options.extraFd = socketFd;
    return options;
}

} // namespace

BenchPeer::BenchPeer(const std::vector<std::string> &arguments, int socketFd)
    : vtesting::ChildProcess(PeerCommand(arguments), WithDescriptor3(socketFd)) {}
