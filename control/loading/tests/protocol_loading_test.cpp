// The loading of a solution through the control's real request path: the control object
// raises each request on the add-in's event sink, whose worker answers from tables and
// classifies lines with the add-in's line classifier.
#include <gtest/gtest.h>

#include <filesystem>

#include "com/unknown.h"
#include "lumbrix/classifier/parse_comment_state.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "lumbrix/protocol/request_worker.h"
#include "ramulo/loading/protocol_host_requests.h"
#include "ramulo/loading/solution_loader.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"
#include "vtesting/fake_host.h"
#include "vtesting/fake_timers.h"
#include "vui/memory_tree_view.h"

namespace velmora::ramulo {
namespace {

using velmora::ramulo::EventIdListAnswer;
using velmora::ramulo::NameList;

std::string Fixture(const std::string &name) {
    return std::string(RAMULO_SCAN_FIXTURES) + "/demo/" + name;
}

class TableWorker final : public velmora::lumbrix::RequestWorker {
  public:
    std::string GetSlnName() override { return "Demo"; }
    std::int32_t IsDebuggerActive() override { return 0; }
    std::int32_t TestOpenedDocIsModified(const std::string &, bool) override { return 0; }
    std::string GetActiveProjectName() override { return "Demo"; }
    std::string GetProjectDir(const std::string &) override { return {}; }
    NameList GetProjectList() override { return NameList{"Demo"}; }
    std::optional<NameList> GetProjectFileList(const std::string &project) override {
        if (project != "Demo") return std::nullopt;
        return NameList{Fixture("Light.h"), Fixture("Light.cpp"), Fixture("util.c"), Fixture("Events.h")};
    }
    std::optional<std::int32_t> AddSrcHdrFilesToPrj(const std::string &, const std::string &,
                                                    const std::string &, const std::string &) override {
        return 0;
    }
    std::optional<std::int32_t> DelSrcHdrFilesFromPrj(const std::string &, const std::string &,
                                                      const std::string &) override {
        return 0;
    }
    std::int32_t EditEventHdlDec(const std::string &, const std::string &, const std::string &,
                                 const std::string &, const std::string &, const std::string &,
                                 const std::string &, const std::string &) override {
        return 0;
    }
    velmora::ramulo::ParseCommentStateAnswer ParseCommentState(const std::string &line,
                                                               std::uint16_t commentState,
                                                               std::uint32_t *counters,
                                                               std::uint32_t *lineCounter) override {
        ++classified;
        return {
            velmora::lumbrix::classifier::AnswerParseCommentState(line, commentState, counters, lineCounter)
                .isOk,
            counters, lineCounter};
    }
    void CreateServiceFile(const std::string &) override {}
    std::int32_t ChangeDefaultState(const std::string &, const std::string &, const std::string &,
                                    const std::string &) override {
        return 0;
    }
    EventIdListAnswer GetEventIdList(const std::string &path, const NameList &) override {
        if (path != Fixture("Events.h")) return {};
        return {1, NameList{"EV_SWITCH", "EV_TICK"}};
    }
    std::int32_t CreateAppFiles(const std::string &, const std::string &, const std::string &,
                                const std::string &) override {
        return 0;
    }
    std::int32_t CheckAddAppAtomic(const std::string &, const std::string &) override { return 0; }
    std::int32_t CheckAddStateAtomic(const std::string &, const std::string &, const std::string &,
                                     const std::string &, const std::string &, const std::string &,
                                     std::uint32_t, const std::string &, const std::string &) override {
        return 0;
    }
    std::int32_t CheckDelStateAtomic(const NameList &, const NameList &, const std::string &,
                                     const std::string &, const std::string &, const std::string &) override {
        return 0;
    }
    std::int32_t CheckAddEventAtomic(const std::string &, const std::string &, const std::string &,
                                     const std::string &, const std::string &, const std::string &,
                                     const std::string &) override {
        return 0;
    }
    std::int32_t CheckDelEventAtomic(const std::string &, const std::string &, const std::string &,
                                     const std::string &, const std::string &, const std::string &) override {
        return 0;
    }
    std::int32_t CheckMoveStateAtomic(const std::string &, const std::string &, const std::string &,
                                      const std::string &, const std::string &, const std::string &,
                                      std::uint32_t) override {
        return 0;
    }
    std::int32_t ExecuteCommand(const std::string &) override { return 1; }
    std::int32_t OpenFileAndMoveLineTo(const std::string &, std::uint32_t) override { return 0; }
    std::int32_t IsFileOpen(const std::string &) override { return 0; }
    std::int32_t OpenFile(const std::string &) override { return 0; }
    void OutPutStringToPane(const std::string &text) override { pane.push_back(text); }
    void CleanPane() override {}

    long classified = 0;
    std::vector<std::string> pane;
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

    TableWorker worker;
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
