#include "linecount/line_count_table.h"

namespace velmora::lumbrix::linecount {

std::string listedFileName(std::string_view path) {
    if (path.size() <= 4) return std::string(path);
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

Row nameRow(RowKind kind, std::string_view name) {
    Row row;
    row.kind = kind;
    row.cells[0] = name;
    return row;
}

Row figuresRow(RowKind kind, std::string_view first, const LineFigures &figures) {
    Row row = nameRow(kind, first);
    row.cells[1] = figureText(figures.code);
    row.cells[2] = figureText(figures.comment);
    row.cells[3] = figureText(figures.mixed);
    row.cells[4] = figureText(figures.blank);
    row.cells[5] = figureText(figures.total);
    row.cells[6] = ratioText(figures.CommentRatio());
    return row;
}

Row uncountedRow(std::string_view name, std::string_view reason) {
    std::string text(name);
    text += " (not counted: ";
    text += reason;
    text += ")";
    return nameRow(RowKind::UncountedFile, text);
}

} // namespace velmora::lumbrix::linecount
