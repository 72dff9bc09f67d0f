/*
 * Builds the child's command line from the emulator and peer path fixed at build time, appends the
 * caller's arguments and hands it to ChildProcess.
 */
#include "peer_process.h"

namespace peer {
namespace {

std::vector<std::string> PeerCommand(const std::vector<std::string> &arguments) {
    std::vector<std::string> command = vtesting::EmulatedCommand(VWIN_PEER_EMULATOR, VWIN_PEER_PATH);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

} // namespace

Process::Process(const std::vector<std::string> &arguments)
    : vtesting::ChildProcess(PeerCommand(arguments)) {}

} // namespace peer
