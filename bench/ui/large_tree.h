// A tree of the size and shape the control builds for a large solution (the scanner
// benchmark's default: 20 projects, 400 applications of 50 states, 2,000 other C files), built
// in the order the control's loader builds it: the solution and its projects, the solution
// expanded, then project by project its applications (sorted) with their files and states,
// and its other files (sorted), each project expanded once its scan is done.
#pragma once

#include <cstddef>

#include "vui/tree_view.h"

struct TreeShape {
    int projects = 20;
    int applications = 400; // spread evenly over the projects
    int statesPerApplication = 50;
    int topStates = 10;    // the rest are children of these
    int otherFiles = 2000; // spread evenly over the projects
};

// Builds the tree into an empty view; returns the number of items.
std::size_t BuildLargeTree(velmora::ui::TreeView &view, const TreeShape &shape = {});
