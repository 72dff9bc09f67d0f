// What the generator needs of the IDE's text editor: a document opened by path and its text
// selection. The IDE layer's documents implement this; MemoryTextDocument (in the testing
// library) is the in-process one the tests and benchmarks use.
//
// Lines and columns count from 1; a column counts characters (a tab is one column). Every
// change goes into the document's buffer and its undo history; nothing is saved to disk here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::lumbrix::generator {

class TextDocument {
  public:
    virtual ~TextDocument() = default;

    // Finds the exact text; on success the occurrence becomes the selection (caret at its end).
    virtual bool FindFromStart(std::string_view text) = 0;
    virtual bool FindForward(std::string_view text) = 0;  // from the caret towards the end
    virtual bool FindBackward(std::string_view text) = 0; // from the caret towards the start

    virtual int CurrentLine() const = 0;
    virtual int CurrentColumn() const = 0;
    virtual int LineCount() const = 0;

    // Collapses the selection and puts the caret at the end of the caret's line.
    virtual void EndOfLine() = 0;
    // Puts the caret at the current line's first non-blank character, or at column 1.
    virtual void StartOfLine() = 0;
    virtual void EndOfDocument() = 0;
    // With extend, the selection runs from its anchor to the new caret. Fails outside the text.
    virtual bool MoveTo(int line, int column, bool extend = false) = 0;
    // The line without its indentation and line break / the line with its indentation.
    virtual bool SelectLineText(int line) = 0;
    virtual bool SelectWholeLine(int line) = 0;

    virtual std::string SelectedText() const = 0;
    // Replaces the selection (inserts at the caret when it is empty); the caret ends after it.
    virtual bool ReplaceSelection(std::string_view text) = 0;
    virtual bool NewLine() = 0;
    virtual bool Indent() = 0; // one indentation level: a tab
    virtual bool DeleteSelection() = 0;
    // Deletes the selection, or the character before the caret; at column 1 this joins the
    // line to the one above.
    virtual bool Backspace() = 0;
};

// The IDE's documents as the generator reaches them.
class TextDocuments {
  public:
    virtual ~TextDocuments() = default;
    // Opens the file as a text document (or takes the document already open); null on failure.
    virtual TextDocument *Open(const std::string &path) = 0;
    // The full paths of the open documents; nothing when the IDE cannot list them.
    virtual std::optional<std::vector<std::string>> OpenDocumentPaths() = 0;
};

} // namespace velmora::lumbrix::generator
