/*
 * Hosts the tree control together with a device program that reports to it, and tells the
 * benchmarks when a record has been applied. The constructor activates the control, waits until
 * its tree is built, puts its own procedure in front of the tree window's and only then starts the
 * program. From there that procedure counts and stamps the records in one file-wide state. Waiting
 * means running this thread's messages, since the tree window is served by them.
 */
#include "tree_rig.h"

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>

#include "vtesting/ramulo_shell_fixture.h"
#include "vui/queue_pump.h"
#include "vwin/handle.h"

// The clock of the program's stamps (stamped_receiver.cpp; its header brings the window layer's
// result macros, which the control's automation types spell as constants).
int64_t MonotonicNanoseconds();

namespace {

using namespace velmora::ramulo;
using namespace velmora::ramulo::shell::testing;
using velmora::ramulo::shell::RamuloControl;

constexpr char kTrackingVariable[] = "qor_vcdev_info_var";

// The watched tree window's procedure and the rig it reports to.
struct Watch {
    // Null until the constructor hooks the window. The hook finds its state only in this global,
    // so it serves one rig at a time.
    WNDPROC treeProc = nullptr;
    uint64_t applied = 0;
    int64_t lastApplied = 0;
} g_watch;

LRESULT WatchedTreeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = vwin::CallWindowProc(g_watch.treeProc, hWnd, message, wParam, lParam);
    // Stamped after the control's own procedure has returned, so the time includes the marking.
    // Copy data with another dwData passes through uncounted.
    if (message == WM_COPYDATA && reinterpret_cast<const COPYDATASTRUCT *>(lParam)->dwData == 1100) {
        g_watch.lastApplied = MonotonicNanoseconds();
        ++g_watch.applied;
    }
    return result;
}

} // namespace

struct TreeRig::Control {
    TableWorker worker;
    RamuloControl *control = RamuloControl::Create();
    velmora::com::ComPtr<velmora::lumbrix::RamuloEventsSink> sink =
        velmora::lumbrix::RamuloEventsSink::Create(worker);
    velmora::lumbrix::ControlConnection connection;
    velmora::ui::ScriptedUi ui;
    std::unique_ptr<velmora::ui::QueuePump> pump;

    // Runs before the members are destroyed, so the control goes while the sink, worker and ui
    // still exist.
    ~Control() {
        connection.Disconnect();
        control->Release();
    }
    // Walks depth first: the sibling is pushed before the child, so the child is popped first and
    // the topmost exact match wins. Returns kNoNode if there is none.
    Node Find(std::string_view label) {
        std::vector<Node> stack{control->Tree()->Root()};
        while (!stack.empty()) {
            Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (control->Tree()->Label(at) == label) return at;
            stack.push_back(control->Tree()->NextSibling(at));
            stack.push_back(control->Tree()->FirstChild(at));
        }
        return kNoNode;
    }
};

TreeRig::TreeRig(QWidget *site) : control_(std::make_unique<Control>()), onSite_(site != nullptr) {
    Control &c = *control_;
    if (onSite_) c.pump = std::make_unique<velmora::ui::QueuePump>();
    c.worker.projects = NameList{"Device"};
    c.worker.projectFiles = {{"Device", NameList{TREE_FIXTURES "/Device.h", TREE_FIXTURES "/Device.c"}}};
    c.worker.activeProject = "Device";
    if (!c.connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(c.control), *c.sink.Get()).IsOk() ||
        c.control->InPlaceActivate({site, &c.ui}) != velmora::com::S_OK) {
        failure_ = "the tree control did not come up";
        return;
    }
    if (onSite_) c.control->SetExtent(site->width(), site->height());
    // The posted initial build.
    for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         c.Find("Busy") == kNoNode && std::chrono::steady_clock::now() < giveUp;)
        RunOnce();
    if (c.Find("Busy") == kNoNode) {
        failure_ = "the tree shows no application Device";
        return;
    }
    // Hooked before the program starts, so its first record is counted too.
    g_watch.treeProc = reinterpret_cast<WNDPROC>(vwin::SetWindowLongPtr(
        c.control->TreeWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedTreeProc)));
    // Started as the IDE starts programs: the control's tree window in its environment.
    char handle[19];
    vwin::HandleToText(c.control->TreeWindow(), handle);
    ::setenv(kTrackingVariable, handle, 1);
    vtesting::ChildProcess::Options options;
    options.atEnd = vtesting::ChildProcess::AtEnd::WaitThenKill;
    options.readTimeoutMs = 10000;
    program_ = std::make_unique<vtesting::ChildProcess>(
        std::vector<std::string>{TRACKING_BENCH_DEVICE, "Device"}, options);
    ::unsetenv(kTrackingVariable);
    // The record is applied before the reply is read, because ReadLine blocks this thread and the
    // tree window's messages would wait meanwhile. State 2 is then the one that must carry the
    // mark.
    if (!program_->Send("activate") || !RunUntilApplied(1) || program_->ReadLine() != "ok" || !Marked(2))
        failure_ = "the program's activation did not mark the tree";
}

TreeRig::~TreeRig() {
    if (program_) {
        program_->CloseInput();
        // Messages keep running so that records still under way can be handled while the program
        // ends.
        while (!program_->Ended())
            RunOnce();
    }
    program_.reset();
    if (g_watch.treeProc && control_->control->TreeWindow())
        vwin::SetWindowLongPtr(control_->control->TreeWindow(), GWLP_WNDPROC,
                               reinterpret_cast<LONG_PTR>(g_watch.treeProc));
}

// The count is a total, not an increment: with 5 applied, waiting for one more takes 6. A total
// already reached returns true without running a message.
bool TreeRig::RunUntilApplied(uint64_t count) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_watch.applied < count) {
        RunOnce();
        if (std::chrono::steady_clock::now() > giveUp) return false;
    }
    return true;
}

void TreeRig::RunOnce() {
    if (onSite_)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else
        vwin::PumpMessages();
}

uint64_t TreeRig::Applied() const {
    return g_watch.applied;
}

int64_t TreeRig::LastApplied() const {
    return g_watch.lastApplied;
}

// The state indexes the labels, so 2 looks for "Idle  (default)", two spaces included; anything
// outside 0 to 3 is false.
bool TreeRig::Marked(int32_t state) const {
    static const char *const kLabels[] = {"Device", "Running  (default)", "Idle  (default)", "Busy"};
    if (state < 0 || state > 3) return false;
    return control_->control->Tree()->Image(control_->Find(kLabels[state])) == IMG_CURRENT_STATE;
}
