// The other process of the tracking test: a stand-in for a debug program started from the IDE.
// It finds the tree window through the tracking variable it inherited and sends it a tracking
// record and a trace line; exits with 0 when the window answered both with 1.
//   ramulo_tracking_sender STATE APPLICATION TEXT
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vwin/handle.h"
#include "vwin/win.h"

int main(int argc, char **argv) {
    if (argc != 4) return 2;
    HWND tree = vwin::HandleFromText(std::getenv("qor_vcdev_info_var"));
    if (!tree) return 2;
    char record[72] = {};
    const std::int32_t state = std::atoi(argv[1]);
    std::memcpy(record, &state, sizeof state);
    std::strncpy(record + 4, argv[2], 67);
    COPYDATASTRUCT report{1100, sizeof record, record};
    COPYDATASTRUCT line{1101, static_cast<DWORD>(std::strlen(argv[3]) + 1), argv[3]};
    LRESULT reported = 0, traced = 0;
    if (!vwin::SendMessageChecked(tree, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&report), &reported))
        return 3;
    if (!vwin::SendMessageChecked(tree, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&line), &traced)) return 3;
    return reported == 1 && traced == 1 ? 0 : 4;
}
