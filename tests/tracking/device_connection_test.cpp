// The IDE's "connect to device" entry with every real piece behind it: velmora-rapid, a device
// program on the debug engine, the bridge loaded by the entry, and a tree window that collects
// what the bridge posts. The IDE's debugger mode ends the connection.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "ide/device_tracking.h"
#include "ide/ide.h"
#include "vrapi/settings.h"
#include "vtesting/child_process.h"
#include "vtesting/record_receiver.h"
#include "vtesting/temp_folder.h"
#include "vwin/handle.h"
#include "vwin/shared_section.h"
#include "vwin/win.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using velmora::ide::DeviceAddress;
using velmora::ide::DeviceTracking;
using vtesting::ChildProcess;

// One per-user folder for the whole run: this process maps the shared tracking section once.
const std::filesystem::path g_home = vtesting::ProcessTestHome();
constexpr char kTrackingVariable[] = "qor_vcdev_info_var";

ChildProcess::Options ChildOptions() {
    ChildProcess::Options options;
    options.atEnd = ChildProcess::AtEnd::Kill;
    options.readTimeoutMs = 10000;
    return options;
}

// A loopback port that nothing listens on.
std::uint16_t ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

class DeviceConnection : public ::testing::Test {
  protected:
    void SetUp() override {
        ::unsetenv(kTrackingVariable);
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELMORA_RAPID, "--port", "0", "--library-dir", ENGINE_LIBRARY_DIR,
                                     "--secret-file", (g_home / "rapi-secret").string()},
            ChildOptions());
        const std::string line = server->ReadLine();
        const size_t at = line.rfind("port ");
        ASSERT_NE(at, std::string::npos) << "velmora-rapid said: " << line;
        port = static_cast<std::uint16_t>(std::stoi(line.substr(at + 5)));
    }
    void TearDown() override {
        ::unsetenv(kTrackingVariable);
        tracking.reset();
        device.reset();
        server.reset();
    }

    // Whether a live tracking window exists on the device (this machine) comes to be `live`.
    bool TrackingWindowBecomes(bool live) {
        for (auto start = Clock::now(); Clock::now() - start < 10s; std::this_thread::sleep_for(10ms)) {
            auto *section = static_cast<std::atomic<uintptr_t> *>(
                vwin::MapSharedSection("kelvane-tracking", 2 * sizeof(uintptr_t)));
            const uintptr_t window = section ? section->load() : 0;
            if ((window != 0 && vwin::IsWindow(reinterpret_cast<HWND>(window))) == live) return true;
        }
        return false;
    }
    void StartDevice() {
        device = std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_DEVICE, "Alpha"},
                                                ChildOptions());
    }

    velmora::ide::Ide ide;
    std::unique_ptr<DeviceTracking> tracking = std::make_unique<DeviceTracking>(ide, TESSARO_LIBRARY);
    RecordReceiver tree;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> device;
    std::uint16_t port = 0;
};

TEST_F(DeviceConnection, TheDevicesStatesReachTheTreeUntilTheDebuggerStops) {
    ide.GetDebugger().Go();
    const auto connected = tracking->Connect(DeviceAddress{"127.0.0.1", port}, tree.Handle());
    ASSERT_TRUE(connected.connected) << connected.message;
    ASSERT_TRUE(TrackingWindowBecomes(true));
    StartDevice();
    ASSERT_TRUE(device->Command("activate"));
    ASSERT_TRUE(device->Command("switch"));
    EXPECT_EQ(tree.WaitFor(2), (std::vector<TrackedRecord>{{2, "Alpha"}, {3, "Alpha"}}));

    // Break mode keeps the connection; stopping ends tracking on the device.
    ide.GetDebugger().BreakAll();
    EXPECT_TRUE(tracking->Connected());
    ide.GetDebugger().Stop();
    EXPECT_FALSE(tracking->Connected());
    EXPECT_TRUE(TrackingWindowBecomes(false));
    ASSERT_TRUE(device->Command("switch")); // waits on the device, nothing reaches the tree

    // The next connection goes to the device connected to last, and to the window the tracking
    // variable names; the waiting report comes first.
    char text[19];
    vwin::HandleToText(tree.Handle(), text);
    ::setenv(kTrackingVariable, text, 1);
    ide.GetDebugger().Go();
    const auto again = tracking->Connect(std::nullopt);
    ASSERT_TRUE(again.connected) << again.message;
    ASSERT_TRUE(TrackingWindowBecomes(true));
    ASSERT_TRUE(device->Command("switch"));
    EXPECT_EQ(tree.WaitFor(4),
              (std::vector<TrackedRecord>{{2, "Alpha"}, {3, "Alpha"}, {2, "Alpha"}, {3, "Alpha"}}));

    // On request, and the server killed meanwhile: the disconnection still ends.
    server->Kill();
    server->Wait();
    tracking->Disconnect();
    EXPECT_FALSE(tracking->Connected());
}

TEST_F(DeviceConnection, ConnectingFailsWithItsReasonAndLeavesNothingConnected) {
    const std::string notABridge = NOT_A_BRIDGE; // a library without the bridge's functions
    struct Case {
        const char *what;
        std::optional<DeviceAddress> device;
        bool withWindow;
        std::string bridge;
        const char *said;
    } const cases[] = {
        {"no tree window", DeviceAddress{"127.0.0.1", port}, false, TESSARO_LIBRARY, "no tree window"},
        {"no host", DeviceAddress{"", port}, true, TESSARO_LIBRARY, "is no host name"},
        {"port 0", DeviceAddress{"127.0.0.1", 0}, true, TESSARO_LIBRARY, "port 0"},
        {"nobody listens", DeviceAddress{"127.0.0.1", ClosedPort()}, true, TESSARO_LIBRARY,
         "did not let us in"},
        {"no bridge", DeviceAddress{"127.0.0.1", port}, true, "/nonexistent/libTessaro.so",
         "cannot load the bridge /nonexistent/libTessaro.so"},
        {"not a bridge", DeviceAddress{"127.0.0.1", port}, true, notABridge, "is no device tracking bridge"},
    };
    // The device remembered from before stays remembered.
    const std::string settings = velmora::rapi::DefaultSettingsPath();
    std::string error;
    ASSERT_TRUE(velmora::rapi::SaveServerAddress(settings, {"127.0.0.1", port}, error)) << error;
    for (const Case &c : cases) {
        DeviceTracking entry(ide, c.bridge);
        const auto result = entry.Connect(c.device, c.withWindow ? tree.Handle() : nullptr);
        EXPECT_FALSE(result.connected) << c.what;
        EXPECT_NE(result.message.find(c.said), std::string::npos) << c.what << ": " << result.message;
        EXPECT_FALSE(entry.Connected()) << c.what;
        velmora::rapi::ServerAddress remembered;
        ASSERT_TRUE(velmora::rapi::LoadServerAddress(settings, remembered, error)) << error;
        EXPECT_EQ(remembered.port, port) << c.what;
    }
}

} // namespace
