// The windows of this process: their owner threads, classes and procedures.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "vwin/win_types.h"

namespace vwin::detail {

struct Window {
    HWND handle = nullptr;
    DWORD ownerThread = 0;
    std::string className;
    std::string title;
    DWORD style = 0;
    HWND parent = nullptr;
    std::atomic<WNDPROC> proc{nullptr};
    std::atomic<LONG_PTR> userData{0};
    bool destroying = false; // owner thread only
};

// The live window of this process behind hWnd, or nullptr (also for other processes' handles).
std::shared_ptr<Window> FindLocalWindow(HWND hWnd);
bool IsLocalHandle(HWND hWnd);
// Calls the window's current procedure (the default one when it has none).
LRESULT CallProcedure(const Window &window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace vwin::detail
