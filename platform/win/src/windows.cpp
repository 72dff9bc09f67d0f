// Window classes and windows: creation, destruction, procedures, and running messages that
// other threads sent.
#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "copydata.h"
#include "thread_queue.h"
#include "vwin/handle.h"
#include "vwin/win.h"
#include "window_table.h"

namespace vwin {
namespace detail {
namespace {

// Keeps the window classes and windows of the process in one registry under one mutex, and runs
// the window procedures. CreateWindow finds the class, takes a free serial, builds the handle from
// process id and serial, enters the window and only then sends WM_CREATE. Lookups turn a handle
// back into a shared_ptr, which keeps the Window alive while its procedure runs, even once it has
// left the registry. Procedures are called with the mutex released, because they may call back
// into these functions and the mutex is not recursive. Destruction belongs to the owner thread,
// whose queue holds the window's timers and parked connections.
struct WindowClass {
    WNDCLASS info;
    std::string name;
    // Raised in CreateWindow and lowered in Forget, both under the registry lock; UnregisterClass
    // refuses while it is above 0.
    int windows = 0;
};

// Classes and windows of the process. Never destroyed: threads may end while the process exits.
struct WindowRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, WindowClass> classes;
    std::unordered_map<uint64_t, std::shared_ptr<Window>> windows; // by serial
    uint64_t lastSerial = 0;
};
WindowRegistry &Registry() {
    static WindowRegistry *registry = new WindowRegistry;
    return *registry;
}

uint32_t ThisProcess() {
    static const uint32_t pid = static_cast<uint32_t>(getpid());
    return pid;
}

// The next serial not in use; 0 when all are (only possible with the short serials of 32-bit
// devices). Runs under the registry lock.
uint64_t NextSerialLocked(WindowRegistry &registry) {
    for (uint64_t tries = 0; tries < kSerialMask; ++tries) {
        // Walks 1 to kSerialMask and wraps: with a mask of 7, 6 gives 7 and 7 gives 1. As 0 never
        // comes out, it is free to mean failure.
        registry.lastSerial = registry.lastSerial % kSerialMask + 1;
        if (!registry.windows.contains(registry.lastSerial)) return registry.lastSerial;
    }
    return 0;
}

void Forget(const Window &window) {
    std::lock_guard lock(Registry().mutex);
    Registry().windows.erase(HandleSerial(window.handle));
    auto cls = Registry().classes.find(window.className);
    if (cls != Registry().classes.end()) --cls->second.windows;
}

// Copies the shared pointers out so that Destroy can run procedures without the lock. Children
// owned by other threads are left out, since only their own thread may destroy them.
std::vector<std::shared_ptr<Window>> ChildrenOf(HWND parent, DWORD ownerThread) {
    std::vector<std::shared_ptr<Window>> children;
    std::lock_guard lock(Registry().mutex);
    for (auto &[serial, window] : Registry().windows) {
        if (window->parent == parent && window->ownerThread == ownerThread) children.push_back(window);
    }
    return children;
}

// For a window A with child B the order is A WM_DESTROY, B WM_DESTROY, B WM_NCDESTROY, A
// WM_NCDESTROY. The handle can still be looked up during both messages, because Forget comes after
// them.
void Destroy(const std::shared_ptr<Window> &window) {
    // Set before any procedure runs, so a DestroyWindow call from inside WM_DESTROY returns at
    // once instead of starting over.
    window->destroying = true;
    CallProcedure(*window, WM_DESTROY, 0, 0);
    for (auto &child : ChildrenOf(window->handle, window->ownerThread)) {
        // The list is a snapshot: a procedure run for an earlier child may already have destroyed
        // this one, or its destruction may be in progress further up the stack.
        if (!child->destroying) Destroy(child);
    }
    CallProcedure(*window, WM_NCDESTROY, 0, 0);
    // Comes after WM_NCDESTROY so that timers the procedure set during destruction go too.
    CurrentQueue().KillWindowTimers(window->handle);
    Forget(*window);
    // After Forget: a request the connection's thread then reads finds no window.
    CurrentQueue().ReleaseConnectionsFor(window->handle);
}

} // namespace

bool IsLocalHandle(HWND hWnd) {
    return hWnd != nullptr && HandleProcessId(hWnd) == ThisProcess();
}

// The result stays valid as an object after the lock is gone, but the window may be destroyed
// meanwhile by its owner.
std::shared_ptr<Window> FindLocalWindow(HWND hWnd) {
    if (!IsLocalHandle(hWnd)) return nullptr;
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().windows.find(HandleSerial(hWnd));
    return it == Registry().windows.end() ? nullptr : it->second;
}

LRESULT CallProcedure(const Window &window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Loaded once, so the null test and the call see the same procedure even if SetWindowLongPtr
    // swaps it in between.
    WNDPROC proc = window.proc.load();
    return proc ? proc(window.handle, message, wParam, lParam)
                : DefWindowProc(window.handle, message, wParam, lParam);
}

void HandleSent(SentMessage *message) {
    std::shared_ptr<Window> window = FindLocalWindow(message->hwnd);
    if (window && window->ownerThread == CurrentQueue().ThreadId()) {
        message->result = CallProcedure(*window, message->message, message->wParam, message->lParam);
        message->handled = true;
    }
    // Runs even when the window is gone, or the sender would keep waiting. It has to be last: the
    // message lives on the sender's stack and may vanish once it is marked done.
    message->sender->Complete(message);
}

void DestroyThreadWindows(DWORD threadId) {
    std::vector<std::shared_ptr<Window>> owned;
    {
        std::lock_guard lock(Registry().mutex);
        for (auto &[serial, window] : Registry().windows) {
            if (window->ownerThread == threadId && window->parent == nullptr) owned.push_back(window);
        }
    }
    for (auto &window : owned) {
        // Looked up again because destroying an earlier window may have taken this one along.
        if (FindLocalWindow(window->handle)) Destroy(window);
    }
    // Children whose parent lives on another thread.
    {
        std::lock_guard lock(Registry().mutex);
        owned.clear();
        for (auto &[serial, window] : Registry().windows) {
            if (window->ownerThread == threadId) owned.push_back(window);
        }
    }
    for (auto &window : owned) {
        if (FindLocalWindow(window->handle)) Destroy(window);
    }
}

} // namespace detail

using detail::FindLocalWindow;
using detail::Registry;

BOOL RegisterClass(const WNDCLASS *windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == '\0') {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    std::lock_guard lock(Registry().mutex);
    std::string name = windowClass->lpszClassName;
    if (Registry().classes.contains(name)) {
        SetLastError(kErrorClassExists);
        return FALSE;
    }
    detail::WindowClass &cls = Registry().classes[name];
    cls.name = name;
    cls.info = *windowClass;
    // The caller's string need not outlive the call, so the name points at the entry's own copy.
    // Entries of an unordered_map keep their address when it rehashes.
    cls.info.lpszClassName = cls.name.c_str();
    return TRUE;
}

BOOL UnregisterClass(const char *className) {
    if (className == nullptr) {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().classes.find(className);
    if (it == Registry().classes.end()) {
        SetLastError(kErrorClassNotFound);
        return FALSE;
    }
    if (it->second.windows > 0) {
        SetLastError(kErrorClassHasWindows);
        return FALSE;
    }
    Registry().classes.erase(it);
    return TRUE;
}

HWND CreateWindow(const char *className, const char *title, DWORD style, HWND parent, void *createParam) {
    if (className == nullptr || (parent != nullptr && !FindLocalWindow(parent))) {
        SetLastError(className == nullptr ? kErrorInvalidParameter : kErrorInvalidWindow);
        return nullptr;
    }
    auto window = std::make_shared<detail::Window>();
    window->ownerThread = GetCurrentThreadId();
    window->className = className;
    window->title = title ? title : "";
    window->style = style;
    window->parent = parent;
    {
        // Held from the class lookup to the insertion, so the class cannot be unregistered in
        // between and no other thread can take the same serial.
        std::lock_guard lock(Registry().mutex);
        auto cls = Registry().classes.find(className);
        if (cls == Registry().classes.end()) {
            SetLastError(kErrorClassNotFound);
            return nullptr;
        }
        uint64_t serial = detail::NextSerialLocked(Registry());
        if (serial == 0) {
            SetLastError(kErrorOutOfMemory);
            return nullptr;
        }
        window->handle = MakeHandle(detail::ThisProcess(), serial);
        // Each window gets its own copy of the procedure; replacing it through SetWindowLongPtr
        // leaves the class and its other windows alone.
        window->proc = cls->second.info.lpfnWndProc;
        ++cls->second.windows;
        Registry().windows.emplace(serial, window);
    }
    detail::StartCopyDataReceiver();

    CREATESTRUCT create{createParam, parent, window->className.c_str(), window->title.c_str(), style};
    if (detail::CallProcedure(*window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        detail::Destroy(window);
        // Set after Destroy, since the procedures that run there may change the last error.
        SetLastError(kErrorCreateRefused);
        return nullptr;
    }
    return window->handle;
}

BOOL DestroyWindow(HWND hWnd) {
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    if (!window) {
        SetLastError(kErrorInvalidWindow);
        return FALSE;
    }
    if (window->ownerThread != GetCurrentThreadId()) {
        SetLastError(kErrorWrongThread);
        return FALSE;
    }
    // Read only after the thread check, as the flag belongs to the owner thread and has no lock.
    if (window->destroying) return TRUE;
    detail::Destroy(window);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    if (hWnd == nullptr) return FALSE;
    if (detail::IsLocalHandle(hWnd)) return FindLocalWindow(hWnd) != nullptr;
    // For a handle of another process only the process id is passed on, so the answer does not
    // tell whether that particular window exists.
    return detail::PeerAcceptsMessages(HandleProcessId(hWnd));
}

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD *processId) {
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    if (!window) {
        SetLastError(kErrorInvalidWindow);
        return 0;
    }
    if (processId) *processId = detail::ThisProcess();
    return window->ownerThread;
}

HWND GetParent(HWND hWnd) {
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    return window ? window->parent : nullptr;
}

std::string GetWindowText(HWND hWnd) {
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    return window ? window->title : std::string();
}

// Returns the previous value. As that may itself be 0, a 0 alone does not prove failure, and
// success does not clear the last error. Storing 0 as the procedure makes CallProcedure fall back
// to DefWindowProc.
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value) {
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    if (!window) {
        SetLastError(kErrorInvalidWindow);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc.exchange(reinterpret_cast<WNDPROC>(value)));
    case GWLP_USERDATA:
        return window->userData.exchange(value);
    default:
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int index) {
    std::shared_ptr<detail::Window> window = FindLocalWindow(hWnd);
    if (!window) {
        SetLastError(kErrorInvalidWindow);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc.load());
    case GWLP_USERDATA:
        return window->userData.load();
    default:
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hWnd, message, wParam, lParam) : DefWindowProc(hWnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // A procedure that handles WM_CLOSE without passing it here keeps its window open.
    if (message == WM_CLOSE) DestroyWindow(hWnd);
    return 0;
}

} // namespace vwin
