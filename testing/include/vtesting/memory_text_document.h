// Text documents held in memory with an undo history: the editor the generator's tests and
// benchmarks run on, and a reference for how the IDE layer's documents must behave.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lumbrix/generator/text_document.h"

namespace velmora::lumbrix::generator {

class MemoryTextDocument : public TextDocument {
  public:
    // Accepts "\n" and "\r\n" line ends; Text() gives the text back with the same line ends.
    explicit MemoryTextDocument(std::string_view text);

    std::string Text() const;
    size_t UndoDepth() const { return undo_.size(); }
    bool Undo();

    bool FindFromStart(std::string_view text) override;
    bool FindForward(std::string_view text) override;
    bool FindBackward(std::string_view text) override;
    int CurrentLine() const override { return caret_.line + 1; }
    int CurrentColumn() const override;
    int LineCount() const override { return static_cast<int>(lines_.size()); }
    void EndOfLine() override;
    void StartOfLine() override;
    void EndOfDocument() override;
    bool MoveTo(int line, int column, bool extend = false) override;
    bool SelectLineText(int line) override;
    bool SelectWholeLine(int line) override;
    std::string SelectedText() const override;
    bool ReplaceSelection(std::string_view text) override;
    bool NewLine() override { return ReplaceSelection("\n"); }
    bool Indent() override { return ReplaceSelection("\t"); }
    bool DeleteSelection() override { return ReplaceSelection(""); }
    bool Backspace() override;

  private:
    struct Position {
        int line = 0;      // from 0
        size_t offset = 0; // byte offset in the line
        auto operator<=>(const Position &) const = default;
    };
    struct Change {
        Position at;
        std::string removed;
        std::string inserted;
    };

    std::string TextBetween(Position from, Position to) const;
    Position ReplaceRange(Position from, Position to, std::string_view text);
    Position EndOf(Position start, std::string_view text) const;
    void CollapseTo(Position p) { anchor_ = caret_ = p; }
    bool Select(Position from, Position to);

    std::vector<std::string> lines_; // without line ends
    bool crlf_ = false;
    Position anchor_, caret_;
    std::vector<Change> undo_;
};

// Documents by path, loaded from disk on first open and kept open afterwards.
class MemoryTextDocuments : public TextDocuments {
  public:
    TextDocument *Open(const std::string &path) override;
    std::optional<std::vector<std::string>> OpenDocumentPaths() override;

    MemoryTextDocument &Add(const std::string &path, std::string_view text);
    MemoryTextDocument *Find(const std::string &path);
    bool Save(const std::string &path);
    void SetListingFails(bool fails) { listingFails_ = fails; }

  private:
    std::map<std::string, std::unique_ptr<MemoryTextDocument>> documents_;
    bool listingFails_ = false;
};

} // namespace velmora::lumbrix::generator
