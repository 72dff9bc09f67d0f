// The line-scanning and editing steps that the generator's requests share, expressed on a
// document's text selection. Scans only read; the editing steps each change the buffer through
// the selection, so every change lands in the editor's undo history.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lumbrix/generator/text_document.h"

namespace velmora::lumbrix::generator {

// The marker lines of a region: its inner lines are open + 1 to close - 1.
struct Region {
    int open = 0;
    int close = 0;
};

// Finds the text and answers the line it stands on, leaving the caret at that line's end.
std::optional<int> FindLineFromStart(TextDocument &doc, std::string_view text);
std::optional<int> FindLineForward(TextDocument &doc, std::string_view text);
std::optional<int> FindLineBackward(TextDocument &doc, std::string_view text);

// The line with its indentation and without its line break.
std::string WholeLineText(TextDocument &doc, int line);
// The compacted text of the inner lines of a region, first inner line first.
std::vector<std::string> CompactedInnerLines(TextDocument &doc, Region region);

// ---- Rows of the state tree table ------------------------------------------------------------

// A row of prefix "SME_STATE(A,S" holds the prefix followed by a comma; the rest is what follows
// the prefix. Nothing when the line does not hold it.
std::optional<std::string_view> RowRest(std::string_view compactedLine, std::string_view prefix);
// The same, for the requests that ask the compacted line to begin with the prefix and comma.
std::optional<std::string_view> RowRestAtStart(std::string_view compactedLine, std::string_view prefix);
// The first ")" of the rest is its last character.
bool ClosesAtEnd(std::string_view rest);
// Right shape of a row: closes at its end and holds exactly two commas.
bool HasRowShape(std::string_view rest);
int CommaCount(std::string_view text);

// ---- Handler lines ----------------------------------------------------------------------------

struct HandlerLine {
    enum class Result { Found, Missing, WrongShape } result = Result::Missing;
    int line = 0;
    std::string action;      // Found: the text before the rest's comma
    bool closesAtEnd = true; // WrongShape: whether the first ")" was the last character
};
// The first inner line of the block whose compacted text holds "SME_ON_EVENT(" + event + ",".
HandlerLine FindHandlerLine(TextDocument &doc, Region block, std::string_view event);

// ---- Declarations of the handler region -------------------------------------------------------

struct TextPosition {
    int line = 0;
    int column = 0;
};
struct Declaration {
    std::string name;
    TextPosition start; // the end of the declaration before it, or the first inner line
    TextPosition end;   // just after its ";"
};
std::vector<Declaration> ParseDeclarations(TextDocument &doc, Region handlerRegion);
// The name a declaration text declares: the last blank-separated word before its first "(".
std::string DeclaredName(std::string_view declaration);

// ---- Positions and runs -------------------------------------------------------------------------

// Walks down from line start counting non-blank lines, start included, until k are counted;
// answers the line after the k-th (start itself when k is 0), or nothing past the document.
std::optional<int> PositionByCount(TextDocument &doc, int start, unsigned k);
// The line of the n-th line from first on that holds keyword (first itself counts), or nothing
// when fewer than n such lines stand before line limit.
std::optional<int> RunEnd(TextDocument &doc, int first, unsigned n, std::string_view keyword, int limit);

// ---- Edits -------------------------------------------------------------------------------------

// Inserts an indented line so that it becomes line number `line`.
bool InsertIndentedLine(TextDocument &doc, int line, std::string_view text);
// Inserts text at column 1 of the line.
bool InsertAt(TextDocument &doc, int line, std::string_view text);
bool ReplaceLineText(TextDocument &doc, int line, std::string_view text); // keeps indentation
bool ReplaceWholeLine(TextDocument &doc, int line, std::string_view text);
bool DeleteLineWithBreak(TextDocument &doc, int line);
bool DeleteRange(TextDocument &doc, TextPosition from, TextPosition to);
// Removes every blank line from line a to line b; b moves up with each removal.
bool RemoveBlankLines(TextDocument &doc, int a, int b);
// Moves lines first..last in front of line target, leaving as many empty lines where they stood,
// so that every line number recorded before the move still holds.
bool MoveRunOfLines(TextDocument &doc, int first, int last, int target);
// Appends text at the end of the document; answers the line the caret stood on before.
std::optional<int> AppendAtEnd(TextDocument &doc, std::string_view text);

} // namespace velmora::lumbrix::generator
