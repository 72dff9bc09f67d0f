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
AppWorkspace LampWorkspace() {
    // Built with the same requests that are under test, so the text the cases damage is what those
    // requests really produce. The EXPECTs report a set-up that already went wrong.
    AppWorkspace w("Lamp", "LampEntry", "NULL");
    // The last argument makes Off the default child of Lamp. That is why a case can look for
    // "SME_INVALID_STATE,Off)" at the end of the application's row.
    EXPECT_TRUE(w.AddState("Off", "Lamp", 1, "Off"));
    EXPECT_TRUE(w.AddState("On", "Lamp", 2));
    // Writes the one handler line, SME_ON_EVENT(EV_SWITCH,TurnOn,On), that the delete and edit
    // cases work on or damage.
    EXPECT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    // Fresh documents: no undo history, no messages.
    w.SetHeader(w.HeaderText());
    w.SetSource(w.SourceText());
    w.sink.messages.clear();
    return w;
}

// Makes a step that replaces the first occurrence of a text in the header. The strings are
// captured by value because the step is stored in the table and runs long after this call has
// returned.
Arrange InHeader(std::string from, std::string to) {
    return [=](AppWorkspace &w) {
        std::string text = w.HeaderText();
        const size_t at = text.find(from);
        // Without this, a text that no longer occurs would leave the document whole and the case
        // would test something else. The assertion only leaves this step; the request still runs
        // afterwards.
        ASSERT_NE(at, std::string::npos) << from;
        // Going through SetHeader puts in a fresh document, so the damage itself leaves no undo
        // entry and the later test for a depth of zero still holds.
        w.SetHeader(text.replace(at, from.size(), to));
    };
}
// Like InHeader, but for the source and from its end. Closing lines repeat in each state's block,
// so the search direction decides which state is damaged.
Arrange InSource(std::string from, std::string to) {
    return [=](AppWorkspace &w) {
        std::string text = w.SourceText();
        const size_t at = text.rfind(from); // the last one: On's block comes last
        ASSERT_NE(at, std::string::npos) << from;
        w.SetSource(text.replace(at, from.size(), to));
    };
}
// For cases where the request itself is at fault, such as an unknown state or a position past the
// end, and the documents are whole.
const Arrange kAsItIs = [](AppWorkspace &) {};
// Changes only the path the request names. The document stays under headerFile, so the test can
// still read it and see that it was not changed.
const Arrange kNoHeader = [](AppWorkspace &w) { w.header = "/nonexistent-velmora/Lamp.h"; };
const Arrange kNoSource = [](AppWorkspace &w) { w.source = "/nonexistent-velmora/Lamp.cpp"; };

// One damaged or mistaken thing, the request that must notice it, and the exact messages in order.
// An empty message list means the request refuses silently, not that its messages go unchecked.
struct Case {
    const char *name;
    Arrange arrange;
    Request request;
    Messages messages;
};

// The box comes before the pane. Messages are compared as a sequence, so swapping them in a
// request fails its cases.
Messages BoxAndPane(const std::string &boxText, const std::string &paneText) {
    return {Box(boxText), Pane(paneText)};
}
// The form of the add requests, with no space after "error:" in the box. For Lamp.h and X the box
// reads "Lamp.h  error:X expected."; the pane parts the file from its text with two tabs.
Messages ShortMacro(const std::string &file, const std::string &x) {
    return BoxAndPane(file + "  error:" + x + " expected.",
                      file + "\t\terror: unexpected composition in macro expansion " + x);
}
// The form of the delete and edit requests. It differs from ShortMacro by the single space after
// "error:" in the box; the pane text is the same. The two must not be merged, since the comparison
// is exact.
Messages SpacedMacro(const std::string &file, const std::string &x) {
    return BoxAndPane(file + "  error: " + x + " expected.",
                      file + "\t\terror: unexpected composition in macro expansion " + x);
}
// The form of most move checks: the box of ShortMacro with nothing in the pane.
Messages ShortBox(const std::string &file, const std::string &x) {
    return {Box(file + "  error:" + x + " expected.")};
}

// A document that cannot be opened gives one box, without a pane line, and names the application
// instead of the file's path.
const Messages kHeaderOpen = {Box("Application Lamp's header file failed to open.")};
const Messages kSourceOpen = {Box("Application Lamp's source file failed to open.")};

// Position 3 is the free place after Off and On. The entry function gives the request something to
// declare, which brings in the header's handler region.
const Request addState = [](AppWorkspace &w) { return w.AddState("New", "Lamp", 3, "", "NewEntry"); };
// Ghost is no state. The new state is also to become its default, which needs the parent's row in
// the tree; the refusal therefore comes from the source, not from the header.
const Request addUnderGhost = [](AppWorkspace &w) { return w.AddState("New", "Ghost", 3, "New"); };
// Positions count from 1 after the application's own line: Off is 1, On is 2, and 3 is the end, so
// 4 is one too far. On its own it is refused in the header. With one extra line before
// SME_MAX_STATE the header has room for it, and the tree refuses it instead.
const Request addPastTheList = [](AppWorkspace &w) { return w.AddState("New", "Lamp", 4); };
// Takes TurnOn along with the state, so the request also has a declaration to remove from the
// header's handler region.
const Request deleteOff = [](AppWorkspace &w) { return w.DeleteStates({"Off"}, {"TurnOn"}, "Lamp"); };
// Used where a state's block is damaged, because InSource works from the end and On's block is the
// last.
const Request deleteOn = [](AppWorkspace &w) { return w.DeleteStates({"On"}, {}, "Lamp"); };
// Moves a run of one under On, with no sibling to follow. From Off to the end of the list there
// are two states, which is why the case asking for a run of 3 goes past it.
const Request moveOff = [](AppWorkspace &w) { return w.MoveState("Off", "On", std::nullopt, 1); };
// Adds to On, again so that damage to the last block hits the block this request needs.
const Request addHandler = [](AppWorkspace &w) { return w.AddHandler("On", "EV_X", "Fx", "Off"); };
const Request deleteHandler = [](AppWorkspace &w) { return w.DeleteHandler("Off", "EV_SWITCH", "TurnOn"); };
// Event and destination stay the same and only the action changes, from TurnOn to Other. The
// changed function is what takes the request on to the header's handler region.
const Request editHandler = [](AppWorkspace &w) {
    return w.EditHandler("Off", "EV_SWITCH", "EV_SWITCH", "On", "Other");
};
// Lamp's default is Off, so On is a real change. This request names no header, hence its cases
// damage only the source.
const Request changeDefault = [](AppWorkspace &w) { return w.ChangeDefault("Lamp", "On"); };

// The opening marker carries the application's name and the closing one does not. Cases quote
// these constants both for the damage and for the expected message, so the two cannot drift apart.
const std::string kDeclOpen = "/*{{SME_STATE_DECLARE(Lamp)*/", kDeclClose = "/*}}SME_STATE_DECLARE*/";
const std::string kHandlerOpen = "/*{{SME_BEGIN_EVENT_HANDLER(Lamp)*/",
                  kHandlerClose = "/*}}SME_END_EVENT_HANDLER*/";
const std::string kTreeOpen = "/*{{SME_STATE_TREE_DEF(Lamp)*/", kTreeClose = "/*}}SME_STATE_TREE_DEF*/";
const std::string kSeparator = "/*{{SME_STATE_RAMULO_SEPARATOR}}*/";
// The closing lines are the same in each state's block; joined to the separator they can only mean
// the last one, On's. Two cases put the text back with one of its two closing lines missing.
const std::string kOnDefClose = "/*}}SME_STATE_DEF*/\nSME_END_STATE_DEF\n\n" + kSeparator;
// Stands in a marker's place on the same line, so the marker is gone but no line below it moves.
const std::string kGone = "/* gone */";

const std::vector<Case> kCases = {
    // CheckAddStateAtomic
    {"add: no header", kNoHeader, addState, kHeaderOpen},
    {"add: declaration opening", InHeader(kDeclOpen, kGone), addState,
     BoxAndPane("Lamp.h  error:" + kDeclOpen + " expected.", "Lamp.h  error:" + kDeclOpen + " expected")},
    {"add: declaration closing", InHeader(kDeclClose, kGone), addState, ShortMacro("Lamp.h", kDeclClose)},
    {"add: application's declaration", InHeader("\tSME_STATE_DECLARE(Lamp)\n", ""), addState,
     ShortMacro("Lamp.h", "SME_STATE_DECLARE(Lamp)")},
    {"add: handler closing", InHeader(kHandlerClose, kGone), addState, ShortMacro("Lamp.h", kHandlerClose)},
    {"add: position past the list", kAsItIs, [](AppWorkspace &w) { return w.AddState("New", "Lamp", 4); },
     ShortMacro("Lamp.h", "SME_MAX_STATE(Lamp)")},
    {"add: no source", kNoSource, addState, kSourceOpen},
    {"add: separator",
     InSource(kSeparator, kGone),
     addState,
     {Box("Lamp.cpp  error:" + kSeparator + " expected."),
      Pane("Lamp.cpp\t\terror: unexpected composition in seperater flag " + kSeparator)}},
    {"add: tree opening", InSource(kTreeOpen, kGone), addState, ShortMacro("Lamp.cpp", kTreeOpen)},
    {"add: tree closing", InSource(kTreeClose, kGone), addState, ShortMacro("Lamp.cpp", kTreeClose)},
    {"add: application's row of another shape",
     InSource("SME_INVALID_STATE,Off)", "SME_INVALID_STATE,Off,x)"), addState,
     ShortMacro("Lamp.cpp", "SME_STATE(Lamp,Lamp")},
    {"add: parent's row for the default", kAsItIs, addUnderGhost,
     ShortMacro("Lamp.cpp", "SME_STATE(Lamp,Ghost")},
    {"add: position past the tree", InHeader("\tSME_MAX_STATE", "\tint note;\n\tSME_MAX_STATE"),
     addPastTheList, ShortMacro("Lamp.cpp", kTreeClose)},
    // CheckDelStateAtomic
    {"delete: no source", kNoSource, deleteOff, kSourceOpen},
    {"delete: no header", kNoHeader, deleteOff, kHeaderOpen},
    {"delete: tree opening", InSource(kTreeOpen, kGone), deleteOff, SpacedMacro("Lamp.cpp", kTreeOpen)},
    {"delete: tree closing", InSource(kTreeClose, kGone), deleteOff, SpacedMacro("Lamp.cpp", kTreeClose)},
    {"delete: parent's row", kAsItIs, [](AppWorkspace &w) { return w.DeleteStates({"On"}, {}, "Ghost"); },
     SpacedMacro("Lamp.cpp", "SME_STATE(Lamp,Ghost,")},
    {"delete: block closing", InSource(kOnDefClose, "SME_END_STATE_DEF\n\n" + kSeparator), deleteOn,
     SpacedMacro("Lamp.cpp", "/*}}SME_STATE_DEF*/")},
    {"delete: block end", InSource(kOnDefClose, "/*}}SME_STATE_DEF*/\n\n" + kSeparator), deleteOn,
     SpacedMacro("Lamp.cpp", "SME_END_STATE_DEF")},
    {"delete: block begin of another state",
     InSource("SME_BEGIN_STATE_DEF(Lamp,On)", "SME_BEGIN_STATE_DEF(Lamp,Onn)"), deleteOn,
     SpacedMacro("Lamp.cpp", "SME_BEGIN_STATE_DEF(Lamp,On)")},
    {"delete: no block begin at all",
     [](AppWorkspace &w) {
         // InSource would change one block only, and then the message names the wanted state. Here
         // every block begin has to go, which is reported with the bare macro name.
         std::string text = w.SourceText();
         // Searching from the start each time ends, because the replacement lacks the underscore
         // and no longer matches. The 19 is the length of "SME_BEGIN_STATE_DEF".
         for (size_t at = text.find("SME_BEGIN_STATE_DEF"); at != std::string::npos;
              at = text.find("SME_BEGIN_STATE_DEF"))
             text.replace(at, 19, "SME_BEGIN_STATEDEF");
         w.SetSource(text);
     },
     deleteOn,
     BoxAndPane("Lamp.cpp  error: SME_BEGIN_STATE_DEF expected.",
                "Lamp.cpp\t\terror: unexpected composition in macro expansion SME_BEGIN_STATE_DEF")},
    {"delete: declaration opening", InHeader(kDeclOpen, kGone), deleteOff, SpacedMacro("Lamp.h", kDeclOpen)},
    {"delete: declaration closing", InHeader(kDeclClose, kGone), deleteOff,
     SpacedMacro("Lamp.h", kDeclClose)},
    {"delete: handler opening", InHeader(kHandlerOpen, kGone), deleteOff,
     SpacedMacro("Lamp.h", kHandlerOpen)},
    {"delete: handler closing", InHeader(kHandlerClose, kGone), deleteOff,
     SpacedMacro("Lamp.h", kHandlerClose)},
    // CheckMoveStateAtomic
    {"move: no header", kNoHeader, moveOff, kHeaderOpen},
    {"move: declaration opening", InHeader(kDeclOpen, kGone), moveOff,
     BoxAndPane("Lamp.h  error:" + kDeclOpen + " expected.", "Lamp.h  error:" + kDeclOpen + " expected")},
    {"move: declaration closing", InHeader(kDeclClose, kGone), moveOff, ShortBox("Lamp.h", kDeclClose)},
    {"move: state's declaration", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Ghost", "On", std::nullopt, 1); },
     ShortBox("Lamp.h", "SME_STATE_DECLARE(Ghost)")},
    {"move: parent's declaration", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Off", "Ghost", std::nullopt, 1); },
     ShortBox("Lamp.h", "SME_STATE_DECLARE(Ghost)")},
    {"move: sibling's declaration", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Off", "Lamp", std::string("Ghost"), 1); },
     ShortBox("Lamp.h", "SME_MAX_STATE(Lamp)")},
    {"move: run past the list", kAsItIs,
     [](AppWorkspace &w) { return w.MoveState("Off", "Lamp", std::nullopt, 3); },
     ShortBox("Lamp.h", kDeclClose)},
    {"move: no source", kNoSource, moveOff, kSourceOpen},
    {"move: separator", InSource(kSeparator, kGone), moveOff, ShortBox("Lamp.cpp", kSeparator)},
    {"move: tree opening", InSource(kTreeOpen, kGone), moveOff, ShortMacro("Lamp.cpp", kTreeOpen)},
    {"move: tree closing", InSource(kTreeClose, kGone), moveOff, ShortBox("Lamp.cpp", kTreeClose)},
    {"move: row with a third comma",
     InSource("SME_STATE(Lamp,On,0,-1)", "SME_STATE(Lamp,On,0,-1,x)"),
     moveOff,
     {}},
    {"move: parent's row", InSource("\tSME_STATE(Lamp,On,0,-1)\n", ""), moveOff,
     ShortBox("Lamp.cpp", "SME_STATE(Lamp,On")},
    {"move: state's row", InSource("\tSME_STATE(Lamp,Off,0,-1)\n", ""), moveOff,
     ShortBox("Lamp.cpp", "SME_STATE(Lamp,Off")},
    // CheckAddEventAtomic
    {"add handler: no header", kNoHeader, addHandler, kHeaderOpen},
    {"add handler: handler opening", InHeader(kHandlerOpen, kGone), addHandler,
     ShortMacro("Lamp.h", kHandlerOpen)},
    {"add handler: handler closing", InHeader(kHandlerClose, kGone), addHandler,
     ShortMacro("Lamp.h", kHandlerClose)},
    {"add handler: no source", kNoSource, addHandler, kSourceOpen},
    {"add handler: block opening", kAsItIs,
     [](AppWorkspace &w) { return w.AddHandler("Ghost", "EV_X", "NULL", ""); },
     ShortMacro("Lamp.cpp", "/*{{SME_STATE_DEF(Lamp,Ghost)*/")},
    {"add handler: block closing", InSource(kOnDefClose, "SME_END_STATE_DEF\n\n" + kSeparator), addHandler,
     ShortMacro("Lamp.cpp", "/*}}SME_STATE_DEF*/")},
    // CheckDelEventAtomic
    {"delete handler: no source", kNoSource, deleteHandler, kSourceOpen},
    {"delete handler: block opening", kAsItIs,
     [](AppWorkspace &w) { return w.DeleteHandler("Ghost", "EV_X", "NULL"); },
     SpacedMacro("Lamp.cpp", "/*{{SME_STATE_DEF(Lamp,Ghost)*/")},
    {"delete handler: line with a third comma",
     InSource("SME_ON_EVENT(EV_SWITCH,TurnOn,On)", "SME_ON_EVENT(EV_SWITCH,TurnOn,On,x)"),
     deleteHandler,
     {Box("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected."),
      Pane("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected.")}},
    {"delete handler: no header", kNoHeader, deleteHandler, kHeaderOpen},
    {"delete handler: handler opening", InHeader(kHandlerOpen, kGone), deleteHandler,
     SpacedMacro("Lamp.h", kHandlerOpen)},
    {"delete handler: handler closing", InHeader(kHandlerClose, kGone), deleteHandler,
     SpacedMacro("Lamp.h", kHandlerClose)},
    // EditEventHdlDec
    {"edit: no source", kNoSource, editHandler, {}},
    {"edit: block opening", kAsItIs,
     [](AppWorkspace &w) { return w.EditHandler("Ghost", "EV_SWITCH", "EV_SWITCH", "On", "NULL"); },
     SpacedMacro("Lamp.cpp", "/*{{SME_STATE_DEF(Lamp,Ghost)*/")},
    {"edit: line with a third comma",
     InSource("SME_ON_EVENT(EV_SWITCH,TurnOn,On)", "SME_ON_EVENT(EV_SWITCH,TurnOn,On,x)"),
     editHandler,
     {Box("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected."),
      Pane("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected.")}},
    {"edit: line not closing at its end",
     InSource("SME_ON_EVENT(EV_SWITCH,TurnOn,On)", "SME_ON_EVENT(EV_SWITCH,TurnOn,On);"),
     editHandler,
     {AppBox("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected."),
      Pane("Lamp.cpp(Line 20)\terror: SME_ON_EVENT(EV_SWITCH, expected.")}},
    {"edit: no handler line", kAsItIs,
     [](AppWorkspace &w) { return w.EditHandler("Off", "EV_NONE", "EV_X", "On", "NULL"); },
     SpacedMacro("Lamp.cpp", "SME_ON_EVENT(EV_NONE,")},
    {"edit: no header", kNoHeader, editHandler, kHeaderOpen},
    {"edit: handler opening", InHeader(kHandlerOpen, kGone), editHandler,
     SpacedMacro("Lamp.h", kHandlerOpen)},
    {"edit: handler closing", InHeader(kHandlerClose, kGone), editHandler,
     SpacedMacro("Lamp.h", kHandlerClose)},
    // ChangeDefaultState
    {"default: no source", kNoSource, changeDefault, {}},
    {"default: tree opening",
     InSource(kTreeOpen, kGone),
     changeDefault,
     {Pane("Lamp.cpp  error: " + kTreeOpen + " expected")}},
    {"default: tree closing",
     InSource(kTreeClose, kGone),
     changeDefault,
     {Pane("Lamp.cpp  error: " + kTreeClose + " expected")}},
    {"default: parent's row",
     kAsItIs,
     [](AppWorkspace &w) { return w.ChangeDefault("Ghost", "On"); },
     {Box("Lamp.cpp  error: SME_STATE(Lamp,Ghost, expected.")}},
};

TEST(CheckFailures, RefuseWithTheirMessageAndChangeNothing) {
    for (const Case &c : kCases) {
        // A new workspace for every case, since both the arranging and a wrongly accepted request
        // would alter what the next one starts from.
        AppWorkspace w = LampWorkspace();
        c.arrange(w);
        // Taken after the arranging: the documents must stay as the case damaged them, not as
        // LampWorkspace made them.
        const std::string header = w.HeaderText(), source = w.SourceText();
        EXPECT_FALSE(c.request(w)) << c.name;
        EXPECT_EQ(w.sink.messages, c.messages) << c.name;
        EXPECT_EQ(w.HeaderText(), header) << c.name;
        EXPECT_EQ(w.SourceText(), source) << c.name;
        // Equal text alone would also result from an edit that was made and then reversed by
        // another edit. An empty undo stack shows that nothing was entered in the first place.
        EXPECT_EQ(w.HeaderDoc().UndoDepth(), 0u) << c.name;
        EXPECT_EQ(w.SourceDoc().UndoDepth(), 0u) << c.name;
    }
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
