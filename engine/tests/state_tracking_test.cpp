// State tracking on the device side: reports become 72-byte records in the tracking window's
// stream, wait in the ring while no window exists, and are dropped or reset as the ring's rules
// say. A program started from the IDE (the tree window's variable in its environment) sends its
// records to that window instead. The release builds send nothing. A program that never tracked
// leaves the per-user folder as it was, and its exit ends a tracking window that runs elsewhere.
//
// The ring and the shared tracking window are process-wide, so the ring's scenario runs as one
// test whose steps build on each other.
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine_fixture.h"
#include "rich_machine.h"
#include "trace_capture.h"
#include "vrapi/rapi.h"
#include "vwin/handle.h"
#include "vwin/shared_section.h"
#include "vwin/win.h"

extern char **environ;

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// One per-user folder for the whole run, in the temporary folder: the process maps the shared
// tracking section once, and programs this test starts must find the same file. VELMORA_HOME
// is given back as it was, and the folder is gone, once the tests have run.
class TrackingHome : public ::testing::Environment {
  public:
    static const std::filesystem::path &Path() {
        static const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kelvane-tracking-" + std::to_string(::getpid()));
        return path;
    }
    void SetUp() override {
        if (const char *previous = std::getenv("VELMORA_HOME")) previous_ = previous;
        std::filesystem::remove_all(Path());
        std::filesystem::create_directories(Path());
        ::setenv("VELMORA_HOME", Path().c_str(), 1);
    }
    void TearDown() override {
        if (previous_.empty())
            ::unsetenv("VELMORA_HOME");
        else
            ::setenv("VELMORA_HOME", previous_.c_str(), 1);
        std::filesystem::remove_all(Path());
    }

  private:
    std::string previous_;
};
const ::testing::Environment *const g_trackingHome = ::testing::AddGlobalTestEnvironment(new TrackingHome);

// A stream that keeps what the tracking window writes.
struct RecordingStream {
    IRAPIStream base;
    std::mutex mutex;
    std::condition_variable written;
    Bytes bytes;
};

HRESULT StreamWrite(IRAPIStream *self, const void *data, DWORD size, DWORD *done) {
    auto *s = reinterpret_cast<RecordingStream *>(self);
    std::lock_guard<std::mutex> lock(s->mutex);
    s->bytes.insert(s->bytes.end(), static_cast<const uint8_t *>(data),
                    static_cast<const uint8_t *>(data) + size);
    if (done) *done = size;
    s->written.notify_all();
    return S_OK;
}
HRESULT StreamRead(IRAPIStream *, void *, DWORD, DWORD *) {
    return E_FAIL;
}
HRESULT StreamSetStat(IRAPIStream *, RAPISTREAMFLAG, DWORD) {
    return S_OK;
}
DWORD StreamRelease(IRAPIStream *) {
    return 0;
}
const IRAPIStreamVtbl kRecordingVtbl = {StreamRead, StreamWrite, StreamSetStat, StreamRelease};

struct TrackedState {
    int32_t state;
    std::string name;
    bool operator==(const TrackedState &) const = default;
};
std::ostream &operator<<(std::ostream &out, const TrackedState &r) {
    return out << "(" << r.name << "," << r.state << ")";
}

uintptr_t SharedTrackingWindow() {
    auto *section = static_cast<std::atomic<uintptr_t> *>(
        vwin::MapSharedSection("kelvane-tracking", 2 * sizeof(uintptr_t)));
    return section ? section->load() : 0;
}

// Runs the tracking window on a thread of its own, as the remote API server does.
class TrackingWindow {
  public:
    // Returns once the window is published, or the tracking call has returned without one, or
    // (a failure) after a deadline.
    TrackingWindow() {
        stream_.base.lpVtbl = &kRecordingVtbl;
        thread_ = std::thread([this] {
            result_ = TessaroFuncCall(0, nullptr, nullptr, nullptr, &stream_.base);
            finished_ = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (SharedTrackingWindow() == 0 && !finished_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        running_ = SharedTrackingWindow() != 0;
    }
    ~TrackingWindow() {
        if (thread_.joinable()) End();
    }
    // Whether the window came up; the tests stop at once when it did not.
    bool Runs() const { return running_; }
    HRESULT End() {
        HRESULT ended = EvcEndStateTrackFuncCall(0, nullptr, nullptr, nullptr, nullptr);
        thread_.join();
        EXPECT_EQ(SharedTrackingWindow(), 0u);
        EXPECT_EQ(result_, 1);
        return ended;
    }
    // Whether the window's loop ended (the tracking call returned) within the deadline, as when
    // something else than End ended tracking.
    bool EndsWithin(std::chrono::seconds deadline) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!finished_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        return finished_;
    }
    // The records written so far (they arrive synchronously with each report).
    std::vector<TrackedState> Records() {
        std::lock_guard<std::mutex> lock(stream_.mutex);
        std::vector<TrackedState> records;
        for (size_t at = 0; at + 72 <= stream_.bytes.size(); at += 72) {
            TrackedState r;
            std::memcpy(&r.state, &stream_.bytes[at], 4);
            r.name.assign(reinterpret_cast<const char *>(&stream_.bytes[at + 4]),
                          strnlen(reinterpret_cast<const char *>(&stream_.bytes[at + 4]), 68));
            records.push_back(r);
        }
        return records;
    }
    Bytes RawBytes() {
        std::lock_guard<std::mutex> lock(stream_.mutex);
        return stream_.bytes;
    }
    HWND Handle() const { return reinterpret_cast<HWND>(SharedTrackingWindow()); }

  private:
    RecordingStream stream_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool running_ = false;
    HRESULT result_ = 0;
};

class StateTracking : public EngineTest {
  protected:
    // One state change of Rich, in a cycle of four: activation (B, 2), B -> H (8), H -> G (7),
    // deactivation (-1).
    void Report() {
        SME_APP_T *pApp = SME_APP(Rich);
        if (pApp->currentState == SME_INVALID_STATE) {
            SmeActivateApp(pApp, nullptr);
        } else if (pApp->currentState == G) {
            SmeDeactivateApp(pApp);
        } else {
            SME_EVENT_T *pEvent =
                SmeCreateIntEvent(pApp->currentState == B ? EV_TO_TOP : EV_FROM_ROOT, 0, 0, 0, nullptr);
            SmeDispatchEvent(pEvent, pApp);
            SmeDeleteEvent(pEvent);
        }
    }
};

std::vector<TrackedState> Expected(std::vector<TrackedState> debugRecords) {
    return kDebugBuild ? debugRecords : std::vector<TrackedState>{};
}

// The desktop's tree window as the IDE's control publishes it: a window of this thread, named by
// the tracking variable, that keeps the records it is sent as WM_COPYDATA 1100 (and takes, but
// does not keep, trace lines).
class TreeWindow {
  public:
    TreeWindow() {
        const WNDCLASS windowClass{0, &Proc, kClass};
        vwin::RegisterClass(&windowClass);
        window_ = vwin::CreateWindow(kClass, "", 0, nullptr, this);
        char text[19];
        vwin::HandleToText(window_, text);
        ::setenv(kVariable, text, 1);
    }
    ~TreeWindow() {
        ::unsetenv(kVariable);
        Destroy();
        vwin::UnregisterClass(kClass);
    }
    bool Exists() const { return window_ != nullptr; }
    // The window goes; the variable still names it, as when the IDE has gone.
    void Destroy() {
        if (window_) vwin::DestroyWindow(window_);
        window_ = nullptr;
    }
    std::vector<TrackedState> records;

  private:
    static constexpr char kClass[] = "KelvaneTestTreeWindow";
    static constexpr char kVariable[] = "qor_vcdev_info_var";

    static LRESULT Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE) {
            const auto *create = reinterpret_cast<const CREATESTRUCT *>(lParam);
            vwin::SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return 0;
        }
        auto *self = reinterpret_cast<TreeWindow *>(vwin::GetWindowLongPtr(hWnd, GWLP_USERDATA));
        if (message != WM_COPYDATA || self == nullptr)
            return vwin::DefWindowProc(hWnd, message, wParam, lParam);
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        if (data->dwData == 1100 && data->cbData == 72) {
            TrackedState r;
            const auto *bytes = static_cast<const char *>(data->lpData);
            std::memcpy(&r.state, bytes, 4);
            r.name.assign(bytes + 4, strnlen(bytes + 4, 68));
            self->records.push_back(r);
        }
        return TRUE;
    }

    HWND window_ = nullptr;
};

// A thread with a message queue that ends when told to, for thread-end reports.
void ReportThreadEnd() {
    std::promise<DWORD> id;
    std::thread thread([&] {
        id.set_value(vwin::GetCurrentThreadId()); // the thread has its queue from here on
        MSG msg;
        while (vwin::GetMessage(&msg)) {
        }
    });
    SME_ENGINE_CONTEXT_T other{};
    other.threadId = id.get_future().get();
    ASSERT_EQ(AgtEndAppThread(&other, nullptr), 1);
    thread.join();
}

TEST_F(StateTracking, RecordsFollowTheRingsRules) {
    SmeEnableStateTracking(1, 0);

    // Five reports before any tracking window exists wait, oldest first.
    for (int i = 0; i < 5; ++i)
        Report(); // 2, 8, 7, -1, 2
    {
        TrackingWindow window;
        ASSERT_TRUE(window.Runs());
        EXPECT_TRUE(window.Records().empty());
        Report(); // 2 -> 8, delivered after the waiting five
        EXPECT_EQ(window.Records(),
                  Expected({{2, "Rich"}, {8, "Rich"}, {7, "Rich"}, {-1, "Rich"}, {2, "Rich"}, {8, "Rich"}}));
        if (kDebugBuild) {
            // The record's bytes: the state sign-extended, the name, zeros.
            Bytes raw = window.RawBytes();
            const uint8_t deactivated[8] = {0xFF, 0xFF, 0xFF, 0xFF, 'R', 'i', 'c', 'h'};
            EXPECT_EQ(std::memcmp(&raw[72 * 3], deactivated, 8), 0);
            EXPECT_EQ(raw[72 * 3 + 8], 0);
            EXPECT_EQ(raw[72 * 4], 2);
            EXPECT_EQ(raw[72 * 4 + 71], 0);
        }

        // Any WM_COPYDATA of at least 72 bytes reaches the stream as one record, whatever its
        // dwData; a shorter one is refused and writes nothing.
        size_t before = window.RawBytes().size();
        uint8_t record[80] = {5, 0, 0, 0, 'X'};
        COPYDATASTRUCT whole{1234, sizeof record, record};
        EXPECT_EQ(vwin::SendMessage(window.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&whole)), 1);
        COPYDATASTRUCT cut{0x8001, 10, record};
        EXPECT_EQ(vwin::SendMessage(window.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cut)), 0);
        EXPECT_EQ(window.RawBytes().size(), before + 72);
        EXPECT_EQ(window.End(), 1);
    }

    // The sixteenth report made without a window is lost: fifteen already fill the ring.
    for (int i = 0; i < 16; ++i)
        Report();
    {
        TrackingWindow window;
        ASSERT_TRUE(window.Runs());
        Report();
        EXPECT_EQ(window.Records().size(), kDebugBuild ? 16u : 0u); // fifteen waiting, then this one
        if (kDebugBuild) {
            EXPECT_EQ(window.Records().front(), (TrackedState{7, "Rich"}));
            EXPECT_EQ(window.Records().back(), (TrackedState{7, "Rich"})); // the lost one was an 8
        }
        window.End();
    }

    // A thread's end without a window drops what waits and waits itself.
    Report();
    Report();
    ReportThreadEnd();
    {
        TrackingWindow window;
        ASSERT_TRUE(window.Runs());
        Report();
        EXPECT_EQ(window.Records(), Expected({{-1, ""}, {8, "Rich"}}));
        window.End();
    }

    // With sending switched off, reports are not even kept.
    EXPECT_EQ(SmeEnableStateTracking(0, 0), 0);
    Report();
    SmeEnableStateTracking(1, 0);
    {
        TrackingWindow window;
        ASSERT_TRUE(window.Runs());
        Report();
        EXPECT_EQ(window.Records(), Expected({{-1, "Rich"}}));
        window.End();
    }
}

// The tree window's way exists only on the desktop builds, which know the variable.
constexpr bool kTreeWay = kDebugBuild && KELVANE_TEST_DESKTOP;

std::vector<TrackedState> ByTree(std::vector<TrackedState> records) {
    return kTreeWay ? records : std::vector<TrackedState>{};
}

TEST_F(StateTracking, AProgramStartedFromTheIdeSendsItsRecordsToTheTreeWindow) {
    SmeEnableStateTracking(1, 0);
    // What the next report will say: Rich's state after it.
    const auto reported = [this] {
        Report();
        return TrackedState{SME_APP(Rich)->currentState, "Rich"};
    };
    std::vector<TrackedState> made{reported(), reported()}; // nowhere to go yet: they wait
    {
        TreeWindow tree;
        ASSERT_TRUE(tree.Exists());
        made.push_back(reported());
        EXPECT_EQ(tree.records, ByTree(made)) << "the waiting ones first";

        // A tracking run as well: the records still take the tree's way only.
        TrackingWindow tracking;
        ASSERT_TRUE(tracking.Runs());
        made.push_back(reported());
        ReportThreadEnd();
        made.push_back({-1, ""});
        EXPECT_EQ(tree.records, ByTree(made));
        if (kTreeWay) {
            EXPECT_TRUE(tracking.Records().empty());
        }

        // The IDE gone, the variable left behind: the tracking window takes the records.
        tree.Destroy();
        std::vector<TrackedState> atTracking = kTreeWay ? std::vector<TrackedState>{} : made;
        atTracking.push_back(reported());
        EXPECT_EQ(tracking.Records(), Expected(atTracking));
        tracking.End();

        // Neither way open: reports wait, also past a tree window that does not take them.
        const std::vector<TrackedState> waiting{reported(), reported(), reported()};
        TrackingWindow later;
        ASSERT_TRUE(later.Runs());
        const TrackedState last = reported();
        std::vector<TrackedState> delivered = waiting;
        delivered.push_back(last);
        EXPECT_EQ(later.Records(), Expected(delivered)) << "oldest first, none lost";
        later.End();
    }
}

// Runs the program that never tracks, with VELMORA_HOME set to home; its exit status, or -1.
int RunExitProgram(const std::string &home) {
    std::vector<std::string> words;
    std::istringstream emulator(KELVANE_TEST_EMULATOR);
    for (std::string word; emulator >> word;)
        words.push_back(word);
    words.push_back(KELVANE_EXIT_PROGRAM);
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables{"VELMORA_HOME=" + home};
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "VELMORA_HOME=", 13) != 0) variables.emplace_back(*variable);
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StateTracking, AProgramThatNeverTrackedLeavesThePerUserFolderAsItWas) {
    // A per-user folder that does not exist yet stays so: nothing is made, not even at exit.
    const std::filesystem::path home = TrackingHome::Path() / "never-tracked";
    EXPECT_EQ(RunExitProgram(home.string()), 0);
    EXPECT_FALSE(std::filesystem::exists(home));
}

TEST_F(StateTracking, AProgramThatExitsEndsATrackingWindowThatRunsElsewhere) {
    TrackingWindow window;
    ASSERT_TRUE(window.Runs());
    EXPECT_EQ(RunExitProgram(TrackingHome::Path().string()), 0);
    EXPECT_TRUE(window.EndsWithin(30s)) << "unloading the engine ends tracking";
    EXPECT_EQ(window.End(), 1);
}

TEST_F(StateTracking, EndingWithoutAWindowReturnsAtOnce) {
    EXPECT_EQ(SharedTrackingWindow(), 0u);
    EXPECT_EQ(EvcEndStateTrackFuncCall(0, nullptr, nullptr, nullptr, nullptr), 1);
}

} // namespace
