// A control on a real solution in a temporary folder: the IDE layer with a solution "demo" and
// a project "App", the add-in's real request worker behind the add-in's event sink, the IDE's
// events forwarded to the control as notifications, and the control's model, loader and
// editing context with scripted prompts. Helpers save through the IDE, load the saved files
// anew into a second tree, and build the saved files as C and as C++ with the engine.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "ide/ide.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "lumbrix/services/ide_services.h"
#include "lumbrix/services/lumbrix_request_worker.h"
#include "lumbrix/shell/ide_event_forwarder.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/loading/protocol_host_requests.h"
#include "ramulo/loading/solution_loader.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"
#include "vtesting/fake_host.h"
#include "vtesting/fake_timers.h"
#include "vui/memory_tree_view.h"
#include "vui/scripted_ui.h"

namespace velmora::ramulo::editing::testing {

// The add-in's error boxes, in order.
class RecordedAddInBoxes final : public velmora::lumbrix::UserMessages {
  public:
    void ShowError(std::string_view caption, std::string_view text) override {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> boxes;
};

// The control object: its notifications go to the loader, as the control's shell sends them.
class LoaderControl final : public velmora::ramulo::RamuloCtrlObject {
  public:
    SolutionLoader *loader = nullptr;
    velmora::com::HRESULT OnDocumentSaved(velmora::com::BSTR path) override;
    velmora::com::HRESULT OnProjectUpdated(std::int32_t opened) override;
    velmora::com::HRESULT OnItemAdded(velmora::com::BSTR item) override;
    velmora::com::HRESULT OnItemRemoved(velmora::com::BSTR item) override;
    velmora::com::HRESULT OnDebuggerModeChanged() override { return velmora::com::S_OK; }
};

// A second tree loaded from the saved files, through the same add-in.
struct FreshLoad {
    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    ModelRecords records;
};

class EditingFixture : public ::testing::Test {
  public:
    EditingFixture();
    ~EditingFixture() override;

    std::string Path(const std::string &name) const;
    std::string ProjectDir() const { return Path("App"); }

    // The tree as text, one node a line (with NF_FUNCTION nodes or without).
    std::string Dump(const StateTree &tree, bool withFunctions = true) const;
    std::string Dump() const { return Dump(tree); }

    // Saves every document through the IDE (the control hears the saves).
    void SaveAll();
    // Loads the saved files anew into `fresh`, as a control that was just created would.
    void LoadFresh(FreshLoad &fresh);
    // The saved files of every application of the project, built as C and as C++ against the
    // engine and run: "" when both programs built and ran, else what went wrong.
    std::string BuildAndRun();
    // Both files of every application, as they are on disk and in the IDE's documents.
    std::string FilesOnDisk() const;
    std::string DocumentTexts();
    // The add-in's output pane "Velmora" (the scanner's reports among its lines).
    std::string PaneText();

    // The base solution: an application "Lamp" with states Off (default) and On, On with Dim
    // (default) and Bright; handlers Off EvSwitch -> On and On EvSwitch -> Off; and the event
    // identifier file EventId.h. Everything saved and the tree built.
    void MakeBaseSolution();

    // Nodes by path of names below the project ("Lamp/On/Dim", handlers as "Lamp/Off/EvSwitch").
    Node Find(const std::string &pathOfNames) const;

    QTemporaryDir folder;
    velmora::ide::Ide ide;
    RecordedAddInBoxes addInBoxes;
    velmora::lumbrix::IdeServices services{ide, addInBoxes};
    velmora::lumbrix::LumbrixRequestWorker worker{services};
    LoaderControl *control = new LoaderControl();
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

} // namespace velmora::ramulo::editing::testing
