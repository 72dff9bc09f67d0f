// Command to updated tree on an application of 1,000 states (the generator benchmark's "Big",
// about 28,000 source lines): add a state, move a state, delete a state, add a handler. Each
// runs the control's operation as the command table does (the dialog answered by the scripted
// prompts), so a figure holds the dialog's OK step, the request's round trip through the host
// protocol to the add-in's request worker, the generator's edit of the IDE's documents in one
// undo step, and the tree's update. The peer is the bare round trip of the same add request
// raised through the protocol, without the control's part.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "big_application.h"
#include "com/bstr.h"
#include "ide/ide.h"
#include "ide/project.h"
#include "lumbrix/shell/ide_event_forwarder.h"
#include "lumbrix/services/ide_services.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "lumbrix/services/lumbrix_request_worker.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/loading/protocol_host_requests.h"
#include "ramulo/loading/solution_loader.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"
#include "vtesting/fake_host.h"
#include "vtesting/fake_timers.h"
#include "vui/memory_tree_view.h"
#include "vui/scripted_ui.h"

namespace velmora::ramulo::editing::bench {
namespace {

using velmora::com::S_OK;

class Boxes final : public velmora::lumbrix::UserMessages {
  public:
    void ShowError(std::string_view caption, std::string_view text) override {
        throw std::runtime_error(std::string(caption) + ": " + std::string(text));
    }
};

class Control final : public velmora::ramulo::RamuloCtrlObject {
  public:
    SolutionLoader *loader = nullptr;
    velmora::com::HRESULT OnDocumentSaved(velmora::com::BSTR path) override {
        loader->DocumentSaved(velmora::com::Utf8FromBstr(path));
        return S_OK;
    }
    velmora::com::HRESULT OnProjectUpdated(std::int32_t) override { return S_OK; }
    velmora::com::HRESULT OnItemAdded(velmora::com::BSTR item) override {
        loader->ItemAdded(velmora::com::Utf8FromBstr(item));
        return S_OK;
    }
    velmora::com::HRESULT OnItemRemoved(velmora::com::BSTR item) override {
        loader->ItemRemoved(velmora::com::Utf8FromBstr(item));
        return S_OK;
    }
    velmora::com::HRESULT OnDebuggerModeChanged() override { return S_OK; }
};

// A solution with the big application, loaded into the control's tree through the add-in.
struct Rig {
    Rig() {
        const auto files = velmora::lumbrix::generator::bench::BigApplication(1000);
        ide.GetSolution().Create(Path("bench.vmsln"));
        QDir().mkpath(QString::fromStdString(Path("App")));
        velmora::ide::Project &project = ide.GetSolution().AddNewProject("App", Path("App/App.vmproj"));
        ide.SelectProjects({&project});
        std::ofstream(Path("App/Big.h")) << files.header;
        std::ofstream(Path("App/Big.cpp")) << files.source;
        project.Object()->AddFile(Path("App/Big.h"));
        project.Object()->AddFile(Path("App/Big.cpp"));
        control->loader = &loader;
        connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(control), *sink.Get());
        forwarder.Subscribe(ide.GetEvents());
        forwarder.SetControl(control);
        loader.BuildTree();
        context.postCreateEventIdFile = [] {}; // the list file is not asked for here
    }
    ~Rig() {
        forwarder.SetControl(nullptr);
        forwarder.Unsubscribe();
        connection.Disconnect();
        control->Release();
    }
    std::string Path(const std::string &name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    Node State(const std::string &name) const {
        std::vector<Node> stack{tree.Root()};
        while (!stack.empty()) {
            Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (tree.Is(at, NF_STATE) && tree.StateName(at) == name) return at;
            stack.push_back(tree.NextSibling(at));
            stack.push_back(tree.FirstChild(at));
        }
        throw std::runtime_error("no state " + name);
    }
    void AddState(const std::string &parent, const std::string &name) {
        ui.Script().Dialog().SetText(417, name).Ok();
        NewStateCommand(context, State(parent));
    }

    QTemporaryDir folder;
    velmora::ide::Ide ide;
    Boxes boxes;
    velmora::lumbrix::IdeServices services{ide, boxes};
    velmora::lumbrix::LumbrixRequestWorker worker{services};
    Control *control = new Control();
    velmora::com::ComPtr<velmora::lumbrix::RamuloEventsSink> sink =
        velmora::lumbrix::RamuloEventsSink::Create(worker);
    velmora::lumbrix::ControlConnection connection;
    velmora::lumbrix::IdeEventForwarder forwarder;
    ProtocolHostRequests host{control->Requests(), control->Slots()};
    velmora::ramulo::testing::FakeHost scannerBoxes;
    velmora::ramulo::testing::FakeTimers timers;
    RefreshTimers refreshTimers{timers};
    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    ModelRecords records;
    SolutionLoader loader{tree, records, host, scannerBoxes, refreshTimers};
    velmora::ui::ScriptedUi ui;
    EditingContext context{tree, records, loader, control->Requests(), control->Slots(), ui, {}, {}};
};

Rig &TheRig() {
    static Rig rig;
    return rig;
}

int counter = 0;

// The application's size, shown beside each figure.
void CountStates(benchmark::State &state, Rig &rig) {
    state.counters["states"] = rig.tree.CountStates(rig.tree.ApplicationOf(rig.State("S1")));
}

void BM_AddState(benchmark::State &state) {
    Rig &rig = TheRig();
    for (auto _ : state)
        rig.AddState("S1", "A" + std::to_string(++counter));
    CountStates(state, rig);
}

void BM_MoveState(benchmark::State &state) {
    Rig &rig = TheRig();
    bool there = false;
    for (auto _ : state) {
        const Node moved = rig.State("S7");
        // Moving a parent's default away asks for a new one when the parent keeps children.
        if (rig.tree.Is(moved, NF_DEFAULT)) rig.ui.Script().Dialog().Choose(420, 0).Ok();
        MoveState(rig.context, moved, rig.State(there ? "S1" : "S11"));
        there = !there;
    }
    CountStates(state, rig);
}

void BM_DeleteState(benchmark::State &state) {
    Rig &rig = TheRig();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string name = "D" + std::to_string(++counter);
        rig.AddState("S1", name);
        const Node doomed = rig.State(name);
        rig.ui.Script().GetAnswer(velmora::ui::Answer::Ok);
        state.ResumeTiming();
        DeleteState(rig.context, doomed);
    }
    CountStates(state, rig);
}

void BM_AddHandler(benchmark::State &state) {
    Rig &rig = TheRig();
    int group = 0;
    for (auto _ : state) {
        rig.ui.Script().Dialog().SetText(461, "EV_B" + std::to_string(++counter)).Ok();
        AddEventHandlerCommand(rig.context, rig.State("S" + std::to_string(10 * (group++ % 100) + 5)));
    }
    CountStates(state, rig);
}

// The peer: the same add request raised through the protocol, nothing else.
void BM_RequestOnlyAddState(benchmark::State &state) {
    Rig &rig = TheRig();
    const AppRecord *app = rig.records.FindApp(0, "Big");
    for (auto _ : state) {
        const std::string name = "R" + std::to_string(++counter);
        rig.control->Requests().Raise<velmora::ramulo::RequestId::CheckAddStateAtomic>(
            app->sourcePath, app->headerPath, name, std::string("S1"), std::string("Big"), std::string(),
            std::uint32_t{2}, std::string("NULL"), std::string("NULL"));
    }
    CountStates(state, rig);
}

#define ONE_RUN ->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_AddState) ONE_RUN;
BENCHMARK(BM_MoveState) ONE_RUN;
BENCHMARK(BM_DeleteState) ONE_RUN;
BENCHMARK(BM_AddHandler) ONE_RUN;
BENCHMARK(BM_RequestOnlyAddState) ONE_RUN;

} // namespace
} // namespace velmora::ramulo::editing::bench

BENCHMARK_MAIN();
