#include "messages.h"

#include <iostream>

#include "vbase/lines.h"

namespace velmora::cli {

void Report(std::string_view text) {
    // A message of several lines keeps its lines; each gets the prefix.
    for (std::string_view line : vbase::SplitLines(text))
        if (!line.empty()) std::cerr << "velmora: " << line << '\n';
    std::cerr << std::flush;
}

} // namespace velmora::cli
