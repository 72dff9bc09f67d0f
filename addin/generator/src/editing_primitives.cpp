// Locating regions, tree rows and handler lines, positions by count, and the line edits the
// requests share. Positions count characters (UTF-8 code points on our side, the editor's
// characters in the IDE).
#include "lumbrix/generator/editing_primitives.h"

#include <algorithm>

#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

// Besides giving the line number, this leaves the caret at the end of the found line. A forward
// search that follows starts from there, which is how callers pair an opening marker with the
// closing marker after it. When nothing was found the caret is not moved here.
std::optional<int> LineAfterFind(TextDocument &doc, bool found) {
    if (!found) return std::nullopt;
    doc.EndOfLine();
    return doc.CurrentLine();
}

// Columns count from 1, so the end lies one past the last character: "abc" gives 4.
int EndColumn(std::string_view line) {
    return CharacterCount(line) + 1;
}

} // namespace

std::optional<int> FindLineFromStart(TextDocument &doc, std::string_view text) {
    return LineAfterFind(doc, doc.FindFromStart(text));
}
std::optional<int> FindLineForward(TextDocument &doc, std::string_view text) {
    return LineAfterFind(doc, doc.FindForward(text));
}
std::optional<int> FindLineBackward(TextDocument &doc, std::string_view text) {
    return LineAfterFind(doc, doc.FindBackward(text));
}

std::string WholeLineText(TextDocument &doc, int line) {
    // A line that cannot be selected reads as empty, so callers see it as a blank line.
    if (!doc.SelectWholeLine(line)) return {};
    return doc.SelectedText();
}

// Both marker lines are left out. Blank lines stay in the list as empty strings, so index i always
// stands for line region.open + 1 + i, and callers may turn an index back into a line number.
std::vector<std::string> CompactedInnerLines(TextDocument &doc, Region region) {
    std::vector<std::string> lines;
    for (int line = region.open + 1; line < region.close; ++line)
        lines.push_back(Compacted(WholeLineText(doc, line)));
    return lines;
}

// Accepts the prefix anywhere in the line and tries each occurrence until a comma follows it. With
// the prefix "X(A", the text "X(AB,C)" gives nothing, because the name goes on after the prefix.
// The returned view keeps its leading comma, unlike that of RowRestAtStart, and points into the
// caller's line.
std::optional<std::string_view> RowRest(std::string_view compactedLine, std::string_view prefix) {
    for (size_t at = compactedLine.find(prefix); at != std::string_view::npos;
         at = compactedLine.find(prefix, at + 1)) {
        const std::string_view rest = compactedLine.substr(at + prefix.size());
        if (!rest.empty() && rest.front() == ',') return rest;
    }
    return std::nullopt;
}

std::optional<std::string_view> RowRestAtStart(std::string_view compactedLine, std::string_view prefix) {
    // The length is tested first, so that reading the character after the prefix stays within the
    // line.
    if (compactedLine.size() <= prefix.size() || !compactedLine.starts_with(prefix) ||
        compactedLine[prefix.size()] != ',')
        return std::nullopt;
    return compactedLine.substr(prefix.size() + 1);
}

// The first ")" must also be the last character: "A,B)" passes, while "A)B)" and "A,B);" fail.
bool ClosesAtEnd(std::string_view rest) {
    const size_t close = rest.find(')');
    return close != std::string_view::npos && close == rest.size() - 1;
}

int CommaCount(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), ','));
}

// Two commas in all, counting a leading one if the rest still has it, as in ",A,B)" from RowRest.
bool HasRowShape(std::string_view rest) {
    return ClosesAtEnd(rest) && CommaCount(rest) == 2;
}

// The first line that holds the prefix decides the result, even when its shape is wrong; later
// lines are not tried. For a rest of "Act,Dest)" the action is "Act".
HandlerLine FindHandlerLine(TextDocument &doc, Region block, std::string_view event) {
    const std::string prefix = HandlerLinePrefix(event);
    for (int line = block.open + 1; line < block.close; ++line) {
        const std::string text = Compacted(WholeLineText(doc, line));
        const size_t at = text.find(prefix);
        if (at == std::string::npos) continue;
        const std::string_view rest = std::string_view(text).substr(at + prefix.size());
        const bool closes = ClosesAtEnd(rest);
        // The closing test comes first because the length minus one is only meaningful for a rest
        // that is not empty. Exactly one comma must separate the action from the destination. The
        // closing flag goes back with a wrong shape, so a caller can tell a bad end from a bad
        // comma count.
        if (!closes || CommaCount(rest.substr(0, rest.size() - 1)) != 1)
            return {HandlerLine::Result::WrongShape, line, {}, closes};
        return {HandlerLine::Result::Found, line, std::string(rest.substr(0, rest.find(','))), true};
    }
    return {};
}

// Takes the last word before the first "(", so "void Act (int a)" gives "Act". Tabs become spaces
// first, so that one backward search finds either separator. Without a "(" the whole text is used.
std::string DeclaredName(std::string_view declaration) {
    std::string head(TrimmedRight(declaration.substr(0, declaration.find('('))));
    std::replace(head.begin(), head.end(), '\t', ' ');
    const size_t blank = head.rfind(' ');
    return blank == std::string::npos ? head : head.substr(blank + 1);
}

// Splits the region at semicolons. Each declaration's range starts where the previous one ended,
// and the first starts at column 1 below the marker. Line breaks, blank lines and other text in
// front of a declaration therefore belong to its range and go with it when the range is deleted.
// Text after the last semicolon yields no declaration.
std::vector<Declaration> ParseDeclarations(TextDocument &doc, Region handlerRegion) {
    std::vector<Declaration> declarations;
    TextPosition start{handlerRegion.open + 1, 1};
    std::string pending;
    for (int line = handlerRegion.open + 1; line < handlerRegion.close; ++line) {
        const std::string whole = WholeLineText(doc, line);
        const std::string_view text = TrimmedLeft(whole);
        if (IsBlank(text)) continue;
        // The offsets below are relative to the trimmed text, so its first column in the real line
        // is needed to turn them into positions.
        const int firstColumn = CharacterCount(whole) - CharacterCount(text) + 1;
        size_t from = 0;
        for (size_t semicolon = text.find(';'); semicolon != std::string_view::npos;
             semicolon = text.find(';', from)) {
            const std::string_view piece = text.substr(from, semicolon - from);
            // Pieces from earlier lines are joined with a space, so a "void" on one line and
            // "Act()" on the next do not run together into one word.
            const std::string declaration =
                pending.empty() ? std::string(piece) : pending + " " + std::string(piece);
            // The end lies one past the semicolon. In "  int a(); int b();" the text starts at
            // column 3 and the first semicolon is its eighth character, so the end is column 11,
            // where the next range begins.
            const TextPosition end{line, firstColumn + CharacterCount(text.substr(0, semicolon + 1))};
            declarations.push_back({DeclaredName(declaration), start, end});
            start = end;
            pending.clear();
            from = semicolon + 1;
        }
        const std::string_view remainder = text.substr(from);
        if (!IsBlank(remainder))
            pending = pending.empty() ? std::string(remainder) : pending + " " + std::string(remainder);
    }
    return declarations;
}

std::optional<int> PositionByCount(TextDocument &doc, int start, unsigned k) {
    if (k == 0) return start;
    unsigned counted = 0;
    for (int line = start; line <= doc.LineCount(); ++line) {
        if (!IsBlank(WholeLineText(doc, line)) && ++counted == k) return line + 1;
    }
    return std::nullopt;
}

// Finds the n-th line that contains the keyword, looking from first up to but not including limit.
// A line counts once however often the keyword occurs in it, and n of zero has no answer.
std::optional<int> RunEnd(TextDocument &doc, int first, unsigned n, std::string_view keyword, int limit) {
    if (n == 0) return std::nullopt;
    unsigned found = 0;
    for (int line = first; line < limit; ++line) {
        if (WholeLineText(doc, line).find(keyword) != std::string::npos && ++found == n) return line;
    }
    return std::nullopt;
}

bool InsertIndentedLine(TextDocument &doc, int line, std::string_view text) {
    // The line break comes last and pushes the line that stood here down by one. The chain stops
    // at the first step the editor refuses.
    return doc.MoveTo(line, 1) && doc.Indent() && doc.ReplaceSelection(text) && doc.NewLine();
}

// Adds no line break, so the text must bring its own where one is wanted.
bool InsertAt(TextDocument &doc, int line, std::string_view text) {
    return doc.MoveTo(line, 1) && doc.ReplaceSelection(text);
}

bool ReplaceLineText(TextDocument &doc, int line, std::string_view text) {
    return doc.SelectLineText(line) && doc.ReplaceSelection(text);
}

bool ReplaceWholeLine(TextDocument &doc, int line, std::string_view text) {
    return doc.SelectWholeLine(line) && doc.ReplaceSelection(text);
}

bool DeleteLineWithBreak(TextDocument &doc, int line) {
    // A line with another below it is removed together with the break after it, by selecting up to
    // the start of the next line.
    if (line < doc.LineCount())
        return doc.MoveTo(line, 1) && doc.MoveTo(line + 1, 1, true) && doc.DeleteSelection();
    if (line == 1) return doc.SelectWholeLine(line) && doc.DeleteSelection();
    // The last line has no break after it, so the break before it goes instead: the selection runs
    // from the end of the previous line. A document of one line, handled above, is only emptied.
    const int previousEnd = EndColumn(WholeLineText(doc, line - 1));
    return doc.MoveTo(line - 1, previousEnd) && doc.MoveTo(line, EndColumn(WholeLineText(doc, line)), true) &&
           doc.DeleteSelection();
}

bool DeleteRange(TextDocument &doc, TextPosition from, TextPosition to) {
    return doc.MoveTo(from.line, from.column) && doc.MoveTo(to.line, to.column, true) &&
           doc.DeleteSelection();
}

bool RemoveBlankLines(TextDocument &doc, int a, int b) {
    for (int line = a; line <= b && line <= doc.LineCount();) {
        const std::string text = WholeLineText(doc, line);
        if (!IsBlank(text) || line == 1) {
            ++line;
            continue;
        }
        // The blanks go first, so that the line above does not take them over.
        if (!text.empty() && !(doc.SelectWholeLine(line) && doc.DeleteSelection())) return false;
        if (!(doc.MoveTo(line, 1) && doc.Backspace())) return false;
        // The lines below have moved up by one. The end of the range shrinks with them, and line
        // stays put to examine the text that now has this number.
        --b;
    }
    return true;
}

bool MoveRunOfLines(TextDocument &doc, int first, int last, int target) {
    const int lastEnd = EndColumn(WholeLineText(doc, last));
    if (!(doc.MoveTo(first, 1) && doc.MoveTo(last, lastEnd, true))) return false;
    const std::string run = doc.SelectedText();
    if (!doc.ReplaceSelection(std::string(static_cast<size_t>(last - first), '\n'))) return false;
    return doc.MoveTo(target, 1) && doc.ReplaceSelection(run) && doc.NewLine();
}

std::optional<int> AppendAtEnd(TextDocument &doc, std::string_view text) {
    doc.EndOfDocument();
    // Read before the insertion, because the answer is the line where the new text begins, from
    // which AppendFunctionBodies places the caret.
    const int lastLine = doc.CurrentLine();
    if (!doc.ReplaceSelection(text)) return std::nullopt;
    return lastLine;
}

} // namespace velmora::lumbrix::generator
