// The add-in's request worker as the control's tests meet it: it answers every request from
// tables of the demo fixture solution (control/scan/tests/fixtures/demo), classifies lines with
// the add-in's line classifier, and records the requests a test looks at. A test changes the
// tables (projects, files, the debugger's state) before the control asks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lumbrix/classifier/parse_comment_state.h"
#include "lumbrix/protocol/request_worker.h"

namespace velmora::ramulo::testing {

using velmora::ramulo::EventIdListAnswer;
using velmora::ramulo::NameList;

// Answers requests out of public fields, which a test fills beforehand and inspects afterwards.
// Project questions are looked up in the tables, source lines go on to the classifier, and
// commands, opened positions and pane text are appended in the order they arrive. Requests to add,
// delete or move states, events and files report 0 and change nothing. Paths built by this
// function serve both as table entries and in comparisons, so a file is recognised only when its
// path is spelled exactly this way.
inline std::string Fixture(const std::string &name) {
    return std::string(RAMULO_SCAN_FIXTURES) + "/demo/" + name;
}

// The methods read the fields at the moment of each call, so a table changed between two requests
// shows in the next answer. There is no lock: a test must not change fields while another thread
// is asking.
class TableWorker : public velmora::lumbrix::RequestWorker {
  public:
    std::string GetSlnName() override { return "Demo"; }
    std::int32_t IsDebuggerActive() override { return debuggerActive; }
    // Answers 0 for every path, whether or not the flag is set; there is no table of documents to
    // consult.
    std::int32_t TestOpenedDocIsModified(const std::string &, bool) override { return 0; }
    std::string GetActiveProjectName() override {
        // Counted so that a test can tell whether the control asked again or kept an earlier
        // answer.
        ++activeProjectAsked;
        return activeProject;
    }
    std::string GetProjectDir(const std::string &) override { return {}; }
    NameList GetProjectList() override { return projects; }
    // A project missing from the table gives no answer at all, while one entered with an empty
    // list gives an empty list. The list is returned by value, so later edits to the table do not
    // reach an answer already given.
    std::optional<NameList> GetProjectFileList(const std::string &project) override {
        auto found = projectFiles.find(project);
        if (found == projectFiles.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::int32_t> AddSrcHdrFilesToPrj(const std::string &, const std::string &,
                                                    const std::string &, const std::string &) override {
        // An engaged optional holding 0, unlike the nullopt above: the request counts as answered.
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
    // Passes the caller's counters straight to the classifier and returns the same pointers in the
    // answer, so that storage must outlive the answer. Of the classifier's own result only isOk is
    // kept.
    velmora::ramulo::ParseCommentStateAnswer ParseCommentState(const std::string &line,
                                                               std::uint16_t commentState,
                                                               std::uint32_t *counters,
                                                               std::uint32_t *lineCounter) override {
        // Raised before the classifier runs, so lines it does not accept are counted too.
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
    // Only the fixture's Events.h has events. Any other path gets an empty answer, and the list
    // passed as second argument is ignored.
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
    // Records any text and answers 1 without running it, so an unknown command looks the same as a
    // known one.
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
    // Does nothing, so pane keeps the text that came before a clean and a test can check all of
    // it.
    void CleanPane() override {}

    // The names here and the keys of projectFiles are not tied together: a project added only here
    // is listed, but asking for its files gives nullopt.
    NameList projects{"Demo", "Other"};
    std::map<std::string, NameList> projectFiles{
        {"Demo", NameList{Fixture("Light.h"), Fixture("Light.cpp"), Fixture("util.c"), Fixture("Events.h")}},
        {"Other", NameList{Fixture("Door.h"), Fixture("Door.c")}}};
    std::string activeProject = "Demo";
    std::int32_t debuggerActive = 1;
    // Returned as it stands by OpenFileAndMoveLineTo; set it to 0 to play a file that cannot be
    // opened.
    std::int32_t openSucceeds = 1;
    int activeProjectAsked = 0;
    long classified = 0; // lines handed to the classifier
    std::vector<std::string> executed;
    std::vector<std::string> opened;
    std::vector<std::string> pane;
};

} // namespace velmora::ramulo::testing
