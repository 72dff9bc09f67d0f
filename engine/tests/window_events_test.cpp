// Window events: the engine's hook turns external event blocks sent or posted to a window into
// events of the window's thread, then lets the window's own procedure see the message.
#include <cstdint>
#include <cstring>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "probe_machine.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

using Lines = std::vector<std::string>;

// The window's own procedure: records event blocks (read while they must still be there) and
// which procedure the window has when WM_DESTROY arrives.
LRESULT WindowOwnProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SME_EXT_EVENT_MSG) {
        int32_t eventId;
        // wParam carries the address of the event block, whose first four bytes are the event's
        // number.
        std::memcpy(&eventId, reinterpret_cast<const void *>(wParam), 4);
        TheProbeLog()->Add("window:" + std::to_string(eventId) + " lParam=" + std::to_string(lParam));
        // A value that neither success nor failure uses elsewhere, so a test that gets 33 knows
        // the answer came from this procedure.
        return 33;
    }
    if (message == WM_DESTROY) {
        bool own = vwin::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(WindowOwnProc);
        TheProbeLog()->Add(own ? "destroy: own procedure back" : "destroy: still hooked");
    }
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

// Sets up an engine context and the probe applications on the test's thread, plus a window that is
// not hooked yet; each test hooks it when needed. The shared probe log takes lines from both the
// applications and the window's procedure, so their order can be compared.
class WindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SmeInitEngine(&context_), 1);
        ActivateProbes();
        WNDCLASS cls{0, WindowOwnProc, "EventWindow"};
        vwin::RegisterClass(&cls);
        window_ = vwin::CreateWindow("EventWindow");
        // Cleared last, so that nothing logged during the setup appears in a test's expected
        // lines.
        TheProbeLog()->Clear();
    }
    void TearDown() override {
        // Some tests destroy the window themselves. Destroying it also releases the engine's
        // single hook, which the next test needs.
        if (vwin::IsWindow(window_)) vwin::DestroyWindow(window_);
        DeactivateProbes();
    }
    void PumpUntilQuit() {
        MSG msg;
        // GetMessage gives 0 for WM_QUIT and a negative value on failure; either ends the loop.
        while (vwin::GetMessage(&msg) > 0)
            vwin::DispatchMessage(&msg);
    }
    SME_ENGINE_CONTEXT_T context_{};
    HWND window_ = nullptr;
};

// The data is the two parameters 1 and 2 as 32-bit integers, low byte first. The window's lParam
// is 12 more than the data size: 8 + 12 = 20 here, and 1 + 12 = 13 for the single byte in a later
// test.
const Lines kIntEventSeven = {"ProbeA:7 size=8 data=1,0,0,0,2,0,0,0 tag=0 origin=1 broadcast=1",
                              "ProbeB:7 size=8 data=1,0,0,0,2,0,0,0 tag=0 origin=1 broadcast=1",
                              "window:7 lParam=20"};

TEST_F(WindowEvents, HookRefusesWhatIsNoWindowOfThisProcess) {
    HWND dead = vwin::CreateWindow("EventWindow");
    vwin::DestroyWindow(dead);
    EXPECT_EQ(MfcHookWnd(nullptr), 0);
    EXPECT_EQ(MfcHookWnd(dead), 0);
    // A handle made with another process number, so it cannot belong to this process.
    EXPECT_EQ(MfcHookWnd(vwin::MakeHandle(static_cast<uint32_t>(getpid()) + 1, 1)), 0);
    // The refused calls must also leave the existing window's procedure alone.
    EXPECT_EQ(vwin::GetWindowLongPtr(window_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(WindowOwnProc));
}

TEST_F(WindowEvents, TheEngineHookServesOneWindowAtATime) {
    HWND other = vwin::CreateWindow("EventWindow");
    ASSERT_EQ(MfcHookWnd(window_), 1);
    // Hooking the same window again succeeds without a second hook, while another window is
    // refused until the first one is destroyed.
    EXPECT_EQ(MfcHookWnd(window_), 1) << "already hooked";
    EXPECT_EQ(MfcHookWnd(other), 0);
    vwin::DestroyWindow(window_); // unhooks
    EXPECT_EQ(MfcHookWnd(other), 1);
    vwin::DestroyWindow(other);
}

TEST_F(WindowEvents, ASentIntEventReachesEveryApplicationThenTheWindow) {
    ASSERT_EQ(MfcHookWnd(window_), 1);
    EXPECT_EQ(MfcSendExtIntEventToWnd(EV_RECORD, 1, 2, 0, window_), 33);
    EXPECT_EQ(TheProbeLog()->Lines(), kIntEventSeven);
}

TEST_F(WindowEvents, ASendFromAnotherThreadIsHandledOnTheWindowsThread) {
    ASSERT_EQ(MfcHookWnd(window_), 1);
    const DWORD self = vwin::GetCurrentThreadId();
    LRESULT result = 0;
    std::thread sender([&] {
        result = MfcSendExtIntEventToWnd(EV_RECORD, 1, 2, 0, window_);
        // Sent only after the blocking call has returned, so the loop below cannot end before the
        // event was handled. The join then makes the result readable on this thread.
        vwin::PostThreadMessage(self, WM_QUIT, 0, 0);
    });
    PumpUntilQuit(); // the sender has no engine context: events run here or nowhere
    sender.join();
    EXPECT_EQ(result, 33);
    EXPECT_EQ(TheProbeLog()->Lines(), kIntEventSeven);
}

TEST_F(WindowEvents, EventsAHandlerPostsAreDeliveredBeforeTheWindowSeesTheMessage) {
    ASSERT_EQ(MfcHookWnd(window_), 1);
    uint8_t data[1] = {6};
    ASSERT_EQ(MfcPostExtPtrEventToWnd(EV_POST_TWO, data, 1, 3, window_), 1);
    // The event was posted first, so the loop dispatches it before WM_QUIT ends it.
    vwin::PostQuitMessage(0);
    PumpUntilQuit();
    // Event 8's handler posts 9 and 10. They carry origin 0 as internal events, against origin 1
    // for the external one, and both run before the hook passes the message on.
    EXPECT_EQ(TheProbeLog()->Lines(), (Lines{"ProbeA:8 size=1 data=6 tag=3 origin=1 broadcast=1",
                                             "ProbeA:9 tag=0 origin=0 broadcast=0",
                                             "ProbeA:10 tag=0 origin=0 broadcast=0", "window:8 lParam=13"}));
    ASSERT_EQ(MfcPostExtIntEventToWnd(EV_CONSUME, 0, 0, 0, window_), 1);
    vwin::PostQuitMessage(0);
    PumpUntilQuit();
    EXPECT_EQ(TheProbeLog()->Lines().back(), "window:11 lParam=20");
}

TEST_F(WindowEvents, DestroyingTheWindowUnhooksBeforeItsProcedureSeesIt) {
    ASSERT_EQ(MfcHookWnd(window_), 1);
    // Shows that the hook really replaced the procedure; otherwise finding the own one at
    // WM_DESTROY would prove nothing.
    EXPECT_NE(vwin::GetWindowLongPtr(window_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(WindowOwnProc));
    vwin::DestroyWindow(window_);
    EXPECT_EQ(TheProbeLog()->Lines(), (Lines{"destroy: own procedure back"}));
}

TEST_F(WindowEvents, WithoutAnEngineContextTheWindowStillSeesTheMessage) {
    HWND foreign = nullptr;
    std::promise<void> hooked, done;
    std::thread owner([&] {
        foreign = vwin::CreateWindow("EventWindow");
        MfcHookWnd(foreign);
        // Set after hooking, so the main thread neither reads the handle too early nor sends to a
        // window without its hook.
        hooked.set_value();
        MSG msg;
        while (vwin::GetMessage(&msg) > 0)
            vwin::DispatchMessage(&msg);
        vwin::DestroyWindow(foreign);
    });
    hooked.get_future().wait();
    // The main thread has an engine context with active probes, but the owner thread has none. The
    // hook runs on the owner, so only the window's line appears.
    EXPECT_EQ(MfcSendExtIntEventToWnd(EV_RECORD, 1, 2, 0, foreign), 33);
    EXPECT_EQ(TheProbeLog()->Lines(), (Lines{"window:7 lParam=20"})) << "no application ran";
    vwin::PostThreadMessage(vwin::GetWindowThreadProcessId(foreign, nullptr), WM_QUIT, 0, 0);
    // The thread uses this test's local variables by reference and must end before they do.
    owner.join();
}

TEST_F(WindowEvents, PostsAndSendsToDeadWindowsFailAndReleaseTheirBlock) {
    HWND dead = vwin::CreateWindow("EventWindow");
    vwin::DestroyWindow(dead);
    // Destroying the window has just logged its own "destroy" line, which would spoil the check
    // for an empty log.
    TheProbeLog()->Clear();
    uint8_t data[4] = {};
    EXPECT_EQ(MfcPostExtPtrEventToWnd(EV_RECORD, data, 4, 0, dead), 0);
    EXPECT_EQ(MfcSendExtPtrEventToWnd(EV_RECORD, data, 4, 0, dead), 0);
    EXPECT_EQ(MfcPostExtIntEventToWnd(EV_RECORD, 1, 2, 0, nullptr), 0);
    EXPECT_EQ(MfcSendExtIntEventToWnd(EV_RECORD, 1, 2, 0, nullptr), 0);
    // This window is alive, so the negative size alone must make the post fail.
    EXPECT_EQ(MfcPostExtPtrEventToWnd(EV_RECORD, data, -4, 0, window_), 0);
    EXPECT_TRUE(TheProbeLog()->Lines().empty());
}

} // namespace
