// The tree control's marks driven by real programs on the debug engine, both ways a record can
// take: the example crossing controller started as the IDE starts programs (the tree window's
// variable in its environment, its records sent straight to the tree window) and the same
// program on a device (velmora-rapid, the bridge, connected through the IDE's entry). After
// every record the tree window handled, the marked chain is taken and compared with the state
// changes the program printed. Killing the program or disconnecting the bridge mid-run leaves the
// tree usable, and the debugger's stop clears the marks.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ide/device_tracking.h"
#include "ide/ide.h"
#include "vtesting/child_process.h"
#include "vtesting/ramulo_shell_fixture.h"
#include "vtesting/temp_folder.h"
#include "vwin/shared_section.h"

namespace velmora::ramulo::shell::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using vtesting::ChildProcess;
using Chain = std::vector<std::string>;

const std::filesystem::path g_home = vtesting::ProcessTestHome();
constexpr char kTrackingVariable[] = "qor_vcdev_info_var";

ChildProcess::Options ChildOptions() {
    ChildProcess::Options options;
    options.atEnd = ChildProcess::AtEnd::Kill;
    options.readTimeoutMs = 10000;
    return options;
}

// "Operating.Vehicles.Green" -> the chain the tree marks for it, the application first.
Chain ChainOf(const std::string &path) {
    Chain chain{"Crossing"};
    if (path == "Crossing") return chain;
    for (size_t at = 0; at <= path.size();) {
        const size_t dot = std::min(path.find('.', at), path.size());
        chain.push_back(path.substr(at, dot - at));
        at = dot + 1;
    }
    return chain;
}

// The chains the program's printed state changes give, one per state-change report.
std::vector<Chain> PrintedChains(const std::vector<std::string> &lines) {
    std::vector<Chain> chains;
    for (const std::string &line : lines) {
        if (size_t at = line.find("starts in "); at != std::string::npos) {
            chains.push_back(ChainOf(line.substr(at + 10)));
        } else if (size_t arrow = line.find(" -> "); arrow != std::string::npos) {
            const size_t end = line.find(" (", arrow);
            chains.push_back(ChainOf(line.substr(arrow + 4, end - arrow - 4)));
        } else if (line.find("Crossing stopped") != std::string::npos) {
            chains.push_back({}); // deactivated: nothing marked
        }
    }
    return chains;
}

class TreeMarks;
TreeMarks *g_test = nullptr;

class TreeMarks : public ShellTest {
  protected:
    void SetUp() override {
        ::unsetenv(kTrackingVariable); // the control publishes its own tree window
        worker.projects = NameList{"Crossing"};
        worker.projectFiles = {
            {"Crossing", NameList{CROSSING_SOURCES "/Crossing.h", CROSSING_SOURCES "/Crossing.c"}}};
        worker.activeProject = "Crossing";
        ShellTest::SetUp();
        Activate();
        ASSERT_NE(Find("OutOfOrder"), kNoNode);
        // Watches every record the tree window handles, after it has handled it.
        g_test = this;
        treeProc = reinterpret_cast<WNDPROC>(
            vwin::SetWindowLongPtr(TreeWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy)));
    }
    void TearDown() override {
        deviceTracking.reset();
        program.reset();
        server.reset();
        Pump();
        if (treeProc && TreeWindow())
            vwin::SetWindowLongPtr(TreeWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeProc));
        g_test = nullptr;
        ::unsetenv(kTrackingVariable);
        ShellTest::TearDown();
    }

    static LRESULT Spy(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        const bool record =
            message == 1231 ||
            (message == WM_COPYDATA && reinterpret_cast<const COPYDATASTRUCT *>(lParam)->dwData == 1100);
        const LRESULT result = vwin::CallWindowProc(g_test->treeProc, hWnd, message, wParam, lParam);
        if (record) g_test->afterRecords.push_back(g_test->Marked());
        return result;
    }

    // The marked chain of the application, in pre-order, labels without their default mark.
    Chain Marked() {
        Chain chain;
        const Node application = Find("Crossing");
        std::vector<Node> stack{application};
        while (!stack.empty()) {
            const Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (Tree().Image(at) == IMG_CURRENT_STATE) {
                const std::string label = Tree().Label(at);
                chain.push_back(label.substr(0, label.find("  (")));
            }
            if (at != application) stack.push_back(Tree().NextSibling(at));
            stack.push_back(Tree().FirstChild(at));
        }
        return chain;
    }

    // Runs the program to its end, the tree window's loop running meanwhile; its output lines.
    std::vector<std::string> RunToEnd(ChildProcess &child) {
        std::vector<std::string> lines;
        for (auto start = Clock::now(); Clock::now() - start < 30s;) {
            Pump();
            const bool ended = child.Ended();
            for (std::string line = child.ReadLine(1); !line.empty(); line = child.ReadLine(1))
                lines.push_back(line);
            if (ended) break;
        }
        return lines;
    }

    // The debugger as the IDE sets it: the add-in answers from it, the control hears of changes.
    void Debugging(bool on) {
        on ? ide.GetDebugger().Go() : ide.GetDebugger().Stop();
        worker.debuggerActive = on ? 1 : 0;
        if (!on) control->OnDebuggerModeChanged();
    }

    // Menus still come for the user's right click: the tree answers.
    void ExpectUsable() {
        ui.Script().DismissMenu();
        control->RightClick(Find("OutOfOrder"), {1, 1});
        ASSERT_FALSE(ui.Shown().empty());
        EXPECT_EQ(ui.Shown().back().kind, velmora::ui::PromptKind::Menu);
    }

    void StartServer() {
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELMORA_RAPID, "--port", "0", "--library-dir", ENGINE_LIBRARY_DIR,
                                     "--secret-file", (g_home / "rapi-secret").string()},
            ChildOptions());
        const std::string line = server->ReadLine();
        const size_t at = line.rfind("port ");
        ASSERT_NE(at, std::string::npos) << "velmora-rapid said: " << line;
        port = static_cast<std::uint16_t>(std::stoi(line.substr(at + 5)));
    }
    bool TrackingWindowLive() {
        auto *section = static_cast<std::atomic<uintptr_t> *>(
            vwin::MapSharedSection("kelvane-tracking", 2 * sizeof(uintptr_t)));
        const uintptr_t window = section ? section->load() : 0;
        return window != 0 && vwin::IsWindow(reinterpret_cast<HWND>(window));
    }
    bool TrackingWindowBecomes(bool live) {
        for (auto start = Clock::now(); Clock::now() - start < 10s; std::this_thread::sleep_for(10ms))
            if (TrackingWindowLive() == live) return true;
        return false;
    }
    // A program on the device: started without the tree window's variable.
    std::unique_ptr<ChildProcess> StartOnDevice(const std::vector<std::string> &argv) {
        const std::string variable = std::getenv(kTrackingVariable) ? std::getenv(kTrackingVariable) : "";
        ::unsetenv(kTrackingVariable);
        auto child = std::make_unique<ChildProcess>(argv, ChildOptions());
        if (!variable.empty()) ::setenv(kTrackingVariable, variable.c_str(), 1);
        return child;
    }

    WNDPROC treeProc = nullptr;
    std::vector<Chain> afterRecords;
    velmora::ide::Ide ide;
    std::unique_ptr<velmora::ide::DeviceTracking> deviceTracking =
        std::make_unique<velmora::ide::DeviceTracking>(ide, TESSARO_LIBRARY);
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> program;
    std::uint16_t port = 0;
};

TEST_F(TreeMarks, AProgramStartedFromTheIdeMarksEveryStateChangeInOrder) {
    ASSERT_NE(std::getenv(kTrackingVariable), nullptr) << "the control publishes its tree window";
    Debugging(true);
    program = std::make_unique<ChildProcess>(std::vector<std::string>{CROSSING_DEBUG, CROSSING_DAY},
                                             ChildOptions());
    const std::vector<std::string> printed = RunToEnd(*program);
    EXPECT_EQ(program->Wait(), 0);
    const std::vector<Chain> expected = PrintedChains(printed);
    ASSERT_GE(expected.size(), 3u) << ::testing::PrintToString(printed);
    EXPECT_EQ(afterRecords, expected) << ::testing::PrintToString(printed);
    // Its trace lines reached the add-in's pane through the tree window.
    EXPECT_TRUE(std::any_of(worker.pane.begin(), worker.pane.end(), [](const std::string &line) {
        return line.find("(Crossing, ") != std::string::npos;
    }));
}

TEST_F(TreeMarks, TheSameRunOnADeviceMarksTheSameChainsThroughTheBridge) {
    StartServer();
    Debugging(true);
    const auto connected =
        deviceTracking->Connect(velmora::ide::DeviceAddress{"127.0.0.1", port}, TreeWindow());
    ASSERT_TRUE(connected.connected) << connected.message;
    ASSERT_TRUE(TrackingWindowBecomes(true));
    program = StartOnDevice({CROSSING_DEBUG, CROSSING_DAY});
    const std::vector<std::string> printed = RunToEnd(*program);
    EXPECT_EQ(program->Wait(), 0);
    const std::vector<Chain> expected = PrintedChains(printed);
    for (auto start = Clock::now(); afterRecords.size() < expected.size() && Clock::now() - start < 10s;
         std::this_thread::sleep_for(1ms))
        Pump();
    EXPECT_EQ(afterRecords, expected) << ::testing::PrintToString(printed);
}

TEST_F(TreeMarks, AKilledProgramLeavesItsMarksUntilTheDebuggerStops) {
    Debugging(true);
    program =
        std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_DEVICE, "Crossing"}, ChildOptions());
    // tracking_device's application is numbered like the crossing's first states: its
    // activation reports state 2.
    ASSERT_TRUE(program->Send("activate"));
    for (auto start = Clock::now(); afterRecords.empty() && Clock::now() - start < 10s;)
        Pump();
    EXPECT_EQ(Marked(), (Chain{"Crossing", "Operating", "Vehicles"}));
    program->Kill();
    program->Wait();
    Pump();
    EXPECT_EQ(Marked(), (Chain{"Crossing", "Operating", "Vehicles"})) << "no end record came";
    ExpectUsable();
    Debugging(false);
    EXPECT_EQ(Marked(), Chain{});
}

TEST_F(TreeMarks, TheEndRecordOfAProgramStartedFromTheIdeClearsItsMarks) {
    Debugging(true);
    program =
        std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_DEVICE, "Crossing"}, ChildOptions());
    ASSERT_TRUE(program->Send("activate"));
    for (auto start = Clock::now(); afterRecords.size() < 1 && Clock::now() - start < 10s;)
        Pump();
    ASSERT_TRUE(program->Send("end"));
    for (auto start = Clock::now(); afterRecords.size() < 2 && Clock::now() - start < 10s;)
        Pump();
    EXPECT_EQ(afterRecords, (std::vector<Chain>{{"Crossing", "Operating", "Vehicles"}, {}}));
}

TEST_F(TreeMarks, ADisconnectedBridgeOrAKilledServerLeavesTheTreeUsable) {
    StartServer();
    Debugging(true);
    ASSERT_TRUE(
        deviceTracking->Connect(velmora::ide::DeviceAddress{"127.0.0.1", port}, TreeWindow()).connected);
    ASSERT_TRUE(TrackingWindowBecomes(true));
    program = StartOnDevice({TRACKING_DEVICE, "Crossing"});
    ASSERT_TRUE(program->Command("activate"));
    for (auto start = Clock::now(); afterRecords.empty() && Clock::now() - start < 10s;)
        Pump();
    EXPECT_EQ(Marked(), (Chain{"Crossing", "Operating", "Vehicles"}));

    deviceTracking->Disconnect(); // the bridge gone mid-run
    ASSERT_TRUE(program->Command("switch"));
    Pump();
    ExpectUsable();
    ASSERT_TRUE(deviceTracking->Connect(std::nullopt, TreeWindow()).connected);
    ASSERT_TRUE(TrackingWindowBecomes(true));
    server->Kill(); // the server gone mid-run
    server->Wait();
    ASSERT_TRUE(program->Command("switch"));
    Pump();
    ExpectUsable();
    Debugging(false);
    EXPECT_FALSE(deviceTracking->Connected()) << "the debugger's stop disconnects";
    EXPECT_EQ(Marked(), Chain{});
}

} // namespace
} // namespace velmora::ramulo::shell::testing
