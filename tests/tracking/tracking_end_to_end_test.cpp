// State tracking from device processes to a desktop window, with every real piece: the device
// server velmora-rapid, two device programs on the debug engine, the bridge and a receiver
// window.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tessaro/tessaro.h"
#include "vrapi/rapi.h"
#include "vtesting/child_process.h"
#include "vtesting/record_receiver.h"
#include "vtesting/temp_folder.h"
#include "vwin/shared_section.h"
#include "vwin/win.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One per-user folder for the whole run, named before the first test: this process maps the
// shared tracking section once, and every test's server and devices must see the same one.
const std::filesystem::path g_trackingHome = vtesting::ProcessTestHome();

using vtesting::ChildProcess;
// Every child ends with its test; no answer within ten seconds fails the step waiting for it.
ChildProcess::Options ChildOptions() {
    ChildProcess::Options options;
    options.atEnd = ChildProcess::AtEnd::Kill;
    options.readTimeoutMs = 10000;
    return options;
}

class Tracking : public ::testing::Test {
  protected:
    void TearDown() override {
        EST_UnInitRAPI();
        devices_.clear();
        server_.reset();
    }
    // Starts velmora-rapid on a free port and points the desktop's setting at it.
    void StartServer(const std::string &secretFile) {
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{VELMORA_RAPID, "--port", "0",
                                                                          "--library-dir", ENGINE_LIBRARY_DIR,
                                                                          "--secret-file", secretFile},
                                                 ChildOptions());
        std::string line = server_->ReadLine();
        size_t port = line.rfind("port ");
        ASSERT_NE(port, std::string::npos) << "velmora-rapid said: " << line;
        std::ofstream(home_ / "rapi.conf") << "port = " << line.substr(port + 5) << "\n";
    }
    ChildProcess &StartDevice(const std::string &name) {
        devices_.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_DEVICE, name}, ChildOptions()));
        return *devices_.back();
    }
    // The tracking window handle that every engine user shares; 0 while none exists.
    uintptr_t SharedTrackingWindow() {
        auto *section = static_cast<std::atomic<uintptr_t> *>(
            vwin::MapSharedSection("kelvane-tracking", 2 * sizeof(uintptr_t)));
        return section ? section->load() : 0;
    }
    // Waits until a live tracking window exists (present) or none does; a handle left behind by
    // a killed server does not count as live.
    bool WaitForTrackingWindow(bool present) {
        for (auto start = Clock::now(); Clock::now() - start < 10s; std::this_thread::sleep_for(10ms)) {
            uintptr_t window = SharedTrackingWindow();
            bool live = window != 0 && vwin::IsWindow(reinterpret_cast<HWND>(window));
            if (live == present) return true;
        }
        return false;
    }
    // Waits until a live tracking window other than old exists; 0 when none came.
    uintptr_t WaitForTrackingWindowOtherThan(uintptr_t old) {
        for (auto start = Clock::now(); Clock::now() - start < 10s; std::this_thread::sleep_for(10ms)) {
            uintptr_t window = SharedTrackingWindow();
            if (window != 0 && window != old && vwin::IsWindow(reinterpret_cast<HWND>(window))) return window;
        }
        return 0;
    }
    std::string SecretFile() const { return (home_ / "rapi-secret").string(); }

    const std::filesystem::path &home_ = g_trackingHome;
    std::unique_ptr<ChildProcess> server_;
    std::vector<std::unique_ptr<ChildProcess>> devices_;
};

TEST_F(Tracking, RecordsOfTwoDeviceProcessesArriveInOrder) {
    StartServer(SecretFile());
    ChildProcess &alpha = StartDevice("Alpha");
    // Reports made before tracking starts wait in Alpha's ring.
    ASSERT_TRUE(alpha.Command("activate"));
    ASSERT_TRUE(alpha.Command("switch"));

    RecordReceiver receiver;
    ASSERT_EQ(EST_InitRAPI(receiver.Handle()), TRUE);
    ASSERT_TRUE(WaitForTrackingWindow(true));

    ChildProcess &beta = StartDevice("Beta");
    ASSERT_TRUE(beta.Command("activate"));
    ASSERT_TRUE(alpha.Command("switch")); // delivers Alpha's waiting reports first
    ASSERT_TRUE(beta.Command("deactivate"));

    const std::vector<TrackedRecord> expected = {
        {2, "Beta"}, {2, "Alpha"}, {3, "Alpha"}, {2, "Alpha"}, {-1, "Beta"}};
    EXPECT_EQ(receiver.WaitFor(expected.size()), expected);

    EXPECT_EQ(EST_UnInitRAPI(), TRUE);
    EXPECT_TRUE(WaitForTrackingWindow(false)); // tracking ended on the device
}

// Tracking runs, and device Alpha's first record has arrived.
class TrackingAlpha : public Tracking {
  protected:
    void SetUp() override {
        StartServer(SecretFile());
        ASSERT_EQ(EST_InitRAPI(receiver.Handle()), TRUE);
        ASSERT_TRUE(WaitForTrackingWindow(true));
        ASSERT_TRUE(alpha.Command("activate"));
        ASSERT_EQ(receiver.WaitFor(1).size(), 1u);
    }
    RecordReceiver receiver;
    ChildProcess &alpha = StartDevice("Alpha");
};

TEST_F(TrackingAlpha, ADeviceProgramThatUnloadsTheEngineEndsTracking) {
    alpha.Send("quit");
    EXPECT_EQ(alpha.Wait(), 0);
    EXPECT_TRUE(WaitForTrackingWindow(false));
    EXPECT_EQ(EST_UnInitRAPI(), TRUE);
}

// A desktop that starts tracking again while its first stream still runs (as one that
// reconnects after a crash does): the new stream takes over and the server lives on.
TEST_F(TrackingAlpha, ASecondTrackingStreamTakesOver) {
    const uintptr_t first = SharedTrackingWindow();
    RecordReceiver second;
    ASSERT_EQ(EST_InitRAPI(second.Handle()), TRUE);
    ASSERT_NE(WaitForTrackingWindowOtherThan(first), 0u);
    ASSERT_TRUE(alpha.Command("switch"));
    ASSERT_TRUE(alpha.Command("switch"));
    const std::vector<TrackedRecord> expected = {{3, "Alpha"}, {2, "Alpha"}};
    EXPECT_EQ(second.WaitFor(expected.size()), expected);
    EXPECT_EQ(EST_UnInitRAPI(), TRUE);
    EXPECT_TRUE(WaitForTrackingWindow(false));
}

TEST_F(TrackingAlpha, ServerKilledMidStreamLeavesNothingHanging) {
    server_->Kill();
    server_->Wait();
    ASSERT_TRUE(alpha.Command("switch")); // the window's process is gone: the send fails, not hangs
    // The bridge's reader has ended with the stream: stopping tracking needs none of the time the
    // bridge would give it, which a clock that stands still never lets pass.
    vwin::ManualClock clock;
    auto unInit = std::async(std::launch::async, [] { return EST_UnInitRAPI(); });
    const bool returned = unInit.wait_for(10s) == std::future_status::ready;
    if (!returned) clock.Advance(60000); // lets it give up, so that the test ends
    EXPECT_TRUE(returned) << "EST_UnInitRAPI waited for a reader that should have ended";
    EXPECT_EQ(unInit.get(), TRUE);
}

TEST_F(Tracking, WrongSecretIsRefused) {
    std::ofstream(home_ / "server-secret") << "not the desktop's secret\n";
    std::filesystem::permissions(home_ / "server-secret",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    StartServer((home_ / "server-secret").string());
    RecordReceiver receiver;
    EXPECT_EQ(EST_InitRAPI(receiver.Handle()), FALSE);
}

TEST_F(Tracking, ServerRunsNothingButTheTrackingEntryPoints) {
    StartServer(SecretFile());
    RAPIINIT init{12, nullptr, E_FAIL};
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    ASSERT_EQ(RapiWaitForEvent(init.heRapiInit, 5000), RAPI_WAIT_OBJECT_0);
    ASSERT_EQ(init.hrRapiInit, S_OK);
    EXPECT_EQ(CeRapiInvoke(L"libc.so.6", L"system", 0, nullptr, nullptr, nullptr, nullptr, 0),
              E_ACCESSDENIED);
    EXPECT_EQ(CeRapiInvoke(L"KelvaneWCE_WD.dll", L"SmeRun", 0, nullptr, nullptr, nullptr, nullptr, 0),
              E_ACCESSDENIED);
    EXPECT_EQ(CeRapiInvoke(L"KelvaneWCE_W.dll", L"EvcEndStateTrackFuncCall", 0, nullptr, nullptr, nullptr,
                           nullptr, 0),
              E_ACCESSDENIED);
    // The allowed block-mode entry runs (there is no tracking window to end).
    EXPECT_EQ(CeRapiInvoke(L"KelvaneWCE_WD.dll", L"EvcEndStateTrackFuncCall", 0, nullptr, nullptr, nullptr,
                           nullptr, 0),
              1);
    CeRapiUninit();
}

} // namespace
