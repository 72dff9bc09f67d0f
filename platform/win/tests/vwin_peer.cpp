// The other process of the window layer's two-process tests.
//   vwin_peer serve                      makes a window, prints its handle, serves WM_COPYDATA
//   vwin_peer section NAME INDEX VALUE   stores VALUE in 32-bit slot INDEX of a shared section
// It ends when its standard input closes, so it never outlives its test.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "peer_protocol.h"
#include "vwin/handle.h"
#include "vwin/shared_section.h"
#include "vwin/win.h"

namespace {

LRESULT Serve(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    auto *copy = reinterpret_cast<COPYDATASTRUCT *>(lParam);
    switch (copy->dwData) {
    case peer::kChecksum:
        return peer::Checksum(copy->lpData, copy->cbData);
    case peer::kCallBack: {
        // Send the same bytes back to the sending window while the sender waits for us.
        COPYDATASTRUCT back{peer::kChecksum, copy->cbData, copy->lpData};
        return vwin::SendMessage(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd),
                                 reinterpret_cast<LPARAM>(&back)) +
               1;
    }
    case peer::kQuit:
        vwin::PostQuitMessage(0);
        return 77;
    case peer::kDie:
        _exit(3);
    default:
        return -1;
    }
}

int RunServer() {
    WNDCLASS cls{0, Serve, "PeerWindow"};
    if (!vwin::RegisterClass(&cls)) return 1;
    HWND hWnd = vwin::CreateWindow("PeerWindow");
    if (hWnd == nullptr) return 1;
    const DWORD mainThread = vwin::GetCurrentThreadId();
    std::thread([mainThread] {
        char byte;
        while (read(0, &byte, 1) > 0) {
        }
        vwin::PostThreadMessage(mainThread, WM_QUIT, 0, 0);
    }).detach();
    char text[19];
    vwin::HandleToText(hWnd, text);
    std::printf("%s\n", text);
    std::fflush(stdout);
    MSG msg;
    while (vwin::GetMessage(&msg) > 0)
        vwin::DispatchMessage(&msg);
    vwin::DestroyWindow(hWnd);
    return 0;
}

int WriteSection(const char *name, int index, uint32_t value) {
    auto *slots = static_cast<std::atomic<uint32_t> *>(vwin::MapSharedSection(name, 64));
    if (slots == nullptr || index < 0 || index >= 16) return 1;
    slots[index].store(value);
    std::printf("ok\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0) return RunServer();
    if (argc == 5 && std::strcmp(argv[1], "section") == 0) {
        return WriteSection(argv[2], std::atoi(argv[3]),
                            static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
    }
    std::fprintf(stderr, "usage: vwin_peer serve | section NAME INDEX VALUE\n");
    return 2;
}
