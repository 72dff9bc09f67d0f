// WM_COPYDATA to windows of other processes: each process that has windows listens on a
// Unix-domain socket named after its process identifier in the user's private socket folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vwin/win_types.h"

namespace vwin::detail {

// The socket folder (created private on demand) and a process's socket in it; empty when the
// folder cannot be made or the path is too long for a socket.
std::string SocketFolder();
std::string SocketPath(uint32_t processId);

// At most this many connections are served at once by a process's receiver.
constexpr size_t kMaxReceiverConnections = 64;
// A request whose first byte has come must be whole within this time (the layer's clock).
constexpr uint64_t kFrameTimeoutMs = 10000;

// The receiver's connections by what they do: wait for a request, take one in, have one handled;
// and how many of them are parked with the owner thread of their window (counted in the others).
struct ReceiverLoad {
    int idle = 0, arriving = 0, handling = 0;
    int parked = 0;
    int Total() const { return idle + arriving + handling; }
};
ReceiverLoad CurrentReceiverLoad();
// Requests that window owner threads read from parked connections and answered themselves.
uint64_t RequestsServedByOwners();

// Starts this process's receiver once; later calls do nothing. Failure leaves the process's
// windows unreachable from other processes, nothing else.
void StartCopyDataReceiver();

// Sends WM_COPYDATA to a window of another process and waits for its procedure's result,
// handling messages sent to the calling thread meanwhile. FALSE (with the last error set)
// when the data was not handled.
BOOL SendCopyDataToProcess(HWND hWnd, WPARAM wParam, const COPYDATASTRUCT *data, LRESULT *result);

// TRUE when the process runs and has a receiver that accepts connections.
BOOL PeerAcceptsMessages(uint32_t processId);

} // namespace vwin::detail
