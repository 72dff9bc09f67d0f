// The loading of a solution through the control's real request path: the control object
// raises each request on the add-in's event sink, whose worker answers from tables and
// classifies lines with the add-in's line classifier.
#include <gtest/gtest.h>

#include <filesystem>

#include "com/unknown.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "ramulo/loading/protocol_host_requests.h"
#include "ramulo/loading/solution_loader.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"
#include "vtesting/demo_request_worker.h"
#include "vtesting/fake_host.h"
#include "vtesting/fake_timers.h"
#include "vui/memory_tree_view.h"

namespace velmora::ramulo {
namespace {

using testing::Fixture;

// The demo solution with its one project, the debugger not running.
struct DemoWorker : testing::TableWorker {
    DemoWorker() {
        projects = NameList{"Demo"};
        debuggerActive = 0;
    }
};

// The control object with notifications that this test does not send.
class QuietControl final : public velmora::ramulo::RamuloCtrlObject {
  public:
    velmora::com::HRESULT OnDocumentSaved(velmora::com::BSTR) override { return velmora::com::S_OK; }
    velmora::com::HRESULT OnProjectUpdated(std::int32_t) override { return velmora::com::S_OK; }
    velmora::com::HRESULT OnItemAdded(velmora::com::BSTR) override { return velmora::com::S_OK; }
    velmora::com::HRESULT OnItemRemoved(velmora::com::BSTR) override { return velmora::com::S_OK; }
    velmora::com::HRESULT OnDebuggerModeChanged() override { return velmora::com::S_OK; }
};

class ProtocolLoading : public ::testing::Test {
  protected:
    void TearDown() override {
        connection.Disconnect();
        control->Release();
    }

    DemoWorker worker;
    QuietControl *control = new QuietControl();
    velmora::com::ComPtr<velmora::lumbrix::RamuloEventsSink> sink =
        velmora::lumbrix::RamuloEventsSink::Create(worker);
    velmora::lumbrix::ControlConnection connection;
    ProtocolHostRequests host{control->Requests(), control->Slots()};
    testing::FakeHost boxes;
    testing::FakeTimers timers;
    RefreshTimers refreshTimers{timers};
    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    ModelRecords records;
    SolutionLoader loader{tree, records, host, boxes, refreshTimers};
};

TEST_F(ProtocolLoading, BuildsTheTreeThroughTheAddInsSink) {
    ASSERT_TRUE(velmora::com::Succeeded(
        connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(control), *sink.Get()).hr));
    // The same project scanned with the table host gives the same tree.
    testing::FakeHost tableHost;
    tableHost.projects = NameVector{"Demo"};
    tableHost.projectFiles["Demo"] = {Fixture("Light.h"), Fixture("Light.cpp"), Fixture("util.c"),
                                      Fixture("Events.h")};
    tableHost.eventIdLists[Fixture("Events.h")] = {"EV_SWITCH", "EV_TICK"};
    velmora::ui::MemoryTreeView expectedView;
    StateTree expectedTree(expectedView);
    ModelRecords expectedRecords;
    SolutionLoader(expectedTree, expectedRecords, tableHost, tableHost, refreshTimers).BuildTree();

    loader.BuildTree();
    EXPECT_EQ(DumpTree(tree), DumpTree(expectedTree));
    EXPECT_NE(DumpTree(tree).find("Light  [application has-default]"), std::string::npos);
    EXPECT_GT(worker.classified, 100);
    EXPECT_TRUE(worker.pane.empty());
    EXPECT_EQ(records.eventIds, (NameVector{"EV_SWITCH", "EV_TICK"}));
    const SourceFileRecord *util = records.FindFile(0, Fixture("util.c"));
    ASSERT_TRUE(util);
    EXPECT_EQ(util->tags.back().line, 18u) << "the add-in counted the lines";
}

TEST_F(ProtocolLoading, WithNoAddInConnectedNothingIsBuiltAndNothingBreaks) {
    // Slots left by an earlier answer must not be taken for this solution's.
    control->Slots().projectList = NameList{"Stale"};
    loader.BuildTree();
    EXPECT_EQ(tree.Root(), kNoNode);
    std::uint32_t counter = 7;
    control->Slots().parseCommentState.funcPosLine = &counter;
    control->Slots().parseCommentState.isOk = 1;
    std::uint32_t mine = 0;
    EXPECT_EQ(host.ParseCommentState("x \\", 0, nullptr, &mine), 0) << "a stale answer for another counter";
    EXPECT_EQ(mine, 0u);
}

} // namespace
} // namespace velmora::ramulo
