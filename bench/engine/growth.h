// The growth series: the engine, the interface floor and the plain reading on trees of many
// depths and sizes, for an across-the-root case and an unhandled case. Cost must follow the
// depth of the tree, never its number of states.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "suite.h"

namespace bench {

enum class GrowthKind { kDepth, kFlat, kNested };

struct GrowthSuite {
    GrowthKind kind;
    int levels; // of the tree, the root counted: a leaf sits levels - 1 below it
    int states; // of the whole tree, the root included
    Suite suite;
};

// Depth 2, 4, 8 and 16 levels (three top-level chains); flat trees of 10 to 10,000 states (a
// root and its leaves); nested trees of 9 to 10,001 states (top-level chains 4 states long).
std::vector<std::unique_ptr<GrowthSuite>> MakeGrowthSuites(size_t eventsPerArray);

} // namespace bench
