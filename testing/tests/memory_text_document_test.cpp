// The in-memory editor behaves as the generator expects of the IDE's text selection.
#include <gtest/gtest.h>

#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator {
namespace {

TEST(MemoryTextDocument, FindsForwardFromTheCaretAndBackwardBeforeIt) {
    MemoryTextDocument doc("a key\nb\nkey c\nkey d");
    ASSERT_TRUE(doc.FindFromStart("key"));
    EXPECT_EQ(doc.CurrentLine(), 1);
    EXPECT_EQ(doc.SelectedText(), "key");
    ASSERT_TRUE(doc.FindForward("key"));
    EXPECT_EQ(doc.CurrentLine(), 3);
    ASSERT_TRUE(doc.FindBackward("key"));
    EXPECT_EQ(doc.CurrentLine(), 1);
    EXPECT_FALSE(doc.FindBackward("key"));
    EXPECT_FALSE(doc.FindFromStart("missing"));
}

TEST(MemoryTextDocument, SelectsLineTextWithoutIndentationAndWholeLineWithIt) {
    MemoryTextDocument doc("\t  SME_X(a)  \nnext");
    ASSERT_TRUE(doc.SelectLineText(1));
    EXPECT_EQ(doc.SelectedText(), "SME_X(a)  ");
    ASSERT_TRUE(doc.SelectWholeLine(1));
    EXPECT_EQ(doc.SelectedText(), "\t  SME_X(a)  ");
    EXPECT_FALSE(doc.SelectWholeLine(3));
}

TEST(MemoryTextDocument, ReplacesAcrossLinesAndUndoesEveryChange) {
    const std::string original = "one\ntwo\nthree\n";
    MemoryTextDocument doc(original);
    ASSERT_TRUE(doc.MoveTo(1, 2));
    ASSERT_TRUE(doc.MoveTo(3, 3, true));
    EXPECT_EQ(doc.SelectedText(), "ne\ntwo\nth");
    ASSERT_TRUE(doc.ReplaceSelection("X\nY"));
    EXPECT_EQ(doc.Text(), "oX\nYree\n");
    EXPECT_EQ(doc.CurrentLine(), 2);
    EXPECT_EQ(doc.CurrentColumn(), 2);
    ASSERT_TRUE(doc.MoveTo(2, 1));
    ASSERT_TRUE(doc.Backspace()); // joins line 2 to line 1
    EXPECT_EQ(doc.Text(), "oXYree\n");
    // Only the replacement and the joining count as changes; moving the caret adds no undo step.
    EXPECT_EQ(doc.UndoDepth(), 2u);
    while (doc.Undo()) {
    }
    EXPECT_EQ(doc.Text(), original);
}

TEST(MemoryTextDocument, KeepsWindowsLineEnds) {
    MemoryTextDocument doc("a\r\nb\r\n");
    ASSERT_TRUE(doc.MoveTo(2, 1));
    ASSERT_TRUE(doc.ReplaceSelection("new\n"));
    EXPECT_EQ(doc.Text(), "a\r\nnew\r\nb\r\n");
}

TEST(MemoryTextDocument, CountsColumnsInCharacters) {
    MemoryTextDocument doc("\xC3\xA9t\xC3\xA9 x");
    ASSERT_TRUE(doc.MoveTo(1, 4));
    ASSERT_TRUE(doc.ReplaceSelection("!"));
    EXPECT_EQ(doc.Text(), "\xC3\xA9t\xC3\xA9! x");
    // The text now has 6 characters, so 7 is the last caret column. Counted in bytes it would be 8
    // long and column 8 would exist.
    EXPECT_FALSE(doc.MoveTo(1, 8));
}

} // namespace
} // namespace velmora::lumbrix::generator
