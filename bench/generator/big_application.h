// An application's header and source as they look after many requests: states nested a few
// levels deep, each with entry and exit functions, handlers and the bodies of its functions.
#pragma once

#include <string>

namespace velmora::lumbrix::generator::bench {

struct ApplicationFiles {
    std::string header;
    std::string source;
    int sourceLines = 0;
};

// An application "Big" of the given number of states S1, S2, ... in groups of ten, each group
// four levels deep (S1 > S2 > S3 > S4, and S5 to S10 under S1).
ApplicationFiles BigApplication(int states);

} // namespace velmora::lumbrix::generator::bench
