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

Caret caretOf(const TextSelection &s) {
    return {s.currentLine(), s.currentColumn()};
}
Caret anchorOf(const TextSelection &s) {
    return {s.anchorLine(), s.anchorColumn()};
}

// The buffer's text read block by block, as the editor holds it.
std::string bufferText(Document &d) {
    QString text;
    for (QTextBlock block = d.textDocument().begin(); block.isValid(); block = block.next())
        text += (block == d.textDocument().begin() ? QString() : QStringLiteral("\n")) + block.text();
    return text.toStdString();
}

using TextSelectionTest = IdeFixture;

TEST_F(TextSelectionTest, ColumnsCountATabAsOneAndTheLineEndIsLengthPlusOne) {
    TextSelection &s = open(kAwkward).selection();
    EXPECT_EQ(caretOf(s), (Caret{1, 1}));
    ASSERT_TRUE(s.moveTo(2, 2));
    EXPECT_EQ(caretOf(s), (Caret{2, 2}));
    ASSERT_TRUE(s.endOfLine());
    EXPECT_EQ(caretOf(s), (Caret{2, 14})); // "\t  indented\tx" is 13 characters
    EXPECT_TRUE(s.moveTo(3, 1));           // an empty line has column 1
    EXPECT_TRUE(s.moveTo(5, 5));           // the end of the last line
}

TEST_F(TextSelectionTest, MoveOutsideTheDocumentFailsAndKeepsTheSelection) {
    TextSelection &s = open(kAwkward).selection();
    ASSERT_TRUE(s.selectWholeLine(1));
    const Caret cases[] = {{0, 1}, {6, 1}, {1, 0}, {1, 7}, {3, 2}, {5, 6}, {-1, -1}};
    for (const Caret &target : cases) {
        EXPECT_FALSE(s.moveTo(target.line, target.column)) << target.line << ":" << target.column;
        EXPECT_FALSE(s.moveTo(target.line, target.column, true));
        EXPECT_EQ(s.text(), "first");
    }
}

TEST_F(TextSelectionTest, MoveToExtendsFromTheAnchor) {
    TextSelection &s = open(kAwkward).selection();
    ASSERT_TRUE(s.moveTo(1, 3));
    ASSERT_TRUE(s.moveTo(2, 5, true));
    EXPECT_EQ(s.text(), "rst\n\t  i");
    EXPECT_EQ(anchorOf(s), (Caret{1, 3}));
    ASSERT_TRUE(s.moveTo(1, 1, true)); // backwards past the anchor
    EXPECT_EQ(s.text(), "fi");
    ASSERT_TRUE(s.moveTo(2, 1)); // the plain form collapses
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(TextSelectionTest, FindsSelectTheOccurrenceWithTheCaretAtItsEnd) {
    TextSelection &s = open("ab ab\nxx ab\nlast ab").selection();
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.findFromStart("ab")); // from the start, whatever the caret
    EXPECT_EQ(anchorOf(s), (Caret{1, 1}));
    EXPECT_EQ(caretOf(s), (Caret{1, 3}));
    ASSERT_TRUE(s.findForward("ab")); // the next one, not the selected one
    EXPECT_EQ(anchorOf(s), (Caret{1, 4}));
    ASSERT_TRUE(s.findForward("ab"));
    EXPECT_EQ(anchorOf(s), (Caret{2, 4}));
    ASSERT_TRUE(s.findForward("ab")); // text at the very end of the document
    EXPECT_EQ(caretOf(s), (Caret{3, 8}));
    EXPECT_FALSE(s.findForward("ab"));
    EXPECT_EQ(anchorOf(s), (Caret{3, 6})); // a miss keeps the selection
    ASSERT_TRUE(s.findBackward("ab"));     // the one before the selection
    EXPECT_EQ(anchorOf(s), (Caret{2, 4}));
    ASSERT_TRUE(s.findBackward("ab"));
    ASSERT_TRUE(s.findBackward("ab"));
    EXPECT_EQ(anchorOf(s), (Caret{1, 1}));
    EXPECT_FALSE(s.findBackward("ab"));
    EXPECT_FALSE(s.findFromStart("AB")); // case counts
    EXPECT_FALSE(s.findFromStart(""));
}

TEST_F(TextSelectionTest, FindBackwardFromACaretInsideAWordSkipsThatWord) {
    TextSelection &s = open("SME_BEGIN\nSME_BEGIN x").selection();
    ASSERT_TRUE(s.moveTo(2, 4));
    ASSERT_TRUE(s.findBackward("SME_BEGIN"));
    EXPECT_EQ(anchorOf(s), (Caret{1, 1}));
}

TEST_F(TextSelectionTest, FindForwardStartsAtTheCaretWhereverTheAnchorIs) {
    TextSelection &s = open("ab ab").selection();
    ASSERT_TRUE(s.moveTo(1, 6));
    ASSERT_TRUE(s.moveTo(1, 1, true)); // the caret before the anchor
    ASSERT_TRUE(s.findForward("ab"));
    EXPECT_EQ(anchorOf(s), (Caret{1, 1}));
}

TEST_F(TextSelectionTest, FindSpansLineBreaks) {
    TextSelection &s = open("one\r\ntwo\r\n", "crlf.c").selection();
    ASSERT_TRUE(s.findFromStart("one\r\ntwo"));
    EXPECT_EQ(s.text(), "one\ntwo");
    EXPECT_EQ(caretOf(s), (Caret{2, 4}));
}

// A search runs on a copy of the text kept between changes; every kind of change must be seen,
// also one that leaves the length alone inside an open undo context, and one made on the buffer
// itself rather than through the selection.
TEST_F(TextSelectionTest, SearchesSeeEveryChangeOfTheText) {
    Document &d = open("old one\nold two\n");
    TextSelection &s = d.selection();
    const auto lineOfFirst = [&](std::string_view text) {
        return s.findFromStart(text) ? s.anchorLine() : 0;
    };
    ASSERT_EQ(lineOfFirst("old"), 1);

    ASSERT_TRUE(ide_.undoContext().open("step"));
    ASSERT_TRUE(s.findFromStart("old") && s.replace("new")); // same length, same undo step
    EXPECT_EQ(lineOfFirst("old"), 2);
    EXPECT_EQ(lineOfFirst("new"), 1);
    ASSERT_TRUE(s.findFromStart("two") && s.replace("owt")); // the buffer's revision stays in a step
    EXPECT_EQ(lineOfFirst("owt"), 2);
    ASSERT_TRUE(s.selectWholeLine(2) && s.deleteSelection());
    EXPECT_EQ(lineOfFirst("old"), 0);
    EXPECT_EQ(lineOfFirst("one\n\n"), 1);
    ASSERT_TRUE(s.moveTo(2, 1) && s.backspace());
    EXPECT_EQ(lineOfFirst("one\n\n"), 0);
    ide_.undoContext().close();

    ASSERT_TRUE(d.undo());
    EXPECT_EQ(lineOfFirst("old two"), 2); // the whole step goes
    ASSERT_TRUE(d.redo());
    EXPECT_EQ(lineOfFirst("old"), 0);

    QTextCursor typing(&d.textDocument()); // a view's own cursor
    typing.insertText("typed ");
    EXPECT_EQ(lineOfFirst("typed new"), 1);

    ASSERT_TRUE(d.undo() && d.undo() && d.save());
    writeFile("file.c", "disk one\n");
    ASSERT_EQ(ide_.itemOperations().openFile(d.fullName()), &d);
    EXPECT_EQ(lineOfFirst("disk"), 1);
    EXPECT_EQ(lineOfFirst("old"), 0);

    d.close();
    EXPECT_FALSE(s.findFromStart("disk"));
}

// A line selection is only noted until an operation needs the cursor. Every operation after one
// must act exactly as after the same selection made by moving the caret.
TEST_F(TextSelectionTest, EveryOperationAfterALineSelectionActsAsAfterTheSameSelectionMadeByMoves) {
    using Operation = std::function<bool(Document &)>;
    const auto sel = [](Document &d) -> TextSelection & { return d.selection(); };
    const struct {
        const char *name;
        Operation operation;
    } operations[] = {
        {"nothing", [](Document &) { return true; }},
        {"extend", [&](Document &d) { return sel(d).moveTo(1, 2, true); }},
        {"move", [&](Document &d) { return sel(d).moveTo(1, 2); }},
        {"end of line", [&](Document &d) { return sel(d).endOfLine(true); }},
        {"start of line", [&](Document &d) { return sel(d).startOfLine(LineStart::FirstText, true); }},
        {"end of document", [&](Document &d) { return sel(d).endOfDocument(true); }},
        {"collapse", [&](Document &d) { return sel(d).collapse(); }},
        {"find forward", [&](Document &d) { return sel(d).findForward("x"); }},
        {"find backward", [&](Document &d) { return sel(d).findBackward("i"); }},
        {"missed find", [&](Document &d) { return !sel(d).findForward("absent"); }},
        {"replace", [&](Document &d) { return sel(d).replace("new"); }},
        {"new line", [&](Document &d) { return sel(d).newLine(); }},
        {"replace by lines", [&](Document &d) { return sel(d).replace("a\r\nb\rc\n\td"); }},
        {"indent", [&](Document &d) { return sel(d).indent(); }},
        {"delete", [&](Document &d) { return sel(d).deleteSelection(); }},
        {"delete line", [&](Document &d) { return sel(d).deleteLine(); }},
        {"backspace", [&](Document &d) { return sel(d).backspace(); }},
        {"cut", [&](Document &d) { return sel(d).cut() && sel(d).moveTo(1, 1) && sel(d).paste(); }},
        {"undo",
         [&](Document &d) {
             return sel(d).moveTo(1, 1) && sel(d).replace("u") && sel(d).selectWholeLine(2) && d.undo();
         }},
        {"undo step",
         [&](Document &d) {
             const bool opened = ide_.undoContext().open("step");
             const bool edited = sel(d).replace("in step") && sel(d).selectLineText(4);
             return opened && edited && ide_.undoContext().close();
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
            Document &noted = open(kAwkward, "noted.c");
            Document &moved = open(kAwkward, "moved.c");
            ASSERT_TRUE(selection.lineTextOnly ? noted.selection().selectLineText(selection.line)
                                               : noted.selection().selectWholeLine(selection.line));
            const QTextBlock block = moved.textDocument().findBlockByNumber(selection.line - 1);
            const int firstColumn = selection.lineTextOnly ? noted.selection().anchorColumn() : 1;
            ASSERT_TRUE(moved.selection().moveTo(selection.line, firstColumn) &&
                        moved.selection().moveTo(selection.line, block.length(), true));
            ASSERT_EQ(noted.text(), moved.text()); // both keep their text from here on
            EXPECT_EQ(operation.operation(noted), operation.operation(moved));
            EXPECT_EQ(noted.text(), moved.text());
            EXPECT_EQ(noted.text(), bufferText(noted)); // the text kept for searches followed the edit
            EXPECT_EQ(noted.selection().text(), moved.selection().text());
            EXPECT_EQ(caretOf(noted.selection()), caretOf(moved.selection()));
            EXPECT_EQ(anchorOf(noted.selection()), anchorOf(moved.selection()));
            EXPECT_EQ(noted.selection().isEmpty(), moved.selection().isEmpty());
            noted.close();
            moved.close();
        }
    }
}

TEST_F(TextSelectionTest, ALineSelectedLastInAnUndoStepStaysSelectedWhenTheStepEnds) {
    TextSelection &s = open(kAwkward).selection();
    ASSERT_TRUE(ide_.undoContext().open("step"));
    ASSERT_TRUE(s.moveTo(1, 1) && s.replace("the "));
    ASSERT_TRUE(s.selectLineText(2));
    ASSERT_TRUE(ide_.undoContext().close());
    EXPECT_EQ(s.text(), "indented\tx");
    EXPECT_EQ(anchorOf(s), (Caret{2, 4}));
    EXPECT_EQ(caretOf(s), (Caret{2, 14}));
}

TEST_F(TextSelectionTest, StartOfLineGoesToTheFirstTextOrColumnOne) {
    TextSelection &s = open(kAwkward).selection();
    struct Case {
        int line;
        LineStart where;
        int column;
    } cases[] = {
        {2, LineStart::FirstText, 4}, {2, LineStart::FirstColumn, 1}, {1, LineStart::FirstText, 1},
        {3, LineStart::FirstText, 1}, {4, LineStart::FirstText, 1},   {4, LineStart::FirstColumn, 1},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(s.moveTo(c.line, 1));
        ASSERT_TRUE(s.endOfLine());
        ASSERT_TRUE(s.startOfLine(c.where));
        EXPECT_EQ(caretOf(s), (Caret{c.line, c.column})) << "line " << c.line;
        EXPECT_TRUE(s.isEmpty());
    }
}

TEST_F(TextSelectionTest, EndOfDocumentIsTheEndOfTheLastLine) {
    TextSelection &withoutBreak = open(kAwkward).selection();
    ASSERT_TRUE(withoutBreak.endOfDocument());
    EXPECT_EQ(caretOf(withoutBreak), (Caret{5, 5}));

    // A text that ends with a line break has an empty last line.
    TextSelection &withBreak = open("a\nb\n", "b.c").selection();
    ASSERT_TRUE(withBreak.endOfDocument());
    EXPECT_EQ(caretOf(withBreak), (Caret{3, 1}));
}

TEST_F(TextSelectionTest, SelectLineTextLeavesOutTheIndentationAndSelectWholeLineKeepsIt) {
    TextSelection &s = open(kAwkward).selection();
    struct Case {
        int line;
        const char *lineText;
        const char *wholeLine;
    } cases[] = {
        {1, "first", "first"}, {2, "indented\tx", "\t  indented\tx"}, {3, "", ""}, {4, "  \t ", "  \t "},
        {5, "last", "last"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(s.selectLineText(c.line));
        EXPECT_EQ(s.text(), c.lineText) << "line " << c.line;
        EXPECT_EQ(s.currentLine(), c.line);
        ASSERT_TRUE(s.selectWholeLine(c.line));
        EXPECT_EQ(s.text(), c.wholeLine) << "line " << c.line;
        EXPECT_EQ(anchorOf(s), (Caret{c.line, 1}));
    }
    EXPECT_FALSE(s.selectLineText(6));
    EXPECT_FALSE(s.selectWholeLine(0));
}

TEST_F(TextSelectionTest, ReplaceTakesTheSelectionOrInsertsAtTheCaret) {
    Document &d = open(kAwkward);
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.selectLineText(2));
    ASSERT_TRUE(s.replace("done"));
    EXPECT_EQ(caretOf(s), (Caret{2, 8}));
    EXPECT_TRUE(s.isEmpty());
    ASSERT_TRUE(s.moveTo(1, 1));
    ASSERT_TRUE(s.replace("one\r\ntwo\n")); // "\r\n" is one line break
    EXPECT_EQ(caretOf(s), (Caret{3, 1}));
    ASSERT_TRUE(s.endOfDocument());
    ASSERT_TRUE(s.replace("!"));
    EXPECT_EQ(d.text(), "one\ntwo\nfirst\n\t  done\n\n  \t \nlast!");
}

TEST_F(TextSelectionTest, NewLineAndIndentInsertAtTheCaret) {
    Document &d = open("ab\ncd");
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.moveTo(1, 2));
    ASSERT_TRUE(s.newLine());
    EXPECT_EQ(caretOf(s), (Caret{2, 1}));
    ASSERT_TRUE(s.indent());
    EXPECT_EQ(caretOf(s), (Caret{2, 2}));
    ASSERT_TRUE(s.endOfDocument());
    ASSERT_TRUE(s.newLine());
    EXPECT_EQ(d.text(), "a\n\tb\ncd\n");
    d.setIndentUnit("    ");
    ASSERT_TRUE(s.indent());
    EXPECT_EQ(d.text(), "a\n\tb\ncd\n    ");
}

// The "insert a line" pattern of the generator: column 1, indent, text, new line.
TEST_F(TextSelectionTest, InsertingALineAboveAMarker) {
    Document &d = open("{\n/*}}END*/\n");
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.indent());
    ASSERT_TRUE(s.replace("SME_ON_EVENT(E,NULL,S)"));
    ASSERT_TRUE(s.newLine());
    EXPECT_EQ(d.text(), "{\n\tSME_ON_EVENT(E,NULL,S)\n/*}}END*/\n");
    EXPECT_EQ(caretOf(s), (Caret{3, 1}));
}

TEST_F(TextSelectionTest, DeleteRemovesOnlyTheSelection) {
    Document &d = open(kAwkward);
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.moveTo(1, 3));
    ASSERT_TRUE(s.deleteSelection()); // an empty selection deletes nothing
    ASSERT_TRUE(s.moveTo(2, 3, true));
    ASSERT_TRUE(s.deleteSelection());
    EXPECT_EQ(d.text(), "fi indented\tx\n\n  \t \nlast");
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
        Document &d = open(kAwkward, std::string(c.name) + ".c");
        TextSelection &s = d.selection();
        ASSERT_TRUE(c.wholeLine ? s.selectWholeLine(c.line) : s.selectLineText(c.line));
        ASSERT_TRUE(s.deleteLine());
        EXPECT_EQ(d.text(), c.after) << c.name;
    }
}

TEST_F(TextSelectionTest, BackspaceDeletesBeforeTheCaretAndJoinsLinesAtColumnOne) {
    Document &d = open("ab\r\ncd\r\n", "crlf.c");
    TextSelection &s = d.selection();
    EXPECT_FALSE(s.backspace()); // nothing before the start
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.backspace()); // one backspace takes the whole "\r\n"
    EXPECT_EQ(d.text(), "abcd\n");
    EXPECT_EQ(caretOf(s), (Caret{1, 3}));
    ASSERT_TRUE(s.backspace());
    EXPECT_EQ(d.text(), "acd\n");
    ASSERT_TRUE(s.selectWholeLine(1));
    ASSERT_TRUE(s.backspace()); // a selection goes as a whole
    EXPECT_EQ(d.text(), "\n");
}

// Removing a blank line the generator's way: column 1, backspace; the next line takes its number.
TEST_F(TextSelectionTest, BackspaceAtColumnOneOfABlankLine) {
    Document &d = open("A\n\t\nB\n");
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.backspace());
    EXPECT_EQ(d.text(), "A\t\nB\n"); // the blank's tab joins line 1
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.backspace());
    EXPECT_EQ(d.text(), "A\tB\n");
}

TEST_F(TextSelectionTest, CutAndPasteGoThroughTheClipboard) {
    Document &d = open("one\ntwo\nthree\n");
    TextSelection &s = d.selection();
    EXPECT_FALSE(s.paste()); // the clipboard holds no text yet
    EXPECT_FALSE(s.cut());   // nothing selected
    EXPECT_FALSE(ide_.clipboard().text().has_value());
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.moveTo(3, 1, true));
    ASSERT_TRUE(s.cut());
    EXPECT_EQ(ide_.clipboard().text(), "two\n");
    EXPECT_EQ(d.text(), "one\nthree\n");
    ASSERT_TRUE(s.endOfDocument());
    ASSERT_TRUE(s.paste());
    ASSERT_TRUE(s.paste());
    EXPECT_EQ(d.text(), "one\nthree\ntwo\ntwo\n");
    EXPECT_EQ(caretOf(s), (Caret{5, 1}));
}

// The run move of the state edits: cut the run, keep the line count with blank lines, paste
// in front of the target; line numbers taken before the cut still hold.
TEST_F(TextSelectionTest, MovingARunKeepsRecordedLineNumbers) {
    Document &d = open("/*{{*/\nS1\nS2\nS3\nT\n/*}}*/\n");
    TextSelection &s = d.selection();
    const int run = 2, last = 3, target = 5;
    ASSERT_TRUE(s.moveTo(last, 1));
    ASSERT_TRUE(s.endOfLine());
    ASSERT_TRUE(s.moveTo(run, 1, true));
    ASSERT_TRUE(s.cut());
    ASSERT_TRUE(s.endOfLine());
    for (int i = 0; i < last - run; ++i)
        ASSERT_TRUE(s.newLine());
    EXPECT_EQ(d.lineCount(), 7);
    ASSERT_TRUE(s.selectWholeLine(target));
    EXPECT_EQ(s.text(), "T");
    ASSERT_TRUE(s.moveTo(target, 1));
    ASSERT_TRUE(s.paste());
    ASSERT_TRUE(s.newLine());
    EXPECT_EQ(d.text(), "/*{{*/\n\n\nS3\nS1\nS2\nT\n/*}}*/\n");
}

TEST_F(TextSelectionTest, BackspaceTakesACharacterOutsideTheBasicPlaneWhole) {
    Document &d = open("a\xF0\x9F\x98\x80"); // a, an emoji
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.endOfLine());
    ASSERT_TRUE(s.backspace());
    EXPECT_EQ(d.text(), "a");
}

TEST_F(TextSelectionTest, TheSelectionOfAClosedDocumentRefusesEverything) {
    Document &d = open(kAwkward);
    TextSelection &s = d.selection();
    d.close();
    EXPECT_FALSE(s.moveTo(1, 1));
    EXPECT_FALSE(s.findFromStart("first"));
    EXPECT_FALSE(s.selectLineText(1));
    EXPECT_FALSE(s.replace("x"));
    EXPECT_FALSE(s.backspace());
    EXPECT_FALSE(s.endOfDocument());
    EXPECT_FALSE(d.save());
    EXPECT_EQ(d.text(), "");
    EXPECT_EQ(readFile(d.fullName()), kAwkward);
}

} // namespace
} // namespace velmora::ide::testing
