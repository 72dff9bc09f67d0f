// The editor operations of a document's text selection.
//
// - A search is exact and case-sensitive; the found text is selected with the caret at its end;
//   find forward starts at the caret, find backward looks only at the text before the start of the
//   selection. Start of line (first text) and select line text treat a line of blanks only as
//   having its first text at column 1. Columns count UTF-16 units (one per character outside the
//   rare characters beyond the basic plane, which count two; backspace takes them whole).
// - MoveTo, SelectLineText and SelectWholeLine fail outside the document (line 1 to the line count,
//   column 1 to the line's length + 1) and then change nothing. Delete with an empty selection
//   deletes nothing; DeleteLine takes the line break only when the selection ends at the end of a
//   line; backspace at the start of the document, cut of an empty selection and paste of a
//   clipboard without text fail. indent inserts the document's indentation unit ("\t") at the
//   caret. Every operation on the selection of a closed document fails (a closed document stays a
//   valid object).
// - A line selection (SelectWholeLine, SelectLineText) is only noted: its text, caret and anchor
//   are read from the buffer, and it is given to the editor's cursor when another operation needs
//   the cursor (a move that extends, an edit, undo, the end of an undo step). Moving a QTextCursor
//   lays out the line it lands on, which made reading a region line by line the largest cost of a
//   request. A change made on the buffer directly between a line selection and the next operation
//   drops the noted selection (the caret stays where the cursor was).
#include "ide/text_selection.h"

#include <QTextBlock>
#include <algorithm>

#include "ide/document.h"
#include "ide/ide.h"

namespace velmora::ide {
namespace {

QString EditorText(std::string_view text) {
    QString converted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    converted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return converted;
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The offset of the line's first non-blank character; 0 for a line of blanks only.
int FirstTextOffset(const QString &line) {
    int count = 0;
    while (count < line.size() && IsBlank(line[count]))
        ++count;
    return count == line.size() ? 0 : count;
}

int EndOf(const QTextBlock &block) {
    return block.position() + block.length() - 1;
}

} // namespace

TextSelection::TextSelection(Document &document) : document_(document), cursor_(&document.TextDocument()) {}

bool TextSelection::Usable() const {
    return document_.IsOpen();
}

int TextSelection::PositionOf(int line, int column) const {
    QTextDocument &buffer = document_.TextDocument();
    if (line < 1 || line > buffer.blockCount() || column < 1) return -1;
    const QTextBlock block = buffer.findBlockByNumber(line - 1);
    if (column > block.length()) return -1;
    return block.position() + column - 1;
}

bool TextSelection::Select(int anchor, int position) {
    noted_.reset();
    cursor_.setPosition(anchor);
    cursor_.setPosition(position, QTextCursor::KeepAnchor);
    return true;
}

void TextSelection::Note(int anchor, int position) {
    const QTextDocument &buffer = document_.TextDocument();
    noted_ = NotedSelection{anchor, position, buffer.revision(), buffer.characterCount()};
}

const TextSelection::NotedSelection *TextSelection::Noted() const {
    if (!noted_) return nullptr;
    const QTextDocument &buffer = document_.TextDocument();
    if (noted_->revision != buffer.revision() || noted_->length != buffer.characterCount()) return nullptr;
    return &*noted_;
}

void TextSelection::Settle() {
    if (const NotedSelection *selection = Noted()) Select(selection->anchor, selection->position);
    noted_.reset();
}

int TextSelection::AnchorPosition() const {
    const NotedSelection *selection = Noted();
    return selection ? selection->anchor : cursor_.anchor();
}

int TextSelection::CaretPosition() const {
    const NotedSelection *selection = Noted();
    return selection ? selection->position : cursor_.position();
}

bool TextSelection::FindFromStart(std::string_view text) {
    if (!Usable() || text.empty()) return false;
    const QString wanted = EditorText(text);
    const qsizetype at = document_.PlainText().indexOf(wanted, 0);
    return at >= 0 && Select(static_cast<int>(at), static_cast<int>(at + wanted.size()));
}

bool TextSelection::FindForward(std::string_view text) {
    if (!Usable() || text.empty()) return false;
    const QString wanted = EditorText(text);
    const qsizetype at = document_.PlainText().indexOf(wanted, CaretPosition());
    return at >= 0 && Select(static_cast<int>(at), static_cast<int>(at + wanted.size()));
}

bool TextSelection::FindBackward(std::string_view text) {
    if (!Usable() || text.empty()) return false;
    const QString wanted = EditorText(text);
    const qsizetype lastStart = std::min(AnchorPosition(), CaretPosition()) - wanted.size();
    if (lastStart < 0) return false;
    const qsizetype at = document_.PlainText().lastIndexOf(wanted, lastStart);
    return at >= 0 && Select(static_cast<int>(at), static_cast<int>(at + wanted.size()));
}

int TextSelection::CurrentLine() const {
    if (!Noted()) return cursor_.blockNumber() + 1;
    return document_.TextDocument().findBlock(CaretPosition()).blockNumber() + 1;
}

int TextSelection::CurrentColumn() const {
    if (!Noted()) return cursor_.positionInBlock() + 1;
    return CaretPosition() - document_.TextDocument().findBlock(CaretPosition()).position() + 1;
}

int TextSelection::AnchorLine() const {
    return document_.TextDocument().findBlock(AnchorPosition()).blockNumber() + 1;
}

int TextSelection::AnchorColumn() const {
    return AnchorPosition() - document_.TextDocument().findBlock(AnchorPosition()).position() + 1;
}

bool TextSelection::IsEmpty() const {
    return AnchorPosition() == CaretPosition();
}

bool TextSelection::MoveTo(int line, int column, bool extend) {
    if (!Usable()) return false;
    const int position = PositionOf(line, column);
    if (position < 0) return false;
    if (extend) Settle();
    noted_.reset();
    cursor_.setPosition(position, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::EndOfLine(bool extend) {
    if (!Usable()) return false;
    Settle();
    cursor_.setPosition(EndOf(cursor_.block()), extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::StartOfLine(LineStart where, bool extend) {
    if (!Usable()) return false;
    Settle();
    const QTextBlock block = cursor_.block();
    const int offset = where == LineStart::FirstText ? FirstTextOffset(block.text()) : 0;
    cursor_.setPosition(block.position() + offset,
                        extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::EndOfDocument(bool extend) {
    if (!Usable()) return false;
    Settle();
    cursor_.setPosition(EndOf(document_.TextDocument().lastBlock()),
                        extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::Collapse() {
    if (!Usable()) return false;
    Settle();
    cursor_.clearSelection();
    return true;
}

bool TextSelection::GotoLine(int line, bool selectLine) {
    return selectLine ? SelectWholeLine(line) : MoveTo(line, 1);
}

bool TextSelection::SelectLineText(int line) {
    if (!Usable() || PositionOf(line, 1) < 0) return false;
    const QTextBlock block = document_.TextDocument().findBlockByNumber(line - 1);
    Note(block.position() + FirstTextOffset(block.text()), EndOf(block));
    return true;
}

bool TextSelection::SelectWholeLine(int line) {
    if (!Usable() || PositionOf(line, 1) < 0) return false;
    const QTextBlock block = document_.TextDocument().findBlockByNumber(line - 1);
    Note(block.position(), EndOf(block));
    return true;
}

std::string TextSelection::Text() const {
    // A noted line selection lies within one line: its text is read from the kept text when that
    // holds, else from the line's block.
    if (const NotedSelection *selection = Noted()) {
        const int length = selection->position - selection->anchor;
        if (document_.PlainTextHolds())
            return QStringView(document_.PlainText()).mid(selection->anchor, length).toUtf8().toStdString();
        const QTextBlock block = document_.TextDocument().findBlock(selection->anchor);
        return block.text().mid(selection->anchor - block.position(), length).toStdString();
    }
    QString selected = cursor_.selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return selected.toStdString();
}

bool TextSelection::Insert(const QString &text) {
    if (!Usable()) return false;
    Settle();
    const bool textHeld = document_.PlainTextHolds();
    const int from = cursor_.selectionStart(), removed = cursor_.selectionEnd() - from;
    document_.JoinUndoContext();
    cursor_.beginEditBlock();
    cursor_.insertText(text);
    cursor_.endEditBlock();
    document_.PlainTextReplaced(textHeld, from, removed, cursor_.position());
    return true;
}

bool TextSelection::RemoveRange(int from, int to) {
    if (!Usable()) return false;
    Settle();
    if (from == to) return true;
    const bool textHeld = document_.PlainTextHolds();
    document_.JoinUndoContext();
    cursor_.beginEditBlock();
    cursor_.setPosition(from);
    cursor_.setPosition(to, QTextCursor::KeepAnchor);
    cursor_.removeSelectedText();
    cursor_.endEditBlock();
    document_.PlainTextReplaced(textHeld, from, to - from, from);
    return true;
}

bool TextSelection::Replace(std::string_view text) {
    return Insert(EditorText(text));
}

bool TextSelection::NewLine() {
    return Insert(QStringLiteral("\n"));
}

bool TextSelection::Indent() {
    if (!Usable()) return false;
    Settle();
    cursor_.clearSelection();
    return Insert(EditorText(document_.IndentUnit()));
}

bool TextSelection::DeleteSelection() {
    if (!Usable()) return false;
    Settle();
    return RemoveRange(cursor_.selectionStart(), cursor_.selectionEnd());
}

bool TextSelection::DeleteLine() {
    if (!Usable()) return false;
    Settle();
    const int from = cursor_.selectionStart();
    int to = cursor_.selectionEnd();
    const QTextBlock lastLine = document_.TextDocument().findBlock(to);
    const bool lineBreakFollows = to == EndOf(lastLine) && lastLine.next().isValid();
    if (lineBreakFollows) ++to;
    return RemoveRange(from, to);
}

bool TextSelection::Backspace() {
    if (!Usable()) return false;
    Settle();
    if (cursor_.hasSelection()) return DeleteSelection();
    const int caret = cursor_.position();
    if (caret == 0) return false;
    // At column 1 the character before is the line break; a surrogate pair is one character.
    const QString line = cursor_.block().text();
    const int column = cursor_.positionInBlock();
    const bool pair = column >= 2 && line[column - 1].isLowSurrogate() && line[column - 2].isHighSurrogate();
    return RemoveRange(caret - (pair ? 2 : 1), caret);
}

bool TextSelection::Cut() {
    if (!Usable()) return false;
    Settle();
    if (!cursor_.hasSelection()) return false;
    document_.GetIde().GetClipboard().SetText(Text());
    return DeleteSelection();
}

bool TextSelection::Paste() {
    if (!Usable()) return false;
    const std::optional<std::string> clip = document_.GetIde().GetClipboard().Text();
    if (!clip) return false;
    return Insert(EditorText(*clip));
}

} // namespace velmora::ide
