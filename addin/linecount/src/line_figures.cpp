// The figures of one file and their sums. Figures are printed unsigned (the same text as "%d" below
// 2^31); sums stop at the largest 32-bit value instead of wrapping.
#include "lumbrix/linecount/line_figures.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace velmora::lumbrix::linecount {
namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();

std::uint32_t Clamped(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, kLargest));
}

std::uint32_t Sum(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{a} + b, kLargest));
}

} // namespace

LineFigures LineFigures::FromCounts(const classifier::LineCounts &counts) {
    LineFigures figures{counts.code, counts.comment, counts.mixed, counts.blank, 0};
    // Every mixed line is a comment line too, so this is never below 0; the clamp keeps a
    // counter set from elsewhere from wrapping round.
    figures.total = Clamped(std::int64_t{counts.code} + counts.comment - counts.mixed);
    return figures;
}

LineFigures &LineFigures::operator+=(const LineFigures &other) {
    code = Sum(code, other.code);
    comment = Sum(comment, other.comment);
    mixed = Sum(mixed, other.mixed);
    blank = Sum(blank, other.blank);
    total = Sum(total, other.total);
    return *this;
}

float LineFigures::CommentRatio() const {
    if (code == 0) return comment > 0 ? 1.0f : 0.0f;
    return static_cast<float>(comment) / static_cast<float>(code);
}

// Printed unsigned: the same text as "%d" for every figure below 2^31, and the true value above.
std::string FigureText(std::uint32_t figure) {
    return std::to_string(figure);
}

std::string RatioText(float ratio) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(ratio));
    return text;
}

} // namespace velmora::lumbrix::linecount
