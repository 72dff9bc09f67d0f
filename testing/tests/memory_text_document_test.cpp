// The in-memory editor behaves as the generator expects of the IDE's text selection.
#include <gtest/gtest.h>

#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator {
namespace {

TEST(MemoryTextDocument, FindsForwardFromTheCaretAndBackwardBeforeIt) {
    MemoryTextDocument doc("a key\nb\nkey c\nkey d");
    ASSERT_TRUE(doc.findFromStart("key"));
    EXPECT_EQ(doc.currentLine(), 1);
    EXPECT_EQ(doc.selectedText(), "key");
    ASSERT_TRUE(doc.findForward("key"));
    EXPECT_EQ(doc.currentLine(), 3);
    ASSERT_TRUE(doc.findBackward("key"));
    EXPECT_EQ(doc.currentLine(), 1);
    EXPECT_FALSE(doc.findBackward("key"));
    EXPECT_FALSE(doc.findFromStart("missing"));
}

TEST(MemoryTextDocument, SelectsLineTextWithoutIndentationAndWholeLineWithIt) {
    MemoryTextDocument doc("\t  SME_X(a)  \nnext");
    ASSERT_TRUE(doc.selectLineText(1));
    EXPECT_EQ(doc.selectedText(), "SME_X(a)  ");
    ASSERT_TRUE(doc.selectWholeLine(1));
    EXPECT_EQ(doc.selectedText(), "\t  SME_X(a)  ");
    EXPECT_FALSE(doc.selectWholeLine(3));
}

TEST(MemoryTextDocument, ReplacesAcrossLinesAndUndoesEveryChange) {
    const std::string original = "one\ntwo\nthree\n";
    MemoryTextDocument doc(original);
    ASSERT_TRUE(doc.moveTo(1, 2));
    ASSERT_TRUE(doc.moveTo(3, 3, true));
    EXPECT_EQ(doc.selectedText(), "ne\ntwo\nth");
    ASSERT_TRUE(doc.replaceSelection("X\nY"));
    EXPECT_EQ(doc.text(), "oX\nYree\n");
    EXPECT_EQ(doc.currentLine(), 2);
    EXPECT_EQ(doc.currentColumn(), 2);
    ASSERT_TRUE(doc.moveTo(2, 1));
    ASSERT_TRUE(doc.backspace()); // joins line 2 to line 1
    EXPECT_EQ(doc.text(), "oXYree\n");
    EXPECT_EQ(doc.undoDepth(), 2u);
    while (doc.undo()) {
    }
    EXPECT_EQ(doc.text(), original);
}

TEST(MemoryTextDocument, KeepsWindowsLineEnds) {
    MemoryTextDocument doc("a\r\nb\r\n");
    ASSERT_TRUE(doc.moveTo(2, 1));
    ASSERT_TRUE(doc.replaceSelection("new\n"));
    EXPECT_EQ(doc.text(), "a\r\nnew\r\nb\r\n");
}

TEST(MemoryTextDocument, CountsColumnsInCharacters) {
    MemoryTextDocument doc("\xC3\xA9t\xC3\xA9 x");
    ASSERT_TRUE(doc.moveTo(1, 4));
    ASSERT_TRUE(doc.replaceSelection("!"));
    EXPECT_EQ(doc.text(), "\xC3\xA9t\xC3\xA9! x");
    EXPECT_FALSE(doc.moveTo(1, 8));
}

} // namespace
} // namespace velmora::lumbrix::generator
