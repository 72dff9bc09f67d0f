// Documents: saving (line ends, encodings, a failed write), undo and redo, the saved state,
// the undo context of a request, opening and closing.

#include <gtest/gtest.h>

#include "ide_fixture.h"
#include "velmora/testing/file_size_limit.h"
#include "velmora/testing/full_file_system.h"

namespace velmora::ide::testing {
namespace {

using DocumentTest = IdeFixture;

TEST_F(DocumentTest, SavingGivesTheFileItsOwnBytesBack) {
    const QByteArray cases[] = {
        "unix\nlines\n",
        "dos\r\nlines\r\n",
        "no final line break\r\nhere",
        "",
        "\xEF\xBB\xBF"
        "with a byte order mark\n",
        "Latin-1 \xE9t\xE9 \xFF\n", // not UTF-8: kept byte for byte
        "tabs\t\tand  blanks  \n\n\n",
    };
    int n = 0;
    for (const QByteArray &bytes : cases) {
        const std::string name = "case" + std::to_string(n++) + ".c";
        Document &d = open(bytes, name);
        d.selection().endOfDocument();
        d.selection().replace("x");
        d.selection().backspace();
        ASSERT_TRUE(d.save());
        EXPECT_EQ(readFile(d.fullName()), bytes) << name;
    }
}

TEST_F(DocumentTest, EditsOfACrLfFileAreSavedWithCrLf) {
    Document &d = open("a\r\nb\r\n", "crlf.c");
    EXPECT_EQ(d.lineEnd(), LineEnd::CrLf);
    TextSelection &s = d.selection();
    ASSERT_TRUE(s.moveTo(2, 1));
    ASSERT_TRUE(s.replace("new\nline\r\n"));
    ASSERT_TRUE(d.save());
    EXPECT_EQ(readFile(d.fullName()), "a\r\nnew\r\nline\r\nb\r\n");
}

TEST_F(DocumentTest, ALatin1FileTakesUtf8OnlyWhenItsTextNoLongerFits) {
    Document &d = open("caf\xE9\n", "latin.c");
    d.selection().endOfDocument();
    d.selection().replace("\xE2\x82\xAC"); // the euro sign has no Latin-1 byte
    ASSERT_TRUE(d.save());
    EXPECT_EQ(readFile(d.fullName()), "caf\xC3\xA9\n\xE2\x82\xAC");
}

TEST_F(DocumentTest, SavedFollowsEditsUndoAndSave) {
    Document &d = open("text\n");
    EXPECT_TRUE(d.saved());
    EXPECT_FALSE(d.undo()); // opening is not an edit
    d.selection().replace("more ");
    EXPECT_FALSE(d.saved());
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(d.saved()); // back to the text on disk
    EXPECT_EQ(d.text(), "text\n");
    ASSERT_TRUE(d.redo());
    EXPECT_FALSE(d.saved());
    EXPECT_EQ(d.text(), "more text\n");
    ASSERT_TRUE(d.save());
    EXPECT_TRUE(d.saved());
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.saved()); // now the file holds the edit
}

TEST_F(DocumentTest, WithoutAnUndoContextEveryOperationIsItsOwnStep) {
    Document &d = open("a\n");
    TextSelection &s = d.selection();
    s.replace("1");
    s.newLine();
    s.replace("2");
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.text(), "1\na\n");
}

TEST_F(DocumentTest, OneUndoTakesBackAWholeRequestInEveryDocument) {
    Document &header = open("/*{{*/\n/*}}*/\n", "A.h");
    Document &source = open("rows\n", "A.c");
    ASSERT_TRUE(ide_.undoContext().open("Add state"));
    EXPECT_FALSE(ide_.undoContext().open("nested"));
    header.selection().moveTo(2, 1);
    header.selection().indent();
    header.selection().replace("SME_STATE_DECLARE(S)");
    header.selection().newLine();
    source.selection().findFromStart("rows");
    source.selection().cut();
    source.selection().paste();
    source.selection().paste();
    Document &late = open("late\n", "late.c"); // opened while the context is open
    late.selection().replace("x");
    late.selection().replace("y");
    ASSERT_TRUE(ide_.undoContext().close());
    EXPECT_FALSE(ide_.undoContext().close());

    for (Document *d : {&header, &source, &late}) {
        ASSERT_TRUE(d->undo()) << d->name();
        EXPECT_TRUE(d->saved()) << d->name();
        EXPECT_FALSE(d->undo()) << d->name();
    }
    EXPECT_EQ(header.text(), "/*{{*/\n/*}}*/\n");
    EXPECT_EQ(source.text(), "rows\n");
    EXPECT_EQ(late.text(), "late\n");
    ASSERT_TRUE(header.redo());
    EXPECT_EQ(header.text(), "/*{{*/\n\tSME_STATE_DECLARE(S)\n/*}}*/\n");
}

TEST_F(DocumentTest, ClosingADocumentInsideAnUndoContextEndsItsStep) {
    Document &d = open("a\n");
    ASSERT_TRUE(ide_.undoContext().open("request"));
    d.selection().replace("x");
    d.close();
    EXPECT_TRUE(ide_.undoContext().close());
    EXPECT_EQ(ide_.documents().count(), 0);
}

// A file size limit makes the write fail after part of the new text went to disk: a text smaller
// than a write buffer (which QSaveFile alone would commit short) and a larger one.
TEST_F(DocumentTest, ASaveThatFailsHalfWayLeavesTheFileAsItWas) {
    const QByteArray original = "original text\r\n";
    QStringList files;
    for (const int size : {2 * 1024, 64 * 1024}) {
        SCOPED_TRACE(size);
        const std::string name = "case" + std::to_string(size) + ".c";
        files.append(QString::fromStdString(name));
        Document &d = open(original, name);
        d.selection().endOfDocument();
        d.selection().replace(std::string(static_cast<std::size_t>(size), 'x'));
        int saves = 0;
        struct Counter : DocumentEventsSink {
            int *saves;
            void documentSaved(Document &) override { ++*saves; }
        } counter;
        counter.saves = &saves;
        const Cookie cookie = ide_.events().documentEvents().advise(counter);
        std::string error;
        {
            const velmora::testing::FileSizeLimit limit(1024);
            EXPECT_FALSE(d.save({}, &error));
        }
        EXPECT_EQ(error, d.fullName() + ": cannot be written: File too large");
        EXPECT_EQ(readFile(d.fullName()), original);
        EXPECT_FALSE(d.saved());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), files); // no temporary file is left behind
        EXPECT_TRUE(d.save());
        EXPECT_EQ(saves, 1);
        ide_.events().documentEvents().unadvise(cookie);
    }
}

TEST_F(DocumentTest, ASaveOnAFullDiskLeavesTheFileAsItWas) {
    const QByteArray original(100, 'o');
    const auto result = velmora::testing::runOnFullFileSystem(
        folder_.path().toStdString(), [&] { writeFile("file.c", original); },
        [&] {
            Document *d = ide_.itemOperations().openFile(path("file.c"));
            if (!d) return false;
            d->selection().replace(std::string(2048, 'x'));
            std::string error;
            return !d->save({}, &error) &&
                   error == d->fullName() + ": cannot be written: No space left on device" &&
                   readFile(d->fullName()) == original && !d->saved();
        });
    if (result == velmora::testing::FullDiskResult::kUnavailable) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, velmora::testing::FullDiskResult::kPassed);
}

TEST_F(DocumentTest, ASaveThatIsRefusedSaysWhy) {
    Document &d = open("a\n");
    Document &other = open("b\n", "other.c");
    std::string error;
    EXPECT_FALSE(d.save(other.fullName(), &error));
    EXPECT_EQ(error, other.fullName() + ": is open in another document");
    EXPECT_FALSE(d.save(path("no/such/folder/a.c"), &error));
    EXPECT_EQ(error.rfind(path("no/such/folder/a.c") + ": cannot be written: ", 0), 0u) << error;
    d.close();
    EXPECT_FALSE(d.save({}, &error));
    EXPECT_EQ(error, "the document is closed");
}

TEST_F(DocumentTest, SavingUnderAnotherNameMovesTheDocumentThere) {
    Document &d = open("a\n");
    d.selection().replace("b");
    const std::string other = path("other.c");
    ASSERT_TRUE(d.save(other));
    EXPECT_EQ(d.fullName(), other);
    EXPECT_EQ(d.name(), "other.c");
    EXPECT_EQ(readFile(other), "ba\n");
    EXPECT_EQ(readFile(path("file.c")), "a\n");
    EXPECT_TRUE(ide_.itemOperations().isFileOpen(other));
    EXPECT_FALSE(ide_.itemOperations().isFileOpen(path("file.c")));

    Document &third = open("third\n", "third.c");
    EXPECT_FALSE(d.save(third.fullName())); // that file is open in another document
    EXPECT_EQ(readFile(third.fullName()), "third\n");
    EXPECT_EQ(d.fullName(), other);
}

TEST_F(DocumentTest, DocumentSavedIsRaisedAfterTheFileIsWritten) {
    Document &d = open("a\n");
    struct Sink : DocumentEventsSink {
        IdeFixture *test;
        std::vector<QByteArray> seen;
        std::function<QByteArray(const std::string &)> read;
        void documentSaved(Document &saved) override { seen.push_back(read(saved.fullName())); }
    } sink;
    sink.read = [this](const std::string &p) { return readFile(p); };
    const Cookie cookie = ide_.events().documentEvents().advise(sink);
    d.selection().replace("b");
    ASSERT_TRUE(d.save());
    ASSERT_TRUE(ide_.documents().saveAll()); // nothing unsaved: no event
    EXPECT_EQ(sink.seen, std::vector<QByteArray>{"ba\n"});
    EXPECT_TRUE(ide_.events().documentEvents().unadvise(cookie));
    EXPECT_FALSE(ide_.events().documentEvents().unadvise(cookie));
}

TEST_F(DocumentTest, OpeningFindsAnOpenDocumentAndActivatesIt) {
    ItemOperations &items = ide_.itemOperations();
    const std::string a = writeFile("a.c", "a"), b = writeFile("b.c", "b");
    Document *first = items.openFile(a);
    Document *second = items.openFile(b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ide_.documents().activeDocument(), second);
    EXPECT_EQ(items.openFile(path("./x/../a.c")), first); // the same file, spelled otherwise
    EXPECT_EQ(ide_.documents().activeDocument(), first);
    EXPECT_EQ(ide_.documents().count(), 2);
    EXPECT_EQ(ide_.documents().item(1), first);
    EXPECT_EQ(ide_.documents().item(3), nullptr);
    EXPECT_TRUE(items.isFileOpen(a));
    first->close();
    EXPECT_FALSE(items.isFileOpen(a));
    EXPECT_EQ(ide_.documents().activeDocument(), second);
}

TEST_F(DocumentTest, OpeningAgainTakesAFileChangedOnDiskUnlessTheDocumentHasChanges) {
    Document &d = open("old\n");
    d.selection().replace("x");
    ASSERT_TRUE(d.save());
    writeFile("file.c", "new\r\n"); // written behind the editor's back
    EXPECT_EQ(ide_.itemOperations().openFile(d.fullName()), &d);
    EXPECT_EQ(d.text(), "new\n");
    EXPECT_TRUE(d.saved());
    EXPECT_EQ(d.lineEnd(), LineEnd::CrLf);
    EXPECT_FALSE(d.undo()); // the history starts afresh
    ASSERT_TRUE(d.selection().endOfDocument());
    EXPECT_EQ(d.selection().currentLine(), 2);

    d.selection().replace("mine");
    writeFile("file.c", "theirs\n");
    ide_.itemOperations().openFile(d.fullName());
    EXPECT_EQ(d.text(), "new\nmine"); // unsaved changes are never thrown away
    EXPECT_FALSE(d.reloadIfChangedOnDisk());
}

TEST_F(DocumentTest, OpeningAgainSeesAChangeOnDiskThatKeepsTheFileLength) {
    Document &d = open("abc\n");
    writeFile("file.c", "abd\n");
    EXPECT_EQ(ide_.itemOperations().openFile(d.fullName()), &d);
    EXPECT_EQ(d.text(), "abd\n");

    ASSERT_TRUE(d.selection().replace("x"));
    ASSERT_TRUE(d.undo()); // back to the text on disk: nothing to take again, the redo stays
    EXPECT_EQ(ide_.itemOperations().openFile(d.fullName()), &d);
    EXPECT_TRUE(d.redo());
}

TEST_F(DocumentTest, UndoWaitsForTheUndoContextToClose) {
    Document &d = open("a\n");
    ASSERT_TRUE(ide_.undoContext().open("request"));
    d.selection().replace("x");
    EXPECT_FALSE(d.undo());
    ASSERT_TRUE(ide_.undoContext().close());
    EXPECT_TRUE(d.undo());
}

TEST_F(DocumentTest, AFileThatCannotBeReadDoesNotOpen) {
    ItemOperations &items = ide_.itemOperations();
    EXPECT_EQ(items.openFile(path("missing.c")), nullptr);
    EXPECT_NE(items.lastError().find("missing.c"), std::string::npos);
    EXPECT_EQ(items.openFile(folder_.path().toStdString()), nullptr);
    EXPECT_EQ(ide_.documents().count(), 0);
}

} // namespace
} // namespace velmora::ide::testing
