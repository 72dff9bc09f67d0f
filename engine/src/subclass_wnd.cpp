// The hook chains of windows and the procedure that runs them.
#include "subclass_wnd.h"

#include <mutex>
#include <unordered_map>

#include "engine_check.h"
#include "vwin/win.h"

namespace kelvane {
namespace {

// Window -> its newest hook. Windows of different threads are hooked independently, so the map
// is locked; no lock is held while a procedure runs.
struct HookMap {
    std::mutex mutex;
    std::unordered_map<HWND, CSubclassWnd *> first;
};
HookMap &Hooks() {
    static HookMap *hooks = new HookMap; // outlives windows that threads destroy at exit
    return *hooks;
}

// Every window is expected to be unhooked (destroyed) by the time the process ends.
struct HookMapCheck {
    ~HookMapCheck() {
        std::lock_guard lock(Hooks().mutex);
        KELVANE_ASSERT(Hooks().first.empty());
    }
} g_hookMapCheck;

CSubclassWnd *FirstHook(HWND hWnd) {
    std::lock_guard lock(Hooks().mutex);
    auto it = Hooks().first.find(hWnd);
    return it == Hooks().first.end() ? nullptr : it->second;
}

thread_local const MSG *t_currentMessage = nullptr;

bool IsWindowOfThisProcess(HWND hWnd) {
    return vwin::GetWindowThreadProcessId(hWnd, nullptr) != 0;
}

} // namespace

CSubclassWnd::~CSubclassWnd() {
    if (m_hWnd != nullptr) HookWindow(nullptr);
}

BOOL CSubclassWnd::HookWindow(HWND hWnd) {
    std::lock_guard lock(Hooks().mutex);
    if (hWnd != nullptr) {
        KELVANE_ASSERT(m_hWnd == nullptr);
        if (m_hWnd != nullptr || !IsWindowOfThisProcess(hWnd)) return FALSE;
        CSubclassWnd *&first = Hooks().first[hWnd];
        m_next = first;
        if (m_next != nullptr) {
            m_oldProc = m_next->m_oldProc;
        } else {
            m_oldProc = reinterpret_cast<WNDPROC>(
                vwin::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProcedure)));
        }
        first = this;
        m_hWnd = hWnd;
        return TRUE;
    }

    KELVANE_ASSERT(m_hWnd != nullptr);
    if (m_hWnd == nullptr) return FALSE;
    auto it = Hooks().first.find(m_hWnd);
    if (it != Hooks().first.end() && it->second == this) {
        if (m_next != nullptr) {
            it->second = m_next;
        } else {
            Hooks().first.erase(it);
            vwin::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
        }
    } else if (it != Hooks().first.end()) {
        for (CSubclassWnd *hook = it->second; hook != nullptr; hook = hook->m_next) {
            if (hook->m_next == this) {
                hook->m_next = m_next;
                break;
            }
        }
    }
    m_next = nullptr;
    m_oldProc = nullptr;
    m_hWnd = nullptr;
    return TRUE;
}

LRESULT CSubclassWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_next != nullptr) return m_next->WindowProc(hWnd, message, wParam, lParam);
    return vwin::CallWindowProc(m_oldProc, hWnd, message, wParam, lParam);
}

const MSG *CSubclassWnd::CurrentMessage() {
    return t_currentMessage;
}

LRESULT HookProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG current{hWnd, message, wParam, lParam, vwin::GetTickCount()};
    const MSG *saved = t_currentMessage;
    t_currentMessage = &current;

    LRESULT result = 0;
    CSubclassWnd *first = FirstHook(hWnd);
    KELVANE_ASSERT(first != nullptr);
    if (first == nullptr) {
        result = vwin::DefWindowProc(hWnd, message, wParam, lParam);
    } else if (message == WM_DESTROY) {
        // Unhook everything first: the window's own procedure sees WM_DESTROY as it was before.
        WNDPROC oldProc = first->m_oldProc;
        for (CSubclassWnd *hook; (hook = FirstHook(hWnd)) != nullptr;)
            hook->HookWindow(nullptr);
        result = vwin::CallWindowProc(oldProc, hWnd, message, wParam, lParam);
    } else {
        result = first->WindowProc(hWnd, message, wParam, lParam);
    }

    t_currentMessage = saved;
    return result;
}

} // namespace kelvane
