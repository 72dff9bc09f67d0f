// Window classes and windows: creation, destruction, replaceable procedures, dead handles.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

// Takes windows through creation, messages and destruction and checks which procedure calls
// result, and in what order. The fixture registers one class whose procedure writes "text:message"
// entries to g_log, and tests compare the whole log, clearing it first where the creation entry
// would be in the way. Make remembers its windows so that TearDown can destroy the ones still
// alive and then free the class name for the next test.
std::vector<std::string> g_log;

// Logs under the window's text, so a parent and its child can be told apart. WM_USER answers 100
// plus wParam, which lets a test see that the result came back from here: wParam 4 gives 104.
LRESULT Logging(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::string who = vwin::GetWindowText(hWnd);
    switch (message) {
    case WM_CREATE:
        g_log.push_back(who + ":create");
        // Any non-null creation parameter makes the procedure refuse the window by returning -1;
        // the pointer is never followed.
        return reinterpret_cast<const CREATESTRUCT *>(lParam)->lpCreateParams == nullptr ? 0 : -1;
    case WM_DESTROY:
        g_log.push_back(who + ":destroy");
        return 0;
    case WM_NCDESTROY:
        g_log.push_back(who + ":ncdestroy");
        return 0;
    case WM_USER:
        g_log.push_back(who + ":user" + std::to_string(wParam));
        return 100 + static_cast<LRESULT>(wParam);
    default:
        return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

class Windows : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        WNDCLASS cls{0, Logging, "TestWindow"};
        ASSERT_TRUE(vwin::RegisterClass(&cls));
    }
    void TearDown() override {
        // The list may hold null handles and windows that a test or a dying parent has already
        // destroyed; IsWindow is false for these, and since handles are not reused a stale one
        // cannot hit a newer window.
        for (HWND h : made_) {
            if (vwin::IsWindow(h)) vwin::DestroyWindow(h);
        }
        // Must come after the loop: a class that still has windows cannot be unregistered, and the
        // next SetUp would then fail to register the name.
        vwin::UnregisterClass("TestWindow");
    }
    HWND Make(const char *name, HWND parent = nullptr) {
        HWND h = vwin::CreateWindow("TestWindow", name, 0, parent);
        made_.push_back(h);
        return h;
    }
    std::vector<HWND> made_;
};

TEST_F(Windows, CreateSendsCreateAndDestroySendsDestroyThenChildrenThenNcDestroy) {
    HWND parent = Make("p");
    HWND child = Make("c", parent);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(vwin::GetParent(child), parent);
    EXPECT_TRUE(vwin::IsWindow(child));
    ASSERT_TRUE(vwin::DestroyWindow(parent));
    // The parent hears WM_DESTROY while its child still exists, and WM_NCDESTROY only after the
    // child is completely gone.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:create", "c:create", "p:destroy", "c:destroy",
                                               "c:ncdestroy", "p:ncdestroy"}));
    EXPECT_FALSE(vwin::IsWindow(parent));
    EXPECT_FALSE(vwin::IsWindow(child));
}

TEST_F(Windows, HandlesNameThisProcessAndAreNeverReused) {
    HWND first = Make("a");
    // Destroyed before the second window is made, so an implementation that handed out freed
    // handles again would give the same value here.
    ASSERT_TRUE(vwin::DestroyWindow(first));
    HWND second = Make("b");
    EXPECT_NE(first, second);
    EXPECT_EQ(vwin::HandleProcessId(second), static_cast<uint32_t>(getpid()));
    DWORD pid = 0;
    EXPECT_EQ(vwin::GetWindowThreadProcessId(second, &pid), vwin::GetCurrentThreadId());
    EXPECT_EQ(pid, static_cast<DWORD>(getpid()));
}

TEST_F(Windows, ARefusedCreateLeavesNoWindow) {
    int refuse = 1;
    // The address of refuse is passed just to be non-null, which makes Logging return -1 to
    // WM_CREATE.
    HWND h = vwin::CreateWindow("TestWindow", "r", 0, nullptr, &refuse);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorCreateRefused);
    EXPECT_TRUE(vwin::UnregisterClass("TestWindow")) << "no window of the class is left";
    WNDCLASS cls{0, Logging, "TestWindow"};
    // The class was unregistered above, so its name must be free to register again.
    ASSERT_TRUE(vwin::RegisterClass(&cls));
}

TEST_F(Windows, ClassRules) {
    WNDCLASS same{0, Logging, "TestWindow"};
    EXPECT_FALSE(vwin::RegisterClass(&same));
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorClassExists);
    WNDCLASS unnamed{0, Logging, nullptr};
    EXPECT_FALSE(vwin::RegisterClass(&unnamed));
    EXPECT_FALSE(vwin::RegisterClass(nullptr));
    EXPECT_EQ(vwin::CreateWindow("NoSuchClass"), nullptr);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorClassNotFound);
    HWND h = Make("w");
    EXPECT_FALSE(vwin::UnregisterClass("TestWindow"));
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorClassHasWindows);
    vwin::DestroyWindow(h);
    EXPECT_FALSE(vwin::UnregisterClass("NoSuchClass"));
}

// A replacement procedure that tags WM_USER and chains to the saved one.
WNDPROC g_saved = nullptr;
// Needs g_saved to hold the earlier procedure before a message arrives. The test fills it straight
// after the swap, on the thread that owns the window, and sends nothing in between.
LRESULT Replacement(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) g_log.push_back("replacement");
    return vwin::CallWindowProc(g_saved, hWnd, message, wParam, lParam);
}

TEST_F(Windows, ProceduresCanBeReplacedAndChained) {
    HWND h = Make("w");
    g_saved = reinterpret_cast<WNDPROC>(
        vwin::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Replacement)));
    EXPECT_EQ(g_saved, Logging);
    EXPECT_EQ(vwin::GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Replacement));
    g_log.clear();
    // The replacement logs first, then the chained Logging adds its entry and returns 100 + 1,
    // which passes back through both.
    EXPECT_EQ(vwin::SendMessage(h, WM_USER, 1, 0), 101);
    EXPECT_EQ(g_log, (std::vector<std::string>{"replacement", "w:user1"}));
    EXPECT_EQ(vwin::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_saved)),
              reinterpret_cast<LONG_PTR>(Replacement));
    EXPECT_EQ(vwin::SetWindowLongPtr(h, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(vwin::GetWindowLongPtr(h, GWLP_USERDATA), 77);
    // A return of 0 can also mean that the earlier value was 0, as with GWLP_USERDATA above, so
    // the last error is what marks the unknown index as a failure.
    EXPECT_EQ(vwin::SetWindowLongPtr(h, 12345, 1), 0);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorInvalidParameter);
}

TEST_F(Windows, DeadAndNullHandlesAreRefused) {
    HWND dead = Make("d");
    vwin::DestroyWindow(dead);
    // Well formed and carrying this process's id, but with a number that belongs to no window
    // here.
    HWND unknown = vwin::MakeHandle(static_cast<uint32_t>(getpid()), 0x3FF);
    for (HWND h : {dead, unknown, static_cast<HWND>(nullptr)}) {
        EXPECT_FALSE(vwin::IsWindow(h));
        // Starts at 1 so that the 0 checked below proves the failed call wrote the result.
        LRESULT result = 1;
        EXPECT_FALSE(vwin::SendMessageChecked(h, WM_USER, 0, 0, &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(vwin::GetLastError(), vwin::kErrorInvalidWindow);
        EXPECT_FALSE(vwin::PostMessage(h, WM_USER, 0, 0));
        EXPECT_FALSE(vwin::DestroyWindow(h));
        EXPECT_EQ(vwin::SetWindowLongPtr(h, GWLP_WNDPROC, 0), 0);
        EXPECT_EQ(vwin::GetWindowThreadProcessId(h, nullptr), 0u);
    }
    EXPECT_EQ(vwin::CreateWindow("TestWindow", "orphan", 0, dead), nullptr);
}

TEST_F(Windows, PostedWindowMessagesAreDispatchedToTheProcedure) {
    HWND h = Make("w");
    ASSERT_TRUE(vwin::PostMessage(h, WM_USER, 4, 0));
    // Posting only queues the message, so this removes the "w:create" entry and loses nothing of
    // WM_USER.
    g_log.clear();
    MSG msg{};
    ASSERT_EQ(vwin::GetMessage(&msg), 1);
    EXPECT_EQ(msg.hwnd, h);
    EXPECT_EQ(vwin::DispatchMessage(&msg), 104);
    EXPECT_EQ(g_log, (std::vector<std::string>{"w:user4"}));
}

TEST_F(Windows, CloseDestroysByDefault) {
    HWND h = Make("w");
    // Logging has no case for WM_CLOSE, so the message falls through to DefWindowProc, which
    // destroys the window.
    vwin::SendMessage(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(vwin::IsWindow(h));
}

TEST_F(Windows, OnlyTheOwnerThreadDestroys) {
    HWND h = Make("w");
    // Both start at values the test does not expect, so they pass only if the thread has set them.
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread([&] {
        destroyed = vwin::DestroyWindow(h);
        // Read on the thread that made the failing call, since Win32 keeps the last error per
        // thread.
        error = vwin::GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, vwin::kErrorWrongThread);
    EXPECT_TRUE(vwin::IsWindow(h));
}

TEST_F(Windows, AnEndingThreadDestroysItsWindows) {
    HWND h = nullptr;
    // Made without Make, as the window is meant to be gone once the thread ends. The join also
    // orders the thread's writes to h and g_log before the reads below.
    std::thread([&] { h = vwin::CreateWindow("TestWindow", "t"); }).join();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(vwin::IsWindow(h));
    EXPECT_EQ(g_log, (std::vector<std::string>{"t:create", "t:destroy", "t:ncdestroy"}));
}

} // namespace
