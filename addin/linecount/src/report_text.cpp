/*
 * Formats the pieces of the plain text report, which the caller joins in order. Names are padded
 * to a fixed width so that the figures stand under the column heading, and both total lines go
 * through FiguresLine to keep the same layout.
 */
#include "report_text.h"

#include <cstdio>

#include "lumbrix/linecount/line_count_table.h"

namespace velmora::lumbrix::linecount::report {
namespace {

const std::string kStars(82, '*');
constexpr std::string_view kColumnHeading = "CDN     CML     MXL     BKL     TTL     CMR\n";

// Pads but never cuts: a name of 30 or more characters at width 30 is returned whole.
std::string Padded(std::string_view name, std::size_t width) {
    std::string text(name);
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

} // namespace

const std::string_view kSavedNote = "\nNote:\nCode Number (CDN)\nComment Line Number (CML)\n"
                                    "Mixed Line Number (MXL) which lines contain code and comment code\n"
                                    "Blank Line Number (BKL)\nTotal Line Number (TTL)\nComment Ratio (CMR)";

std::string SolutionHeading(std::string_view solutionName) {
    return "Solution Name: " + std::string(solutionName) + " \n" + kStars + "\n\n";
}

std::string ProjectHeading(std::string_view projectName) {
    return "Project Name: " + std::string(projectName) + " \n" + kStars + "\n" + Padded("File Name", 30) +
           std::string(kColumnHeading);
}

std::string FiguresLine(std::string_view name, const LineFigures &figures) {
    // Room for the widest case: five 32-bit figures of 10 digits, a ratio such as 4294967296.00
    // with 13 characters, the line end and the closing null make 65.
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%-8u%-8u%-8u%-8u%-8u%-5.2f\n", figures.code, figures.comment,
                  figures.mixed, figures.blank, figures.total, static_cast<double>(figures.CommentRatio()));
    return Padded(name, 30) + numbers;
}

// The reason starts in the column where a figures line has its first number.
std::string UncountedLine(std::string_view name, std::string_view reason) {
    return Padded(name, 30) + "not counted: " + std::string(reason) + "\n";
}

std::string ProjectEnd(const LineFigures &project) {
    return FiguresLine(kProjectTotalLabel, project) + "\n";
}

std::string SolutionEnd(const LineFigures &solution) {
    // The empty padded name takes the place of "File Name", so the heading still starts at column
    // 30 above the figures.
    return "\nWorkspace total line\n" + kStars + "\n" + Padded("", 30) + std::string(kColumnHeading) +
           FiguresLine(kProjectTotalLabel, solution) + "\n";
}

} // namespace velmora::lumbrix::linecount::report
