// Every check of every edit request: a request that fails one reports it in its own form and
// leaves both documents as they were, with nothing on their undo stacks.
#include <gtest/gtest.h>

#include <functional>

#include "app_workspace.h"

namespace velmora::lumbrix::generator::testing {
namespace {

using Messages = std::vector<RecordedMessage>;
using Request = std::function<bool(AppWorkspace &)>;
using Arrange = std::function<void(AppWorkspace &)>;

// Lamp with the states Off (its default) and On; Off switches to On with the action TurnOn.
AppWorkspace lampWorkspace() {
    AppWorkspace w("Lamp", "LampEntry", "NULL");
    EXPECT_TRUE(w.AddState("Off", "Lamp", 1, "Off"));
    EXPECT_TRUE(w.AddState("On", "Lamp", 2));
    EXPECT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    // Fresh documents: no undo history, no messages.
    w.SetHeader(w.HeaderText());
    w.SetSource(w.SourceText());
    w.sink.messages.clear();
    return w;
}

Arrange inHeader(std::string from, std::string to) {
    return [=](AppWorkspace &w) {
        std::string text = w.HeaderText();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        w.SetHeader(text.replace(at, from.size(), to));
    };
}
Arrange inSource(std::string from, std::string to) {
    return [=](AppWorkspace &w) {
        std::string text = w.SourceText();
        const size_t at = text.rfind(from); // the last one: On's block comes last
        ASSERT_NE(at, std::string::npos) << from;
        w.SetSource(text.replace(at, from.size(), to));
    };
}
const Arrange kAsItIs = [](AppWorkspace &) {};
const Arrange kNoHeader = [](AppWorkspace &w) { w.header = "/nonexistent-velmora/Lamp.h"; };
const Arrange kNoSource = [](AppWorkspace &w) { w.source = "/nonexistent-velmora/Lamp.cpp"; };

struct Case {
    const char *name;
    Arrange arrange;
    Request request;
    Messages messages;
};

Messages boxAndPane(const std::string &boxText, const std::string &paneText) {
    return {box(boxText), pane(paneText)};
}
Messages shortMacro(const std::string &file, const std::string &x) {
    return boxAndPane(file + "  error:" + x + " expected.",
                      file + "\t\terror: unexpected composition in macro expansion " + x);
}
Messages spacedMacro(const std::string &file, const std::string &x) {
    return boxAndPane(file + "  error: " + x + " expected.",
                      file + "\t\terror: unexpected composition in macro expansion " + x);
}
Messages shortBox(const std::string &file, const std::string &x) {
    return {box(file + "  error:" + x + " expected.")};
}

const Messages kHeaderOpen = {box("Application Lamp's header file failed to open.")};
const Messages kSourceOpen = {box("Application Lamp's source file failed to open.")};

const Request addState = [](AppWorkspace &w) { return w.AddState("New", "Lamp", 3, "", "NewEntry"); };
const Request addUnderGhost = [](AppWorkspace &w) { return w.AddState("New", "Ghost", 3, "New"); };
const Request addPastTheList = [](AppWorkspace &w) { return w.AddState("New", "Lamp", 4); };
const Request deleteOff = [](AppWorkspace &w) { return w.DeleteStates({"Off"}, {"TurnOn"}, "Lamp"); };
const Request deleteOn = [](AppWorkspace &w) { return w.DeleteStates({"On"}, {}, "Lamp"); };
const Request moveOff = [](AppWorkspace &w) { return w.MoveState("Off", "On", std::nullopt, 1); };
const Request addHandler = [](AppWorkspace &w) { return w.AddHandler("On", "EV_X", "Fx", "Off"); };
const Request deleteHandler = [](AppWorkspace &w) { return w.DeleteHandler("Off", "EV_SWITCH", "TurnOn"); };
const Request editHandler = [](AppWorkspace &w) {
    return w.EditHandler("Off", "EV_SWITCH", "EV_SWITCH", "On", "Other");
};
const Request changeDefault = [](AppWorkspace &w) { return w.ChangeDefault("Lamp", "On"); };

const std::string kDeclOpen = "/*{{SME_STATE_DECLARE(Lamp)*/", kDeclClose = "/*}}SME_STATE_DECLARE*/";
const std::string kHandlerOpen = "/*{{SME_BEGIN_EVENT_HANDLER(Lamp)*/",
                  kHandlerClose = "/*}}SME_END_EVENT_HANDLER*/";
const std::string kTreeOpen = "/*{{SME_STATE_TREE_DEF(Lamp)*/", kTreeClose = "/*}}SME_STATE_TREE_DEF*/";
const std::string kSeparator = "/*{{SME_STATE_RAMULO_SEPARATOR}}*/";
const std::string kOnDefClose = "/*}}SME_STATE_DEF*/\nSME_END_STATE_DEF\n\n" + kSeparator;
const std::string kGone = "/* gone */";

const std::vector<Case> kCases = {
    // CheckAddStateAtomic
    {"add: no header", kNoHeader, addState, kHeaderOpen},
    {"add: declaration opening", inHeader(kDeclOpen, kGone), addState,
     boxAndPane("Lamp.h  error:" + kDeclOpen + " expected.", "Lamp.h  error:" + kDeclOpen + " expected")},
    {"add: declaration closing", inHeader(kDeclClose, kGone), addState, shortMacro("Lamp.h", kDeclClose)},
    {"add: application's declaration", inHeader("\tSME_STATE_DECLARE(Lamp)\n", ""), addState,
     shortMacro("Lamp.h", "SME_STATE_DECLARE(Lamp)")},
    {"add: handler closing", inHeader(kHandlerClose, kGone), addState, shortMacro("Lamp.h", kHandlerClose)},
    {"add: position past the list", kAsItIs, [](AppWorkspace &w) { return w.AddState("New", "Lamp", 4); },
     shortMacro("Lamp.h", "SME_MAX_STATE(Lamp)")},
    {"add: no source", kNoSource, addState, kSourceOpen},
    {"add: separator",
     inSource(kSeparator, kGone),
     addState,
     {box("Lamp.cpp  error:" + kSeparator + " expected."),
      pane("Lamp.cpp\t\terror: unexpected composition in seperater flag " + kSeparator)}},
    {"add: tree opening", inSource(kTreeOpen, kGone), addState, shortMacro("Lamp.cpp", kTreeOpen)},
    {"add: tree closing", inSource(kTreeClose, kGone), addState, shortMacro("Lamp.cpp", kTreeClose)},
    {"add: application's row of another shape",
     inSource("SME_INVALID_STATE,Off)", "SME_INVALID_STATE,Off,x)"), addState,
     shortMacro("Lamp.cpp", "SME_STATE(Lamp,Lamp")},
    {"add: parent's row for the default", kAsItIs, addUnderGhost,
     shortMacro("Lamp.cpp", "SME_STATE(Lamp,Ghost")},
    {"add: position past the tree", inHeader("\tSME_MAX_STATE", "\tint note;\n\tSME_MAX_STATE"),
     addPastTheList, shortMacro("Lamp.cpp", kTreeClose)},
    // CheckDelStateAtomic
    {"delete: no source", kNoSource, deleteOff, kSourceOpen},
    {"delete: no header", kNoHeader, deleteOff, kHeaderOpen},
    {"delete: tree opening", inSource(kTreeOpen, kGone), deleteOff, spacedMacro("Lamp.cpp", kTreeOpen)},
    {"delete: tree closing", inSource(kTreeClose, kGone), deleteOff, spacedMacro("Lamp.cpp", kTreeClose)},
    {"delete: parent's row", kAsItIs, [](AppWorkspace &w) { return w.DeleteStates({"On"}, {}, "Ghost"); },
     spacedMacro("Lamp.cpp", "SME_STATE(Lamp,Ghost,")},
    {"delete: block closing", inSource(kOnDefClose, "SME_END_STATE_DEF\n\n" + kSeparator), deleteOn,
     spacedMacro("Lamp.cpp", "/*}}SME_STATE_DEF*/")},
    {"delete: block end", inSource(kOnDefClose, "/*}}SME_STATE_DEF*/\n\n" + kSeparator), deleteOn,
     spacedMacro("Lamp.cpp", "SME_END_STATE_DEF")},
    {"delete: block begin of another state",
     inSource("SME_BEGIN_STATE_DEF(Lamp,On)", "SME_BEGIN_STATE_DEF(Lamp,Onn)"), deleteOn,
     spacedMacro("Lamp.cpp", "SME_BEGIN_STATE_DEF(Lamp,On)")},
    {"delete: no block begin at all",
     [](AppWorkspace &w) {
         std::string text = w.SourceText();
         for (size_t at = text.find("SME_BEGIN_STATE_DEF"); at != std::string::npos;
              at = text.find("SME_BEGIN_STATE_DEF"))
             text.replace(at, 19, "SME_BEGIN_STATEDEF");
         w.SetSource(text);
     },
     deleteOn,
     boxAndPane("Lamp.cpp  error: SME_BEGIN_STATE_DEF expected.",
                "Lamp.cpp\t\terror: unexpected composition in macro expansion SME_BEGIN_STATE_DEF")},
    {"delete: declaration opening", inHeader(kDeclOpen, kGone), deleteOff, spacedMacro("Lamp.h", kDeclOpen)},
    {"delete: declaration closing", inHeader(kDeclClose, kGone), deleteOff,
     spacedMacro("Lamp.h", kDeclClose)},
    {"delete: handler opening", inHeader(kHandlerOpen, kGone), deleteOff,
     spacedMacro("Lamp.h", kHandlerOpen)},
    {"delete: handler closing", inHeader(kHandlerClose, kGone), deleteOff,
     spacedMacro("Lamp.h", kHandlerClose)},
    // CheckMoveStateAtomic
    {"move: no header", kNoHeader, moveOff, kHeaderOpen},
    {"move: declaration opening", inHeader(kDeclOpen, kGone), moveOff,
     boxAndPane("Lamp.h  error:" + kDeclOpen + " expected.", "Lamp.h  error:" + kDeclOpen + " expected")},
    {"move: declaration closing", inHeader(kDeclClose, kGone), moveOff, shortBox("Lamp.h", kDeclClose)},
    {"move: state's declaration", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Ghost", "On", std::nullopt, 1); },
     shortBox("Lamp.h", "SME_STATE_DECLARE(Ghost)")},
    {"move: parent's declaration", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Off", "Ghost", std::nullopt, 1); },
     shortBox("Lamp.h", "SME_STATE_DECLARE(Ghost)")},
    {"move: sibling's declaration", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Off", "Lamp", std::string("Ghost"), 1); },
     shortBox("Lamp.h", "SME_MAX_STATE(Lamp)")},
    {"move: run past the list", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Off", "Lamp", std::nullopt, 3); },
     shortBox("Lamp.h", kDeclClose)},
    {"move: no source", kNoSource, moveOff, kSourceOpen},
    {"move: separator", inSource(kSeparator, kGone), moveOff, shortBox("Lamp.cpp", kSeparator)},
    {"move: tree opening", inSource(kTreeOpen, kGone), moveOff, shortMacro("Lamp.cpp", kTreeOpen)},
    {"move: tree closing", inSource(kTreeClose, kGone), moveOff, shortBox("Lamp.cpp", kTreeClose)},
    {"move: row with a third comma",
     inSource("SME_STATE(Lamp,On,0,-1)", "SME_STATE(Lamp,On,0,-1,x)"),
     moveOff,
     {}},
    {"move: parent's row", inSource("\tSME_STATE(Lamp,On,0,-1)\n", ""), moveOff,
     shortBox("Lamp.cpp", "SME_STATE(Lamp,On")},
    {"move: state's row", inSource("\tSME_STATE(Lamp,Off,0,-1)\n", ""), moveOff,
     shortBox("Lamp.cpp", "SME_STATE(Lamp,Off")},
    // CheckAddEventAtomic
    {"add handler: no header", kNoHeader, addHandler, kHeaderOpen},
    {"add handler: handler opening", inHeader(kHandlerOpen, kGone), addHandler,
     shortMacro("Lamp.h", kHandlerOpen)},
    {"add handler: handler closing", inHeader(kHandlerClose, kGone), addHandler,
     shortMacro("Lamp.h", kHandlerClose)},
    {"add handler: no source", kNoSource, addHandler, kSourceOpen},
    {"add handler: block opening", kAsItIs,
     [](AppWorkspace &w) { return w.AddHandler("Ghost", "EV_X", "NULL", ""); },
     shortMacro("Lamp.cpp", "/*{{SME_STATE_DEF(Lamp,Ghost)*/")},
    {"add handler: block closing", inSource(kOnDefClose, "SME_END_STATE_DEF\n\n" + kSeparator), addHandler,
     shortMacro("Lamp.cpp", "/*}}SME_STATE_DEF*/")},
    // CheckDelEventAtomic
    {"delete handler: no source", kNoSource, deleteHandler, kSourceOpen},
    {"delete handler: block opening", kAsItIs,
     [](AppWorkspace &w) { return w.DeleteHandler("Ghost", "EV_X", "NULL"); },
     spacedMacro("Lamp.cpp", "/*{{SME_STATE_DEF(Lamp,Ghost)*/")},
    {"delete handler: line with a third comma",
     inSource("SME_ON_EVENT(EV_SWITCH,TurnOn,On)", "SME_ON_EVENT(EV_SWITCH,TurnOn,On,x)"),
     deleteHandler,
     {box("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected."),
      pane("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected.")}},
    {"delete handler: no header", kNoHeader, deleteHandler, kHeaderOpen},
    {"delete handler: handler opening", inHeader(kHandlerOpen, kGone), deleteHandler,
     spacedMacro("Lamp.h", kHandlerOpen)},
    {"delete handler: handler closing", inHeader(kHandlerClose, kGone), deleteHandler,
     spacedMacro("Lamp.h", kHandlerClose)},
    // EditEventHdlDec
    {"edit: no source", kNoSource, editHandler, {}},
    {"edit: block opening", kAsItIs,
     [](AppWorkspace &w) { return w.EditHandler("Ghost", "EV_SWITCH", "EV_SWITCH", "On", "NULL"); },
     spacedMacro("Lamp.cpp", "/*{{SME_STATE_DEF(Lamp,Ghost)*/")},
    {"edit: line with a third comma",
     inSource("SME_ON_EVENT(EV_SWITCH,TurnOn,On)", "SME_ON_EVENT(EV_SWITCH,TurnOn,On,x)"),
     editHandler,
     {box("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected."),
      pane("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected.")}},
    {"edit: line not closing at its end",
     inSource("SME_ON_EVENT(EV_SWITCH,TurnOn,On)", "SME_ON_EVENT(EV_SWITCH,TurnOn,On);"),
     editHandler,
     {appBox("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected."),
      pane("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected.")}},
    {"edit: no handler line", kAsItIs,
     [](AppWorkspace &w) { return w.EditHandler("Off", "EV_NONE", "EV_X", "On", "NULL"); },
     spacedMacro("Lamp.cpp", "SME_ON_EVENT(EV_NONE,")},
    {"edit: no header", kNoHeader, editHandler, kHeaderOpen},
    {"edit: handler opening", inHeader(kHandlerOpen, kGone), editHandler,
     spacedMacro("Lamp.h", kHandlerOpen)},
    {"edit: handler closing", inHeader(kHandlerClose, kGone), editHandler,
     spacedMacro("Lamp.h", kHandlerClose)},
    // ChangeDefaultState
    {"default: no source", kNoSource, changeDefault, {}},
    {"default: tree opening",
     inSource(kTreeOpen, kGone),
     changeDefault,
     {pane("Lamp.cpp  error: " + kTreeOpen + " expected")}},
    {"default: tree closing",
     inSource(kTreeClose, kGone),
     changeDefault,
     {pane("Lamp.cpp  error: " + kTreeClose + " expected")}},
    {"default: parent's row",
     kAsItIs,
     [](AppWorkspace &w) { return w.ChangeDefault("Ghost", "On"); },
     {box("Lamp.cpp  error: SME_STATE(Lamp,Ghost, expected.")}},
};

TEST(CheckFailures, RefuseWithTheirMessageAndChangeNothing) {
    for (const Case &c : kCases) {
        AppWorkspace w = lampWorkspace();
        c.arrange(w);
        const std::string header = w.HeaderText(), source = w.SourceText();
        EXPECT_FALSE(c.request(w)) << c.name;
        EXPECT_EQ(w.sink.messages, c.messages) << c.name;
        EXPECT_EQ(w.HeaderText(), header) << c.name;
        EXPECT_EQ(w.SourceText(), source) << c.name;
        EXPECT_EQ(w.HeaderDoc().UndoDepth(), 0u) << c.name;
        EXPECT_EQ(w.SourceDoc().UndoDepth(), 0u) << c.name;
    }
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
