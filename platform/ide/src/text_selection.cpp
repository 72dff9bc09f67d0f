// The editor operations of a document's text selection.
//
// - A search is exact and case-sensitive; the found text is selected with the caret at its end;
//   find forward starts at the caret, find backward looks only at the text before the start of the
//   selection. Start of line (first text) and select line text treat a line of blanks only as
//   having its first text at column 1. Columns count UTF-16 units (one per character outside the
//   rare characters beyond the basic plane, which count two; backspace takes them whole).
// - moveTo, selectLineText and selectWholeLine fail outside the document (line 1 to the line count,
//   column 1 to the line's length + 1) and then change nothing. Delete with an empty selection
//   deletes nothing; deleteLine takes the line break only when the selection ends at the end of a
//   line; backspace at the start of the document, cut of an empty selection and paste of a
//   clipboard without text fail. indent inserts the document's indentation unit ("\t") at the
//   caret. Every operation on the selection of a closed document fails (a closed document stays a
//   valid object).
// - A line selection (selectWholeLine, selectLineText) is only noted: its text, caret and anchor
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

QString editorText(std::string_view text) {
    QString converted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    converted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return converted;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The offset of the line's first non-blank character; 0 for a line of blanks only.
int firstTextOffset(const QString &line) {
    int count = 0;
    while (count < line.size() && isBlank(line[count]))
        ++count;
    return count == line.size() ? 0 : count;
}

int endOf(const QTextBlock &block) {
    return block.position() + block.length() - 1;
}

} // namespace

TextSelection::TextSelection(Document &document) : document_(document), cursor_(&document.textDocument()) {}

bool TextSelection::usable() const {
    return document_.isOpen();
}

int TextSelection::positionOf(int line, int column) const {
    QTextDocument &buffer = document_.textDocument();
    if (line < 1 || line > buffer.blockCount() || column < 1) return -1;
    const QTextBlock block = buffer.findBlockByNumber(line - 1);
    if (column > block.length()) return -1;
    return block.position() + column - 1;
}

bool TextSelection::select(int anchor, int position) {
    noted_.reset();
    cursor_.setPosition(anchor);
    cursor_.setPosition(position, QTextCursor::KeepAnchor);
    return true;
}

void TextSelection::note(int anchor, int position) {
    const QTextDocument &buffer = document_.textDocument();
    noted_ = NotedSelection{anchor, position, buffer.revision(), buffer.characterCount()};
}

const TextSelection::NotedSelection *TextSelection::noted() const {
    if (!noted_) return nullptr;
    const QTextDocument &buffer = document_.textDocument();
    if (noted_->revision != buffer.revision() || noted_->length != buffer.characterCount()) return nullptr;
    return &*noted_;
}

void TextSelection::settle() {
    if (const NotedSelection *selection = noted()) select(selection->anchor, selection->position);
    noted_.reset();
}

int TextSelection::anchorPosition() const {
    const NotedSelection *selection = noted();
    return selection ? selection->anchor : cursor_.anchor();
}

int TextSelection::caretPosition() const {
    const NotedSelection *selection = noted();
    return selection ? selection->position : cursor_.position();
}

bool TextSelection::findFromStart(std::string_view text) {
    if (!usable() || text.empty()) return false;
    const QString wanted = editorText(text);
    const qsizetype at = document_.plainText().indexOf(wanted, 0);
    return at >= 0 && select(static_cast<int>(at), static_cast<int>(at + wanted.size()));
}

bool TextSelection::findForward(std::string_view text) {
    if (!usable() || text.empty()) return false;
    const QString wanted = editorText(text);
    const qsizetype at = document_.plainText().indexOf(wanted, caretPosition());
    return at >= 0 && select(static_cast<int>(at), static_cast<int>(at + wanted.size()));
}

bool TextSelection::findBackward(std::string_view text) {
    if (!usable() || text.empty()) return false;
    const QString wanted = editorText(text);
    const qsizetype lastStart = std::min(anchorPosition(), caretPosition()) - wanted.size();
    if (lastStart < 0) return false;
    const qsizetype at = document_.plainText().lastIndexOf(wanted, lastStart);
    return at >= 0 && select(static_cast<int>(at), static_cast<int>(at + wanted.size()));
}

int TextSelection::currentLine() const {
    if (!noted()) return cursor_.blockNumber() + 1;
    return document_.textDocument().findBlock(caretPosition()).blockNumber() + 1;
}

int TextSelection::currentColumn() const {
    if (!noted()) return cursor_.positionInBlock() + 1;
    return caretPosition() - document_.textDocument().findBlock(caretPosition()).position() + 1;
}

int TextSelection::anchorLine() const {
    return document_.textDocument().findBlock(anchorPosition()).blockNumber() + 1;
}

int TextSelection::anchorColumn() const {
    return anchorPosition() - document_.textDocument().findBlock(anchorPosition()).position() + 1;
}

bool TextSelection::isEmpty() const {
    return anchorPosition() == caretPosition();
}

bool TextSelection::moveTo(int line, int column, bool extend) {
    if (!usable()) return false;
    const int position = positionOf(line, column);
    if (position < 0) return false;
    if (extend) settle();
    noted_.reset();
    cursor_.setPosition(position, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::endOfLine(bool extend) {
    if (!usable()) return false;
    settle();
    cursor_.setPosition(endOf(cursor_.block()), extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::startOfLine(LineStart where, bool extend) {
    if (!usable()) return false;
    settle();
    const QTextBlock block = cursor_.block();
    const int offset = where == LineStart::FirstText ? firstTextOffset(block.text()) : 0;
    cursor_.setPosition(block.position() + offset,
                        extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::endOfDocument(bool extend) {
    if (!usable()) return false;
    settle();
    cursor_.setPosition(endOf(document_.textDocument().lastBlock()),
                        extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool TextSelection::collapse() {
    if (!usable()) return false;
    settle();
    cursor_.clearSelection();
    return true;
}

bool TextSelection::gotoLine(int line, bool selectLine) {
    return selectLine ? selectWholeLine(line) : moveTo(line, 1);
}

bool TextSelection::selectLineText(int line) {
    if (!usable() || positionOf(line, 1) < 0) return false;
    const QTextBlock block = document_.textDocument().findBlockByNumber(line - 1);
    note(block.position() + firstTextOffset(block.text()), endOf(block));
    return true;
}

bool TextSelection::selectWholeLine(int line) {
    if (!usable() || positionOf(line, 1) < 0) return false;
    const QTextBlock block = document_.textDocument().findBlockByNumber(line - 1);
    note(block.position(), endOf(block));
    return true;
}

std::string TextSelection::text() const {
    // A noted line selection lies within one line: its text is read from the kept text when that
    // holds, else from the line's block.
    if (const NotedSelection *selection = noted()) {
        const int length = selection->position - selection->anchor;
        if (document_.plainTextHolds())
            return QStringView(document_.plainText()).mid(selection->anchor, length).toUtf8().toStdString();
        const QTextBlock block = document_.textDocument().findBlock(selection->anchor);
        return block.text().mid(selection->anchor - block.position(), length).toStdString();
    }
    QString selected = cursor_.selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return selected.toStdString();
}

bool TextSelection::insert(const QString &text) {
    if (!usable()) return false;
    settle();
    const bool textHeld = document_.plainTextHolds();
    const int from = cursor_.selectionStart(), removed = cursor_.selectionEnd() - from;
    document_.joinUndoContext();
    cursor_.beginEditBlock();
    cursor_.insertText(text);
    cursor_.endEditBlock();
    document_.plainTextReplaced(textHeld, from, removed, cursor_.position());
    return true;
}

bool TextSelection::removeRange(int from, int to) {
    if (!usable()) return false;
    settle();
    if (from == to) return true;
    const bool textHeld = document_.plainTextHolds();
    document_.joinUndoContext();
    cursor_.beginEditBlock();
    cursor_.setPosition(from);
    cursor_.setPosition(to, QTextCursor::KeepAnchor);
    cursor_.removeSelectedText();
    cursor_.endEditBlock();
    document_.plainTextReplaced(textHeld, from, to - from, from);
    return true;
}

bool TextSelection::replace(std::string_view text) {
    return insert(editorText(text));
}

bool TextSelection::newLine() {
    return insert(QStringLiteral("\n"));
}

bool TextSelection::indent() {
    if (!usable()) return false;
    settle();
    cursor_.clearSelection();
    return insert(editorText(document_.indentUnit()));
}

bool TextSelection::deleteSelection() {
    if (!usable()) return false;
    settle();
    return removeRange(cursor_.selectionStart(), cursor_.selectionEnd());
}

bool TextSelection::deleteLine() {
    if (!usable()) return false;
    settle();
    const int from = cursor_.selectionStart();
    int to = cursor_.selectionEnd();
    const QTextBlock lastLine = document_.textDocument().findBlock(to);
    const bool lineBreakFollows = to == endOf(lastLine) && lastLine.next().isValid();
    if (lineBreakFollows) ++to;
    return removeRange(from, to);
}

bool TextSelection::backspace() {
    if (!usable()) return false;
    settle();
    if (cursor_.hasSelection()) return deleteSelection();
    const int caret = cursor_.position();
    if (caret == 0) return false;
    // At column 1 the character before is the line break; a surrogate pair is one character.
    const QString line = cursor_.block().text();
    const int column = cursor_.positionInBlock();
    const bool pair = column >= 2 && line[column - 1].isLowSurrogate() && line[column - 2].isHighSurrogate();
    return removeRange(caret - (pair ? 2 : 1), caret);
}

bool TextSelection::cut() {
    if (!usable()) return false;
    settle();
    if (!cursor_.hasSelection()) return false;
    document_.ide().clipboard().setText(text());
    return deleteSelection();
}

bool TextSelection::paste() {
    if (!usable()) return false;
    const std::optional<std::string> clip = document_.ide().clipboard().text();
    if (!clip) return false;
    return insert(editorText(*clip));
}

} // namespace velmora::ide
