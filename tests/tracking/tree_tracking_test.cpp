// The tree control marking a device program's states, end to end through every real piece:
// velmora-rapid, a device program on the debug engine, the bridge posting each record to the
// control's tree window, and the control (its tree scanned from the program's generated files,
// its requests answered by the add-in's sink over a table) marking and clearing the states.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

// The control's headers first: they take back the window layer's automation macros, which the
// bridge's C header would otherwise leave over the automation layer's constants.
#include "vtesting/ramulo_shell_fixture.h"

#include "tessaro/tessaro.h"
#include "vtesting/child_process.h"
#include "vtesting/temp_folder.h"
#include "vwin/shared_section.h"

namespace velmora::ramulo::shell::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One per-user folder for the whole run, named before the first test: this process maps the
// shared tracking section once, and the server and device must see the same one.
const std::filesystem::path g_treeHome = vtesting::ProcessTestHome();

using vtesting::ChildProcess;
// Every child ends with its test; no answer within ten seconds fails the step waiting for it.
ChildProcess::Options ChildOptions() {
    ChildProcess::Options options;
    options.atEnd = ChildProcess::AtEnd::Kill;
    options.readTimeoutMs = 10000;
    return options;
}

class DeviceTracking : public ShellTest {
  protected:
    void SetUp() override {
        worker.projects = NameList{"Device"};
        worker.projectFiles = {{"Device", NameList{TREE_FIXTURES "/Device.h", TREE_FIXTURES "/Device.c"}}};
        worker.activeProject = "Device";
        ShellTest::SetUp();
        Activate();
        ASSERT_NE(Find("Busy"), kNoNode);
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELMORA_RAPID, "--port", "0", "--library-dir", ENGINE_LIBRARY_DIR,
                                     "--secret-file", (g_treeHome / "rapi-secret").string()},
            ChildOptions());
        const std::string line = server->ReadLine();
        const size_t port = line.rfind("port ");
        ASSERT_NE(port, std::string::npos) << "velmora-rapid said: " << line;
        std::ofstream(g_treeHome / "rapi.conf") << "port = " << line.substr(port + 5) << "\n";
    }
    void TearDown() override {
        EST_UnInitRAPI();
        device.reset();
        server.reset();
        Pump();
        ShellTest::TearDown();
    }

    // The marked nodes, in the application's pre-order.
    std::vector<std::string> Marked() {
        std::vector<std::string> marked;
        for (const char *label : {"Device", "Running  (default)", "Idle  (default)", "Busy"})
            if (Tree().Image(Find(label)) == IMG_CURRENT_STATE) marked.push_back(label);
        return marked;
    }
    // Runs the tree window's loop until the marks are `expected` (or ten seconds have passed).
    bool MarksBecome(const std::vector<std::string> &expected) {
        for (auto start = Clock::now(); Clock::now() - start < 10s; std::this_thread::sleep_for(2ms)) {
            Pump();
            if (Marked() == expected) return true;
        }
        return false;
    }
    // A command to the device, the tree window's loop running meanwhile: the device's debug
    // engine sends its trace lines to the tree window (it inherited the tracking variable) and
    // waits for each to be handled.
    bool Command(const std::string &command) {
        if (!device->Send(command)) return false;
        for (auto start = Clock::now(); Clock::now() - start < 10s;) {
            Pump();
            const std::string line = device->ReadLine(5);
            if (!line.empty()) return line == "ok";
        }
        return false;
    }
    bool TrackingWindowLive() {
        auto *section = static_cast<std::atomic<uintptr_t> *>(
            vwin::MapSharedSection("kelvane-tracking", 2 * sizeof(uintptr_t)));
        const uintptr_t window = section ? section->load() : 0;
        return window != 0 && vwin::IsWindow(reinterpret_cast<HWND>(window));
    }

    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> device;
};

using Marks = std::vector<std::string>;

TEST_F(DeviceTracking, TheDevicesStateChangesMoveTheMarksInOrder) {
    ASSERT_EQ(EST_InitRAPI(TreeWindow()), TRUE);
    for (auto start = Clock::now(); !TrackingWindowLive() && Clock::now() - start < 10s;)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(TrackingWindowLive());
    device =
        std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_DEVICE, "Device"}, ChildOptions());

    struct Step {
        const char *command;
        Marks marked;
    };
    const Step steps[] = {
        {"activate", {"Device", "Running  (default)", "Idle  (default)"}},
        {"switch", {"Device", "Running  (default)", "Busy"}},
        {"switch", {"Device", "Running  (default)", "Idle  (default)"}},
        {"deactivate", {}},
        {"activate", {"Device", "Running  (default)", "Idle  (default)"}},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(Command(step.command)) << step.command;
        EXPECT_TRUE(MarksBecome(step.marked)) << step.command << ": " << ::testing::PrintToString(Marked());
    }

    // The server killed mid-run: the tree stays usable, and stopping the debugger clears it.
    server->Kill();
    server->Wait();
    ASSERT_TRUE(Command("switch"));
    EXPECT_EQ(EST_UnInitRAPI(), TRUE);
    control->OnDebuggerModeChanged();
    EXPECT_EQ(Marked(), Marks{});
    ui.Script().DismissMenu();
    control->RightClick(Find("Busy"), {1, 1}); // still answers the user
    EXPECT_EQ(ui.Shown().back().kind, velmora::ui::PromptKind::Menu);
    // The device's trace output reached the add-in's pane through the tree window.
    EXPECT_TRUE(std::any_of(worker.pane.begin(), worker.pane.end(), [](const std::string &line) {
        return line.find("Start state tracking:") != std::string::npos;
    })) << ::testing::PrintToString(worker.pane);
}

} // namespace
} // namespace velmora::ramulo::shell::testing
