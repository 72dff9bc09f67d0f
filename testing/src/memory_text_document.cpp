/*
 * Keeps a text as lines without line ends and a selection as two byte positions, anchor_ and
 * caret_. Searches and moves change only those two. Edits go through ReplaceSelection, which swaps
 * the range by ReplaceRange and records a Change; Undo applies the last Change in reverse through
 * the same ReplaceRange. Selected and recorded text has "\n" between lines, and Text() alone puts
 * "\r\n" back. The second class owns such documents by path.
 */
#include "vtesting/memory_text_document.h"

#include <fstream>
#include <sstream>

#include "lumbrix/generator/compacted_text.h"

namespace velmora::lumbrix::generator {

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character: in "é" (C3 A9) the A9 does, the C3 does
// not.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset of a 1-based character column, or nothing when the column lies past the line end.
std::optional<size_t> OffsetOfColumn(const std::string &line, int column) {
    if (column < 1) return std::nullopt;
    size_t offset = 0;
    // Each round steps over one whole character. In "aéb" (4 bytes) column 3 gives offset 3,
    // column 4 gives 4, the line end, and column 5 gives nothing.
    for (int c = 1; c < column; ++c) {
        if (offset >= line.size()) return std::nullopt;
        ++offset;
        while (offset < line.size() && IsContinuationByte(line[offset]))
            ++offset;
    }
    return offset;
}

} // namespace

MemoryTextDocument::MemoryTextDocument(std::string_view text) {
    crlf_ = text.find("\r\n") != std::string_view::npos;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(std::move(line));
            // A moved-from string has no specified content, so it is emptied before the next line
            // is gathered.
            line.clear();
        } else {
            line += text[i];
        }
    }
    // Pushed even when empty: "a\n" makes two lines and an empty text one. So lines_ is never
    // empty, which lines_.back() and a caret at the start rely on.
    lines_.push_back(std::move(line));
}

std::string MemoryTextDocument::Text() const {
    const std::string_view lineEnd = crlf_ ? "\r\n" : "\n";
    std::string result;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) result += lineEnd;
        result += lines_[i];
    }
    return result;
}

int MemoryTextDocument::CurrentColumn() const {
    return CharacterCount(std::string_view(lines_[caret_.line]).substr(0, caret_.offset)) + 1;
}

bool MemoryTextDocument::Select(Position from, Position to) {
    anchor_ = from;
    caret_ = to;
    return true;
}

bool MemoryTextDocument::FindFromStart(std::string_view text) {
    CollapseTo({});
    return FindForward(text);
}

// Searches from the caret, which a match leaves at its end, so repeated calls step through matches
// that don't overlap: "aa" in "aaaa" is found at 0, then at 2. A match lies within one line, and a
// failed search leaves the selection as it was.
bool MemoryTextDocument::FindForward(std::string_view text) {
    if (text.empty()) return false;
    for (int line = caret_.line; line < LineCount(); ++line) {
        const size_t from = line == caret_.line ? caret_.offset : 0;
        const size_t at = lines_[line].find(text, from);
        if (at != std::string::npos) return Select({line, at}, {line, at + text.size()});
    }
    return false;
}

bool MemoryTextDocument::FindBackward(std::string_view text) {
    if (text.empty()) return false;
    const Position start = std::min(anchor_, caret_);
    for (int line = start.line; line >= 0; --line) {
        const std::string &l = lines_[line];
        // Nothing on this line lies before offset 0, and 0 - 1 would wrap to npos and search the
        // whole line.
        if (line == start.line && start.offset == 0) continue;
        // The second argument of rfind is the last offset where a match may start. With "abab" and
        // the second "ab" selected, it is 1, and the first "ab" is found.
        const size_t before = line == start.line ? start.offset - 1 : std::string::npos;
        const size_t at = l.rfind(text, before);
        if (at != std::string::npos) return Select({line, at}, {line, at + text.size()});
    }
    return false;
}

void MemoryTextDocument::EndOfLine() {
    CollapseTo({caret_.line, lines_[caret_.line].size()});
}

void MemoryTextDocument::StartOfLine() {
    const std::string &line = lines_[caret_.line];
    const size_t firstNonBlank = line.size() - TrimmedLeft(line).size();
    // A line of blanks only has no text to go to, so the caret goes to its very start.
    CollapseTo({caret_.line, firstNonBlank == line.size() ? 0 : firstNonBlank});
}

void MemoryTextDocument::EndOfDocument() {
    CollapseTo({LineCount() - 1, lines_.back().size()});
}

// Line and column count from 1, the column in characters. Both are checked before anything
// changes, so a refused move keeps the selection. With extend the anchor stays and the selection
// grows or shrinks to the new caret.
bool MemoryTextDocument::MoveTo(int line, int column, bool extend) {
    if (line < 1 || line > LineCount()) return false;
    const std::optional<size_t> offset = OffsetOfColumn(lines_[line - 1], column);
    if (!offset) return false;
    caret_ = {line - 1, *offset};
    if (!extend) anchor_ = caret_;
    return true;
}

bool MemoryTextDocument::SelectLineText(int line) {
    if (!MoveTo(line, 1, false)) return false;
    // Puts anchor and caret behind the indentation; moving only the caret to the line end then
    // selects "x;" in "  x;".
    StartOfLine();
    caret_.offset = lines_[caret_.line].size();
    return true;
}

// The line end is not part of the selection, so deleting it leaves an empty line behind.
bool MemoryTextDocument::SelectWholeLine(int line) {
    if (!MoveTo(line, 1, false)) return false;
    caret_.offset = lines_[caret_.line].size();
    return true;
}

// Needs from <= to, which the callers ensure with min and max; positions compare by line, then by
// offset.
std::string MemoryTextDocument::TextBetween(Position from, Position to) const {
    if (from.line == to.line) return lines_[from.line].substr(from.offset, to.offset - from.offset);
    std::string result = lines_[from.line].substr(from.offset);
    for (int line = from.line + 1; line < to.line; ++line)
        result += "\n" + lines_[line];
    result += "\n" + lines_[to.line].substr(0, to.offset);
    return result;
}

std::string MemoryTextDocument::SelectedText() const {
    return TextBetween(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// Where text ends once inserted at start: from {2, 5}, "ab" ends at {2, 7} and "ab\ncde" at {3,
// 3}, as the offset counts anew after the last break.
MemoryTextDocument::Position MemoryTextDocument::EndOf(Position start, std::string_view text) const {
    const size_t lastBreak = text.rfind('\n');
    if (lastBreak == std::string_view::npos) return {start.line, start.offset + text.size()};
    int breaks = 0;
    for (char c : text)
        breaks += c == '\n';
    return {start.line + breaks, text.size() - lastBreak - 1};
}

// Joins the head of the first line, the new text and the tail of the last line, then splits the
// result again. Replacing {0, 1} to {1, 2} in "abc", "def" by "X\nY" gives "aX", "Yf" and returns
// {1, 1}. It records nothing, so Undo can use it without adding to the history.
MemoryTextDocument::Position MemoryTextDocument::ReplaceRange(Position from, Position to,
                                                              std::string_view text) {
    std::string joined = lines_[from.line].substr(0, from.offset);
    joined += text;
    joined += lines_[to.line].substr(to.offset);
    std::vector<std::string> replacement;
    size_t start = 0;
    while (true) {
        const size_t end = joined.find('\n', start);
        replacement.push_back(
            joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The split yields at least one line, so the document keeps one even when all its text is
    // deleted.
    lines_.erase(lines_.begin() + from.line, lines_.begin() + to.line + 1);
    lines_.insert(lines_.begin() + from.line, replacement.begin(), replacement.end());
    return EndOf(from, text);
}

bool MemoryTextDocument::ReplaceSelection(std::string_view text) {
    const Position from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    // Succeeds without an undo entry, since the text stays the same.
    if (from == to && text.empty()) return true;
    // Must be taken before ReplaceRange overwrites these lines.
    std::string removed = TextBetween(from, to);
    CollapseTo(ReplaceRange(from, to, text));
    undo_.push_back({from, std::move(removed), std::string(text)});
    return true;
}

bool MemoryTextDocument::Backspace() {
    if (anchor_ != caret_) return DeleteSelection();
    if (caret_.line == 0 && caret_.offset == 0) return false;
    if (caret_.offset == 0) {
        // At a line start the selection covers just the break before it, so deleting it joins the
        // two lines.
        anchor_ = {caret_.line - 1, lines_[caret_.line - 1].size()};
    } else {
        size_t offset = caret_.offset - 1;
        // Steps back to the character's first byte, so that a character of several bytes goes as a
        // whole.
        while (offset > 0 && IsContinuationByte(lines_[caret_.line][offset]))
            --offset;
        anchor_ = {caret_.line, offset};
    }
    return DeleteSelection();
}

bool MemoryTextDocument::Undo() {
    if (undo_.empty()) return false;
    const Change change = std::move(undo_.back());
    undo_.pop_back();
    // Changes are undone last first, so the inserted text still stands where it was put and EndOf
    // finds its end. The caret goes behind the restored text; the earlier selection does not come
    // back.
    CollapseTo(ReplaceRange(change.at, EndOf(change.at, change.inserted), change.removed));
    return true;
}

TextDocument *MemoryTextDocuments::Open(const std::string &path) {
    // An open document is returned with its unsaved edits; the disk is not read again.
    if (MemoryTextDocument *document = Find(path)) return document;
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    std::ostringstream content;
    content << file.rdbuf();
    return &Add(path, content.str());
}

std::optional<std::vector<std::string>> MemoryTextDocuments::OpenDocumentPaths() {
    // Nothing means that the listing failed, unlike an empty list, which means that no document is
    // open.
    if (listingFails_) return std::nullopt;
    std::vector<std::string> paths;
    for (const auto &entry : documents_)
        paths.push_back(entry.first);
    return paths;
}

MemoryTextDocument &MemoryTextDocuments::Add(const std::string &path, std::string_view text) {
    auto &slot = documents_[path];
    // Destroys a document already held under this path, so pointers to it end here. Adding other
    // paths leaves existing documents where they are.
    slot = std::make_unique<MemoryTextDocument>(text);
    return *slot;
}

MemoryTextDocument *MemoryTextDocuments::Find(const std::string &path) {
    const auto it = documents_.find(path);
    return it == documents_.end() ? nullptr : it->second.get();
}

bool MemoryTextDocuments::Save(const std::string &path) {
    MemoryTextDocument *document = Find(path);
    if (!document) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << document->Text();
    // Flushing first makes an error in writing the buffered text show in the result.
    return static_cast<bool>(file.flush());
}

} // namespace velmora::lumbrix::generator
