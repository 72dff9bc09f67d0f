// An open document: a file's text in a QTextDocument.
//
// - A document keeps its plain text (one copy of the buffer's text, block separators made line
//   breaks) for searches, Text() and saving, built when first asked for. An edit through the
//   selection makes the same change in it (the inserted text read back from the buffer, and its
//   length checked against the buffer's); undo, redo, reload and close forget it. A change made on
//   the buffer directly (a view's cursor) is seen by the buffer's revision and length (outside an
//   open undo context, which keeps the revision; edits inside one go through the selection).
// - A failed save leaves the document unsaved and raises no DocumentSaved; save gives the reason.
//   Save(other path) moves the document to the other file. A document is not saved over a file that
//   another open document holds.
// - Each edit of a selection is one undo step; while the undo context is open, all edits of a
//   document form one step, and undo and redo of that document wait for the context to close.
//   Opening a file is not an edit; undoing back to the saved text makes the document saved again.
// - When the file changed on disk since it was read or saved (the add-in writes new application
//   files directly) and the document has no unsaved changes, the next open takes the new text first
//   (with a fresh undo history). A document with unsaved changes keeps them. A file whose digest is
//   unchanged is not decoded.
#include "ide/document.h"

#include <QTextBlock>
#include <algorithm>

#include "ide/ide.h"
#include "paths.h"

namespace velmora::ide {
namespace {

// Loading a file's text is not an edit: it leaves no undo step and the buffer saved.
void Load(QTextDocument &buffer, const QString &text) {
    buffer.setUndoRedoEnabled(false);
    buffer.setPlainText(text);
    buffer.setUndoRedoEnabled(true);
    buffer.setModified(false);
}

std::unique_ptr<QTextDocument> BufferWith(const QString &text) {
    auto buffer = std::make_unique<QTextDocument>();
    Load(*buffer, text);
    return buffer;
}

} // namespace

Document::Document(Ide &ide, std::string fullName, TextFile content)
    : ide_(ide), fullName_(std::move(fullName)), format_(content.format), diskDigest_(content.digest),
      buffer_(BufferWith(content.text)), selection_(*this), undoGroupCursor_(buffer_.get()) {}

Document::~Document() {
    if (inUndoGroup_) EndUndoGroup();
}

std::string Document::Name() const {
    return FileNameOf(fullName_);
}

bool Document::Saved() const {
    return !buffer_->isModified();
}

bool Document::PlainTextHolds() const {
    return plainTextKept_ && plainTextRevision_ == buffer_->revision() &&
           plainTextLength_ == buffer_->characterCount();
}

void Document::KeepPlainText(QString text) const {
    plainText_ = std::move(text);
    plainTextRevision_ = buffer_->revision();
    plainTextLength_ = buffer_->characterCount();
    // The buffer counts one character more than its text: the last line's block separator.
    plainTextKept_ = plainText_.size() == plainTextLength_ - 1;
}

const QString &Document::PlainText() const {
    if (PlainTextHolds()) return plainText_;
    // The buffer's own text in one copy; its block separators are the line breaks.
    QString text = buffer_->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    KeepPlainText(std::move(text));
    return plainText_;
}

void Document::PlainTextReplaced(bool heldBefore, int from, int removed, int insertedEnd) {
    if (!heldBefore) return ForgetPlainText();
    QString text = std::move(plainText_);
    text.replace(from, removed, TextBetween(from, insertedEnd));
    KeepPlainText(std::move(text));
}

QString Document::TextBetween(int from, int to) const {
    QString text;
    for (QTextBlock block = buffer_->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from) text += QLatin1Char('\n'); // the separator before the block
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        text += block.text().mid(start - block.position(), end - start);
    }
    return text;
}

std::string Document::Text() const {
    return PlainText().toStdString();
}

int Document::LineCount() const {
    return buffer_->blockCount();
}

bool Document::Save(std::string_view path, std::string *error) {
    const auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (!open_) return fail("the document is closed");
    const std::string target = path.empty() ? fullName_ : AbsolutePath(path);
    // Two documents of one file would overwrite each other's text.
    const Document *holder = ide_.GetDocuments().Find(target);
    if (holder && holder != this) return fail(target + ": is open in another document");
    const QByteArray bytes = EncodeText(PlainText(), format_);
    std::string reason;
    if (!WriteFileSafely(target, bytes, &reason)) return fail(target + ": cannot be written: " + reason);
    diskDigest_ = DigestOf(bytes);
    fullName_ = target;
    buffer_->setModified(false);
    ide_.GetEvents().GetDocumentEvents().Raise(
        [this](DocumentEventsSink &sink) { sink.DocumentSaved(*this); });
    return true;
}

bool Document::ReloadIfChangedOnDisk() {
    if (!open_ || !Saved() || inUndoGroup_) return false;
    // Most opens find the file as it was: only its digest is taken then, the text is not decoded.
    const std::optional<QByteArray> bytes = ReadFileBytes(fullName_);
    if (!bytes || DigestOf(*bytes) == diskDigest_) return false;
    const TextFile content = DecodeText(*bytes);
    Load(*buffer_, content.text);
    ForgetPlainText();
    format_ = content.format;
    diskDigest_ = content.digest;
    selection_.ForgetNoted();
    selection_.cursor_ = QTextCursor(buffer_.get());
    return true;
}

void Document::Activate() {
    if (open_) ide_.GetDocuments().SetActive(*this);
}

bool Document::Undo() {
    // Inside an open undo context the document's step is not finished yet.
    if (!open_ || inUndoGroup_ || !buffer_->isUndoAvailable()) return false;
    selection_.Settle();
    buffer_->undo(&selection_.cursor_);
    ForgetPlainText();
    return true;
}

bool Document::Redo() {
    if (!open_ || inUndoGroup_ || !buffer_->isRedoAvailable()) return false;
    selection_.Settle();
    buffer_->redo(&selection_.cursor_);
    ForgetPlainText();
    return true;
}

void Document::Close() {
    if (!open_) return;
    if (inUndoGroup_) {
        EndUndoGroup();
        ide_.GetUndoContext().Leave(*this);
    }
    open_ = false;
    selection_.ForgetNoted();
    buffer_->clear(); // the object stays for those who hold it; its text goes
    ForgetPlainText();
    ide_.GetDocuments().Detach(*this);
}

void Document::JoinUndoContext() {
    if (ide_.GetUndoContext().IsOpen() && !inUndoGroup_) {
        BeginUndoGroup();
        ide_.GetUndoContext().Join(*this);
    }
}

void Document::BeginUndoGroup() {
    undoGroupCursor_.beginEditBlock();
    inUndoGroup_ = true;
}

void Document::EndUndoGroup() {
    selection_
        .Settle(); // the request's last line selection holds whatever ending the step does to the revision
    undoGroupCursor_.endEditBlock();
    inUndoGroup_ = false;
}

} // namespace velmora::ide
