// The text of the report "$PrjCL.txt", piece by piece as the count produces it. Line ends are
// "\n", as every text file written here has them.
//
//   Solution Name: NAME \n, 82 asterisks, an empty line
//   per project: Project Name: NAME \n, 82 asterisks, the column heading, a line per file,
//                the project's "Total Lines" line and an empty line
//   an empty line, "Workspace total line", 82 asterisks, the heading without "File Name", the
//   solution's "Total Lines" line and an empty line.
//
// A figures line is "%-30s%-8d%-8d%-8d%-8d%-8d%-5.2f\n": the name padded to 30 characters
// (longer names push the figures right), each figure padded to 8, the ratio to 5.
#pragma once

#include <string>
#include <string_view>

#include "lumbrix/linecount/line_figures.h"

namespace velmora::lumbrix::linecount::report {

std::string SolutionHeading(std::string_view solutionName);
std::string ProjectHeading(std::string_view projectName);
std::string FiguresLine(std::string_view name, const LineFigures &figures);
// A file that could not be counted: the name padded as in a figures line, then why.
std::string UncountedLine(std::string_view name, std::string_view reason);
std::string ProjectEnd(const LineFigures &project);
std::string SolutionEnd(const LineFigures &solution);

// The note that follows the copied report in a saved file (no line end after it).
extern const std::string_view kSavedNote;

} // namespace velmora::lumbrix::linecount::report
