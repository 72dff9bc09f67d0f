#pragma once
// The text selection of a text document: the caret (the active point) and an anchor. Every
// source edit of the add-in goes through these operations, so their meaning is fixed:
//
// - Lines and columns count from 1. A column counts characters; a tab is one column. The
//   line break is not part of a line; column (length + 1) is the end of the line.
// - Text read or written here uses "\n" for a line break, whatever the file on disk uses
//   ("\r\n" in inserted text counts as one line break).
// - A search is exact and case-sensitive. A found occurrence becomes the selection with the
//   anchor at its start and the caret at its end.
// - Operations that can fail return false and then change nothing; an operation on the
//   selection of a closed document fails.

#include <QTextCursor>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ide {

class Document;

enum class LineStart {
    FirstText,   // the first character that is not a blank or a tab; column 1 on a line of blanks
    FirstColumn, // column 1
};

class TextSelection {
  public:
    explicit TextSelection(Document &document);
    TextSelection(const TextSelection &) = delete;
    TextSelection &operator=(const TextSelection &) = delete;

    Document &GetDocument() const { return document_; }

    // Searches. FindFromStart searches the whole document from its start; FindForward searches
    // from the caret towards the end of the document; FindBackward searches the text before the
    // start of the selection (the caret when there is none) for its last occurrence.
    bool FindFromStart(std::string_view text);
    bool FindForward(std::string_view text);
    bool FindBackward(std::string_view text);

    // The caret's position.
    int CurrentLine() const;
    int CurrentColumn() const;
    int AnchorLine() const;
    int AnchorColumn() const;
    bool IsEmpty() const;

    // Caret movement. Without extend the selection collapses at the new caret; with extend the
    // anchor stays and the selection runs from the anchor to the new caret.
    bool MoveTo(int line, int column, bool extend = false); // fails outside the document
    bool EndOfLine(bool extend = false);                    // end of the caret's line
    bool StartOfLine(LineStart where = LineStart::FirstText, bool extend = false);
    bool EndOfDocument(bool extend = false); // end of the last line
    bool Collapse();                         // drop the anchor at the caret
    // Caret to column 1 of the line; with select, the whole line is selected (as SelectWholeLine).
    bool GotoLine(int line, bool select = false);

    // Line selections: SelectLineText selects the line from its first non-blank character to its
    // end (no indentation, no line break; a line of blanks whole); SelectWholeLine from column 1
    // to its end.
    bool SelectLineText(int line);
    bool SelectWholeLine(int line);

    // The selected text ("\n" for line breaks).
    std::string Text() const;

    // Edits. Each is one step of the document's undo history (or part of the open undo context).
    bool Replace(std::string_view text); // replaces the selection; the caret ends after the text
    bool NewLine();                      // a line break at the caret (replacing the selection)
    bool Indent();                       // one indentation unit at the caret
    bool DeleteSelection();              // removes the selected text; nothing when it is empty
    bool DeleteLine();                   // the selected text and the line break right after it
    bool Backspace();                    // the selection, else the character before the caret
    bool Cut();                          // the selection to the clipboard; fails when empty
    bool Paste();                        // the clipboard's text at the caret; fails without text

  private:
    friend class Document;
    // A line selection not yet given to the cursor. Moving a QTextCursor lays out the line it
    // lands on, which makes reading many lines through line selections slow; a line selection is
    // therefore only noted, read from the buffer directly, and given to the cursor when another
    // operation needs it. It holds while the buffer's revision and length are those it was noted
    // at; a change made on the buffer directly meanwhile drops it.
    struct NotedSelection {
        int anchor;
        int position;
        int revision;
        int length;
    };
    bool Usable() const;
    int PositionOf(int line, int column) const; // -1 outside the document
    bool Select(int anchor, int position);
    void Note(int anchor, int position);
    const NotedSelection *Noted() const; // null when there is none or it no longer holds
    void Settle();                       // gives a noted selection to the cursor
    void ForgetNoted() { noted_.reset(); }
    int AnchorPosition() const;
    int CaretPosition() const;
    bool Insert(const QString &text);
    bool RemoveRange(int from, int to);

    Document &document_;
    QTextCursor cursor_;
    std::optional<NotedSelection> noted_;
};

} // namespace velmora::ide
