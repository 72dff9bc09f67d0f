/*
 * Cuts text at "\n" and drops one "\r" before it. SplitLines returns views into the caller's text,
 * which must outlive them; ReadLine fills a string instead.
 */
#include "vbase/lines.h"

namespace vbase {

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool ReadLine(std::istream &in, std::string &line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(WithoutCarriageReturn(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        // For "a\n" this leaves nothing, so the loop ends with one line.
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace vbase
