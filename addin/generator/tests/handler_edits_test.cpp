// Adding, deleting and editing event handlers, and changing default states.
#include <gtest/gtest.h>

#include "app_workspace.h"

namespace velmora::lumbrix::generator::testing {
namespace {

// These markers enclose the action declarations in Lamp.h; the opening one carries the
// application's name.
const std::string kHandlerOpen = "/*{{SME_BEGIN_EVENT_HANDLER(Lamp)*/",
                  kHandlerClose = "/*}}SME_END_EVENT_HANDLER*/";

// The tests compare this region as a whole, so the order of the declarations and stray empty lines
// count too.
std::string HandlerRegion(AppWorkspace &w) {
    return Between(w.HeaderText(), kHandlerOpen, kHandlerClose);
}
// Only the opening marker names the state; the closing one reads the same in all blocks.
std::string Block(AppWorkspace &w, const std::string &state) {
    return Between(w.SourceText(), "/*{{SME_STATE_DEF(Lamp," + state + ")*/", "/*}}SME_STATE_DEF*/");
}
// Includes the line break, so that declarations can be joined to form the expected region.
std::string Declaration(const std::string &name) {
    return "int " + name + "(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n";
}

// Starts each test with the application Lamp and its states Off and On. LampEntry is the root's
// entry function, so its declaration is already the first line of the handler region.
class Handlers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(w.AddState("Off", "Lamp", 1, "Off"));
        ASSERT_TRUE(w.AddState("On", "Lamp", 2));
    }
    AppWorkspace w{"Lamp", "LampEntry", "NULL"};
};

TEST_F(Handlers, AddWritesLineDeclarationAndBody) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    // An empty destination is written as SME_INTERNAL_TRAN, and a NULL action gets neither a
    // declaration nor a body.
    ASSERT_TRUE(w.AddHandler("Off", "EV_DIM", "NULL", ""));
    EXPECT_EQ(Block(w, "Off"),
              "SME_STATE_ENTRY_FUNC(NULL)\nSME_STATE_EXIT_FUNC(NULL)\n"
              "\tSME_ON_EVENT(EV_SWITCH,TurnOn,On)\n\tSME_ON_EVENT(EV_DIM,NULL,SME_INTERNAL_TRAN)\n");
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry") + Declaration("TurnOn"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "int TurnOn").size(), 1u);
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST_F(Handlers, AddToTheApplicationsOwnBlock) {
    // The application's own block is named like the application. Its entry and exit lines are
    // indented by a tab, unlike those in the blocks of added states.
    ASSERT_TRUE(w.AddHandler("Lamp", "EV_RESET", "NULL", "Off"));
    EXPECT_EQ(Block(w, "Lamp"), "\tSME_STATE_ENTRY_FUNC(LampEntry)\n\tSME_STATE_EXIT_FUNC(NULL)\n"
                                "\tSME_ON_EVENT(EV_RESET,NULL,Off)\n");
}

// A second handler with the same action: the declaration exists, and a second body would
// redefine the function.
TEST_F(Handlers, AddWithAnExistingActionWarnsAndAddsNoSecondDeclarationOrBody) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "Toggle", "On"));
    // The warning does not stop the request: the event line is still written to the block of On.
    ASSERT_TRUE(w.AddHandler("On", "EV_SWITCH", "Toggle", "Off"));
    EXPECT_EQ(w.sink.messages, (std::vector{Box("Error! The action Toggle already exists."),
                                            Pane("Error! The action Toggle already exists.")}));
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry") + Declaration("Toggle"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "int Toggle").size(), 1u);
    EXPECT_EQ(LinesHolding(Block(w, "On"), "SME_ON_EVENT"),
              std::vector<std::string>{"\tSME_ON_EVENT(EV_SWITCH,Toggle,Off)"});
}

TEST_F(Handlers, DeleteRemovesLineAndDeclarationButNotTheBody) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    ASSERT_TRUE(w.AddHandler("Off", "EV_DIM", "NULL", ""));
    ASSERT_TRUE(w.DeleteHandler("Off", "EV_SWITCH", "TurnOn"));
    EXPECT_EQ(Block(w, "Off"), "SME_STATE_ENTRY_FUNC(NULL)\nSME_STATE_EXIT_FUNC(NULL)\n"
                               "\tSME_ON_EVENT(EV_DIM,NULL,SME_INTERNAL_TRAN)\n");
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry"));
    // The body stays in the source, since deleting a handler takes away only its event line and
    // its declaration.
    EXPECT_EQ(LinesHolding(w.SourceText(), "int TurnOn").size(), 1u);
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST_F(Handlers, DeleteOfAMissingLineWarnsAndStillAnswersOne) {
    const std::string header = w.HeaderText(), source = w.SourceText();
    // With the action NULL there is no declaration to look for, so only the event line is reported
    // as missing. The action Gone further down adds a second warning, for the header.
    ASSERT_TRUE(w.DeleteHandler("Off", "EV_NONE", "NULL"));
    EXPECT_EQ(w.sink.messages, std::vector{Pane("Lamp.cpp  Warning: SME_ON_EVENT(EV_NONE, not found")});
    EXPECT_EQ(w.HeaderText(), header);
    EXPECT_EQ(w.SourceText(), source);

    w.sink.messages.clear();
    ASSERT_TRUE(w.DeleteHandler("Off", "EV_NONE", "Gone"));
    EXPECT_EQ(w.sink.messages,
              (std::vector{Pane("Lamp.cpp  Warning: SME_ON_EVENT(EV_NONE, not found"),
                           Pane("Lamp.h\t\tWarning:  int Gone(struct SME_APP_T *pApp, struct "
                                "SME_EVENT_T *pEvent); not found")}));
}

TEST_F(Handlers, DeletingDeclarationsFirstLeavesAnEmptyLineLaterOnesDoNot) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_A", "Fa", "On"));
    ASSERT_TRUE(w.DeleteHandler("Off", "EV_A", "Fa"));
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry"));
    ASSERT_TRUE(w.AddHandler("Off", "EV_A", "Fa", "On"));
    // The block of Lamp has no EV_X line, yet the declaration of LampEntry is still removed. Being
    // the first in the region, it leaves its line break behind, whereas Fa, deleted above as the
    // last one, left nothing.
    ASSERT_TRUE(w.DeleteHandler("Lamp", "EV_X", "LampEntry")); // the region's first declaration
    EXPECT_EQ(HandlerRegion(w), "\n" + Declaration("Fa"));
}

TEST_F(Handlers, DeclarationOverTwoLinesIsDeletedAsOne) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_A", "Fa", "On"));
    std::string header = w.HeaderText();
    // Splits the declaration and changes its blanks, so a comparison with a single line of the
    // header would miss it.
    header.replace(header.find(Declaration("Fa")), Declaration("Fa").size(),
                   "int Fa(struct SME_APP_T *pApp,\n        struct SME_EVENT_T *pEvent);\n");
    w.SetHeader(header);
    ASSERT_TRUE(w.DeleteHandler("Off", "EV_A", "Fa"));
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry"));
}

TEST_F(Handlers, EditToNullRemovesTheDeclarationAndKeepsTheBody) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    // The blank destination is treated like an empty one and becomes SME_INTERNAL_TRAN. The old
    // action is not passed in; the edit takes it from the event line in the source.
    ASSERT_TRUE(w.EditHandler("Off", "EV_SWITCH", "EV_PRESS", " ", "NULL"));
    EXPECT_EQ(LinesHolding(Block(w, "Off"), "SME_ON_EVENT"),
              std::vector<std::string>{"\tSME_ON_EVENT(EV_PRESS,NULL,SME_INTERNAL_TRAN)"});
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "int TurnOn").size(), 1u);
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST_F(Handlers, EditToANewActionSwapsTheDeclarationsAndAppendsItsBody) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    ASSERT_TRUE(w.EditHandler("Off", "EV_SWITCH", "EV_SWITCH", "On", "SwitchOn"));
    EXPECT_EQ(HandlerRegion(w), Declaration("LampEntry") + Declaration("SwitchOn"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "int SwitchOn").size(), 1u);
    // The body of the old action remains next to the new one.
    EXPECT_EQ(LinesHolding(w.SourceText(), "int TurnOn").size(), 1u);
}

TEST_F(Handlers, EditOfEventOrDestinationOnlyLeavesTheHeaderAlone) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "TurnOn", "On"));
    const std::string header = w.HeaderText();
    // The undo depth shows that the header was not edited at all; equal text alone would also
    // result from replacing a declaration with itself.
    const size_t headerUndo = w.HeaderDoc().UndoDepth();
    ASSERT_TRUE(w.EditHandler("Off", "EV_SWITCH", "EV_PRESS", "Off", "TurnOn"));
    EXPECT_EQ(w.HeaderText(), header);
    EXPECT_EQ(w.HeaderDoc().UndoDepth(), headerUndo);
    EXPECT_EQ(LinesHolding(Block(w, "Off"), "SME_ON_EVENT"),
              std::vector<std::string>{"\tSME_ON_EVENT(EV_PRESS,TurnOn,Off)"});
}

TEST_F(Handlers, EditWithAMissingOldDeclarationOrAnExistingNewActionWarns) {
    ASSERT_TRUE(w.AddHandler("Off", "EV_SWITCH", "NULL", "On"));
    std::string source = w.SourceText();
    // Replaces the 14 characters of "EV_SWITCH,NULL", so that the event line names an action
    // without a declaration in the header.
    source.replace(source.find("EV_SWITCH,NULL"), 14, "EV_SWITCH,Lost");
    w.SetSource(source);
    // Two things go wrong here: Lost, read from the changed line, has no declaration to remove,
    // and LampEntry already exists. Both are reported in a box and in the pane, but the request
    // still succeeds.
    ASSERT_TRUE(w.EditHandler("Off", "EV_SWITCH", "EV_SWITCH", "On", "LampEntry"));
    const std::string missing =
        "Lamp.h  Error!  int Lost(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent); not found.";
    EXPECT_EQ(w.sink.messages,
              (std::vector{Box(missing), Pane(missing), Box("The action LampEntry already exists."),
                           Pane("Error! The action LampEntry already exists.")}));
    EXPECT_EQ(LinesHolding(w.SourceText(), "int LampEntry").size(), 1u); // its body is not repeated
}

TEST_F(Handlers, ChangeDefaultRewritesOnlyTheLastArgument) {
    // The parent argument has to survive: SME_INVALID_STATE on the root's line, 0 on the line of
    // On.
    ASSERT_TRUE(w.ChangeDefault("Lamp", "On"));
    ASSERT_TRUE(w.AddState("Dim", "On", 3));
    ASSERT_TRUE(w.ChangeDefault("On", "Dim"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "SME_STATE(Lamp,Lamp,"),
              std::vector<std::string>{"\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,On)"});
    EXPECT_EQ(LinesHolding(w.SourceText(), "SME_STATE(Lamp,On,"),
              std::vector<std::string>{"\tSME_STATE(Lamp,On,0,Dim)"});
    // The default -1 is written as given and puts the line back to how it was before Dim became
    // the default.
    ASSERT_TRUE(w.ChangeDefault("On", "-1"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "SME_STATE(Lamp,On,"),
              std::vector<std::string>{"\tSME_STATE(Lamp,On,0,-1)"});
}

TEST_F(Handlers, ChangeDefaultKeepsBlanksBeforeTheLastArgumentAndSkipsLongerNames) {
    // OnLong begins with On, so a search for the bare name could also hit its line, which must
    // stay unchanged.
    ASSERT_TRUE(w.AddState("OnLong", "Lamp", 3));
    std::string source = w.SourceText();
    // The 23 characters are the whole of "SME_STATE(Lamp,On,0,-1)". Blanks up to the last comma
    // survive the change; what follows that comma, including the blank after the closing bracket,
    // is replaced by "X)".
    source.replace(source.find("SME_STATE(Lamp,On,0,-1)"), 23, "SME_STATE( Lamp, On, 0, -1 ) ");
    w.SetSource(source);
    ASSERT_TRUE(w.ChangeDefault("On", "X"));
    EXPECT_EQ(LinesHolding(w.SourceText(), "On,"), (std::vector<std::string>{"\tSME_STATE( Lamp, On, 0,X)"}));
    EXPECT_EQ(LinesHolding(w.SourceText(), "OnLong,"),
              (std::vector<std::string>{"\tSME_STATE(Lamp,OnLong,0,-1)"}));
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
