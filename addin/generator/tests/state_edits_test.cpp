// Adding, deleting and moving states in an application's two open documents.
#include <gtest/gtest.h>

#include "app_workspace.h"

namespace velmora::lumbrix::generator::testing {
namespace {

// The generated lists sit between marker comments that carry the application's name, so
// Declarations() and Rows() below work only on a workspace whose application is Lamp.
const std::string kDeclOpen = "/*{{SME_STATE_DECLARE(Lamp)*/", kDeclClose = "/*}}SME_STATE_DECLARE*/";
const std::string kTreeOpen = "/*{{SME_STATE_TREE_DEF(Lamp)*/", kTreeClose = "/*}}SME_STATE_TREE_DEF*/";

std::string Declarations(AppWorkspace &w) {
    return Between(w.HeaderText(), kDeclOpen, kDeclClose);
}
std::string Rows(AppWorkspace &w) {
    return Between(w.SourceText(), kTreeOpen, kTreeClose);
}

// The fourth argument ends up in the parent's row, not the new one: Lamp's last field becomes Off,
// while the new row ends in -1.
TEST(AddState, WritesDeclarationRowBlockAndBodies) {
    AppWorkspace w;
    ASSERT_TRUE(w.AddState("Off", "Lamp", 1, "Off", "OffEntry", "OffExit"));
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_EQ(Declarations(w),
              "\tSME_STATE_DECLARE(Lamp)\n\tSME_STATE_DECLARE(Off)\n\tSME_MAX_STATE(Lamp)\n");
    // A row holds application, state, parent and default child. A state directly under the
    // application has 0 as its parent, and -1 stands for no default.
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,Off)\n\tSME_STATE(Lamp,Off,0,-1)\n");
    // The new declarations follow the ones already there, entry before exit.
    EXPECT_EQ(Between(w.HeaderText(), "/*{{SME_BEGIN_EVENT_HANDLER(Lamp)*/", "/*}}SME_END_EVENT_HANDLER*/"),
              "int LampEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"
              "int OffEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"
              "int OffExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n");
    // The searched text runs from the end of the preceding block to the separator, so one match
    // proves the block's place, its content and the single blank line on either side.
    EXPECT_NE(
        w.SourceText().find("SME_END_STATE_DEF\n\n"
                            "SME_BEGIN_STATE_DEF(Lamp,Off)\n\t/*{{SME_STATE_DEF(Lamp,Off)*/\n"
                            "SME_STATE_ENTRY_FUNC(OffEntry)\nSME_STATE_EXIT_FUNC(OffExit)\n"
                            "/*}}SME_STATE_DEF*/\nSME_END_STATE_DEF\n\n/*{{SME_STATE_RAMULO_SEPARATOR}}*/"),
        std::string::npos);
    // Bodies go to the very end of the source, entry before exit; anything written after them
    // would fail this check.
    EXPECT_TRUE(w.SourceText().ends_with(
        "\nint OffEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)\n{\nreturn 0;\n}\n\n"
        "\nint OffExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)\n{\nreturn 0;\n}\n\n"));
}

TEST(AddState, KeepsTheDocumentsWindowsLineEnds) {
    AppWorkspace w;
    auto crlf = [](std::string text) {
        // The insert pushes the line feed to at + 1, so the search resumes at at + 2; from at + 1
        // it would find the same line feed for ever. "a\nb\n" has its first at 1, becomes
        // "a\r\nb\n", and the search goes on from 3.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
            text.insert(at, "\r");
        return text;
    };
    w.SetHeader(crlf(w.HeaderText()));
    w.SetSource(crlf(w.SourceText()));
    ASSERT_TRUE(w.AddState("Off", "Lamp", 1, "Off", "OffEntry", "NULL"));
    // A handler is added too, so that the line ends written by a second kind of edit are checked
    // along with those of the new state.
    ASSERT_TRUE(w.AddHandler("Off", "EV_GO", "Go", ""));
    for (const std::string &text : {w.HeaderText(), w.SourceText()}) {
        // Looks at every line feed in the whole document, old text and new alike; the first bare
        // one ends the test and prints the text up to it.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_EQ(text[at - 1], '\r') << text.substr(0, at);
    }
    EXPECT_NE(w.SourceText().find("\tSME_STATE(Lamp,Off,0,-1)\r\n"), std::string::npos);
}

// A state without entry and exit appends no body, so there is no body to put the caret in; the
// request has made its changes and answers 1.
TEST(AddState, WithoutFunctionsAnswersOneAndAppendsNothing) {
    // Lamp has no functions of its own here, so the source ends with the application macro and an
    // appended body would show at once.
    AppWorkspace w("Lamp", "NULL", "NULL");
    const std::string before = w.SourceText();
    ASSERT_TRUE(w.AddState("Off", "Lamp", 1));
    EXPECT_TRUE(w.SourceText().ends_with("SME_APPLICATION_DEF(Lamp, \"Lamp\")\n\n"));
    // The source must still differ from the copy taken before, since the row and the definition
    // block were added.
    EXPECT_NE(w.SourceText(), before);
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST(AddState, CountsOnlyNonBlankLinesFromTheApplicationsOwnLine) {
    AppWorkspace w;
    ASSERT_TRUE(w.AddState("A", "Lamp", 1));
    std::string header = w.HeaderText(), source = w.SourceText();
    // The header gets an empty line and one of two spaces, the source two empty lines, each time
    // right in front of A.
    header.insert(header.find("\tSME_STATE_DECLARE(A)"), "\n  \n");
    source.insert(source.find("\tSME_STATE(Lamp,A,"), "\n\n");
    w.SetHeader(header);
    w.SetSource(source);
    ASSERT_TRUE(w.AddState("B", "Lamp", 1));
    // Position 1 is the place directly below Lamp's own line: B lands above the blank lines, which
    // stay in front of A.
    EXPECT_EQ(Declarations(w), "\tSME_STATE_DECLARE(Lamp)\n\tSME_STATE_DECLARE(B)\n\n  \n"
                               "\tSME_STATE_DECLARE(A)\n\tSME_MAX_STATE(Lamp)\n");
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,-1)\n\tSME_STATE(Lamp,B,0,-1)\n\n\n"
                       "\tSME_STATE(Lamp,A,0,-1)\n");
}

TEST(AddState, ParentsDefaultAndParentField) {
    AppWorkspace w;
    ASSERT_TRUE(w.AddState("On", "Lamp", 1, "On"));
    ASSERT_TRUE(w.AddState("Dim", "On", 2, "Dim"));
    ASSERT_TRUE(w.AddState("Bright", "On", 3, "Dim")); // On names a default already: that field stays
    ASSERT_TRUE(w.AddState("Low", "lamp", 4));         // the add compares the parent case-sensitively
    // Adding On turns Lamp's -1 into On, and adding Dim turns On's -1 into Dim. Low's parent
    // "lamp" does not match the application's name, so it is written out instead of becoming 0.
    EXPECT_EQ(Rows(w),
              "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,On)\n\tSME_STATE(Lamp,On,0,Dim)\n"
              "\tSME_STATE(Lamp,Dim,On,-1)\n\tSME_STATE(Lamp,Bright,On,-1)\n\tSME_STATE(Lamp,Low,lamp,-1)\n");
}

TEST(AddState, ParentRowWithBlanksIsFoundAndRewrittenWithoutThem) {
    AppWorkspace w;
    ASSERT_TRUE(w.AddState("On", "Lamp", 1));
    std::string source = w.SourceText();
    // 23 is the length of the row text searched for; a different name or field here needs a new
    // count.
    source.replace(source.find("SME_STATE(Lamp,On,0,-1)"), 23, "SME_STATE( Lamp, On, 0, -1 )");
    w.SetSource(source);
    ASSERT_TRUE(w.AddState("Dim", "On", 2, "Dim"));
    // Filling in the default writes the whole parent row anew, so its blanks go. MoveState
    // differs: it keeps the blanks of the fields it leaves alone.
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,-1)\n\tSME_STATE(Lamp,On,0,Dim)\n"
                       "\tSME_STATE(Lamp,Dim,On,-1)\n");
}

// Lamp
//   A        B's subtree is B, B1 and B1a
//   B
//     B1
//       B1a
//   C
AppWorkspace TreeOfFive() {
    // Positions 1 to 5 put the rows in depth-first order, which makes each subtree one unbroken
    // run of lines; the move tests rely on that. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    AppWorkspace w;
    EXPECT_TRUE(w.AddState("A", "Lamp", 1, "A"));
    EXPECT_TRUE(w.AddState("B", "Lamp", 2));
    EXPECT_TRUE(w.AddState("B1", "B", 3, "B1", "B1Entry"));
    EXPECT_TRUE(w.AddState("B1a", "B1", 4, "", "NULL", "B1aExit"));
    EXPECT_TRUE(w.AddState("C", "Lamp", 5));
    return w;
}

TEST(DeleteStates, RemovesRowsBlocksDeclarationsAndFunctionsOfTheList) {
    AppWorkspace w = TreeOfFive();
    // Drops whatever building the tree reported, so that the check below sees the deletion's
    // messages alone.
    w.sink.messages.clear();
    // The subtree is listed out of table order on purpose: the result must not depend on the order
    // of the names.
    ASSERT_TRUE(w.DeleteStates({"B1a", "B", "B1"}, {"B1Entry", "B1aExit"}, "Lamp"));
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_EQ(Declarations(w), "\tSME_STATE_DECLARE(Lamp)\n\tSME_STATE_DECLARE(A)\n\tSME_STATE_DECLARE(C)\n"
                               "\tSME_MAX_STATE(Lamp)\n");
    // Lamp keeps A as its default, because A is not among the deleted states.
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,A)\n\tSME_STATE(Lamp,A,0,-1)\n"
                       "\tSME_STATE(Lamp,C,0,-1)\n");
    EXPECT_EQ(LinesHolding(w.SourceText(), "SME_BEGIN_STATE_DEF"),
              (std::vector<std::string>{"SME_BEGIN_STATE_DEF(Lamp,Lamp)", "SME_BEGIN_STATE_DEF(Lamp,A)",
                                        "SME_BEGIN_STATE_DEF(Lamp,C)"}));
    EXPECT_EQ(Between(w.HeaderText(), "/*{{SME_BEGIN_EVENT_HANDLER(Lamp)*/", "/*}}SME_END_EVENT_HANDLER*/"),
              "int LampEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n");
    // Blocks go with the blank line before them: one blank line still parts the blocks.
    EXPECT_NE(w.SourceText().find("SME_END_STATE_DEF\n\nSME_BEGIN_STATE_DEF(Lamp,C)"), std::string::npos);
    EXPECT_NE(w.SourceText().find("SME_END_STATE_DEF\n\n/*{{SME_STATE_RAMULO_SEPARATOR}}*/"),
              std::string::npos);
    // Bodies stay.
    EXPECT_EQ(LinesHolding(w.SourceText(), "int B1Entry").size(), 1u);
}

// The declarations stand in the order a, b, c, b. Deleting a and b takes the first two, and the
// second b survives for state B, which still names it.
TEST(DeleteStates, EachFunctionLosesItsFirstDeclarationOnly) {
    AppWorkspace w("Lamp", "NULL", "NULL");
    ASSERT_TRUE(w.AddState("A", "Lamp", 1, "A", "a", "b"));
    ASSERT_TRUE(w.AddState("B", "Lamp", 2, "", "c", "b")); // b declared a second time
    ASSERT_TRUE(w.DeleteStates({"A"}, {"a", "b"}, "Lamp"));
    EXPECT_EQ(Between(w.HeaderText(), "/*{{SME_BEGIN_EVENT_HANDLER(Lamp)*/", "/*}}SME_END_EVENT_HANDLER*/"),
              "\nint c(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"
              "int b(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n");
}

// The user moved the tree table above the definition blocks: the blocks below move up as rows go.
TEST(DeleteStates, TreeTableAboveTheBlocks) {
    AppWorkspace w = TreeOfFive();
    std::string source = w.SourceText();
    const size_t treeStart = source.find("SME_BEGIN_STATE_TREE_DEF");
    // 24 is the length of the end macro plus its two line feeds, so the table is cut out together
    // with the blank line after it.
    const size_t treeEnd = source.find("SME_END_STATE_TREE_DEF\n\n") + 24;
    const std::string tree = source.substr(treeStart, treeEnd - treeStart);
    source.erase(treeStart, treeEnd - treeStart);
    // The place is looked up only after the erase, which shifts the text behind the cut; an offset
    // taken earlier could be wrong.
    source.insert(source.find("SME_BEGIN_STATE_DEF(Lamp,Lamp)"), tree);
    w.SetSource(source);
    // Each row removed shifts the blocks below it, so a block offset found before the rows went
    // would point at the wrong text.
    ASSERT_TRUE(w.DeleteStates({"B1a", "B", "B1"}, {}, "Lamp"));
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,A)\n\tSME_STATE(Lamp,A,0,-1)\n"
                       "\tSME_STATE(Lamp,C,0,-1)\n");
    EXPECT_EQ(LinesHolding(w.SourceText(), "SME_BEGIN_STATE_DEF"),
              (std::vector<std::string>{"SME_BEGIN_STATE_DEF(Lamp,Lamp)", "SME_BEGIN_STATE_DEF(Lamp,A)",
                                        "SME_BEGIN_STATE_DEF(Lamp,C)"}));
    EXPECT_NE(w.SourceText().find("SME_END_STATE_DEF\n\nSME_BEGIN_STATE_DEF(Lamp,C)\n"), std::string::npos);
}

TEST(DeleteStates, StateWithoutBlockIsWarnedAboutAndTheRestGoes) {
    AppWorkspace w = TreeOfFive();
    std::string source = w.SourceText();
    // Replaces the 27 characters of the opening marker only. The SME_BEGIN_STATE_DEF line stays,
    // yet the block can no longer be found by its marker.
    source.replace(source.find("/*{{SME_STATE_DEF(Lamp,C)*/"), 27, "/* C's block lost its marker */");
    w.SetSource(source);
    w.sink.messages.clear();
    // C comes first, so its missing block must not keep A from being deleted.
    ASSERT_TRUE(w.DeleteStates({"C", "A"}, {}, "Lamp"));
    EXPECT_EQ(w.sink.messages,
              std::vector{Pane("Lamp.cpp\t\tWarning: macro expansion /*{{SME_STATE_DEF(Lamp,C) not found")});
    // C loses its row although its block stays behind in the source.
    EXPECT_TRUE(LinesHolding(Rows(w), "Lamp,C,").empty());
    EXPECT_TRUE(LinesHolding(w.SourceText(), "SME_BEGIN_STATE_DEF(Lamp,A)").empty());
    EXPECT_EQ(LinesHolding(w.SourceText(), "SME_BEGIN_STATE_DEF(Lamp,C)").size(), 1u);
}

TEST(MoveState, RunGoesInFrontOfTheSiblingWithItsNewParent) {
    AppWorkspace w = TreeOfFive();
    // The last argument is the number of lines in the run, 3 for B with its two descendants. They
    // already stand before C, so the order stays and only B's parent changes, from 0 to A; B1 and
    // B1a keep theirs.
    ASSERT_TRUE(w.MoveState("B", "A", std::string("C"), 3)); // B, B1, B1a under A, before C
    EXPECT_EQ(Declarations(w), "\tSME_STATE_DECLARE(Lamp)\n\tSME_STATE_DECLARE(A)\n\tSME_STATE_DECLARE(B)\n"
                               "\tSME_STATE_DECLARE(B1)\n\tSME_STATE_DECLARE(B1a)\n\tSME_STATE_DECLARE(C)\n"
                               "\tSME_MAX_STATE(Lamp)\n");
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,A)\n\tSME_STATE(Lamp,A,0,-1)\n"
                       "\tSME_STATE(Lamp,B,A,B1)\n\tSME_STATE(Lamp,B1,B,-1)\n\tSME_STATE(Lamp,B1a,B1,-1)\n"
                       "\tSME_STATE(Lamp,C,0,-1)\n");

    // C has no descendants, so its run is 1 line; it now passes the three lines of B's subtree.
    ASSERT_TRUE(w.MoveState("C", "A", std::string("B"), 1)); // upwards
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,A)\n\tSME_STATE(Lamp,A,0,-1)\n"
                       "\tSME_STATE(Lamp,C,A,-1)\n\tSME_STATE(Lamp,B,A,B1)\n\tSME_STATE(Lamp,B1,B,-1)\n"
                       "\tSME_STATE(Lamp,B1a,B1,-1)\n");
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST(MoveState, WithoutSiblingGoesToTheEndAndLeavesNoBlankLine) {
    AppWorkspace w = TreeOfFive();
    std::string header = w.HeaderText(), source = w.SourceText();
    header.insert(header.find("\tSME_STATE_DECLARE(C)"), "\n \n");
    // This blank line holds a tab; those in the header are empty or hold one space. None lies next
    // to A, yet none may be left after the move.
    source.insert(source.find("\tSME_STATE(Lamp,C,"), "\t\n");
    w.SetHeader(header);
    w.SetSource(source);
    ASSERT_TRUE(w.MoveState("A", "Lamp", std::nullopt, 1));
    // The end of the list is in front of SME_MAX_STATE, which must remain the last line.
    EXPECT_EQ(Declarations(w), "\tSME_STATE_DECLARE(Lamp)\n\tSME_STATE_DECLARE(B)\n\tSME_STATE_DECLARE(B1)\n"
                               "\tSME_STATE_DECLARE(B1a)\n\tSME_STATE_DECLARE(C)\n\tSME_STATE_DECLARE(A)\n"
                               "\tSME_MAX_STATE(Lamp)\n");
    // Lamp's default is still A although A is now the last row: the field goes by name, not by
    // position.
    EXPECT_EQ(Rows(w), "\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,A)\n\tSME_STATE(Lamp,B,0,B1)\n"
                       "\tSME_STATE(Lamp,B1,B,-1)\n\tSME_STATE(Lamp,B1a,B1,-1)\n\tSME_STATE(Lamp,C,0,-1)\n"
                       "\tSME_STATE(Lamp,A,0,-1)\n");
}

TEST(MoveState, ParentFieldKeepsTheRowsBlanks) {
    AppWorkspace w = TreeOfFive();
    std::string source = w.SourceText();
    source.replace(source.find("SME_STATE(Lamp,C,0,-1)"), 22, "SME_STATE(Lamp, C, 0, -1)");
    w.SetSource(source);
    ASSERT_TRUE(w.MoveState("C", "B", std::nullopt, 1));
    // Only the parent field is replaced, along with the blank before it: " 0" becomes "B", while "
    // C" and " -1" keep theirs.
    EXPECT_EQ(LinesHolding(Rows(w), "C,"), std::vector<std::string>{"\tSME_STATE(Lamp, C,B, -1)"});
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
