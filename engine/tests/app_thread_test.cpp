// Application threads with a real application library: the entry functions run on their
// threads, external events reach them, AgtEndAppThread ends them, child threads wait for the
// library, and service calls reach the host's service window.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "probe_machine.h"
#include "vwin/library.h"
#include "vwin/win.h"

namespace {

using Lines = std::vector<std::string>;

std::wstring Widen(const char *text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

const std::wstring kLibrary = Widen(PROBE_LIBRARY_PATH);

std::atomic<int> g_exitCalls{0};
std::atomic<DWORD> g_exitThread{0};
void RecordExit(unsigned long *exitCode) {
    if (*exitCode == 0) ++g_exitCalls;
    g_exitThread = vwin::GetCurrentThreadId();
}

// The test holds the library open itself to reach its log; the engine's load gets the same copy.
class AppThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        g_exitCalls = 0;
        module_ = vwin::LoadLibrary(PROBE_LIBRARY_PATH);
        ASSERT_NE(module_, nullptr) << vwin::LastLibraryError();
        auto logOf = reinterpret_cast<ProbeLog *(*)()>(vwin::GetProcAddress(module_, "TheProbeLog"));
        ASSERT_NE(logOf, nullptr);
        log_ = logOf();
        log_->Clear();
    }
    void TearDown() override {
        AgtFreeAppDll();
        vwin::FreeLibrary(module_);
    }
    // Starts the first application thread; returns once its entry function runs.
    std::thread StartMain(SME_ENGINE_CONTEXT_T *pContext, HWND serviceWnd, std::atomic<int> *result) {
        std::thread thread([=] {
            pContext->threadId = vwin::GetCurrentThreadId();
            *result = AgtStartAppThread(serviceWnd, kLibrary.c_str(), L"ProbeMain", pContext);
        });
        WaitForLine("main runs");
        return thread;
    }
    void WaitForLine(const std::string &line) {
        for (size_t n = 1;; ++n) {
            Lines lines = log_->WaitFor(n);
            if (lines[n - 1] == line) return;
        }
    }

    HMODULE module_ = nullptr;
    ProbeLog *log_ = nullptr;
};

TEST_F(AppThreads, TheEntryRunsUntilTheThreadIsEndedWithItsExitProcedure) {
    SME_ENGINE_CONTEXT_T context{};
    std::atomic<int> started{-1};
    std::thread app = StartMain(&context, nullptr, &started);
    uint8_t data[2] = {4, 5};
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, data, 2, 9, &context), 1);
    ASSERT_EQ(SmePostExtThreadEvent(EV_CONSUME, nullptr, 0, 0, &context), 1);
    ASSERT_EQ(AgtEndAppThread(&context, RecordExit), 1);
    app.join();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(log_->Lines(), (Lines{"main runs", "ProbeA:7 size=2 data=4,5 tag=9 origin=1 broadcast=1",
                                    "ProbeB:7 size=2 data=4,5 tag=9 origin=1 broadcast=1",
                                    "ProbeA:11 size=0 data= tag=0 origin=1 broadcast=1", "main ends"}));
    EXPECT_EQ(g_exitCalls, 1);
    EXPECT_EQ(g_exitThread, context.threadId) << "the exit procedure runs on the ending thread";
    EXPECT_EQ(AgtPostExtEvent(EV_RECORD, nullptr, 0, 0, &context), 0) << "the thread has ended";
    EXPECT_EQ(AgtEndAppThread(&context, RecordExit), 0);
}

TEST_F(AppThreads, AChildThreadWaitsForTheLibraryThenRunsItsEntry) {
    vwin::ManualClock clock;
    SME_ENGINE_CONTEXT_T childContext{};
    std::atomic<int> childStarted{-1};
    std::thread child([&] {
        childContext.threadId = vwin::GetCurrentThreadId();
        childStarted = AgtStartAppChildThread(L"ProbeChild", &childContext);
    });
    clock.WaitForSleepers(1); // no library yet: the child polls
    SME_ENGINE_CONTEXT_T mainContext{};
    std::atomic<int> mainStarted{-1};
    std::thread app = StartMain(&mainContext, nullptr, &mainStarted);
    clock.Advance(100);
    WaitForLine("child runs");
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, nullptr, 0, 1, &childContext), 1);
    WaitForLine("ProbeC:7 size=0 data= tag=1 origin=1 broadcast=1");
    ASSERT_EQ(AgtEndAppThread(&childContext, nullptr), 1);
    ASSERT_EQ(AgtEndAppThread(&mainContext, nullptr), 1);
    child.join();
    app.join();
    EXPECT_EQ(childStarted, 1);
    EXPECT_EQ(mainStarted, 1);
}

// The host's service window on this thread records each service call block and releases it.
Lines g_serviceCalls;
LRESULT ServiceProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != SME_SERVICE_CALL_MSG) return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    auto *block = reinterpret_cast<uint8_t *>(wParam);
    int32_t id, size;
    std::memcpy(&id, block, 4);
    std::memcpy(&size, block + 4, 4);
    g_serviceCalls.push_back(std::to_string(id) + ":" +
                             std::string(reinterpret_cast<char *>(block + 8), size) +
                             " lParam=" + std::to_string(lParam));
    AgtEndServiceCall(block);
    // A sent call is handled inside GetMessage, which returns only for a posted message: wake it.
    vwin::PostMessage(hWnd, WM_USER, 0, 0);
    return 5;
}

TEST_F(AppThreads, ServiceCallsReachTheServiceWindow) {
    g_serviceCalls.clear();
    WNDCLASS cls{0, ServiceProc, "Service"};
    vwin::RegisterClass(&cls);
    HWND service = vwin::CreateWindow("Service");
    SME_ENGINE_CONTEXT_T context{};
    std::atomic<int> started{-1};
    std::thread app = StartMain(&context, service, &started);
    ASSERT_EQ(AgtPostExtEvent(EV_SERVICE, nullptr, 0, 0, &context), 1);
    MSG msg;
    while (g_serviceCalls.size() < 2 && vwin::GetMessage(&msg) > 0)
        vwin::DispatchMessage(&msg);
    WaitForLine("service post=1 send=1");
    AgtEndAppThread(&context, nullptr);
    app.join();
    // The sent call is handled while this thread waits in GetMessage, so it can come first.
    std::sort(g_serviceCalls.begin(), g_serviceCalls.end());
    EXPECT_EQ(g_serviceCalls, (Lines{"3:abc lParam=11", "4:x lParam=9"}));
    vwin::DestroyWindow(service);
}

TEST_F(AppThreads, ServiceCallsToAServiceWindowThatHasGoneFail) {
    HWND gone = nullptr;
    std::thread([&] {
        WNDCLASS cls{0, ServiceProc, "GoneService"};
        vwin::RegisterClass(&cls);
        gone = vwin::CreateWindow("GoneService");
    }).join(); // the thread's end destroyed the window
    SME_ENGINE_CONTEXT_T context{};
    ASSERT_EQ(AgtStartAppThread(gone, kLibrary.c_str(), nullptr, &context), 1);
    char data[1] = {'q'};
    EXPECT_EQ(AgtPostServiceCall(1, data, 1), 0);
    EXPECT_EQ(AgtSendServiceCall(1, data, 1), 0);
    EXPECT_EQ(AgtPostServiceCall(1, data, -1), 0);
}

TEST_F(AppThreads, StartRefusals) {
    SME_ENGINE_CONTEXT_T context{};
    EXPECT_EQ(AgtStartAppThread(nullptr, L"no-such-library.so", L"ProbeMain", &context), 0);
    EXPECT_EQ(AgtFreeAppDll(), 0) << "nothing was loaded";
    EXPECT_EQ(AgtStartAppThread(nullptr, nullptr, L"ProbeMain", &context), 0);
    EXPECT_EQ(AgtStartAppThread(nullptr, kLibrary.c_str(), L"ProbeMain", nullptr), 0);
    EXPECT_EQ(AgtStartAppChildThread(nullptr, &context), 0);
    EXPECT_EQ(AgtStartAppChildThread(L"ProbeChild", nullptr), 0);
    // A missing entry is no error: the library is loaded, nothing runs.
    EXPECT_EQ(AgtStartAppThread(nullptr, kLibrary.c_str(), L"NoSuchEntry", &context), 1);
    EXPECT_TRUE(log_->Lines().empty());
    EXPECT_EQ(AgtStartAppChildThread(L"NoSuchEntry", &context), 1) << "the library is there: no wait";
    EXPECT_EQ(AgtFreeAppDll(), 1);
    EXPECT_EQ(AgtFreeAppDll(), 0);
}

} // namespace
