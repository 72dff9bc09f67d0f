// WM_COPYDATA to windows of other processes: each process that has windows listens on a
// Unix-domain socket named after its process identifier in the user's private socket folder.
#pragma once

#include <string>

#include "vwin/win_types.h"

namespace vwin::detail {

// The socket folder (created private on demand) and a process's socket in it; empty when the
// folder cannot be made or the path is too long for a socket.
std::string SocketFolder();
std::string SocketPath(uint32_t processId);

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
