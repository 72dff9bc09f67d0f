/*
 * Cuts pieces out of a document's text for the tests to compare: the lines that hold a given
 * piece, or the lines between two markers.
 */
#include "app_workspace.h"

#include <sstream>

namespace velmora::lumbrix::generator::testing {

std::vector<std::string> LinesHolding(const std::string &text, std::string_view piece) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(piece) != std::string::npos) lines.push_back(line);
    return lines;
}

// The result keeps its last line end: "A\nx\nB\n" from A to B gives "x\n". Markers on neighbouring
// lines, or a missing `from`, give an empty string.
std::string Between(const std::string &text, std::string_view from, std::string_view to) {
    const size_t start = text.find('\n', text.find(from));
    const size_t end = text.rfind('\n', text.find(to, start));
    return start >= end ? std::string() : text.substr(start + 1, end - start);
}

} // namespace velmora::lumbrix::generator::testing
