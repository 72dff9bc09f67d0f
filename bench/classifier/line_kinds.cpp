/*
 * Finds the kind of each line by watching what CountLine does to the running counters and the
 * comment state. ClassifyFile takes a copy of both before each call, and SortLine compares them
 * with the values after it.
 */
#include "line_kinds.h"

#include <algorithm>
#include <string_view>

using velmora::lumbrix::classifier::CommentState;
using velmora::lumbrix::classifier::LineCounts;

namespace {

bool HasMarkerAfterQuote(std::string_view line) {
    const std::size_t quote = line.find('"');
    if (quote == std::string_view::npos) return false;
    // npos is the largest value, so min gives the nearer marker, or npos when neither is found. In
    // s = "a//b"; the quote is at 4 and the marker at 6.
    const std::size_t marker = std::min(line.find("//", quote), line.find("/*", quote));
    return marker != std::string_view::npos;
}

void SortLine(const LineCounts &before, const LineCounts &after, CommentState stateBefore,
              std::string_view line, LineKinds &kinds) {
    ++kinds.lines;
    const bool code = after.code > before.code;
    const bool comment = after.comment > before.comment;
    // The order matters. A continuation is known by the state before the line, whatever the
    // counters did, and a mixed line also raises code and comment, so it must be tested before
    // that pair.
    if (after.blank > before.blank) {
        ++kinds.blank;
    } else if (stateBefore == CommentState::InContinuedCode) {
        ++kinds.codeContinuation;
    } else if (stateBefore == CommentState::InContinuedLineComment) {
        ++kinds.lineCommentContinuation;
    } else if (after.mixed > before.mixed) {
        ++kinds.mixed;
    } else if (code && comment) {
        ++kinds.commentThenCode;
    } else if (code) {
        ++kinds.codeOnly;
    } else {
        ++kinds.commentOnly;
    }
    // This count overlaps the kinds above. Lines that begin inside a comment or a continuation are
    // left out.
    if (stateBefore == CommentState::Normal && HasMarkerAfterQuote(line)) ++kinds.markerAfterQuote;
}

} // namespace

LineKinds &LineKinds::operator+=(const LineKinds &other) {
    // A field added to LineKinds has to be added here too, or the tree's totals will miss it.
    lines += other.lines;
    blank += other.blank;
    codeOnly += other.codeOnly;
    commentOnly += other.commentOnly;
    mixed += other.mixed;
    commentThenCode += other.commentThenCode;
    codeContinuation += other.codeContinuation;
    lineCommentContinuation += other.lineCommentContinuation;
    markerAfterQuote += other.markerAfterQuote;
    return *this;
}

FileFigures ClassifyFile(const SourceFile &file) {
    FileFigures figures;
    CommentState state = CommentState::Normal;
    for (const std::string &line : file.lines) {
        const LineCounts before = figures.counts;
        const CommentState stateBefore = state;
        velmora::lumbrix::classifier::CountLine(line, state, figures.counts);
        SortLine(before, figures.counts, stateBefore, line, figures.kinds);
    }
    return figures;
}
