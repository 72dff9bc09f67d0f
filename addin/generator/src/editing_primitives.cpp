// Locating regions, tree rows and handler lines, positions by count, and the line edits the
// requests share. Positions count characters (UTF-8 code points on our side, the editor's
// characters in the IDE).
#include "velmora/generator/editing_primitives.h"

#include <algorithm>

#include "velmora/generator/compacted_text.h"
#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

std::optional<int> lineAfterFind(TextDocument &doc, bool found) {
    if (!found) return std::nullopt;
    doc.endOfLine();
    return doc.currentLine();
}

int endColumn(std::string_view line) {
    return characterCount(line) + 1;
}

} // namespace

std::optional<int> findLineFromStart(TextDocument &doc, std::string_view text) {
    return lineAfterFind(doc, doc.findFromStart(text));
}
std::optional<int> findLineForward(TextDocument &doc, std::string_view text) {
    return lineAfterFind(doc, doc.findForward(text));
}
std::optional<int> findLineBackward(TextDocument &doc, std::string_view text) {
    return lineAfterFind(doc, doc.findBackward(text));
}

std::string wholeLineText(TextDocument &doc, int line) {
    if (!doc.selectWholeLine(line)) return {};
    return doc.selectedText();
}

std::vector<std::string> compactedInnerLines(TextDocument &doc, Region region) {
    std::vector<std::string> lines;
    for (int line = region.open + 1; line < region.close; ++line)
        lines.push_back(compacted(wholeLineText(doc, line)));
    return lines;
}

std::optional<std::string_view> rowRest(std::string_view compactedLine, std::string_view prefix) {
    for (size_t at = compactedLine.find(prefix); at != std::string_view::npos;
         at = compactedLine.find(prefix, at + 1)) {
        const std::string_view rest = compactedLine.substr(at + prefix.size());
        if (!rest.empty() && rest.front() == ',') return rest;
    }
    return std::nullopt;
}

std::optional<std::string_view> rowRestAtStart(std::string_view compactedLine, std::string_view prefix) {
    if (compactedLine.size() <= prefix.size() || !compactedLine.starts_with(prefix) ||
        compactedLine[prefix.size()] != ',')
        return std::nullopt;
    return compactedLine.substr(prefix.size() + 1);
}

bool closesAtEnd(std::string_view rest) {
    const size_t close = rest.find(')');
    return close != std::string_view::npos && close == rest.size() - 1;
}

int commaCount(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), ','));
}

bool hasRowShape(std::string_view rest) {
    return closesAtEnd(rest) && commaCount(rest) == 2;
}

HandlerLine findHandlerLine(TextDocument &doc, Region block, std::string_view event) {
    const std::string prefix = handlerLinePrefix(event);
    for (int line = block.open + 1; line < block.close; ++line) {
        const std::string text = compacted(wholeLineText(doc, line));
        const size_t at = text.find(prefix);
        if (at == std::string::npos) continue;
        const std::string_view rest = std::string_view(text).substr(at + prefix.size());
        const bool closes = closesAtEnd(rest);
        if (!closes || commaCount(rest.substr(0, rest.size() - 1)) != 1)
            return {HandlerLine::Result::WrongShape, line, {}, closes};
        return {HandlerLine::Result::Found, line, std::string(rest.substr(0, rest.find(','))), true};
    }
    return {};
}

std::string declaredName(std::string_view declaration) {
    std::string head(trimmedRight(declaration.substr(0, declaration.find('('))));
    std::replace(head.begin(), head.end(), '\t', ' ');
    const size_t blank = head.rfind(' ');
    return blank == std::string::npos ? head : head.substr(blank + 1);
}

std::vector<Declaration> parseDeclarations(TextDocument &doc, Region handlerRegion) {
    std::vector<Declaration> declarations;
    TextPosition start{handlerRegion.open + 1, 1};
    std::string pending;
    for (int line = handlerRegion.open + 1; line < handlerRegion.close; ++line) {
        const std::string whole = wholeLineText(doc, line);
        const std::string_view text = trimmedLeft(whole);
        if (isBlank(text)) continue;
        const int firstColumn = characterCount(whole) - characterCount(text) + 1;
        size_t from = 0;
        for (size_t semicolon = text.find(';'); semicolon != std::string_view::npos;
             semicolon = text.find(';', from)) {
            const std::string_view piece = text.substr(from, semicolon - from);
            const std::string declaration =
                pending.empty() ? std::string(piece) : pending + " " + std::string(piece);
            const TextPosition end{line, firstColumn + characterCount(text.substr(0, semicolon + 1))};
            declarations.push_back({declaredName(declaration), start, end});
            start = end;
            pending.clear();
            from = semicolon + 1;
        }
        const std::string_view remainder = text.substr(from);
        if (!isBlank(remainder))
            pending = pending.empty() ? std::string(remainder) : pending + " " + std::string(remainder);
    }
    return declarations;
}

std::optional<int> positionByCount(TextDocument &doc, int start, unsigned k) {
    if (k == 0) return start;
    unsigned counted = 0;
    for (int line = start; line <= doc.lineCount(); ++line) {
        if (!isBlank(wholeLineText(doc, line)) && ++counted == k) return line + 1;
    }
    return std::nullopt;
}

std::optional<int> runEnd(TextDocument &doc, int first, unsigned n, std::string_view keyword, int limit) {
    if (n == 0) return std::nullopt;
    unsigned found = 0;
    for (int line = first; line < limit; ++line) {
        if (wholeLineText(doc, line).find(keyword) != std::string::npos && ++found == n) return line;
    }
    return std::nullopt;
}

bool insertIndentedLine(TextDocument &doc, int line, std::string_view text) {
    return doc.moveTo(line, 1) && doc.indent() && doc.replaceSelection(text) && doc.newLine();
}

bool insertAt(TextDocument &doc, int line, std::string_view text) {
    return doc.moveTo(line, 1) && doc.replaceSelection(text);
}

bool replaceLineText(TextDocument &doc, int line, std::string_view text) {
    return doc.selectLineText(line) && doc.replaceSelection(text);
}

bool replaceWholeLine(TextDocument &doc, int line, std::string_view text) {
    return doc.selectWholeLine(line) && doc.replaceSelection(text);
}

bool deleteLineWithBreak(TextDocument &doc, int line) {
    if (line < doc.lineCount())
        return doc.moveTo(line, 1) && doc.moveTo(line + 1, 1, true) && doc.deleteSelection();
    if (line == 1) return doc.selectWholeLine(line) && doc.deleteSelection();
    const int previousEnd = endColumn(wholeLineText(doc, line - 1));
    return doc.moveTo(line - 1, previousEnd) && doc.moveTo(line, endColumn(wholeLineText(doc, line)), true) &&
           doc.deleteSelection();
}

bool deleteRange(TextDocument &doc, TextPosition from, TextPosition to) {
    return doc.moveTo(from.line, from.column) && doc.moveTo(to.line, to.column, true) &&
           doc.deleteSelection();
}

bool removeBlankLines(TextDocument &doc, int a, int b) {
    for (int line = a; line <= b && line <= doc.lineCount();) {
        const std::string text = wholeLineText(doc, line);
        if (!isBlank(text) || line == 1) {
            ++line;
            continue;
        }
        // The blanks go first, so that the line above does not take them over.
        if (!text.empty() && !(doc.selectWholeLine(line) && doc.deleteSelection())) return false;
        if (!(doc.moveTo(line, 1) && doc.backspace())) return false;
        --b;
    }
    return true;
}

bool moveRunOfLines(TextDocument &doc, int first, int last, int target) {
    const int lastEnd = endColumn(wholeLineText(doc, last));
    if (!(doc.moveTo(first, 1) && doc.moveTo(last, lastEnd, true))) return false;
    const std::string run = doc.selectedText();
    if (!doc.replaceSelection(std::string(static_cast<size_t>(last - first), '\n'))) return false;
    return doc.moveTo(target, 1) && doc.replaceSelection(run) && doc.newLine();
}

std::optional<int> appendAtEnd(TextDocument &doc, std::string_view text) {
    doc.endOfDocument();
    const int lastLine = doc.currentLine();
    if (!doc.replaceSelection(text)) return std::nullopt;
    return lastLine;
}

} // namespace velmora::lumbrix::generator
