// The shared line rules of the edit requests.
#include <gtest/gtest.h>

#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/editing_primitives.h"
#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator {
namespace {

// The carriage return at the end goes too, so a line compares equal whichever line end its file
// uses. Blanks inside the brackets do not matter either.
TEST(CompactedText, DropsEveryBlankAndTab) {
    EXPECT_EQ(Compacted(" \t SME_STATE( A , S ,\t0, -1 )  \r"), "SME_STATE(A,S,0,-1)");
    EXPECT_TRUE(IsBlank(" \t "));
    EXPECT_FALSE(IsBlank(" x "));
}

// A prefix matches only if a comma follows it, which keeps S1 from finding the row of S10. Shape
// is a separate question: exactly two more values, then a closing bracket at the very end, so a
// third value or a trailing comment matches but has the wrong shape.
TEST(TreeRowMatch, PrefixMustEndAtAComma) {
    struct Case {
        const char *line;
        const char *prefix;
        bool matches;
        bool rightShape;
    };
    const Case cases[] = {
        {"SME_STATE(A,S1,0,-1)", "SME_STATE(A,S1", true, true},
        {"SME_STATE(A,S10,0,-1)", "SME_STATE(A,S1", false, false},
        {"SME_STATE(A,Ab,0,-1)", "SME_STATE(A,A", false, false},
        {"SME_STATE(A,A,SME_INVALID_STATE,-1)", "SME_STATE(A,A", true, true},
        {"SME_STATE(A,S,0,-1,x)", "SME_STATE(A,S", true, false},
        {"SME_STATE(A,S,0,-1)/*c*/", "SME_STATE(A,S", true, false},
    };
    for (const Case &c : cases) {
        const std::string line = Compacted(c.line);
        const auto rest = RowRest(line, c.prefix);
        EXPECT_EQ(rest.has_value(), c.matches) << c.line;
        // A row that does not match has no rest to look at, so its expected shape is false as
        // well.
        EXPECT_EQ(rest && HasRowShape(*rest), c.rightShape) << c.line;
    }
    // RowRestAtStart also demands that the row begins the line. The rest starts after the comma
    // that ends the prefix: "0,-1)".
    EXPECT_FALSE(RowRestAtStart("x SME_STATE(A,S,0,-1)", "SME_STATE(A,S"));
    EXPECT_EQ(RowRestAtStart("SME_STATE(A,S,0,-1)", "SME_STATE(A,S").value_or(""), "0,-1)");
}

// The region is given by its marker lines, here 1 and 4. Blanks in a handler line are ignored and
// the action comes back without them, "Dim". The event must match whole: "EV" finds neither EV_A
// nor EV_B.
TEST(HandlerLineSearch, FindsTheActionAndRejectsOtherShapes) {
    MemoryTextDocument doc("{{\n\tSME_ON_EVENT(EV_B, Dim , On)\n  SME_ON_EVENT( EV_A,NULL,Off)\n}}");
    const Region block{1, 4};
    const HandlerLine a = FindHandlerLine(doc, block, "EV_A");
    EXPECT_EQ(a.result, HandlerLine::Result::Found);
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.action, "NULL");
    EXPECT_EQ(FindHandlerLine(doc, block, "EV_B").action, "Dim");
    EXPECT_EQ(FindHandlerLine(doc, block, "EV").result, HandlerLine::Result::Missing);

    // Two different wrong shapes: EV_A has a third comma, EV_B has text after its bracket. Only
    // closesAtEnd tells the second kind apart.
    MemoryTextDocument wrong("{{\nSME_ON_EVENT(EV_A,f,On,x)\nSME_ON_EVENT(EV_B,f,On)x\n}}");
    EXPECT_EQ(FindHandlerLine(wrong, {1, 4}, "EV_A").result, HandlerLine::Result::WrongShape);
    const HandlerLine notClosing = FindHandlerLine(wrong, {1, 4}, "EV_B");
    EXPECT_EQ(notClosing.result, HandlerLine::Result::WrongShape);
    EXPECT_FALSE(notClosing.closesAtEnd);
}

TEST(PositionByCount, CountsNonBlankLinesFromTheStartLine) {
    MemoryTextDocument doc("app\n\n  \nfirst\nsecond\n");
    EXPECT_EQ(PositionByCount(doc, 1, 0), 1);
    EXPECT_EQ(PositionByCount(doc, 1, 1), 2); // directly after the start line, blank lines uncounted
    EXPECT_EQ(PositionByCount(doc, 1, 2), 5);
    EXPECT_EQ(PositionByCount(doc, 1, 3), 6);
    EXPECT_FALSE(PositionByCount(doc, 1, 4));
}

TEST(Declarations, SpanLinesAndDeleteFromTheEndOfThePreviousOne) {
    const std::string text = "/*{{H*/\n"
                             "int first(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"
                             "int second(struct SME_APP_T *pApp,\n"
                             "\tstruct SME_EVENT_T *pEvent);\n"
                             "  int third(void); int fourth(void);\n"
                             "/*}}H*/\n";
    MemoryTextDocument doc(text);
    const std::vector<Declaration> declarations = ParseDeclarations(doc, {1, 6});
    ASSERT_EQ(declarations.size(), 4u);
    EXPECT_EQ(declarations[0].name, "first");
    EXPECT_EQ(declarations[1].name, "second");
    EXPECT_EQ(declarations[2].name, "third");
    EXPECT_EQ(declarations[3].name, "fourth");
    EXPECT_EQ(declarations[1].end.line, 4);
    EXPECT_EQ(declarations[3].start.line, 5);

    // The range of second starts where first ends, so the line break between them goes too and no
    // empty line is left.
    ASSERT_TRUE(DeleteRange(doc, declarations[1].start, declarations[1].end));
    EXPECT_EQ(doc.Text(), "/*{{H*/\nint first(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"
                          "  int third(void); int fourth(void);\n/*}}H*/\n");
    // A new document, because the parsed positions belong to the original text and the deletion
    // above has shifted the lines.
    MemoryTextDocument again(text);
    ASSERT_TRUE(DeleteRange(again, declarations[0].start, declarations[0].end));
    EXPECT_TRUE(again.Text().starts_with("/*{{H*/\n\nint second")); // the first leaves its line empty
}

// A moved run leaves empty lines where it stood, so the lines between the old and the new place
// can still be found by simple counting. Removing the blanks is a separate last step.
TEST(MoveRun, KeepsLineNumbersUntilBlankLinesGo) {
    MemoryTextDocument doc("open\na\nb\nc\nx\ny\nclose\n");
    ASSERT_TRUE(MoveRunOfLines(doc, 5, 6, 2)); // x and y in front of a
    EXPECT_EQ(doc.Text(), "open\nx\ny\na\nb\nc\n\n\nclose\n");
    // The closing line was 7 and the two inserted lines push it to 9; the lines left empty still
    // count.
    ASSERT_TRUE(RemoveBlankLines(doc, 1, 7 + 2));
    EXPECT_EQ(doc.Text(), "open\nx\ny\na\nb\nc\nclose\n");

    MemoryTextDocument three("open\na\nb\nc\nx\nclose\n");
    ASSERT_TRUE(MoveRunOfLines(three, 2, 4, 6)); // a, b and c to the end
    EXPECT_EQ(three.Text(), "open\n\n\n\nx\na\nb\nc\nclose\n");
    EXPECT_EQ(WholeLineText(three, 5), "x"); // x still stands on the line it stood on
    ASSERT_TRUE(RemoveBlankLines(three, 1, 6 + 3));
    EXPECT_EQ(three.Text(), "open\nx\na\nb\nc\nclose\n");
}

TEST(RemoveBlankLines, TakesUsersBlankLinesAndTheirBlanks) {
    MemoryTextDocument doc("open\n\ta\n \t\n\nb\nclose\nafter\n\n");
    ASSERT_TRUE(RemoveBlankLines(doc, 1, 6));
    EXPECT_EQ(doc.Text(), "open\n\ta\nb\nclose\nafter\n\n");
}

TEST(RunEnd, StaysBeforeTheLimit) {
    MemoryTextDocument doc("K1\n\nK2\nK3\nend K\n");
    EXPECT_EQ(RunEnd(doc, 1, 2, "K", 5), 3);
    EXPECT_EQ(RunEnd(doc, 1, 3, "K", 5), 4);
    EXPECT_FALSE(RunEnd(doc, 1, 4, "K", 5));
    EXPECT_FALSE(RunEnd(doc, 1, 0, "K", 5));
}

} // namespace
} // namespace velmora::lumbrix::generator
