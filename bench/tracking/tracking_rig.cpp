#include "tracking_rig.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

#include "tessaro/tessaro.h"
#include "vwin/handle.h"
#include "vwin/shared_section.h"
#include "vwin/win.h"

namespace {

using namespace std::chrono_literals;
using vtesting::ChildProcess;

// The device program and the echo end when their input closes; what does not end within a
// second is ended. No answer within ten seconds counts as none.
ChildProcess::Options Spawned() {
    ChildProcess::Options options;
    options.atEnd = ChildProcess::AtEnd::WaitThenKill;
    options.readTimeoutMs = 10000;
    return options;
}

// The section every engine user shares: its first word is the tracking window, 0 while none.
constexpr char kTrackingSection[] = "kelvane-tracking";
constexpr char kTrackingVariable[] = "qor_vcdev_info_var";

} // namespace

// The secret, rapi.conf and the window layer's sockets of this run stay in a per-user folder of
// its own (home_ is made first of the members); it is named before this process first touches
// the window layer.
TrackingRig::TrackingRig() : home_(homeFolder_.Folder()) {
    if (!Start() && failure_.empty()) failure_ = "the rig did not start";
}

TrackingRig::~TrackingRig() {
    if (tracking_) EST_UnInitRAPI();
    device_.reset();
    local_.reset();
    receiver_.reset();
    echo_.reset();
    if (echoSocket_ >= 0) close(echoSocket_);
    server_.reset();
}

bool TrackingRig::Start() {
    if (!StartServer()) return false;
    receiver_ = std::make_unique<StampedReceiver>();
    if (receiver_->Handle() == nullptr) {
        failure_ = "the receiver window could not be made";
        return false;
    }
    tracking_ = EST_InitRAPI(receiver_->Handle()) == TRUE;
    if (!tracking_) {
        failure_ =
            "EST_InitRAPI failed (velmora-rapid's log: " + (home_ / "velmora-rapid.log").string() + ")";
        return false;
    }
    if (!WaitForTrackingWindow()) {
        failure_ = "no tracking window appeared on the device";
        return false;
    }

    device_ = std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_BENCH_DEVICE}, Spawned());
    if (!device_->Send("activate") || device_->ReadLine() != "ok" || !receiver_->WaitForCount(1)) {
        failure_ = "the device program's activation did not reach the receiver";
        return false;
    }
    delivered_ = 1;
    if (!StartLocalProgram()) return false;

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        failure_ = "no socket pair for the echo peer";
        return false;
    }
    ChildProcess::Options onSocket = Spawned();
    onSocket.stdioFd = pair[1];
    echo_ = std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_BENCH_ECHO}, onSocket);
    close(pair[1]);
    echoSocket_ = pair[0];
    if (!echo_->Started()) {
        failure_ = "the echo peer did not start";
        return false;
    }
    return true;
}

// Starts velmora-rapid on a free loopback port and points this run's setting at it.
bool TrackingRig::StartServer() {
    ChildProcess::Options logged = Spawned();
    logged.errorLog = (home_ / "velmora-rapid.log").string();
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{VELMORA_RAPID, "--port", "0", "--library-dir", ENGINE_LIBRARY_DIR,
                                 "--secret-file", (home_ / "rapi-secret").string()},
        logged);
    const std::string line = server_->ReadLine();
    const size_t port = line.rfind("port ");
    if (port == std::string::npos) {
        failure_ = "velmora-rapid did not start (it said \"" + line + "\")";
        return false;
    }
    std::ofstream(home_ / "rapi.conf") << "port = " << line.substr(port + 5) << "\n";
    return true;
}

// The program inherits the tracking variable, as one the IDE starts does, and so sends its
// records to the receiver window straight, not through the tracking window.
bool TrackingRig::StartLocalProgram() {
    char handle[19];
    vwin::HandleToText(receiver_->Handle(), handle);
    ::setenv(kTrackingVariable, handle, 1);
    local_ = std::make_unique<ChildProcess>(std::vector<std::string>{TRACKING_BENCH_DEVICE}, Spawned());
    ::unsetenv(kTrackingVariable);
    if (!local_->Send("activate") || local_->ReadLine() != "ok" || !receiver_->WaitForCount(delivered_ + 1)) {
        failure_ = "the local program's activation did not reach the receiver";
        return false;
    }
    delivered_ += 1;
    return true;
}

// Reports made before the tracking window exists wait in the device's ring (15 at most), so the
// device starts only once the window is up.
bool TrackingRig::WaitForTrackingWindow() {
    auto *window = static_cast<std::atomic<uintptr_t> *>(
        vwin::MapSharedSection(kTrackingSection, 2 * sizeof(uintptr_t)));
    if (window == nullptr) return false;
    for (auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < 10s;
         std::this_thread::sleep_for(1ms)) {
        const uintptr_t handle = window->load();
        if (handle != 0 && vwin::IsWindow(reinterpret_cast<HWND>(handle))) return true;
    }
    return false;
}
