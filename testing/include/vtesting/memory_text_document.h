// Text documents held in memory with an undo history: the editor the generator's tests and
// benchmarks run on, and a reference for how the IDE layer's documents must behave.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velmora/generator/text_document.h"

namespace velmora::lumbrix::generator {

class MemoryTextDocument : public TextDocument {
  public:
    // Accepts "\n" and "\r\n" line ends; text() gives the text back with the same line ends.
    explicit MemoryTextDocument(std::string_view text);

    std::string text() const;
    size_t undoDepth() const { return undo_.size(); }
    bool undo();

    bool findFromStart(std::string_view text) override;
    bool findForward(std::string_view text) override;
    bool findBackward(std::string_view text) override;
    int currentLine() const override { return caret_.line + 1; }
    int currentColumn() const override;
    int lineCount() const override { return static_cast<int>(lines_.size()); }
    void endOfLine() override;
    void startOfLine() override;
    void endOfDocument() override;
    bool moveTo(int line, int column, bool extend = false) override;
    bool selectLineText(int line) override;
    bool selectWholeLine(int line) override;
    std::string selectedText() const override;
    bool replaceSelection(std::string_view text) override;
    bool newLine() override { return replaceSelection("\n"); }
    bool indent() override { return replaceSelection("\t"); }
    bool deleteSelection() override { return replaceSelection(""); }
    bool backspace() override;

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

    std::string textBetween(Position from, Position to) const;
    Position replaceRange(Position from, Position to, std::string_view text);
    Position endOf(Position start, std::string_view text) const;
    void collapseTo(Position p) { anchor_ = caret_ = p; }
    bool select(Position from, Position to);

    std::vector<std::string> lines_; // without line ends
    bool crlf_ = false;
    Position anchor_, caret_;
    std::vector<Change> undo_;
};

// Documents by path, loaded from disk on first open and kept open afterwards.
class MemoryTextDocuments : public TextDocuments {
  public:
    TextDocument *open(const std::string &path) override;
    std::optional<std::vector<std::string>> openDocumentPaths() override;

    MemoryTextDocument &add(const std::string &path, std::string_view text);
    MemoryTextDocument *find(const std::string &path);
    bool save(const std::string &path);
    void setListingFails(bool fails) { listingFails_ = fails; }

  private:
    std::map<std::string, std::unique_ptr<MemoryTextDocument>> documents_;
    bool listingFails_ = false;
};

} // namespace velmora::lumbrix::generator
