// The editor operations that the source generator edits through, on awkward text: tabs,
// blank and all-blank lines, a last line without a line break, "\r\n" files.

#include <gtest/gtest.h>

#include <QTextBlock>
#include <functional>

#include "ide_fixture.h"

namespace velmora::ide::testing {
namespace {

// Line 2 is indented with a tab and two blanks and holds a tab inside; line 4 holds only
// blanks; line 5 has no line break.
const QByteArray kAwkward = "first\n"
                            "\t  indented\tx\n"
                            "\n"
                            "  \t \n"
                            "last";

struct Caret {
    int line;
    int column;
    bool operator==(const Caret &) const = default;
};

void PrintTo(const Caret &c, std::ostream *os) {
    *os << "line " << c.line << " column " << c.column;
}

Caret CaretOf(const TextSelection &s) {
    return {s.CurrentLine(), s.CurrentColumn()};
}
Caret AnchorOf(const TextSelection &s) {
    return {s.AnchorLine(), s.AnchorColumn()};
}

// The buffer's text read block by block, as the editor holds it.
std::string BufferText(Document &d) {
    QString text;
    for (QTextBlock block = d.TextDocument().begin(); block.isValid(); block = block.next())
        text += (block == d.TextDocument().begin() ? QString() : QStringLiteral("\n")) + block.text();
    return text.toStdString();
}

using TextSelectionTest = IdeFixture;

TEST_F(TextSelectionTest, ColumnsCountATabAsOneAndTheLineEndIsLengthPlusOne) {
    TextSelection &s = Open(kAwkward).Selection();
    EXPECT_EQ(CaretOf(s), (Caret{1, 1}));
    ASSERT_TRUE(s.MoveTo(2, 2));
    EXPECT_EQ(CaretOf(s), (Caret{2, 2}));
    ASSERT_TRUE(s.EndOfLine());
    EXPECT_EQ(CaretOf(s), (Caret{2, 14})); // "\t  indented\tx" is 13 characters
    EXPECT_TRUE(s.MoveTo(3, 1));           // an empty line has column 1
    EXPECT_TRUE(s.MoveTo(5, 5));           // the end of the last line
}

TEST_F(TextSelectionTest, MoveOutsideTheDocumentFailsAndKeepsTheSelection) {
    TextSelection &s = Open(kAwkward).Selection();
    ASSERT_TRUE(s.SelectWholeLine(1));
    const Caret cases[] = {{0, 1}, {6, 1}, {1, 0}, {1, 7}, {3, 2}, {5, 6}, {-1, -1}};
    for (const Caret &target : cases) {
        EXPECT_FALSE(s.MoveTo(target.line, target.column)) << target.line << ":" << target.column;
        EXPECT_FALSE(s.MoveTo(target.line, target.column, true));
        EXPECT_EQ(s.Text(), "first");
    }
}

TEST_F(TextSelectionTest, MoveToExtendsFromTheAnchor) {
    TextSelection &s = Open(kAwkward).Selection();
    ASSERT_TRUE(s.MoveTo(1, 3));
    ASSERT_TRUE(s.MoveTo(2, 5, true));
    EXPECT_EQ(s.Text(), "rst\n\t  i");
    EXPECT_EQ(AnchorOf(s), (Caret{1, 3}));
    ASSERT_TRUE(s.MoveTo(1, 1, true)); // backwards past the anchor
    EXPECT_EQ(s.Text(), "fi");
    ASSERT_TRUE(s.MoveTo(2, 1)); // the plain form collapses
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(TextSelectionTest, FindsSelectTheOccurrenceWithTheCaretAtItsEnd) {
    TextSelection &s = Open("ab ab\nxx ab\nlast ab").Selection();
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.FindFromStart("ab")); // from the start, whatever the caret
    EXPECT_EQ(AnchorOf(s), (Caret{1, 1}));
    EXPECT_EQ(CaretOf(s), (Caret{1, 3}));
    ASSERT_TRUE(s.FindForward("ab")); // the next one, not the selected one
    EXPECT_EQ(AnchorOf(s), (Caret{1, 4}));
    ASSERT_TRUE(s.FindForward("ab"));
    EXPECT_EQ(AnchorOf(s), (Caret{2, 4}));
    ASSERT_TRUE(s.FindForward("ab")); // text at the very end of the document
    EXPECT_EQ(CaretOf(s), (Caret{3, 8}));
    EXPECT_FALSE(s.FindForward("ab"));
    EXPECT_EQ(AnchorOf(s), (Caret{3, 6})); // a miss keeps the selection
    ASSERT_TRUE(s.FindBackward("ab"));     // the one before the selection
    EXPECT_EQ(AnchorOf(s), (Caret{2, 4}));
    ASSERT_TRUE(s.FindBackward("ab"));
    ASSERT_TRUE(s.FindBackward("ab"));
    EXPECT_EQ(AnchorOf(s), (Caret{1, 1}));
    EXPECT_FALSE(s.FindBackward("ab"));
    EXPECT_FALSE(s.FindFromStart("AB")); // case counts
    EXPECT_FALSE(s.FindFromStart(""));
}

TEST_F(TextSelectionTest, FindBackwardFromACaretInsideAWordSkipsThatWord) {
    TextSelection &s = Open("SME_BEGIN\nSME_BEGIN x").Selection();
    ASSERT_TRUE(s.MoveTo(2, 4));
    ASSERT_TRUE(s.FindBackward("SME_BEGIN"));
    EXPECT_EQ(AnchorOf(s), (Caret{1, 1}));
}

TEST_F(TextSelectionTest, FindForwardStartsAtTheCaretWhereverTheAnchorIs) {
    TextSelection &s = Open("ab ab").Selection();
    ASSERT_TRUE(s.MoveTo(1, 6));
    ASSERT_TRUE(s.MoveTo(1, 1, true)); // the caret before the anchor
    ASSERT_TRUE(s.FindForward("ab"));
    EXPECT_EQ(AnchorOf(s), (Caret{1, 1}));
}

TEST_F(TextSelectionTest, FindSpansLineBreaks) {
    TextSelection &s = Open("one\r\ntwo\r\n", "crlf.c").Selection();
    ASSERT_TRUE(s.FindFromStart("one\r\ntwo"));
    EXPECT_EQ(s.Text(), "one\ntwo");
    EXPECT_EQ(CaretOf(s), (Caret{2, 4}));
}

// A search runs on a copy of the text kept between changes; every kind of change must be seen,
// also one that leaves the length alone inside an open undo context, and one made on the buffer
// itself rather than through the selection.
TEST_F(TextSelectionTest, SearchesSeeEveryChangeOfTheText) {
    Document &d = Open("old one\nold two\n");
    TextSelection &s = d.Selection();
    const auto lineOfFirst = [&](std::string_view text) {
        return s.FindFromStart(text) ? s.AnchorLine() : 0;
    };
    ASSERT_EQ(lineOfFirst("old"), 1);

    ASSERT_TRUE(ide_.GetUndoContext().Open("step"));
    ASSERT_TRUE(s.FindFromStart("old") && s.Replace("new")); // same length, same undo step
    EXPECT_EQ(lineOfFirst("old"), 2);
    EXPECT_EQ(lineOfFirst("new"), 1);
    ASSERT_TRUE(s.FindFromStart("two") && s.Replace("owt")); // the buffer's revision stays in a step
    EXPECT_EQ(lineOfFirst("owt"), 2);
    ASSERT_TRUE(s.SelectWholeLine(2) && s.DeleteSelection());
    EXPECT_EQ(lineOfFirst("old"), 0);
    EXPECT_EQ(lineOfFirst("one\n\n"), 1);
    ASSERT_TRUE(s.MoveTo(2, 1) && s.Backspace());
    EXPECT_EQ(lineOfFirst("one\n\n"), 0);
    ide_.GetUndoContext().Close();

    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(lineOfFirst("old two"), 2); // the whole step goes
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(lineOfFirst("old"), 0);

    QTextCursor typing(&d.TextDocument()); // a view's own cursor
    typing.insertText("typed ");
    EXPECT_EQ(lineOfFirst("typed new"), 1);

    ASSERT_TRUE(d.Undo() && d.Undo() && d.Save());
    WriteFile("file.c", "disk one\n");
    ASSERT_EQ(ide_.GetItemOperations().OpenFile(d.FullName()), &d);
    EXPECT_EQ(lineOfFirst("disk"), 1);
    EXPECT_EQ(lineOfFirst("old"), 0);

    d.Close();
    EXPECT_FALSE(s.FindFromStart("disk"));
}

// A line selection is only noted until an operation needs the cursor. Every operation after one
// must act exactly as after the same selection made by moving the caret.
TEST_F(TextSelectionTest, EveryOperationAfterALineSelectionActsAsAfterTheSameSelectionMadeByMoves) {
    using Operation = std::function<bool(Document &)>;
    const auto sel = [](Document &d) -> TextSelection & { return d.Selection(); };
    const struct {
        const char *name;
        Operation operation;
    } operations[] = {
        {"nothing", [](Document &) { return true; }},
        {"extend", [&](Document &d) { return sel(d).MoveTo(1, 2, true); }},
        {"move", [&](Document &d) { return sel(d).MoveTo(1, 2); }},
        {"end of line", [&](Document &d) { return sel(d).EndOfLine(true); }},
        {"start of line", [&](Document &d) { return sel(d).StartOfLine(LineStart::FirstText, true); }},
        {"end of document", [&](Document &d) { return sel(d).EndOfDocument(true); }},
        {"collapse", [&](Document &d) { return sel(d).Collapse(); }},
        {"find forward", [&](Document &d) { return sel(d).FindForward("x"); }},
        {"find backward", [&](Document &d) { return sel(d).FindBackward("i"); }},
        {"missed find", [&](Document &d) { return !sel(d).FindForward("absent"); }},
        {"replace", [&](Document &d) { return sel(d).Replace("new"); }},
        {"new line", [&](Document &d) { return sel(d).NewLine(); }},
        {"replace by lines", [&](Document &d) { return sel(d).Replace("a\r\nb\rc\n\td"); }},
        {"indent", [&](Document &d) { return sel(d).Indent(); }},
        {"delete", [&](Document &d) { return sel(d).DeleteSelection(); }},
        {"delete line", [&](Document &d) { return sel(d).DeleteLine(); }},
        {"backspace", [&](Document &d) { return sel(d).Backspace(); }},
        {"cut", [&](Document &d) { return sel(d).Cut() && sel(d).MoveTo(1, 1) && sel(d).Paste(); }},
        {"undo",
         [&](Document &d) {
             return sel(d).MoveTo(1, 1) && sel(d).Replace("u") && sel(d).SelectWholeLine(2) && d.Undo();
         }},
        {"undo step",
         [&](Document &d) {
             const bool opened = ide_.GetUndoContext().Open("step");
             const bool edited = sel(d).Replace("in step") && sel(d).SelectLineText(4);
             return opened && edited && ide_.GetUndoContext().Close();
         }},
    };
    const struct {
        const char *name;
        int line;
        bool lineTextOnly;
    } selections[] = {{"whole line 2", 2, false},
                      {"text of line 2", 2, true},
                      {"blank line 3", 3, false},
                      {"blanks of line 4", 4, true},
                      {"last line", 5, false}};
    for (const auto &selection : selections) {
        for (const auto &operation : operations) {
            SCOPED_TRACE(std::string(selection.name) + ", then " + operation.name);
            Document &noted = Open(kAwkward, "noted.c");
            Document &moved = Open(kAwkward, "moved.c");
            ASSERT_TRUE(selection.lineTextOnly ? noted.Selection().SelectLineText(selection.line)
                                               : noted.Selection().SelectWholeLine(selection.line));
            const QTextBlock block = moved.TextDocument().findBlockByNumber(selection.line - 1);
            const int firstColumn = selection.lineTextOnly ? noted.Selection().AnchorColumn() : 1;
            ASSERT_TRUE(moved.Selection().MoveTo(selection.line, firstColumn) &&
                        moved.Selection().MoveTo(selection.line, block.length(), true));
            ASSERT_EQ(noted.Text(), moved.Text()); // both keep their text from here on
            EXPECT_EQ(operation.operation(noted), operation.operation(moved));
            EXPECT_EQ(noted.Text(), moved.Text());
            EXPECT_EQ(noted.Text(), BufferText(noted)); // the text kept for searches followed the edit
            EXPECT_EQ(noted.Selection().Text(), moved.Selection().Text());
            EXPECT_EQ(CaretOf(noted.Selection()), CaretOf(moved.Selection()));
            EXPECT_EQ(AnchorOf(noted.Selection()), AnchorOf(moved.Selection()));
            EXPECT_EQ(noted.Selection().IsEmpty(), moved.Selection().IsEmpty());
            noted.Close();
            moved.Close();
        }
    }
}

TEST_F(TextSelectionTest, ALineSelectedLastInAnUndoStepStaysSelectedWhenTheStepEnds) {
    TextSelection &s = Open(kAwkward).Selection();
    ASSERT_TRUE(ide_.GetUndoContext().Open("step"));
    ASSERT_TRUE(s.MoveTo(1, 1) && s.Replace("the "));
    ASSERT_TRUE(s.SelectLineText(2));
    ASSERT_TRUE(ide_.GetUndoContext().Close());
    EXPECT_EQ(s.Text(), "indented\tx");
    EXPECT_EQ(AnchorOf(s), (Caret{2, 4}));
    EXPECT_EQ(CaretOf(s), (Caret{2, 14}));
}

TEST_F(TextSelectionTest, StartOfLineGoesToTheFirstTextOrColumnOne) {
    TextSelection &s = Open(kAwkward).Selection();
    struct Case {
        int line;
        LineStart where;
        int column;
    } cases[] = {
        {2, LineStart::FirstText, 4}, {2, LineStart::FirstColumn, 1}, {1, LineStart::FirstText, 1},
        {3, LineStart::FirstText, 1}, {4, LineStart::FirstText, 1},   {4, LineStart::FirstColumn, 1},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(s.MoveTo(c.line, 1));
        ASSERT_TRUE(s.EndOfLine());
        ASSERT_TRUE(s.StartOfLine(c.where));
        EXPECT_EQ(CaretOf(s), (Caret{c.line, c.column})) << "line " << c.line;
        EXPECT_TRUE(s.IsEmpty());
    }
}

TEST_F(TextSelectionTest, EndOfDocumentIsTheEndOfTheLastLine) {
    TextSelection &withoutBreak = Open(kAwkward).Selection();
    ASSERT_TRUE(withoutBreak.EndOfDocument());
    EXPECT_EQ(CaretOf(withoutBreak), (Caret{5, 5}));

    // A text that ends with a line break has an empty last line.
    TextSelection &withBreak = Open("a\nb\n", "b.c").Selection();
    ASSERT_TRUE(withBreak.EndOfDocument());
    EXPECT_EQ(CaretOf(withBreak), (Caret{3, 1}));
}

TEST_F(TextSelectionTest, SelectLineTextLeavesOutTheIndentationAndSelectWholeLineKeepsIt) {
    TextSelection &s = Open(kAwkward).Selection();
    struct Case {
        int line;
        const char *lineText;
        const char *wholeLine;
    } cases[] = {
        {1, "first", "first"}, {2, "indented\tx", "\t  indented\tx"}, {3, "", ""}, {4, "  \t ", "  \t "},
        {5, "last", "last"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(s.SelectLineText(c.line));
        EXPECT_EQ(s.Text(), c.lineText) << "line " << c.line;
        EXPECT_EQ(s.CurrentLine(), c.line);
        ASSERT_TRUE(s.SelectWholeLine(c.line));
        EXPECT_EQ(s.Text(), c.wholeLine) << "line " << c.line;
        EXPECT_EQ(AnchorOf(s), (Caret{c.line, 1}));
    }
    EXPECT_FALSE(s.SelectLineText(6));
    EXPECT_FALSE(s.SelectWholeLine(0));
}

TEST_F(TextSelectionTest, ReplaceTakesTheSelectionOrInsertsAtTheCaret) {
    Document &d = Open(kAwkward);
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.SelectLineText(2));
    ASSERT_TRUE(s.Replace("done"));
    EXPECT_EQ(CaretOf(s), (Caret{2, 8}));
    EXPECT_TRUE(s.IsEmpty());
    ASSERT_TRUE(s.MoveTo(1, 1));
    ASSERT_TRUE(s.Replace("one\r\ntwo\n")); // "\r\n" is one line break
    EXPECT_EQ(CaretOf(s), (Caret{3, 1}));
    ASSERT_TRUE(s.EndOfDocument());
    ASSERT_TRUE(s.Replace("!"));
    EXPECT_EQ(d.Text(), "one\ntwo\nfirst\n\t  done\n\n  \t \nlast!");
}

TEST_F(TextSelectionTest, NewLineAndIndentInsertAtTheCaret) {
    Document &d = Open("ab\ncd");
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.MoveTo(1, 2));
    ASSERT_TRUE(s.NewLine());
    EXPECT_EQ(CaretOf(s), (Caret{2, 1}));
    ASSERT_TRUE(s.Indent());
    EXPECT_EQ(CaretOf(s), (Caret{2, 2}));
    ASSERT_TRUE(s.EndOfDocument());
    ASSERT_TRUE(s.NewLine());
    EXPECT_EQ(d.Text(), "a\n\tb\ncd\n");
    d.SetIndentUnit("    ");
    ASSERT_TRUE(s.Indent());
    EXPECT_EQ(d.Text(), "a\n\tb\ncd\n    ");
}

// The "insert a line" pattern of the generator: column 1, indent, text, new line.
TEST_F(TextSelectionTest, InsertingALineAboveAMarker) {
    Document &d = Open("{\n/*}}END*/\n");
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.Indent());
    ASSERT_TRUE(s.Replace("SME_ON_EVENT(E,NULL,S)"));
    ASSERT_TRUE(s.NewLine());
    EXPECT_EQ(d.Text(), "{\n\tSME_ON_EVENT(E,NULL,S)\n/*}}END*/\n");
    EXPECT_EQ(CaretOf(s), (Caret{3, 1}));
}

TEST_F(TextSelectionTest, DeleteRemovesOnlyTheSelection) {
    Document &d = Open(kAwkward);
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.MoveTo(1, 3));
    ASSERT_TRUE(s.DeleteSelection()); // an empty selection deletes nothing
    ASSERT_TRUE(s.MoveTo(2, 3, true));
    ASSERT_TRUE(s.DeleteSelection());
    EXPECT_EQ(d.Text(), "fi indented\tx\n\n  \t \nlast");
}

TEST_F(TextSelectionTest, DeleteLineTakesTheLineBreakThatFollows) {
    struct Case {
        const char *name;
        int line;
        bool wholeLine;
        const char *after;
    } cases[] = {
        {"whole middle line", 2, true, "first\n\n  \t \nlast"},
        {"line text keeps the indentation", 2, false, "first\n\t  \n  \t \nlast"},
        {"blank line", 3, true, "first\n\t  indented\tx\n  \t \nlast"},
        {"last line has no line break", 5, true, "first\n\t  indented\tx\n\n  \t \n"},
    };
    for (const Case &c : cases) {
        Document &d = Open(kAwkward, std::string(c.name) + ".c");
        TextSelection &s = d.Selection();
        ASSERT_TRUE(c.wholeLine ? s.SelectWholeLine(c.line) : s.SelectLineText(c.line));
        ASSERT_TRUE(s.DeleteLine());
        EXPECT_EQ(d.Text(), c.after) << c.name;
    }
}

TEST_F(TextSelectionTest, BackspaceDeletesBeforeTheCaretAndJoinsLinesAtColumnOne) {
    Document &d = Open("ab\r\ncd\r\n", "crlf.c");
    TextSelection &s = d.Selection();
    EXPECT_FALSE(s.Backspace()); // nothing before the start
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.Backspace()); // one backspace takes the whole "\r\n"
    EXPECT_EQ(d.Text(), "abcd\n");
    EXPECT_EQ(CaretOf(s), (Caret{1, 3}));
    ASSERT_TRUE(s.Backspace());
    EXPECT_EQ(d.Text(), "acd\n");
    ASSERT_TRUE(s.SelectWholeLine(1));
    ASSERT_TRUE(s.Backspace()); // a selection goes as a whole
    EXPECT_EQ(d.Text(), "\n");
}

// Removing a blank line the generator's way: column 1, backspace; the next line takes its number.
TEST_F(TextSelectionTest, BackspaceAtColumnOneOfABlankLine) {
    Document &d = Open("A\n\t\nB\n");
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.Backspace());
    EXPECT_EQ(d.Text(), "A\t\nB\n"); // the blank's tab joins line 1
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.Backspace());
    EXPECT_EQ(d.Text(), "A\tB\n");
}

TEST_F(TextSelectionTest, CutAndPasteGoThroughTheClipboard) {
    Document &d = Open("one\ntwo\nthree\n");
    TextSelection &s = d.Selection();
    EXPECT_FALSE(s.Paste()); // the clipboard holds no text yet
    EXPECT_FALSE(s.Cut());   // nothing selected
    EXPECT_FALSE(ide_.GetClipboard().Text().has_value());
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.MoveTo(3, 1, true));
    ASSERT_TRUE(s.Cut());
    EXPECT_EQ(ide_.GetClipboard().Text(), "two\n");
    EXPECT_EQ(d.Text(), "one\nthree\n");
    ASSERT_TRUE(s.EndOfDocument());
    ASSERT_TRUE(s.Paste());
    ASSERT_TRUE(s.Paste());
    EXPECT_EQ(d.Text(), "one\nthree\ntwo\ntwo\n");
    EXPECT_EQ(CaretOf(s), (Caret{5, 1}));
}

// The run move of the state edits: cut the run, keep the line count with blank lines, paste
// in front of the target; line numbers taken before the cut still hold.
TEST_F(TextSelectionTest, MovingARunKeepsRecordedLineNumbers) {
    Document &d = Open("/*{{*/\nS1\nS2\nS3\nT\n/*}}*/\n");
    TextSelection &s = d.Selection();
    const int run = 2, last = 3, target = 5;
    ASSERT_TRUE(s.MoveTo(last, 1));
    ASSERT_TRUE(s.EndOfLine());
    ASSERT_TRUE(s.MoveTo(run, 1, true));
    ASSERT_TRUE(s.Cut());
    ASSERT_TRUE(s.EndOfLine());
    for (int i = 0; i < last - run; ++i)
        ASSERT_TRUE(s.NewLine());
    EXPECT_EQ(d.LineCount(), 7);
    ASSERT_TRUE(s.SelectWholeLine(target));
    EXPECT_EQ(s.Text(), "T");
    ASSERT_TRUE(s.MoveTo(target, 1));
    ASSERT_TRUE(s.Paste());
    ASSERT_TRUE(s.NewLine());
    EXPECT_EQ(d.Text(), "/*{{*/\n\n\nS3\nS1\nS2\nT\n/*}}*/\n");
}

TEST_F(TextSelectionTest, BackspaceTakesACharacterOutsideTheBasicPlaneWhole) {
    Document &d = Open("a\xF0\x9F\x98\x80"); // a, an emoji
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.EndOfLine());
    ASSERT_TRUE(s.Backspace());
    EXPECT_EQ(d.Text(), "a");
}

TEST_F(TextSelectionTest, TheSelectionOfAClosedDocumentRefusesEverything) {
    Document &d = Open(kAwkward);
    TextSelection &s = d.Selection();
    d.Close();
    EXPECT_FALSE(s.MoveTo(1, 1));
    EXPECT_FALSE(s.FindFromStart("first"));
    EXPECT_FALSE(s.SelectLineText(1));
    EXPECT_FALSE(s.Replace("x"));
    EXPECT_FALSE(s.Backspace());
    EXPECT_FALSE(s.EndOfDocument());
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(d.Text(), "");
    EXPECT_EQ(ReadFile(d.FullName()), kAwkward);
}

} // namespace
} // namespace velmora::ide::testing
