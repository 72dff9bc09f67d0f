// The figures the code line calculator shows for a file, a project and the solution: code,
// comment, mixed and blank lines, the lines that hold code or comment, and the comment ratio.
//
// Each figure is an unsigned 32-bit number. Sums stop at the largest value instead of wrapping
// round to a small one: a total that cannot be shown exactly must not look like a small count.
#pragma once

#include <cstdint>
#include <string>

#include "lumbrix/classifier/line_classifier.h"

namespace velmora::lumbrix::linecount {

struct LineFigures {
    std::uint32_t code = 0;    // CDN
    std::uint32_t comment = 0; // CML
    std::uint32_t mixed = 0;   // MXL: code and comment on one line, counted in both as well
    std::uint32_t blank = 0;   // BKL
    std::uint32_t total = 0;   // TTL: code + comment - mixed, blank lines left out

    // A file's figures from the classifier's counters.
    static LineFigures FromCounts(const classifier::LineCounts &counts);

    // Adds another file's or project's figures; TTL is summed, not worked out again.
    LineFigures &operator+=(const LineFigures &other);

    // CMR: comment lines per code line in single precision; without code lines 1 when there is
    // any comment line, else 0.
    float CommentRatio() const;

    friend bool operator==(const LineFigures &, const LineFigures &) = default;
};

// A figure as the list and the report print it ("%d"), and the ratio ("%.2f").
std::string FigureText(std::uint32_t figure);
std::string RatioText(float ratio);

} // namespace velmora::lumbrix::linecount
