// The other process of the pump test: sends WM_COPYDATA with its text to a window of the test
// and exits with 0 when the window's procedure answered 1.
//   ui_copydata_sender HANDLE TEXT
#include <cstring>

#include "vwin/handle.h"
#include "vwin/win.h"

int main(int argc, char **argv) {
    if (argc != 3) return 2;
    HWND target = vwin::HandleFromText(argv[1]);
    if (!target) return 2;
    COPYDATASTRUCT copy{1101, static_cast<DWORD>(std::strlen(argv[2]) + 1), argv[2]};
    LRESULT result = 0;
    if (!vwin::SendMessageChecked(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), &result)) return 3;
    return result == 1 ? 0 : 4;
}
