#pragma once
// A text document open in the IDE: the text of one file in an editor buffer with undo and redo,
// its text selection, and its saved state. A document is opened through the item operations
// (ItemOperations::OpenFile) and listed in the IDE's Documents.

#include <QTextDocument>
#include <memory>
#include <string>
#include <string_view>

#include "ide/text_file.h"
#include "ide/text_selection.h"

namespace velmora::ide {

class Ide;

class Document {
  public:
    // Use ItemOperations::OpenFile: a document belongs to the IDE's list of documents.
    Document(Ide &ide, std::string fullName, TextFile content);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    const std::string &FullName() const { return fullName_; } // the file's path, "/" separated
    std::string Name() const;                                 // the file name without folder
    std::string_view GetKind() const { return "Text"; }
    bool IsOpen() const { return open_; }

    // True while the buffer matches the file it was last read from or saved to.
    bool Saved() const;

    // Writes the buffer to path (its own file when empty) without ever leaving a half-written file:
    // on failure the file on disk is as it was, the document stays unsaved and false comes back,
    // with the reason in *error ("/src/a.c: cannot be written: No space left on device").
    // Saving under another path makes that the document's file; a path that another open document
    // has is refused. Raises DocumentSaved on success.
    bool Save(std::string_view path = {}, std::string *error = nullptr);

    // Makes this the IDE's active document.
    void Activate();

    TextSelection &Selection() { return selection_; }

    bool Undo();
    bool Redo();

    // The whole text with "\n" line breaks, and the number of lines (a text that ends with a line
    // break has an empty last line).
    std::string Text() const;
    int LineCount() const;
    LineEnd GetLineEnd() const { return format_.lineEnd; }

    // The indentation unit that TextSelection::indent inserts.
    const std::string &IndentUnit() const { return indentUnit_; }
    void SetIndentUnit(std::string unit) { indentUnit_ = std::move(unit); }

    // The editor buffer, for views that show this document.
    QTextDocument &TextDocument() { return *buffer_; }

    // Takes the file's text again when the file changed on disk since it was read or saved and
    // the document has no unsaved changes (and is not in the middle of an undo context's step);
    // the undo history starts afresh. True when it did.
    bool ReloadIfChangedOnDisk();

    // Closes the document without saving (a host asks the user first). The object stays valid,
    // without text, and every operation on it and its selection fails from then on.
    void Close();

    Ide &GetIde() const { return ide_; }

  private:
    friend class TextSelection;
    friend class UndoContext;
    // Called before every edit: while an undo context is open, the document's edits from its
    // first one on form one undo step, which the context ends when it closes.
    void JoinUndoContext();
    void BeginUndoGroup();
    void EndUndoGroup();
    // The whole text with "\n" line breaks (positions match the buffer's), built once and kept
    // until the buffer changes: a request's many searches then share one copy of the text.
    const QString &PlainText() const;
    // Called after every change of the buffer: the kept text no longer holds.
    void ForgetPlainText() { plainTextKept_ = false; }
    bool PlainTextHolds() const; // the kept text is the buffer's text now
    // After the selection replaced `removed` characters at `from` with the text that now runs from
    // `from` to `insertedEnd`: the kept text takes the same change when it held before the edit,
    // which spares building it again for the next search.
    void PlainTextReplaced(bool heldBefore, int from, int removed, int insertedEnd);
    QString TextBetween(int from, int to) const; // "\n" line breaks
    void KeepPlainText(QString text) const;

    Ide &ide_;
    std::string fullName_;
    TextFileFormat format_;
    QByteArray diskDigest_;
    std::unique_ptr<QTextDocument> buffer_;
    TextSelection selection_;
    std::string indentUnit_ = "\t";
    bool open_ = true;
    bool inUndoGroup_ = false;
    QTextCursor undoGroupCursor_;
    // The kept text and the buffer's revision and length it was built at; a change made on the
    // buffer itself (a view's typing) moves one of them, and the text is built again.
    mutable QString plainText_;
    mutable bool plainTextKept_ = false;
    mutable int plainTextRevision_ = 0;
    mutable int plainTextLength_ = 0;
};

} // namespace velmora::ide
