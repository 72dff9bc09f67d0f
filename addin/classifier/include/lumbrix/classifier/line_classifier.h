// The line classifier: reads C and C++ source text one line at a time and keeps, from line to
// line, whether it is inside a block comment, a backslash-continued line comment or a
// backslash-continued code line.
//
// Counting mode adds each line to the code, comment, mixed and blank counters (the code line
// calculator). Strip mode returns the line's code without its comments and counts the line in a
// line counter (the tree control's source scanner). String and character literals are not
// recognised: a comment marker inside quotes is a comment marker.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::lumbrix::classifier {

// The state carried from one line to the next; Normal at the start of a file.
enum class CommentState : std::uint8_t {
    Normal = 0,                 // plain text
    InBlockComment = 1,         // after "/*", before "*/"
    InContinuedLineComment = 2, // a "//" comment that the previous line continued with a backslash
    InContinuedCode = 3,        // a code line that the previous line continued with a backslash
};

// The four counters of counting mode, in their wire order.
struct LineCounts {
    std::uint32_t code = 0;
    std::uint32_t comment = 0;
    std::uint32_t mixed = 0; // lines with code before a comment; also counted as code and comment
    std::uint32_t blank = 0;

    friend bool operator==(const LineCounts &, const LineCounts &) = default;
};

// Classifies one line (its line end removed; a carriage return left from a CR LF end is ignored).
// Counting mode when `counts` is given, strip mode otherwise; `lineCounter`, when given, is
// advanced by one in strip mode. On return `line` holds the line's code without comments,
// trimmed at both ends. Returns true when the line is code that ends with a backslash outside
// any comment, that is when the code continues on the next line.
bool ClassifyLine(std::string &line, CommentState &state, LineCounts *counts, std::uint32_t *lineCounter);

// Counting mode: adds the line to `counts`. Returns whether the code continues.
bool CountLine(std::string line, CommentState &state, LineCounts &counts);

// Strip mode: replaces `line` by its code without comments and advances `lineCounter`.
// Returns whether the code continues on the next line (the returned code then lacks the backslash).
bool StripLine(std::string &line, CommentState &state, std::uint32_t &lineCounter);

} // namespace velmora::lumbrix::classifier
