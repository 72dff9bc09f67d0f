// A control activated in a host without windows: its requests answered by an add-in sink over a
// worker that answers from tables (the demo fixture solution), its prompts scripted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lumbrix/classifier/parse_comment_state.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "lumbrix/protocol/request_worker.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/shell/command_table.h"
#include "ramulo/shell/ramulo_control.h"
#include "vui/scripted_ui.h"

namespace velmora::ramulo::shell::testing {

using velmora::ramulo::EventIdListAnswer;
using velmora::ramulo::NameList;

inline std::string Fixture(const std::string &name) {
    return std::string(RAMULO_SCAN_FIXTURES) + "/demo/" + name;
}

// Answers the control's requests from tables and records the ones a test looks at.
class TableWorker final : public velmora::lumbrix::RequestWorker {
  public:
    std::string GetSlnName() override { return "Demo"; }
    std::int32_t IsDebuggerActive() override { return debuggerActive; }
    std::int32_t TestOpenedDocIsModified(const std::string &, bool) override { return 0; }
    std::string GetActiveProjectName() override {
        ++activeProjectAsked;
        return activeProject;
    }
    std::string GetProjectDir(const std::string &) override { return {}; }
    NameList GetProjectList() override { return projects; }
    std::optional<NameList> GetProjectFileList(const std::string &project) override {
        auto found = projectFiles.find(project);
        if (found == projectFiles.end()) return std::nullopt;
        return found->second;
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
    std::int32_t ExecuteCommand(const std::string &command) override {
        executed.push_back(command);
        return 1;
    }
    std::int32_t OpenFileAndMoveLineTo(const std::string &path, std::uint32_t line) override {
        opened.push_back(path + ":" + std::to_string(line));
        return openSucceeds;
    }
    std::int32_t IsFileOpen(const std::string &) override { return 0; }
    std::int32_t OpenFile(const std::string &) override { return 0; }
    void OutPutStringToPane(const std::string &text) override { pane.push_back(text); }
    void CleanPane() override {}

    NameList projects{"Demo", "Other"};
    std::map<std::string, NameList> projectFiles{
        {"Demo", NameList{Fixture("Light.h"), Fixture("Light.cpp"), Fixture("util.c"), Fixture("Events.h")}},
        {"Other", NameList{Fixture("Door.h"), Fixture("Door.c")}}};
    std::string activeProject = "Demo";
    std::int32_t debuggerActive = 1;
    std::int32_t openSucceeds = 1;
    int activeProjectAsked = 0;
    std::vector<std::string> executed;
    std::vector<std::string> opened;
    std::vector<std::string> pane;
};

// One command table entry as the tree window ran it: its name and the label of its node.
struct RanEntry {
    std::string name;
    std::string node;
    friend bool operator==(const RanEntry &, const RanEntry &) = default;
    friend std::ostream &operator<<(std::ostream &out, const RanEntry &ran) {
        return out << ran.name << " on '" << ran.node << "'";
    }
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(control), *sink.Get()).IsOk());
    }
    void TearDown() override {
        connection.Disconnect();
        control->Release();
    }

    // Activates the control in a host without windows and runs the posted initial build.
    void Activate() {
        ASSERT_EQ(control->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK);
        control->WatchCommands([this](const CommandEntry &entry, Node node) {
            ran.push_back({std::string(entry.name), node == kNoNode ? "" : Tree().Label(node)});
        });
        Pump();
    }
    void Pump() { vwin::PumpMessages(); }

    StateTree &Tree() { return *control->Tree(); }
    // The first node with this label, in pre-order.
    Node Find(std::string_view label) {
        std::vector<Node> stack{Tree().Root()};
        while (!stack.empty()) {
            Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (Tree().Label(at) == label) return at;
            stack.push_back(Tree().NextSibling(at));
            stack.push_back(Tree().FirstChild(at));
        }
        ADD_FAILURE() << "no node labelled " << label << " in\n" << DumpTree(Tree());
        return kNoNode;
    }
    HWND TreeWindow() { return control->TreeWindow(); }

    TableWorker worker;
    RamuloControl *control = RamuloControl::Create();
    velmora::com::ComPtr<velmora::lumbrix::RamuloEventsSink> sink =
        velmora::lumbrix::RamuloEventsSink::Create(worker);
    velmora::lumbrix::ControlConnection connection;
    velmora::ui::ScriptedUi ui;
    std::vector<RanEntry> ran;
};

} // namespace velmora::ramulo::shell::testing
