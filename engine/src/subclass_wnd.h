// Hooks on windows: a chain of hook objects per window in front of the window's own procedure.
// The newest hook sees a message first and passes it on to the next; the oldest passes it to
// the procedure the window had before it was hooked. WM_DESTROY removes every hook of the
// window before the window's procedure sees it, so the old procedure is back in place.
#pragma once

#include "vwin/win_types.h"

namespace kelvane {

class CSubclassWnd {
  public:
    CSubclassWnd() = default;
    virtual ~CSubclassWnd(); // a hooked object unhooks itself
    CSubclassWnd(const CSubclassWnd &) = delete;
    CSubclassWnd &operator=(const CSubclassWnd &) = delete;

    // Hooks hWnd (a live window of this process), or with nullptr removes the hook. FALSE when
    // hooking a non-window or while hooked, or unhooking while not hooked.
    BOOL HookWindow(HWND hWnd);
    HWND HookedWindow() const { return m_hWnd; }

    // Passes the message on: to the next hook, or to the window's saved procedure.
    virtual LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The message the calling thread's hooks are handling now; nullptr outside a hook.
    static const MSG *CurrentMessage();

  private:
    friend LRESULT HookProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;          // the hooked window, nullptr while not hooked
    WNDPROC m_oldProc = nullptr;    // the window's procedure before the first hook
    CSubclassWnd *m_next = nullptr; // the next (older) hook of the same window
};

// The procedure every hooked window has: runs the window's hook chain.
LRESULT HookProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kelvane
