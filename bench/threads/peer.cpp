// The other process of the cross-process benchmarks.
//   threads_bench_peer window   makes a window, prints its handle, answers WM_COPYDATA
//   threads_bench_peer echo     answers every 56 bytes on descriptor 3 with 16 bytes
// It ends when its standard input closes (window) or descriptor 3 closes (echo).
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

LRESULT Answer(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA)
        return static_cast<LRESULT>(reinterpret_cast<COPYDATASTRUCT *>(lParam)->cbData);
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

int ServeWindow() {
    WNDCLASS cls{0, Answer, "BenchPeer"};
    vwin::RegisterClass(&cls);
    HWND window = vwin::CreateWindow("BenchPeer");
    if (window == nullptr) return 1;
    const DWORD self = vwin::GetCurrentThreadId();
    std::thread([self] {
        char byte;
        while (read(0, &byte, 1) > 0) {
        }
        vwin::PostThreadMessage(self, WM_QUIT, 0, 0);
    }).detach();
    char text[19];
    vwin::HandleToText(window, text);
    std::printf("%s\n", text);
    std::fflush(stdout);
    MSG msg;
    while (vwin::GetMessage(&msg) > 0)
        vwin::DispatchMessage(&msg);
    return 0;
}

bool Exactly(int fd, uint8_t *buffer, size_t n, bool writing) {
    while (n > 0) {
        ssize_t done = writing ? send(fd, buffer, n, MSG_NOSIGNAL) : recv(fd, buffer, n, 0);
        if (done <= 0) return false;
        buffer += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

int Echo() {
    uint8_t request[56], reply[16] = {};
    while (Exactly(3, request, sizeof request, false) && Exactly(3, reply, sizeof reply, true)) {
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "window") == 0) return ServeWindow();
    if (argc == 2 && std::strcmp(argv[1], "echo") == 0) return Echo();
    std::fprintf(stderr, "usage: threads_bench_peer window | echo\n");
    return 2;
}
