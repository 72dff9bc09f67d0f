// Hook chains on one window: newest hook first, unhooking from any place in the chain, and
// WM_DESTROY removing every hook before the window's own procedure sees it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "subclass_wnd.h"
#include "vwin/win.h"

namespace {

using kelvane::CSubclassWnd;
using Lines = std::vector<std::string>;
// Shared by the window procedure and the hooks: each appends a line as it handles a message, so
// the order of the lines is the order of handling.
Lines g_calls;

LRESULT OwnProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) g_calls.push_back("window");
    if (message == WM_DESTROY) {
        // Compares at the moment of WM_DESTROY, because the window can no longer be asked once
        // DestroyWindow has returned.
        g_calls.push_back(vwin::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(OwnProc)
                              ? "destroy: own procedure"
                              : "destroy: hooked");
    }
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

class NamedHook : public CSubclassWnd {
  public:
    explicit NamedHook(std::string name) : name_(std::move(name)) {}
    LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER) {
            // A missing or different current message adds a suffix to the line, so each test that
            // compares hook names also checks that CurrentMessage() is set while a hook runs.
            const MSG *current = CurrentMessage();
            g_calls.push_back(name_ +
                              (current && current->message == WM_USER ? "" : " (no current message)"));
        }
        // The base class passes the message on; without this call the older hooks and the window
        // would record nothing.
        return CSubclassWnd::WindowProc(hWnd, message, wParam, lParam);
    }

  private:
    std::string name_;
};

class HookChain : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        WNDCLASS cls{0, OwnProc, "Chained"};
        vwin::RegisterClass(&cls);
        window_ = vwin::CreateWindow("Chained");
    }
    void TearDown() override {
        // A test may have destroyed the window itself.
        if (vwin::IsWindow(window_)) vwin::DestroyWindow(window_);
    }
    Lines Send() {
        g_calls.clear();
        // SendMessage returns only after the message is handled, so the list is complete here.
        vwin::SendMessage(window_, WM_USER, 0, 0);
        return g_calls;
    }
    LONG_PTR Procedure() const { return vwin::GetWindowLongPtr(window_, GWLP_WNDPROC); }

    HWND window_ = nullptr;
    // As fixture members these outlive TearDown, so a hook left on by a failed assertion still
    // exists while the window is destroyed.
    NamedHook older_{"older"}, newer_{"newer"}, newest_{"newest"};
};

TEST_F(HookChain, MessagesPassTheNewestHookFirst) {
    ASSERT_TRUE(older_.HookWindow(window_));
    ASSERT_TRUE(newer_.HookWindow(window_));
    EXPECT_EQ(Send(), (Lines{"newer", "older", "window"}));
    // The current message is set only during handling and is null again after the send.
    EXPECT_EQ(CSubclassWnd::CurrentMessage(), nullptr);
    newer_.HookWindow(nullptr);
    older_.HookWindow(nullptr);
}

TEST_F(HookChain, UnhookingFromAnyPlaceKeepsTheRestAndTheLastRestoresTheProcedure) {
    ASSERT_TRUE(older_.HookWindow(window_));
    ASSERT_TRUE(newer_.HookWindow(window_));
    ASSERT_TRUE(newest_.HookWindow(window_));
    // The chain is newest, newer, older; taking out newer must join newest to older.
    ASSERT_TRUE(newer_.HookWindow(nullptr)); // from the middle
    EXPECT_EQ(Send(), (Lines{"newest", "older", "window"}));
    ASSERT_TRUE(newest_.HookWindow(nullptr)); // the first
    EXPECT_EQ(Send(), (Lines{"older", "window"}));
    // One hook remains, so the window must not have its own procedure back yet.
    EXPECT_NE(Procedure(), reinterpret_cast<LONG_PTR>(OwnProc));
    ASSERT_TRUE(older_.HookWindow(nullptr)); // the last
    EXPECT_EQ(Procedure(), reinterpret_cast<LONG_PTR>(OwnProc));
    EXPECT_EQ(Send(), (Lines{"window"}));
}

TEST_F(HookChain, DestroyRemovesEveryHookBeforeTheWindowSeesIt) {
    ASSERT_TRUE(older_.HookWindow(window_));
    ASSERT_TRUE(newer_.HookWindow(window_));
    g_calls.clear();
    vwin::DestroyWindow(window_);
    // Exactly one line: the message reached the window's procedure once, with the hooks already
    // gone.
    EXPECT_EQ(g_calls, (Lines{"destroy: own procedure"}));
    EXPECT_EQ(older_.HookedWindow(), nullptr);
    EXPECT_EQ(newer_.HookedWindow(), nullptr);
}

TEST_F(HookChain, Refusals) {
    HWND dead = vwin::CreateWindow("Chained");
    vwin::DestroyWindow(dead);
    EXPECT_FALSE(older_.HookWindow(dead));
    // Null asks to unhook, which fails when there is nothing to undo.
    EXPECT_FALSE(older_.HookWindow(nullptr)) << "not hooked";
    ASSERT_TRUE(older_.HookWindow(window_));
    EXPECT_FALSE(older_.HookWindow(window_)) << "already hooked";
    older_.HookWindow(nullptr);
}

TEST_F(HookChain, ADestroyedHookUnhooksItself) {
    {
        // Hooked after older_, so it heads the chain when its destructor runs at the closing
        // brace.
        NamedHook passing("passing");
        ASSERT_TRUE(older_.HookWindow(window_));
        ASSERT_TRUE(passing.HookWindow(window_));
        EXPECT_EQ(Send(), (Lines{"passing", "older", "window"}));
    }
    EXPECT_EQ(Send(), (Lines{"older", "window"}));
    older_.HookWindow(nullptr);
}

} // namespace
