/*
 * Builds the rows of the line count table as ready-to-show text. Cell 0 holds the name, and a row
 * with figures fills cells 1 to 6 on top of what NameRow sets.
 */
#include "lumbrix/linecount/line_count_table.h"

namespace velmora::lumbrix::linecount {

std::string ListedFileName(std::string_view path) {
    // Paths of up to four characters are listed whole: "a/b" stays "a/b", while "src/a.c" becomes
    // "a.c".
    if (path.size() <= 4) return std::string(path);
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

Row NameRow(RowKind kind, std::string_view name) {
    Row row;
    row.kind = kind;
    row.cells[0] = name;
    return row;
}

Row FiguresRow(RowKind kind, std::string_view first, const LineFigures &figures) {
    Row row = NameRow(kind, first);
    row.cells[1] = FigureText(figures.code);
    row.cells[2] = FigureText(figures.comment);
    row.cells[3] = FigureText(figures.mixed);
    row.cells[4] = FigureText(figures.blank);
    row.cells[5] = FigureText(figures.total);
    row.cells[6] = RatioText(figures.CommentRatio());
    return row;
}

// The reason shares cell 0 with the name, so the figure cells stay as NameRow leaves them.
Row UncountedRow(std::string_view name, std::string_view reason) {
    std::string text(name);
    text += " (not counted: ";
    text += reason;
    text += ")";
    return NameRow(RowKind::UncountedFile, text);
}

} // namespace velmora::lumbrix::linecount
