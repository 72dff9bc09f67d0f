// The calculator's list as a plain model: seven columns and rows of text, each cell as the list
// shows it, so that any view (the Qt dialog, a test, the command line) shows the same thing.
//
// Rows, in order: for each project its name, one row per file, and "Total Lines"; then the
// solution's name and "Solution Total Lines". A name row has text in its first cell only. A
// file that cannot be read has a row too: its name followed by why, and no figures.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lumbrix/linecount/line_figures.h"

namespace velmora::lumbrix::linecount {

struct Column {
    std::string_view title;
    int width; // in pixels
};

inline constexpr std::size_t kColumnCount = 7;
inline constexpr std::array<Column, kColumnCount> kColumns{{
    {"File Name", 150},
    {"Code Number", 100},
    {"Comment Number", 100},
    {"Mixed Number", 100},
    {"Blank Number", 100},
    {"Total Number", 100},
    {"Comment Ratio", 100},
}};

inline constexpr std::string_view kProjectTotalLabel = "Total Lines";
inline constexpr std::string_view kSolutionTotalLabel = "Solution Total Lines";

enum class RowKind { ProjectName, File, UncountedFile, ProjectTotal, SolutionName, SolutionTotal };

struct Row {
    RowKind kind = RowKind::File;
    std::array<std::string, kColumnCount> cells;

    friend bool operator==(const Row &, const Row &) = default;
};

// The name a file is listed under: for a path longer than 4 characters the part after its last
// "/" or "\", else the path itself.
std::string ListedFileName(std::string_view path);

Row NameRow(RowKind kind, std::string_view name);
// A row of figures: the first cell, then CDN, CML, MXL, BKL and TTL as whole numbers and CMR
// with two decimals.
Row FiguresRow(RowKind kind, std::string_view first, const LineFigures &figures);
// A file that could not be counted: "NAME (not counted: REASON)", the figure cells empty.
Row UncountedRow(std::string_view name, std::string_view reason);

} // namespace velmora::lumbrix::linecount
