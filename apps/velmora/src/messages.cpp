#include "messages.h"

#include <iostream>

namespace velmora::cli {

void Report(std::string_view text) {
    // A message of several lines keeps its lines; each gets the prefix.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) std::cerr << "velmora: " << line << '\n';
        start = end + 1;
    }
    std::cerr << std::flush;
}

} // namespace velmora::cli
