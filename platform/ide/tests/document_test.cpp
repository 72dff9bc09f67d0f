// Documents: saving (line ends, encodings, a failed write), undo and redo, the saved state,
// the undo context of a request, opening and closing.

#include <gtest/gtest.h>

#include "ide_fixture.h"
#include "vtesting/file_size_limit.h"
#include "vtesting/full_file_system.h"

namespace velmora::ide::testing {
namespace {

using DocumentTest = IdeFixture;

// Typing a character and deleting it leaves the text as it was but sends the document through its
// editing path, so the bytes compared are those of an edited document and not of an untouched one.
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
    // The documents stay open between cases, and opening a path again would find the earlier
    // document, so each case gets a file name of its own.
    int n = 0;
    for (const QByteArray &bytes : cases) {
        const std::string name = "case" + std::to_string(n++) + ".c";
        Document &d = Open(bytes, name);
        d.Selection().EndOfDocument();
        d.Selection().Replace("x");
        d.Selection().Backspace();
        ASSERT_TRUE(d.Save());
        EXPECT_EQ(ReadFile(d.FullName()), bytes) << name;
    }
}

TEST_F(DocumentTest, EditsOfACrLfFileAreSavedWithCrLf) {
    Document &d = Open("a\r\nb\r\n", "crlf.c");
    EXPECT_EQ(d.GetLineEnd(), LineEnd::CrLf);
    TextSelection &s = d.Selection();
    ASSERT_TRUE(s.MoveTo(2, 1));
    ASSERT_TRUE(s.Replace("new\nline\r\n"));
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(ReadFile(d.FullName()), "a\r\nnew\r\nline\r\nb\r\n");
}

TEST_F(DocumentTest, ALatin1FileTakesUtf8OnlyWhenItsTextNoLongerFits) {
    // The byte E9 followed by a line feed is not valid UTF-8, so the file is taken as Latin-1.
    Document &d = Open("caf\xE9\n", "latin.c");
    d.Selection().EndOfDocument();
    d.Selection().Replace("\xE2\x82\xAC"); // the euro sign has no Latin-1 byte
    ASSERT_TRUE(d.Save());
    // The whole file changes encoding, not just the new text: the accented letter goes from the
    // single byte E9 to C3 A9, and the euro sign takes E2 82 AC.
    EXPECT_EQ(ReadFile(d.FullName()), "caf\xC3\xA9\n\xE2\x82\xAC");
}

TEST_F(DocumentTest, SavedFollowsEditsUndoAndSave) {
    Document &d = Open("text\n");
    EXPECT_TRUE(d.Saved());
    EXPECT_FALSE(d.Undo()); // opening is not an edit
    d.Selection().Replace("more ");
    EXPECT_FALSE(d.Saved());
    ASSERT_TRUE(d.Undo());
    EXPECT_TRUE(d.Saved()); // back to the text on disk
    EXPECT_EQ(d.Text(), "text\n");
    ASSERT_TRUE(d.Redo());
    EXPECT_FALSE(d.Saved());
    EXPECT_EQ(d.Text(), "more text\n");
    // Saving moves the saved state to the edited text but keeps the undo history. The Undo that
    // follows therefore works, and it makes the document differ from the file.
    ASSERT_TRUE(d.Save());
    EXPECT_TRUE(d.Saved());
    ASSERT_TRUE(d.Undo());
    EXPECT_FALSE(d.Saved()); // now the file holds the edit
}

TEST_F(DocumentTest, WithoutAnUndoContextEveryOperationIsItsOwnStep) {
    Document &d = Open("a\n");
    TextSelection &s = d.Selection();
    // Three operations give three steps, with the texts "1a\n", "1\na\n" and "1\n2a\n". One Undo
    // goes back from the third to the second.
    s.Replace("1");
    s.NewLine();
    s.Replace("2");
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Text(), "1\na\n");
}

TEST_F(DocumentTest, OneUndoTakesBackAWholeRequestInEveryDocument) {
    Document &header = Open("/*{{*/\n/*}}*/\n", "A.h");
    Document &source = Open("rows\n", "A.c");
    ASSERT_TRUE(ide_.GetUndoContext().Open("Add state"));
    // Contexts do not nest. The refused Open leaves the first context open under its own name, so
    // a single Close ends it.
    EXPECT_FALSE(ide_.GetUndoContext().Open("nested"));
    header.Selection().MoveTo(2, 1);
    // Indent puts in a tab and NewLine pushes the closing marker back onto a line of its own,
    // which is the text the Redo at the end must bring back in one go.
    header.Selection().Indent();
    header.Selection().Replace("SME_STATE_DECLARE(S)");
    header.Selection().NewLine();
    source.Selection().FindFromStart("rows");
    source.Selection().Cut();
    source.Selection().Paste();
    // Cut and one Paste would restore the text. The second Paste leaves the document changed, so
    // its undo has something to take back.
    source.Selection().Paste();
    Document &late = Open("late\n", "late.c"); // opened while the context is open
    late.Selection().Replace("x");
    late.Selection().Replace("y");
    ASSERT_TRUE(ide_.GetUndoContext().Close());
    EXPECT_FALSE(ide_.GetUndoContext().Close());

    // Undo works per document even though the context spans three of them. The second Undo fails
    // because the request left a single step in each, and Saved holds again because the text is
    // back to what is on disk.
    for (Document *d : {&header, &source, &late}) {
        ASSERT_TRUE(d->Undo()) << d->Name();
        EXPECT_TRUE(d->Saved()) << d->Name();
        EXPECT_FALSE(d->Undo()) << d->Name();
    }
    EXPECT_EQ(header.Text(), "/*{{*/\n/*}}*/\n");
    EXPECT_EQ(source.Text(), "rows\n");
    EXPECT_EQ(late.Text(), "late\n");
    ASSERT_TRUE(header.Redo());
    EXPECT_EQ(header.Text(), "/*{{*/\n\tSME_STATE_DECLARE(S)\n/*}}*/\n");
}

TEST_F(DocumentTest, ClosingADocumentInsideAnUndoContextEndsItsStep) {
    Document &d = Open("a\n");
    ASSERT_TRUE(ide_.GetUndoContext().Open("request"));
    d.Selection().Replace("x");
    // Closing ends this document's share of the context, but the context itself stays open, so the
    // Close below still succeeds.
    d.Close();
    EXPECT_TRUE(ide_.GetUndoContext().Close());
    EXPECT_EQ(ide_.GetDocuments().Count(), 0);
}

// A file size limit makes the write fail after part of the new text went to disk: a text smaller
// than a write buffer (which QSaveFile alone would commit short) and a larger one.
TEST_F(DocumentTest, ASaveThatFailsHalfWayLeavesTheFileAsItWas) {
    const QByteArray original = "original text\r\n";
    QStringList files;
    // The original is 15 bytes and the new texts are over 2048 and 65536, so both saves exceed the
    // limit of 1024 bytes set below.
    for (const int size : {2 * 1024, 64 * 1024}) {
        SCOPED_TRACE(size);
        const std::string name = "case" + std::to_string(size) + ".c";
        // Files of earlier passes stay in the folder, so the expected list grows. QDir lists by
        // name, and case2048.c sorts before case65536.c, which matches the order of appending.
        files.append(QString::fromStdString(name));
        Document &d = Open(original, name);
        d.Selection().EndOfDocument();
        d.Selection().Replace(std::string(static_cast<std::size_t>(size), 'x'));
        int saves = 0;
        struct Counter : DocumentEventsSink {
            // A local struct cannot use the local variables of the function around it, so the
            // count is reached through a pointer.
            int *saves;
            void DocumentSaved(Document &) override { ++*saves; }
        } counter;
        counter.saves = &saves;
        const Cookie cookie = ide_.GetEvents().GetDocumentEvents().Advise(counter);
        std::string error;
        {
            // The limit lasts for this block only; the second Save below needs it lifted to
            // succeed.
            const velmora::testing::FileSizeLimit limit(1024);
            // An empty name saves under the document's own path.
            EXPECT_FALSE(d.Save({}, &error));
        }
        EXPECT_EQ(error, d.FullName() + ": cannot be written: File too large");
        EXPECT_EQ(ReadFile(d.FullName()), original);
        // The failed save must leave the document marked as unsaved, so that the edit is still
        // there for the next Save.
        EXPECT_FALSE(d.Saved());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), files); // no temporary file is left behind
        EXPECT_TRUE(d.Save());
        EXPECT_EQ(saves, 1);
        // The counter ends with this pass of the loop while the event source lives on in ide_, so
        // it has to be unadvised here.
        ide_.GetEvents().GetDocumentEvents().Unadvise(cookie);
    }
}

TEST_F(DocumentTest, ASaveOnAFullDiskLeavesTheFileAsItWas) {
    const QByteArray original(100, 'o');
    // The first callback writes the file; the second makes the failing save and gives its verdict
    // as a bool.
    const auto result = velmora::testing::RunOnFullFileSystem(
        folder_.path().toStdString(), [&] { WriteFile("file.c", original); },
        [&] {
            Document *d = ide_.GetItemOperations().OpenFile(Path("file.c"));
            if (!d) return false;
            d->Selection().Replace(std::string(2048, 'x'));
            std::string error;
            // The conditions are checked from left to right, so the error text is looked at only
            // after Save has failed and filled it in.
            return !d->Save({}, &error) &&
                   error == d->FullName() + ": cannot be written: No space left on device" &&
                   ReadFile(d->FullName()) == original && !d->Saved();
        });
    // Where such a file system cannot be set up, the test is skipped and not counted as a failure.
    if (result == velmora::testing::FullDiskResult::kUnavailable) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, velmora::testing::FullDiskResult::kPassed);
}

TEST_F(DocumentTest, ASaveThatIsRefusedSaysWhy) {
    Document &d = Open("a\n");
    Document &other = Open("b\n", "other.c");
    std::string error;
    EXPECT_FALSE(d.Save(other.FullName(), &error));
    EXPECT_EQ(error, other.FullName() + ": is open in another document");
    EXPECT_FALSE(d.Save(Path("no/such/folder/a.c"), &error));
    // rfind with position 0 matches at the very start or not at all, so this checks the beginning
    // of the message and leaves the system's reason open.
    EXPECT_EQ(error.rfind(Path("no/such/folder/a.c") + ": cannot be written: ", 0), 0u) << error;
    d.Close();
    // A document can still be asked to save after Close; it refuses with an error of its own,
    // which comes before any talk of files.
    EXPECT_FALSE(d.Save({}, &error));
    EXPECT_EQ(error, "the document is closed");
}

TEST_F(DocumentTest, SavingUnderAnotherNameMovesTheDocumentThere) {
    Document &d = Open("a\n");
    d.Selection().Replace("b");
    const std::string other = Path("other.c");
    // The edit goes to the new file alone. The old file keeps its former bytes and no longer
    // counts as open.
    ASSERT_TRUE(d.Save(other));
    EXPECT_EQ(d.FullName(), other);
    EXPECT_EQ(d.Name(), "other.c");
    EXPECT_EQ(ReadFile(other), "ba\n");
    EXPECT_EQ(ReadFile(Path("file.c")), "a\n");
    EXPECT_TRUE(ide_.GetItemOperations().IsFileOpen(other));
    EXPECT_FALSE(ide_.GetItemOperations().IsFileOpen(Path("file.c")));

    Document &third = Open("third\n", "third.c");
    EXPECT_FALSE(d.Save(third.FullName())); // that file is open in another document
    EXPECT_EQ(ReadFile(third.FullName()), "third\n");
    // A refused save must not move the document, so it still stands under the name of its last
    // good save.
    EXPECT_EQ(d.FullName(), other);
}

TEST_F(DocumentTest, DocumentSavedIsRaisedAfterTheFileIsWritten) {
    Document &d = Open("a\n");
    struct Sink : DocumentEventsSink {
        IdeFixture *test;
        std::vector<QByteArray> seen;
        std::function<QByteArray(const std::string &)> read;
        // Reads the file while the event is being handled. Finding "ba\n" here shows that the new
        // text was on disk before the event was raised.
        void DocumentSaved(Document &saved) override { seen.push_back(read(saved.FullName())); }
    } sink;
    sink.read = [this](const std::string &p) { return ReadFile(p); };
    const Cookie cookie = ide_.GetEvents().GetDocumentEvents().Advise(sink);
    d.Selection().Replace("b");
    ASSERT_TRUE(d.Save());
    ASSERT_TRUE(ide_.GetDocuments().SaveAll()); // nothing unsaved: no event
    EXPECT_EQ(sink.seen, std::vector<QByteArray>{"ba\n"});
    EXPECT_TRUE(ide_.GetEvents().GetDocumentEvents().Unadvise(cookie));
    // A cookie is good for one Unadvise; using it again returns false.
    EXPECT_FALSE(ide_.GetEvents().GetDocumentEvents().Unadvise(cookie));
}

TEST_F(DocumentTest, OpeningFindsAnOpenDocumentAndActivatesIt) {
    ItemOperations &items = ide_.GetItemOperations();
    const std::string a = WriteFile("a.c", "a"), b = WriteFile("b.c", "b");
    Document *first = items.OpenFile(a);
    Document *second = items.OpenFile(b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ide_.GetDocuments().ActiveDocument(), second);
    // There is no folder x in the temporary folder, so the two paths match only once the dots are
    // resolved in the path's text.
    EXPECT_EQ(items.OpenFile(Path("./x/../a.c")), first); // the same file, spelled otherwise
    EXPECT_EQ(ide_.GetDocuments().ActiveDocument(), first);
    EXPECT_EQ(ide_.GetDocuments().Count(), 2);
    EXPECT_EQ(ide_.GetDocuments().Item(1), first);
    EXPECT_EQ(ide_.GetDocuments().Item(3), nullptr);
    EXPECT_TRUE(items.IsFileOpen(a));
    first->Close();
    EXPECT_FALSE(items.IsFileOpen(a));
    // Closing the active document makes the remaining one active.
    EXPECT_EQ(ide_.GetDocuments().ActiveDocument(), second);
}

TEST_F(DocumentTest, OpeningAgainTakesAFileChangedOnDiskUnlessTheDocumentHasChanges) {
    Document &d = Open("old\n");
    // This edit gives the document an undo step, so the failing Undo further down shows that the
    // reload dropped it.
    d.Selection().Replace("x");
    ASSERT_TRUE(d.Save());
    WriteFile("file.c", "new\r\n"); // written behind the editor's back
    EXPECT_EQ(ide_.GetItemOperations().OpenFile(d.FullName()), &d);
    EXPECT_EQ(d.Text(), "new\n");
    EXPECT_TRUE(d.Saved());
    // The line end is taken anew from the file along with the text; the first version had plain
    // line feeds.
    EXPECT_EQ(d.GetLineEnd(), LineEnd::CrLf);
    EXPECT_FALSE(d.Undo()); // the history starts afresh
    ASSERT_TRUE(d.Selection().EndOfDocument());
    // "new\n" counts as two lines, the second one empty, and the text typed next goes there.
    EXPECT_EQ(d.Selection().CurrentLine(), 2);

    d.Selection().Replace("mine");
    // Now both sides have changed, and the document wins: neither opening the file again nor an
    // explicit reload takes the text from disk.
    WriteFile("file.c", "theirs\n");
    ide_.GetItemOperations().OpenFile(d.FullName());
    EXPECT_EQ(d.Text(), "new\nmine"); // unsaved changes are never thrown away
    EXPECT_FALSE(d.ReloadIfChangedOnDisk());
}

TEST_F(DocumentTest, OpeningAgainSeesAChangeOnDiskThatKeepsTheFileLength) {
    Document &d = Open("abc\n");
    // Both texts are four bytes long, so comparing file sizes alone would miss this change.
    WriteFile("file.c", "abd\n");
    EXPECT_EQ(ide_.GetItemOperations().OpenFile(d.FullName()), &d);
    EXPECT_EQ(d.Text(), "abd\n");

    ASSERT_TRUE(d.Selection().Replace("x"));
    ASSERT_TRUE(d.Undo()); // back to the text on disk: nothing to take again, the redo stays
    // A reload here would start the history afresh and make the Redo below fail.
    EXPECT_EQ(ide_.GetItemOperations().OpenFile(d.FullName()), &d);
    EXPECT_TRUE(d.Redo());
}

TEST_F(DocumentTest, UndoWaitsForTheUndoContextToClose) {
    Document &d = Open("a\n");
    ASSERT_TRUE(ide_.GetUndoContext().Open("request"));
    d.Selection().Replace("x");
    // While the context is open its step is still being gathered, so Undo is refused and leaves
    // the edit in place for the Undo after Close.
    EXPECT_FALSE(d.Undo());
    ASSERT_TRUE(ide_.GetUndoContext().Close());
    EXPECT_TRUE(d.Undo());
}

TEST_F(DocumentTest, AFileThatCannotBeReadDoesNotOpen) {
    ItemOperations &items = ide_.GetItemOperations();
    EXPECT_EQ(items.OpenFile(Path("missing.c")), nullptr);
    EXPECT_NE(items.LastError().find("missing.c"), std::string::npos);
    // A path that exists but names a folder is refused just like a missing file, and no document
    // is left in the list.
    EXPECT_EQ(items.OpenFile(folder_.path().toStdString()), nullptr);
    EXPECT_EQ(ide_.GetDocuments().Count(), 0);
}

} // namespace
} // namespace velmora::ide::testing
