// What the line classifier makes of each line of a file, sorted into the kinds of line on which
// its figures and cloc's part ways.
#pragma once

#include <cstdint>

#include "lumbrix/classifier/line_classifier.h"
#include "source_tree.h"

struct LineKinds {
    std::uint64_t lines = 0;
    std::uint64_t blank = 0;
    std::uint64_t codeOnly = 0;
    std::uint64_t commentOnly = 0;
    std::uint64_t mixed = 0;                   // code, then a comment: counted as code, comment and mixed
    std::uint64_t commentThenCode = 0;         // a block comment closes, code follows: code and comment
    std::uint64_t codeContinuation = 0;        // after a backslash: its count moves to the first line
    std::uint64_t lineCommentContinuation = 0; // after "// ... \": a comment line here, code for cloc
    std::uint64_t markerAfterQuote = 0;        // a comment marker follows a quote: maybe inside a string

    LineKinds &operator+=(const LineKinds &other);
};

struct FileFigures {
    velmora::lumbrix::classifier::LineCounts counts;
    LineKinds kinds;
};

// Counts one file as the code line calculator does: its own counters, state 0 at its start.
FileFigures ClassifyFile(const SourceFile &file);
